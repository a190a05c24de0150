/*
 * Runs a game over line-delimited JSON: events go out one object per line, and objects holding a
 * "line" or a "key" come in. A read with no queued key sends the rows that changed, announces the
 * wait where needed, then blocks for input. The shown_ copy decides which rows count as changed,
 * pending_ holds keys still to be delivered, and polling_ and in_line_ decide how a wait is
 * announced. End closes the event stream for good.
 */
#include "frontends/json/json_frontend.h"

#include <istream>
#include <ostream>

#include "console/cp437.h"
#include "console/line_input.h"
#include "core/own_messages.h"

namespace candil {

namespace {

using json = nlohmann::ordered_json;

std::string Utf8(const Text& text) { return Cp437ToUtf8(text, false); }

}  // namespace

// The streams are held by reference, so they must outlive the frontend.
JsonFrontend::JsonFrontend(const Screen& screen, std::istream& in, std::ostream& out)
    : screen_(screen), in_(in), out_(out) {}

void JsonFrontend::Emit(const json& event) {
  // Keeps "end" the last event, whatever is called after it.
  if (finished_) return;
  // Texts that are no valid UTF-8 cannot come from the screen; replace them rather than
  // let one bad byte end the run.
  out_ << event.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
}

void JsonFrontend::EmitChangedRows(const Screen& screen) {
  // The first call and a change of screen kind resend every row, because the stored copy does not
  // describe this screen.
  const bool all = !shown_any_ || screen.kind() != shown_kind_;
  json rows = json::array();
  for (int row = 1; row <= Screen::kRows; ++row) {
    auto& shown = shown_[static_cast<std::size_t>(row - 1)];
    bool changed = all;
    for (int column = 1; column <= screen.columns(); ++column) {
      const Cell& cell = screen.cell(row, column);
      if (!(shown[static_cast<std::size_t>(column - 1)] == cell)) changed = true;
      // Copied for the whole row even once a difference is found; a cell left stale would report
      // the row again next time.
      shown[static_cast<std::size_t>(column - 1)] = cell;
    }
    if (!changed) continue;
    json colours = json::array();
    for (int column = 1; column <= screen.columns(); ++column) {
      const Cell& cell = screen.cell(row, column);
      // A colour entry opens at column 1 and wherever either colour differs from the cell to the
      // left. If only columns 11 to 20 differ in an 80-column row, the entries start at 1, 11 and
      // 21.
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
  // Returning here leaves polling_ alone, so repeated polls over a still screen remain one wait.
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
  // The prompt is what stands left of the cursor: cursor column 3 takes columns 1 and 2. With a
  // wrap pending the last column is already written, so the whole row is taken.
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

// Skips blank lines and answers unusable ones with an error event, reading on until an object can
// be returned. An empty result means the input has ended.
std::optional<json> JsonFrontend::NextInput() {
  std::string raw;
  while (std::getline(in_, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.find_first_not_of(" \t") == std::string::npos) continue;
    // With exceptions off, malformed text gives a discarded value, which fails is_object below.
    json input = json::parse(raw, nullptr, false);
    const bool usable =
        input.is_object() && ((input.contains("line") && input["line"].is_string()) ||
                              (input.contains("key") && input["key"].is_string()));
    if (usable) return input;
    Emit(
        {{"event", "error"},
         {"message",
          Fill(Tr("not an input object ({\"line\": \"...\"} or {\"key\": \"...\"}): {}"), {raw})}});
  }
  ended_ = true;
  return std::nullopt;
}

// An empty result has two meanings: `none` is true for the explicit "none" answer and false for an
// unknown name, which has also been reported as an error.
std::optional<Key> JsonFrontend::KeyOf(const json& input, bool* none) {
  const std::string name = input["key"].get<std::string>();
  *none = name == "none";
  if (*none) return std::nullopt;
  if (std::optional<Key> key = KeyOfName(name)) return key;
  const Text character = Utf8ToCp437(name);
  // One character on both sides: a single byte in code page 437, and a name no longer than its
  // first UTF-8 sequence.
  if (character.size() == 1 &&
      name.size() == static_cast<std::size_t>(Utf8SequenceLength(static_cast<uint8_t>(name[0])))) {
    return Key::Char(static_cast<uint8_t>(character[0]));
  }
  Emit({{"event", "error"}, {"message", Fill(Tr("no such key: {}"), {name})}});
  return std::nullopt;
}

std::optional<Key> JsonFrontend::ReadKey(const Screen& screen, bool poll) {
  // Queued keys are delivered without sending rows or a wait, since the input that supplied them
  // has already been read.
  if (!pending_.empty()) {
    const Key key = pending_.front();
    pending_.pop_front();
    return key;
  }
  EmitChangedRows(screen);
  if (in_line_) {
    // Still inside the line the keys are typed into: the line is what is awaited.
    EmitWait(screen, Wanted::kLine, false);
  } else if (!poll || !polling_) {
    // Only the first poll of a run is announced; a blocking wait is announced each time and ends
    // the run.
    EmitWait(screen, Wanted::kKey, poll);
    polling_ = poll;
  }
  // Even a poll blocks here until the other side answers; "none" is its way to say that no key is
  // down. A blocking wait ignores "none" and reads on.
  for (;;) {
    std::optional<json> input = NextInput();
    if (!input) return std::nullopt;
    if (input->contains("line")) {
      const Text line = Utf8ToCp437(input->at("line").get<std::string>());
      polling_ = false;
      // Outside line editing, a line answers a key wait with its first byte alone: "si" gives "s",
      // and an empty line gives Enter.
      if (!in_line_) return Key::Char(line.empty() ? keys::kEnter : static_cast<uint8_t>(line[0]));
      // During line editing the whole line is typed in: "go" returns "g" now and leaves "o" and
      // Enter queued.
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
    if (none && poll) return std::nullopt;
  }
}

void JsonFrontend::Present(const Screen& screen) { EmitChangedRows(screen); }

std::optional<Key> JsonFrontend::WaitKey(const Screen& screen) { return ReadKey(screen, false); }

std::optional<Key> JsonFrontend::PollKey(const Screen& screen) { return ReadKey(screen, true); }

void JsonFrontend::Beep() { Emit({{"event", "beep"}}); }

std::optional<Text> JsonFrontend::ReadLine(Screen& screen, LineHistory& history) {
  EmitChangedRows(screen);
  // The next poll after this line is a new wait and must be announced.
  polling_ = false;
  EmitWait(screen, Wanted::kLine, false);
  for (;;) {
    std::optional<json> input = NextInput();
    if (!input) return std::nullopt;
    if (input->contains("line")) {
      Text line = Utf8ToCp437(input->at("line").get<std::string>());
      if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
      // Into the screen model as plain mode puts it, so the rows show the typed line.
      screen.Put(line);
      screen.NewLine();
      return line;
    }
    bool none = false;
    if (std::optional<Key> key = KeyOf(*input, &none)) {
      // A key in place of a line hands over to the key-by-key editor of the base class. The key is
      // queued first so that the next ReadKey returns it, and in_line_ makes later waits ask for a
      // line.
      pending_.push_back(*key);
      in_line_ = true;
      std::optional<Text> line = Frontend::ReadLine(screen, history);
      in_line_ = false;
      // Keys left over from this line must not answer a later wait.
      pending_.clear();
      return line;
    }
  }
}

// Reads no input: the question goes out as a notice and the answer is no.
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

void JsonFrontend::End(int status, const std::string& report_utf8) {
  // Must come before finished_ is set, or the last rows would be dropped.
  EmitChangedRows(screen_);
  Emit({{"event", "end"}, {"status", status}, {"report", report_utf8}});
  // Set after the "end" event, which Emit would otherwise discard.
  finished_ = true;
}

std::unique_ptr<JsonFrontend> MakeJsonFrontend(const Screen& screen, std::istream& in,
                                               std::ostream& out) {
  return std::make_unique<JsonFrontend>(screen, in, out);
}

}  // namespace candil
