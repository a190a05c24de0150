#pragma once
// Every call of the front-end seam, for tests of front ends that wrap another: a probe
// front end that logs the calls it gets and answers each with a value no default gives,
// and one table of the calls. A wrapper passes when each call of the table reaches the
// probe once and its answer comes back unchanged.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/line_input.h"
#include "console/screen.h"

namespace candil::testing {

class SeamProbe : public Frontend {
 public:
  explicit SeamProbe(std::vector<std::string>* log) : log_(log) {}

  void Present(const Screen&) override { Log("Present"); }
  std::optional<Key> WaitKey(const Screen&) override { return Log("WaitKey"), Key::Char('w'); }
  std::optional<Key> PollKey(const Screen&) override { return Log("PollKey"), Key::Char('p'); }
  bool InputHasEnded() const override { return Log("InputHasEnded"), true; }
  bool CloseRequested() override { return Log("CloseRequested"), true; }
  void DiscardPendingKeys() override { Log("DiscardPendingKeys"); }
  void Pause(int milliseconds) override { Log("Pause " + std::to_string(milliseconds)); }
  void Beep() override { Log("Beep"); }
  bool Interactive() const override { return Log("Interactive"), true; }
  std::optional<Text> ReadLine(Screen&, LineHistory&) override {
    return Log("ReadLine"), Text("typed");
  }
  bool Confirm(Screen&, const std::string& question) override {
    return Log("Confirm " + question), true;
  }
  void SuspendForCommand() override { Log("SuspendForCommand"); }
  void ResumeAfterCommand() override { Log("ResumeAfterCommand"); }
  void Notice(const std::string& message) override { Log("Notice " + message); }
  void PictureShown(const std::string& name) override { Log("PictureShown " + name); }
  void SetUndoKeys(bool on) override { Log(on ? "SetUndoKeys on" : "SetUndoKeys off"); }
  bool UndoKeysOn() const override { return Log("UndoKeysOn"), true; }
  void ShowFatalReport(Screen&) override { Log("ShowFatalReport"); }

 private:
  void Log(const std::string& call) const { log_->push_back(call); }
  std::vector<std::string>* log_;
};

struct SeamCall {
  // What the probe logs for the call.
  std::string logged;
  // Makes the call on `frontend`; the answer as text ("" for none).
  std::function<std::string(Frontend& frontend, Screen& screen, LineHistory& history)> call;
  // The probe's answer as text.
  std::string answer;
};

inline std::string KeyText(std::optional<Key> key) { return key ? key->AsText() : "none"; }
inline std::string BoolText(bool value) { return value ? "true" : "false"; }

inline const std::vector<SeamCall>& SeamCalls() {
  static const std::vector<SeamCall> kCalls = {
      {"Present", [](Frontend& f, Screen& s, LineHistory&) { return f.Present(s), ""; }, ""},
      {"WaitKey", [](Frontend& f, Screen& s, LineHistory&) { return KeyText(f.WaitKey(s)); }, "w"},
      {"PollKey", [](Frontend& f, Screen& s, LineHistory&) { return KeyText(f.PollKey(s)); }, "p"},
      {"InputHasEnded",
       [](Frontend& f, Screen&, LineHistory&) { return BoolText(f.InputHasEnded()); }, "true"},
      {"CloseRequested",
       [](Frontend& f, Screen&, LineHistory&) { return BoolText(f.CloseRequested()); }, "true"},
      {"DiscardPendingKeys",
       [](Frontend& f, Screen&, LineHistory&) { return f.DiscardPendingKeys(), ""; }, ""},
      {"Pause 500", [](Frontend& f, Screen&, LineHistory&) { return f.Pause(500), ""; }, ""},
      {"Beep", [](Frontend& f, Screen&, LineHistory&) { return f.Beep(), ""; }, ""},
      {"Interactive", [](Frontend& f, Screen&, LineHistory&) { return BoolText(f.Interactive()); },
       "true"},
      {"ReadLine",
       [](Frontend& f, Screen& s, LineHistory& h) { return f.ReadLine(s, h).value_or("none"); },
       "typed"},
      {"Confirm ¿Seguro?",
       [](Frontend& f, Screen& s, LineHistory&) { return BoolText(f.Confirm(s, "¿Seguro?")); },
       "true"},
      {"SuspendForCommand",
       [](Frontend& f, Screen&, LineHistory&) { return f.SuspendForCommand(), ""; }, ""},
      {"ResumeAfterCommand",
       [](Frontend& f, Screen&, LineHistory&) { return f.ResumeAfterCommand(), ""; }, ""},
      {"Notice Guardada.",
       [](Frontend& f, Screen&, LineHistory&) { return f.Notice("Guardada."), ""; }, ""},
      {"PictureShown 3.gif",
       [](Frontend& f, Screen&, LineHistory&) { return f.PictureShown("3.gif"), ""; }, ""},
      {"SetUndoKeys on", [](Frontend& f, Screen&, LineHistory&) { return f.SetUndoKeys(true), ""; },
       ""},
      {"UndoKeysOn", [](Frontend& f, Screen&, LineHistory&) { return BoolText(f.UndoKeysOn()); },
       "true"},
      {"ShowFatalReport",
       [](Frontend& f, Screen& s, LineHistory&) { return f.ShowFatalReport(s), ""; }, ""},
  };
  return kCalls;
}

// Drives every seam call through the wrapper that `wrap` makes around a probe: each
// must reach the probe exactly once and bring its answer back.
inline void ExpectEverySeamCallForwarded(
    const std::function<std::unique_ptr<Frontend>(std::unique_ptr<Frontend>)>& wrap) {
  for (const SeamCall& seam_call : SeamCalls()) {
    SCOPED_TRACE(seam_call.logged);
    std::vector<std::string> log;
    std::unique_ptr<Frontend> wrapper = wrap(std::make_unique<SeamProbe>(&log));
    Screen screen;
    LineHistory history;
    EXPECT_EQ(seam_call.call(*wrapper, screen, history), seam_call.answer);
    EXPECT_EQ(log, std::vector<std::string>{seam_call.logged});
  }
}

}  // namespace candil::testing
