#pragma once
// The base of front ends that wrap another (recording and replaying input, marking
// turns): every call of the seam goes on to the wrapped front end unless the wrapper
// overrides it. A wrapper that derived from Frontend directly would fall silently to
// its defaults for the calls it did not think of - a window whose close no longer
// stops a looping game, a command line run while curses holds the terminal.

#include <memory>
#include <optional>
#include <string>

#include "console/frontend.h"

namespace candil {

class ForwardingFrontend : public Frontend {
 public:
  explicit ForwardingFrontend(std::unique_ptr<Frontend> inner) : inner_(std::move(inner)) {}

  void Present(const Screen& screen) override { inner_->Present(screen); }
  std::optional<Key> WaitKey(const Screen& screen) override { return inner_->WaitKey(screen); }
  std::optional<Key> PollKey(const Screen& screen) override { return inner_->PollKey(screen); }
  bool InputHasEnded() const override { return inner_->InputHasEnded(); }
  bool CloseRequested() override { return inner_->CloseRequested(); }
  void DiscardPendingKeys() override { inner_->DiscardPendingKeys(); }
  void Pause(int milliseconds) override { inner_->Pause(milliseconds); }
  void Beep() override { inner_->Beep(); }
  bool Interactive() const override { return inner_->Interactive(); }
  std::optional<Text> ReadLine(Screen& screen, LineHistory& history) override {
    return inner_->ReadLine(screen, history);
  }
  bool Confirm(Screen& screen, const std::string& question_utf8) override {
    return inner_->Confirm(screen, question_utf8);
  }
  void SuspendForCommand() override { inner_->SuspendForCommand(); }
  void ResumeAfterCommand() override { inner_->ResumeAfterCommand(); }
  void Notice(const std::string& message_utf8) override { inner_->Notice(message_utf8); }
  void PictureShown(const std::string& name_utf8) override { inner_->PictureShown(name_utf8); }
  void SetUndoKeys(bool on) override { inner_->SetUndoKeys(on); }
  bool UndoKeysOn() const override { return inner_->UndoKeysOn(); }
  void ShowFatalReport(Screen& screen) override { inner_->ShowFatalReport(screen); }
  void GameTitle(const std::string& title_utf8) override { inner_->GameTitle(title_utf8); }
  std::optional<Key> ScrollBack(const Screen& screen, Key page_key) override {
    return inner_->ScrollBack(screen, page_key);
  }

 protected:
  Frontend& inner() { return *inner_; }
  const Frontend& inner() const { return *inner_; }

 private:
  std::unique_ptr<Frontend> inner_;
};

}  // namespace candil
