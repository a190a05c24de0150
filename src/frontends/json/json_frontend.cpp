/*
 * Plays the game over two streams: screen changes, waits and notices go out as one JSON object per
 * line, and input objects come back as keys or whole lines. Waits, notices and pictures send the
 * changed rows first, so a reader has the text that led to them. Key reads drain pending_ before
 * they touch the input, and LineDone empties it. polling_ keeps a run of polls to one wait, ended_
 * records the input's end, and finished_ silences Emit after the end event.
 */
#include "frontends/json/json_frontend.h"

#include <istream>
#include <ostream>

#include "console/cp437.h"
#include "core/own_messages.h"

namespace candil {

namespace {

using json = nlohmann::ordered_json;

std::string Utf8(const Text& text) { return Cp437ToUtf8(text, false); }

}  // namespace

JsonFrontend::JsonFrontend(const Screen& screen, std::istream& in, std::ostream& out)
    : screen_(screen), in_(in), out_(out) {}

void JsonFrontend::Emit(const json& event) {
  if (finished_) return;
  // Texts that are no valid UTF-8 cannot come from the screen; replace them rather than
  // let one bad byte end the run.
  out_ << event.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
}

void JsonFrontend::EmitChangedRows(const Screen& screen) {
  // The first call and a switch between text and graphics send every row, even where the cells
  // match, since what the reader holds belongs to no screen or to the other one.
  const bool all = !shown_any_ || screen.kind() != shown_kind_;
  json rows = json::array();
  for (int row = 1; row <= Screen::kRows; ++row) {
    auto& shown = shown_[static_cast<std::size_t>(row - 1)];
    bool changed = all;
    // The loop goes on after the first difference because it also copies the row into shown_;
    // stopping early would leave old cells there and send the row again next time.
    for (int column = 1; column <= screen.columns(); ++column) {
      const Cell& cell = screen.cell(row, column);
      if (!(shown[static_cast<std::size_t>(column - 1)] == cell)) changed = true;
      shown[static_cast<std::size_t>(column - 1)] = cell;
    }
    if (!changed) continue;
    json colours = json::array();
    for (int column = 1; column <= screen.columns(); ++column) {
      const Cell& cell = screen.cell(row, column);
      // A colour run starts at column 1 and wherever either colour differs from the cell on the
      // left: ten cells of 7 on 0 followed by 15 on 0 give entries from 1 and from 11.
      if (column > 1 && cell.fg == screen.cell(row, column - 1).fg &&
          cell.bg == screen.cell(row, column - 1).bg) {
        continue;
      }
      colours.push_back({{"from", column}, {"fg", cell.fg}, {"bg", cell.bg}});
    }
    rows.push_back({{"row", row}, {"text", Utf8(screen.RowText(row))}, {"colours", colours}});
  }
  shown_any_ = true;
  shown_kind_ = screen.kind();
  // On an unchanged screen polling_ keeps its value, so repeated polls still share one wait.
  if (rows.empty()) return;
  // New output ends a run of polls: the next poll is a new wait.
  polling_ = false;
  Emit({{"event", "rows"},
        {"screen", screen.kind() == ScreenKind::kText ? "text" : "graphics"},
        {"columns", screen.columns()},
        {"rows", rows}});
}

void JsonFrontend::EmitWait(const Screen& screen, Wanted wanted, bool poll) {
  const int row = screen.cursor_row();
  Text prompt;
  // The prompt is what stands left of the cursor: at column 5 it is columns 1 to 4, at column 1 it
  // is empty. With a wrap pending the last column is written too, so the whole row counts.
  const int end = screen.wrap_pending() ? screen.columns() : screen.cursor_column() - 1;
  for (int column = 1; column <= end; ++column)
    prompt += static_cast<char>(screen.cell(row, column).ch);
  json event = {{"event", "wait"},
                {"for", wanted == Wanted::kLine ? "line" : "key"},
                {"row", row},
                {"column", screen.cursor_column()},
                {"prompt", Utf8(prompt)}};
  if (wanted == Wanted::kKey) event["poll"] = poll;
  Emit(event);
}

std::optional<json> JsonFrontend::NextInput() {
  std::string raw;
  while (std::getline(in_, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.find_first_not_of(" \t") == std::string::npos) continue;
    // With exceptions turned off, malformed text parses to a discarded value that is no object, so
    // it ends in the error event below instead of a throw.
    json input = json::parse(raw, nullptr, false);
    const bool usable =
        input.is_object() && ((input.contains("line") && input["line"].is_string()) ||
                              (input.contains("key") && input["key"].is_string()));
    if (usable) return input;
    // The loop reads on after an error without a new wait event; the wait already sent still
    // stands.
    Emit(
        {{"event", "error"},
         {"message",
          Fill(Tr("not an input object ({\"line\": \"...\"} or {\"key\": \"...\"}): {}"), {raw})}});
  }
  ended_ = true;
  return std::nullopt;
}

std::optional<Key> JsonFrontend::KeyOf(const json& input, bool* none) {
  const std::string name = input["key"].get<std::string>();
  *none = name == "none";
  if (*none) return std::nullopt;
  // Key names go before characters. What is no name must be exactly one character: its code page
  // 437 form is one byte and its UTF-8 sequence fills the whole name, so "é" passes with two bytes
  // and "ab" is reported as an error.
  if (std::optional<Key> key = KeyOfName(name)) return key;
  const Text character = Utf8ToCp437(name);
  if (character.size() == 1 &&
      name.size() == static_cast<std::size_t>(Utf8SequenceLength(static_cast<uint8_t>(name[0])))) {
    return Key::Char(static_cast<uint8_t>(character[0]));
  }
  Emit({{"event", "error"}, {"message", Fill(Tr("no such key: {}"), {name})}});
  return std::nullopt;
}

std::optional<Key> JsonFrontend::ReadKey(const Screen& screen, bool poll, bool in_line) {
  // Queued keys come from input already given, so they are returned without rows or a wait, and
  // even after the input has ended.
  if (!pending_.empty()) {
    const Key key = pending_.front();
    pending_.pop_front();
    return key;
  }
  // A line that found the input's end asks its editor for a key next: there is none.
  if (ended_) return std::nullopt;
  EmitChangedRows(screen);
  if (in_line) {
    // Still inside the line the keys are typed into: the line is what is awaited.
    EmitWait(screen, Wanted::kLine, false);
  } else if (!poll || !polling_) {
    // A plain key wait is announced each time. Of a run of polls only the first is, until new
    // rows, a key or a line clears polling_.
    EmitWait(screen, Wanted::kKey, poll);
    polling_ = poll;
  }
  for (;;) {
    std::optional<json> input = NextInput();
    if (!input) return std::nullopt;
    if (input->contains("line")) {
      const Text line = Utf8ToCp437(input->at("line").get<std::string>());
      polling_ = false;
      if (!in_line) return Key::Char(line.empty() ? keys::kEnter : static_cast<uint8_t>(line[0]));
      // The whole line is queued with Enter last, so there is a front key even for an empty line.
      // "si" returns s now and leaves i and Enter for the next reads.
      for (char c : line) pending_.push_back(Key::Char(static_cast<uint8_t>(c)));
      pending_.push_back(Key::Char(keys::kEnter));
      const Key key = pending_.front();
      pending_.pop_front();
      return key;
    }
    bool none = false;
    std::optional<Key> key = KeyOf(*input, &none);
    if (key) {
      polling_ = false;
      return key;
    }
    // "none" answers a poll and leaves polling_ set, so the next poll sends no second wait. In a
    // plain wait it is passed over, as is a key name already reported, and the next input is read.
    if (none && poll) return std::nullopt;
  }
}

Capabilities JsonFrontend::capabilities() {
  Capabilities can;
  can.whole_lines = this;
  return can;
}

void JsonFrontend::Present(const Screen& screen) { EmitChangedRows(screen); }

std::optional<Key> JsonFrontend::WaitKey(const Screen& screen, Awaited awaited) {
  return ReadKey(screen, false, awaited == Awaited::kLine);
}

std::optional<Key> JsonFrontend::PollKey(const Screen& screen) {
  return ReadKey(screen, true, false);
}

void JsonFrontend::Event(const json& event) {
  EmitChangedRows(screen_);
  Emit(event);
}

void JsonFrontend::Beep() { Emit({{"event", "beep"}}); }

std::optional<Text> JsonFrontend::NextWholeLine(const Screen& screen) {
  EmitChangedRows(screen);
  polling_ = false;
  EmitWait(screen, Wanted::kLine, false);
  for (;;) {
    std::optional<json> input = NextInput();
    if (!input) return std::nullopt;
    if (input->contains("line")) return Utf8ToCp437(input->at("line").get<std::string>());
    bool none = false;
    if (std::optional<Key> key = KeyOf(*input, &none)) {
      // The line is typed key by key from this key on.
      pending_.push_back(*key);
      // This nullopt means that a key is queued, not that the input is over; ended_, which
      // InputHasEnded reports, tells the two apart.
      return std::nullopt;
    }
  }
}

// Keys given for the line beyond its end are no keys of the next read.
void JsonFrontend::LineDone(const Text&) { pending_.clear(); }

bool JsonFrontend::Confirm(Screen&, const std::string& question_utf8) {
  Notice(question_utf8 + " " + Tr("(no: nobody is there to answer)"));
  return false;
}

void JsonFrontend::Notice(const std::string& message_utf8) {
  // After the rows the game wrote before it, so the events keep the order of the run.
  EmitChangedRows(screen_);
  Emit({{"event", "notice"}, {"text", message_utf8}});
}

void JsonFrontend::PictureShown(const std::string& name_utf8) {
  EmitChangedRows(screen_);
  Emit({{"event", "picture"}, {"name", name_utf8}});
}

std::optional<Key> JsonFrontend::WaitKeyOver(const Screen& screen, const Overlay& overlay) {
  if (!overlay.question_utf8.empty()) Notice(overlay.question_utf8);
  // An overlay's view goes through shown_ like the game's own screen, so the next call with the
  // game's screen sends the rows that the overlay had changed.
  return ReadKey(overlay.view != nullptr ? *overlay.view : screen, false, false);
}

void JsonFrontend::ShowFatalReport(Screen&) {}

void JsonFrontend::RunEnded(const Screen&, int status, const std::string& report_utf8) {
  EmitChangedRows(screen_);
  Emit({{"event", "end"}, {"status", status}, {"report", report_utf8}});
  // Set last, because Emit drops whatever comes once it is set, and the end event would be lost.
  finished_ = true;
}

std::unique_ptr<JsonFrontend> MakeJsonFrontend(const Screen& screen, std::istream& in,
                                               std::ostream& out) {
  return std::make_unique<JsonFrontend>(screen, in, out);
}

}  // namespace candil
