#pragma once
// A voice that reads text aloud: the desktop's speech service (speech-dispatcher, which
// screen readers use too), or a test's recorder.

#include <memory>
#include <string>

namespace candil {

class SpeechService {
 public:
  virtual ~SpeechService() = default;
  // Queued after what is being read, UTF-8.
  virtual void Say(const std::string& text_utf8) = 0;
  // Stops what is being read and drops what is queued.
  virtual void Cancel() = 0;
  // Whether the service has gone away (its connection broke): nothing said reaches it.
  virtual bool Lost() const = 0;
};

// A connection to speech-dispatcher (where SPEECHD_ADDRESS says, else the user's own,
// started if need be), reading in Spanish. nullptr when it cannot be reached, with the
// reason in `why_not`. Opened before the process confines itself: no socket can be made
// afterwards, and a connection that breaks later stays silent rather than come back.
std::unique_ptr<SpeechService> OpenSpeechDispatcher(std::string* why_not);

}  // namespace candil
