#pragma once
// The base of front ends that wrap another (recording and replaying input, marking
// turns, a test's probe): every call of the seam goes on to the wrapped front end unless
// the wrapper overrides it. A wrapper that derived from Frontend itself would have to
// write out every call, and one written carelessly drops a feature of the wrapped front
// end: a window whose close no longer stops a looping game, a command line run while
// curses holds the terminal. Its test drives every call of the seam through it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/frontend.h"

namespace candil {

class ForwardingFrontend : public Frontend {
 public:
  explicit ForwardingFrontend(std::unique_ptr<Frontend> inner) : inner_(std::move(inner)) {}

  // --- Console ---------------------------------------------------------------------
  Capabilities capabilities() override { return inner_->capabilities(); }
  void Present(const Screen& screen) override { inner_->Present(screen); }
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override {
    return inner_->WaitKey(screen, awaited);
  }
  void LineDone(const Text& line) override { inner_->LineDone(line); }
  std::optional<Key> PollKey(const Screen& screen) override { return inner_->PollKey(screen); }
  bool InputHasEnded() const override { return inner_->InputHasEnded(); }
  bool CloseRequested() override { return inner_->CloseRequested(); }
  void DiscardPendingKeys() override { inner_->DiscardPendingKeys(); }
  void Pause(int milliseconds) override { inner_->Pause(milliseconds); }
  void Beep() override { inner_->Beep(); }
  bool Interactive() const override { return inner_->Interactive(); }
  void SuspendForCommand() override { inner_->SuspendForCommand(); }
  void ResumeAfterCommand() override { inner_->ResumeAfterCommand(); }

  // --- Voice -----------------------------------------------------------------------
  void Notice(const std::string& message_utf8) override { inner_->Notice(message_utf8); }
  bool Confirm(Screen& screen, const std::string& question_utf8) override {
    return inner_->Confirm(screen, question_utf8);
  }
  std::optional<Key> WaitKeyOver(const Screen& screen, const Overlay& overlay) override {
    return inner_->WaitKeyOver(screen, overlay);
  }
  void ShowFatalReport(Screen& screen) override { inner_->ShowFatalReport(screen); }
  void GameTitle(const std::string& title_utf8) override { inner_->GameTitle(title_utf8); }
  void WritesFolder(const std::filesystem::path& folder) override { inner_->WritesFolder(folder); }
  void PictureShown(const std::string& name_utf8) override { inner_->PictureShown(name_utf8); }
  void RunEnded(const Screen& screen, int status, const std::string& report_utf8) override {
    inner_->RunEnded(screen, status, report_utf8);
  }

 protected:
  Frontend& inner() { return *inner_; }
  const Frontend& inner() const { return *inner_; }

 private:
  std::unique_ptr<Frontend> inner_;
};

}  // namespace candil
