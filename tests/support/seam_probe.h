#pragma once
// Every call of the front-end seam, for tests of front ends that wrap another: a probe
// front end that logs the calls it gets and answers each with a value no fake or
// forgotten call would give, and one table of the calls. A wrapper passes when each
// call of the table reaches the probe once and its answer comes back unchanged. The
// table's own test holds it to the calls that console/frontend.h declares.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/line_editor.h"
#include "console/screen.h"

namespace candil::testing {

class SeamProbe : public Frontend, public LineSource {
 public:
  explicit SeamProbe(std::vector<std::string>* log) : log_(log) {}

  // Not logged: wrappers ask it whenever they need to, and the answer tells it came.
  Capabilities capabilities() override { return Capabilities{this, true, true, true, true}; }
  void Present(const Screen&) override { Log("Present"); }
  std::optional<Key> WaitKey(const Screen&, Awaited awaited) override {
    return Log(awaited == Awaited::kLine ? "WaitKey line" : "WaitKey key"), Key::Char('w');
  }
  void LineDone(const Text& line) override { Log("LineDone " + line); }
  std::optional<Key> PollKey(const Screen&) override { return Log("PollKey"), Key::Char('p'); }
  bool InputHasEnded() const override { return Log("InputHasEnded"), true; }
  bool CloseRequested() override { return Log("CloseRequested"), true; }
  void DiscardPendingKeys() override { Log("DiscardPendingKeys"); }
  void Pause(int milliseconds) override { Log("Pause " + std::to_string(milliseconds)); }
  void Beep() override { Log("Beep"); }
  bool Interactive() const override { return Log("Interactive"), true; }
  void SuspendForCommand() override { Log("SuspendForCommand"); }
  void ResumeAfterCommand() override { Log("ResumeAfterCommand"); }

  void Notice(const std::string& message) override { Log("Notice " + message); }
  bool Confirm(Screen&, const std::string& question) override {
    return Log("Confirm " + question), true;
  }
  std::optional<Key> WaitKeyOver(const Screen&, const Overlay& overlay) override {
    return Log("WaitKeyOver " + overlay.question_utf8), Key::Char('o');
  }
  void ShowFatalReport(Screen&) override { Log("ShowFatalReport"); }
  void GameTitle(const std::string& title) override { Log("GameTitle " + title); }
  void WritesFolder(const std::filesystem::path& folder) override {
    Log("WritesFolder " + folder.string());
  }
  void PictureShown(const std::string& name) override { Log("PictureShown " + name); }
  void RunEnded(const Screen&, int status, const std::string& report) override {
    Log("RunEnded " + std::to_string(status) + " " + report);
  }

  std::optional<Text> NextWholeLine(const Screen&) override {
    return Log("NextWholeLine"), Text("typed");
  }

 private:
  void Log(const std::string& call) const { log_->push_back(call); }
  std::vector<std::string>* log_;
};

struct SeamCall {
  // The call's name as the seam declares it.
  std::string name;
  // Makes the call on `frontend`; the answer as text ("" for none).
  std::function<std::string(Frontend& frontend, Screen& screen)> call;
  // What the probe logs for the call (nothing for capabilities, which is not logged).
  std::vector<std::string> logged;
  // The probe's answer as text.
  std::string answer;
};

inline std::string KeyText(std::optional<Key> key) { return key ? key->AsText() : "none"; }
inline std::string BoolText(bool value) { return value ? "true" : "false"; }
inline std::string CapabilitiesText(const Capabilities& can) {
  return std::string(can.whole_lines != nullptr ? "lines" : "-") + (can.undo_keys ? " undo" : "") +
         (can.scrollback ? " scrollback" : "") + (can.pixels ? " pixels" : "") +
         (can.speech ? " speech" : "");
}

inline const std::vector<SeamCall>& SeamCalls() {
  using Calls = std::vector<std::string>;
  static const std::vector<SeamCall> kCalls = {
      // Console
      {"capabilities", [](Frontend& f, Screen&) { return CapabilitiesText(f.capabilities()); },
       Calls{}, "lines undo scrollback pixels speech"},
      {"Present", [](Frontend& f, Screen& s) { return f.Present(s), ""; }, {"Present"}, ""},
      {"WaitKey",
       [](Frontend& f, Screen& s) { return KeyText(f.WaitKey(s, Awaited::kKey)); },
       {"WaitKey key"},
       "w"},
      {"LineDone",
       [](Frontend& f, Screen&) { return f.LineDone("abrir"), ""; },
       {"LineDone abrir"},
       ""},
      {"PollKey", [](Frontend& f, Screen& s) { return KeyText(f.PollKey(s)); }, {"PollKey"}, "p"},
      {"InputHasEnded",
       [](Frontend& f, Screen&) { return BoolText(f.InputHasEnded()); },
       {"InputHasEnded"},
       "true"},
      {"CloseRequested",
       [](Frontend& f, Screen&) { return BoolText(f.CloseRequested()); },
       {"CloseRequested"},
       "true"},
      {"DiscardPendingKeys",
       [](Frontend& f, Screen&) { return f.DiscardPendingKeys(), ""; },
       {"DiscardPendingKeys"},
       ""},
      {"Pause", [](Frontend& f, Screen&) { return f.Pause(500), ""; }, {"Pause 500"}, ""},
      {"Beep", [](Frontend& f, Screen&) { return f.Beep(), ""; }, {"Beep"}, ""},
      {"Interactive",
       [](Frontend& f, Screen&) { return BoolText(f.Interactive()); },
       {"Interactive"},
       "true"},
      {"SuspendForCommand",
       [](Frontend& f, Screen&) { return f.SuspendForCommand(), ""; },
       {"SuspendForCommand"},
       ""},
      {"ResumeAfterCommand",
       [](Frontend& f, Screen&) { return f.ResumeAfterCommand(), ""; },
       {"ResumeAfterCommand"},
       ""},
      // Voice
      {"Notice",
       [](Frontend& f, Screen&) { return f.Notice("Guardada."), ""; },
       {"Notice Guardada."},
       ""},
      {"Confirm",
       [](Frontend& f, Screen& s) { return BoolText(f.Confirm(s, "¿Seguro?")); },
       {"Confirm ¿Seguro?"},
       "true"},
      {"WaitKeyOver",
       [](Frontend& f, Screen& s) {
         return KeyText(f.WaitKeyOver(s, Overlay{nullptr, "¿Y?"}));
       },
       {"WaitKeyOver ¿Y?"},
       "o"},
      {"ShowFatalReport",
       [](Frontend& f, Screen& s) { return f.ShowFatalReport(s), ""; },
       {"ShowFatalReport"},
       ""},
      {"GameTitle",
       [](Frontend& f, Screen&) { return f.GameTitle("El candil"), ""; },
       {"GameTitle El candil"},
       ""},
      {"WritesFolder",
       [](Frontend& f, Screen&) { return f.WritesFolder("/partidas"), ""; },
       {"WritesFolder /partidas"},
       ""},
      {"PictureShown",
       [](Frontend& f, Screen&) { return f.PictureShown("3.gif"), ""; },
       {"PictureShown 3.gif"},
       ""},
      {"RunEnded",
       [](Frontend& f, Screen& s) { return f.RunEnded(s, 1, "roto"), ""; },
       {"RunEnded 1 roto"},
       ""},
      // LineSource, reached through the capabilities
      {"NextWholeLine",
       [](Frontend& f, Screen& s) {
         return f.capabilities().whole_lines->NextWholeLine(s).value_or("none");
       },
       {"NextWholeLine"},
       "typed"},
  };
  return kCalls;
}

// Drives every seam call through the wrapper that `wrap` makes around a probe: each
// must reach the probe exactly once and bring its answer back.
inline void ExpectEverySeamCallForwarded(
    const std::function<std::unique_ptr<Frontend>(std::unique_ptr<Frontend>)>& wrap) {
  for (const SeamCall& seam_call : SeamCalls()) {
    SCOPED_TRACE(seam_call.name);
    std::vector<std::string> log;
    std::unique_ptr<Frontend> wrapper = wrap(std::make_unique<SeamProbe>(&log));
    Screen screen;
    EXPECT_EQ(seam_call.call(*wrapper, screen), seam_call.answer);
    EXPECT_EQ(log, seam_call.logged);
  }
}

}  // namespace candil::testing
