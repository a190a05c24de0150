#pragma once
// --ui json: the game as a stream of events for bots and test tools, one JSON object per
// line on stdout, and its input as JSON objects, one per line on stdin. Every event is
// complete in itself; the protocol is described in docs/json-ui.md.
//
//   {"event":"rows","screen":"text","columns":80,"rows":[{"row":1,"text":"...",
//    "colours":[{"from":1,"fg":7,"bg":0}]}]}      rows that changed since the last event
//   {"event":"wait","for":"line"|"key","row":R,"column":C,"prompt":"...","poll":false}
//   {"event":"picture","name":"3.gif"}   {"event":"notice","text":"..."}   {"event":"beep"}
//   {"event":"error","message":"..."}     an input line that could not be used
//   {"event":"end","status":0,"report":""}
//
// Input: {"line":"..."} or {"key":"Esc"} (the key names of --record, or one character;
// "none" answers a key poll with no key). A line given at a key read gives its first
// character (an empty line is Enter); a key given at a line read is typed into the line.

#include <deque>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "console/frontend.h"
#include "console/screen.h"

namespace candil {

class JsonFrontend : public Frontend, public LineSource {
 public:
  // `screen` must outlive this front end.
  JsonFrontend(const Screen& screen, std::istream& in, std::ostream& out);

  // --- Console ---------------------------------------------------------------------
  // Lines come whole ({"line": ...}) from this front end's LineSource.
  Capabilities capabilities() override;
  void Present(const Screen& screen) override;
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override;
  void LineDone(const Text& line) override;
  // A run of polls is one "wait" event; the poll blocks until the input answers, and
  // {"key":"none"} lets the game go on without a key.
  std::optional<Key> PollKey(const Screen& screen) override;
  bool InputHasEnded() const override { return ended_; }
  bool CloseRequested() override { return false; }
  void DiscardPendingKeys() override {}
  void Pause(int milliseconds) override { SleepFor(milliseconds); }
  void Beep() override;
  // No person: the game's questions get no and fatal reports no key wait.
  bool Interactive() const override { return false; }
  void SuspendForCommand() override {}
  void ResumeAfterCommand() override {}

  // --- Voice -----------------------------------------------------------------------
  void Notice(const std::string& message_utf8) override;
  bool Confirm(Screen& screen, const std::string& question_utf8) override;
  // The question as a notice, then a key wait.
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override;
  // Never called (no person); returns at once.
  void ShowFatalReport(Screen& screen) override;
  void GameTitle(const std::string&) override {}
  void WritesFolder(const std::filesystem::path&) override {}
  void PictureShown(const std::string& name_utf8) override;
  // The last event: the rows as the game left them, then the exit status and the
  // report of a run-time error. Nothing is written after it.
  void RunEnded(const Screen& screen, int status, const std::string& report_utf8) override;

  // An event of the program around the game (what a turn changed, for an editor), after
  // the rows the game wrote before it.
  void Event(const nlohmann::ordered_json& event);

  // --- LineSource ------------------------------------------------------------------
  // A "wait" for a line; a {"line": ...} is the line, a {"key": ...} starts it to be
  // typed key by key.
  std::optional<Text> NextWholeLine(const Screen& screen) override;

 private:
  enum class Wanted { kLine, kKey };
  void Emit(const nlohmann::ordered_json& event);
  void EmitChangedRows(const Screen& screen);
  void EmitWait(const Screen& screen, Wanted wanted, bool poll);
  // The next usable input object; nullopt at the end of the input.
  std::optional<nlohmann::ordered_json> NextInput();
  // The key a "key" object names, or nullopt after an error event ("none" is none).
  std::optional<Key> KeyOf(const nlohmann::ordered_json& input, bool* none);
  std::optional<Key> ReadKey(const Screen& screen, bool poll, bool in_line);

  const Screen& screen_;
  std::istream& in_;
  std::ostream& out_;
  bool ended_ = false;
  bool finished_ = false;
  bool polling_ = false;  // a "wait" for a run of polls is out
  std::deque<Key> pending_;
  bool shown_any_ = false;
  ScreenKind shown_kind_ = ScreenKind::kText;
  std::array<std::array<Cell, Screen::kTextColumns>, Screen::kRows> shown_{};
};

std::unique_ptr<JsonFrontend> MakeJsonFrontend(const Screen& screen, std::istream& in,
                                               std::ostream& out);

}  // namespace candil
