#include "frontends/speech/speech_service.h"

#include <libspeechd.h>
#include <signal.h>

#include <cstdlib>
#include <ctime>

namespace candil {
namespace {

// libspeechd writes to its socket without MSG_NOSIGNAL: a speech-dispatcher that went
// away would end the game with SIGPIPE. The signal is held back around each call and a
// pending one taken, so that the process's own SIGPIPE (plain mode's stdout closed) is
// left as it was.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1 && sigismember(&before_, SIGPIPE) == 0) {
      const timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t before_;
};

class SpeechDispatcher : public SpeechService {
 public:
  explicit SpeechDispatcher(SPDConnection* connection) : connection_(connection) {}
  ~SpeechDispatcher() override {
    SigpipeHeld held;
    spd_close(connection_);
  }
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  void Say(const std::string& text_utf8) override {
    if (broken_) return;
    SigpipeHeld held;
    broken_ = spd_say(connection_, SPD_TEXT, text_utf8.c_str()) < 0;
  }
  void Cancel() override {
    if (broken_) return;
    SigpipeHeld held;
    broken_ = spd_cancel(connection_) < 0;
  }
  bool Lost() const override { return broken_; }

 private:
  SPDConnection* connection_;
  // Once a call has failed the service is gone; asking again would only wait on it.
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<SpeechService> OpenSpeechDispatcher(std::string* why_not) {
  SigpipeHeld held;
  char* error = nullptr;
  // Where SPEECHD_ADDRESS says, else the user's own socket. Asked here rather than left
  // to spd_open2, which does not free the address it makes when it cannot connect.
  SPDConnectionAddress* address = spd_get_default_address(&error);
  SPDConnection* connection = address == nullptr
                                  ? nullptr
                                  : spd_open2("candil", "game", nullptr, SPD_MODE_SINGLE, address,
                                              /*autospawn=*/1, &error);
  if (address != nullptr) SPDConnectionAddress__free(address);
  if (connection == nullptr) {
    *why_not = error != nullptr ? error : "";
    std::free(error);
    while (!why_not->empty() && (why_not->back() == '\n' || why_not->back() == ' ')) {
      why_not->pop_back();
    }
    return nullptr;
  }
  std::free(error);
  // The games are Spanish, whatever language Candil's own messages are in.
  spd_set_language(connection, "es");
  spd_set_data_mode(connection, SPD_DATA_TEXT);
  return std::make_unique<SpeechDispatcher>(connection);
}

}  // namespace candil
