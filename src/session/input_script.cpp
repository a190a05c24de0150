/*
 * Turns keys into text tokens and back, and puts a recorded stream of them in front of another
 * front end. KeyToken writes the form that InputScript::NextKey parses, and NextLine is built on
 * NextKey, so key reads and line reads move one shared position through the text.
 * RecordReplayFrontend asks Replaying first, then Ended, and only then the inner front end. Single
 * keys are recorded as they are delivered, replayed ones included, while lines are recorded in
 * LineDone.
 */
#include "session/input_script.h"

#include <array>
#include <utility>

#include "console/cp437.h"
#include "console/player_input.h"

namespace candil {

std::string KeyToken(std::optional<Key> key) {
  if (!key) return "{none}";
  // Enter is settled before the name lookup, so it is written as the bare line end at which
  // NextLine stops.
  if (key->code == keys::kEnter) return "\n";
  if (key->code == '{') return "{{";
  if (std::optional<std::string> name = NameOfKey(*key); name && key->code != keys::kEnter) {
    return "{" + *name + "}";
  }
  if (key->extended()) return "{scan:" + std::to_string(key->scan) + "}";
  if (key->code < 0x20 || key->code == 0x7F) return "{code:" + std::to_string(key->code) + "}";
  return Cp437ToUtf8(Text(1, static_cast<char>(key->code)), false);
}

std::optional<Key> InputScript::NextKey() {
  while (!AtEnd()) {
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '\r') {
      ++pos_;
      continue;  // CR LF files replay as LF
    }
    if (c == '\n') {
      ++pos_;
      return Key::Char(keys::kEnter);
    }
    if (c == '{') {
      // Tested before the search for a closing brace: in "{{none}" the second brace would
      // otherwise start a {none} token on the next call.
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '{') {
        pos_ += 2;
        return Key::Char('{');
      }
      std::size_t close = text_.find('}', pos_);
      if (close != std::string::npos) {
        // For "{Up}" at position 0, close is 3, so two characters from position 1 give "Up" and
        // pos_ moves to 4. An unknown name falls through, and its characters come back one by one
        // as typed keys.
        std::string name = text_.substr(pos_ + 1, close - pos_ - 1);
        if (name == "none") {
          pos_ = close + 1;
          return std::nullopt;
        }
        if (std::optional<Key> key = KeyOfName(name)) {
          pos_ = close + 1;
          return key;
        }
      }
      ++pos_;  // a brace that starts no token is itself
      return Key::Char('{');
    }
    // One UTF-8 character; a broken sequence is "?" and costs only its own bytes, so
    // that a stray byte cannot swallow the line end after it.
    const std::optional<char32_t> code_point = DecodeUtf8(text_, pos_);
    return Key::Char(code_point ? UnicodeToCp437(*code_point) : '?');
  }
  return std::nullopt;
}

Text InputScript::NextLine() {
  Text line;
  while (!AtEnd()) {
    std::size_t before = pos_;
    std::optional<Key> key = NextKey();
    if (!key) {
      // An empty result that moved pos_ was a {none} or carriage returns at the end of the text;
      // without movement the loop could not finish.
      if (pos_ == before) break;
      continue;  // a {none} inside a line means nothing to a line read
    }
    if (key->code == keys::kEnter) break;
    if (!key->extended()) line += static_cast<char>(key->code);
  }
  // The cut comes after the whole line is consumed, so the excess is dropped and does not turn up
  // as the next line.
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return line;
}

RecordReplayFrontend::RecordReplayFrontend(std::unique_ptr<Frontend> inner,
                                           std::optional<std::string> replay_utf8,
                                           const std::string& record_path, bool end_after_replay)
    : ForwardingFrontend(std::move(inner)),
      end_after_replay_(end_after_replay),
      recording_(!record_path.empty()) {
  if (replay_utf8) replay_.emplace(std::move(*replay_utf8));
  if (recording_) record_.open(record_path, std::ios::trunc | std::ios::binary);
}

void RecordReplayFrontend::Record(const std::string& token) {
  if (recording_) record_ << token << std::flush;
}

bool RecordReplayFrontend::InputHasEnded() const {
  if (Replaying()) return false;
  return Ended() || inner().InputHasEnded();
}

void RecordReplayFrontend::DiscardPendingKeys() {
  // Keys of a recording were typed ahead on purpose: only the real keyboard drops them.
  if (!Replaying() && !Ended()) inner().DiscardPendingKeys();
}

Capabilities RecordReplayFrontend::capabilities() {
  Capabilities can = inner().capabilities();
  // The answer can change when the replay runs out, so a copy taken earlier may no longer hold.
  if (can.whole_lines != nullptr || Replaying() || Ended()) can.whole_lines = this;
  return can;
}

std::optional<Key> RecordReplayFrontend::WaitKey(const Screen& screen, Awaited awaited) {
  // A line's keys are not recorded: the line is, whole, at LineDone.
  const bool record = awaited == Awaited::kKey;
  // A wait must yield a key, so a {none} is skipped unrecorded; if that uses up the replay,
  // control goes on to the checks below.
  while (Replaying()) {
    inner().Present(screen);
    if (std::optional<Key> key = replay_->NextKey()) {
      if (record) Record(KeyToken(key));
      return key;
    }
  }
  if (Ended()) return std::nullopt;
  std::optional<Key> key = inner().WaitKey(screen, awaited);
  if (key && record) Record(KeyToken(key));
  return key;
}

std::optional<Key> RecordReplayFrontend::PollKey(const Screen& screen) {
  std::optional<Key> key;
  if (Replaying()) {
    inner().Present(screen);
    key = replay_->NextKey();
  } else if (Ended()) {
    return std::nullopt;
  } else {
    key = inner().PollKey(screen);
  }
  // An empty poll is recorded too, as {none}, which keeps one token per poll.
  Record(KeyToken(key));
  return key;
}

std::optional<Text> RecordReplayFrontend::NextWholeLine(const Screen& screen) {
  if (Replaying()) return replay_->NextLine();
  if (Ended()) return std::nullopt;
  LineSource* inner_lines = inner().capabilities().whole_lines;
  if (inner_lines == nullptr) return std::nullopt;
  return inner_lines->NextWholeLine(screen);
}

void RecordReplayFrontend::LineDone(const Text& line) {
  std::string escaped;
  // Going byte by byte works because the bytes of a multibyte UTF-8 character are all 0x80 or
  // above and never equal a brace. "a{b" is recorded as "a{{b".
  for (char c : Cp437ToUtf8(line, false)) {
    escaped += c;
    if (c == '{') escaped += '{';
  }
  Record(escaped + "\n");
  inner().LineDone(line);
}

}  // namespace candil
