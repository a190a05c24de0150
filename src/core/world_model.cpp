#include "core/world_model.h"

namespace candil {

WorldModel::WorldModel() {
  for (int k = 0; k < 15; ++k) MessageTable[k].assign(kMessageTextCounts[k], Text());
  ActivationMode.fill(1);
}

Text ShownTitle(const TitleLineState& title) {
  Text shown;
  for (char c : title.text) {
    if (c == ' ' && (shown.empty() || shown.back() == ' ')) continue;
    shown += c;
  }
  return TrimRight(shown);
}

}  // namespace candil
