#include "authoring/explore_frontend.h"

#include "console/cp437.h"

namespace candil {

void ExploreFrontend::Begin(std::string input, const std::size_t* steps) {
  given_.clear();
  script_.emplace(input);
  given_ = std::move(input);
  open_reads_.clear();
  steps_ = steps;
  reads_ = 0;
  started_ = std::chrono::steady_clock::now();
}

Text LastRowWithText(const Screen& screen) {
  for (int row = Screen::kRows; row >= 1; --row) {
    Text text = Trim(screen.RowText(row));
    if (!text.empty()) return text;
  }
  return Text();
}

void ExploreFrontend::CountRead(const Screen& screen) {
  if (++reads_ > max_reads_) throw TurnGivenUp();
  row_at_last_read_ = LastRowWithText(screen);
}

void ExploreFrontend::Open(ReadKind kind) {
  open_reads_.push_back({kind, given_, steps_ != nullptr ? *steps_ : 0});
}

std::optional<Key> ExploreFrontend::WaitKey(const Screen& screen, Awaited) {
  CountRead(screen);
  while (Given()) {
    // As a replay reads it: a {none} means nothing to a key wait.
    if (std::optional<Key> key = script_->NextKey()) return key;
  }
  Open(ReadKind::kKeyWait);
  given_ += "\n";
  return Key::Char(keys::kEnter);
}

std::optional<Key> ExploreFrontend::PollKey(const Screen& screen) {
  CountRead(screen);
  if (Given()) return script_->NextKey();
  // Enter, not "no key": a walkthrough test cannot say "no key", and a player would
  // press one. No key is among the other answers tried there.
  Open(ReadKind::kKeyPoll);
  given_ += "\n";
  return Key::Char(keys::kEnter);
}

bool ExploreFrontend::CloseRequested() {
  return std::chrono::steady_clock::now() - started_ > max_time_;
}

std::optional<Text> ExploreFrontend::NextWholeLine(const Screen& screen) {
  CountRead(screen);
  if (Given()) return script_->NextLine();
  Open(ReadKind::kLine);
  given_ += "\n";
  return Text();
}

}  // namespace candil
