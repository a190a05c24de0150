#include "console/over_screen.h"

#include "console/scrollback_view.h"

namespace candil {

bool AskYesNo(Voice& voice, const Screen& screen, const std::string& question_utf8) {
  const Overlay question{nullptr, question_utf8};
  for (;;) {
    const std::optional<Key> key = voice.WaitKeyOver(screen, question);
    if (!key) return false;
    if (const std::optional<bool> answer = YesNoAnswer(key->code)) return *answer;
  }
}

std::optional<Key> BrowseScrollback(Voice& voice, const Screen& screen, Key page_key) {
  std::optional<Key> key = page_key;
  for (int offset = 0; key;) {
    const std::optional<int> turned = TurnScrollback(screen, offset, *key);
    if (!turned) break;
    offset = *turned;
    const Screen view = ScrollbackView(screen, offset);
    key = voice.WaitKeyOver(screen, Overlay{&view, ""});
  }
  return key;
}

}  // namespace candil
