#include "core/world_model.h"

#include "core/field_reader.h"

namespace candil {

WorldModel::WorldModel() {
  for (int k = 0; k < 15; ++k) MessageTable[k].assign(kMessageTextCounts[k], Text());
  ActivationMode.fill(1);
}

Text LocationPictureName(const WorldModel& world, Number location) {
  const bool gif = world.GraphicsMode == 1;
  if (!gif && world.GraphicsMode != 2) return {};
  Text name = TrimLeft(NumberText(location));
  if (gif && name.find('.') == Text::npos) name += ".gif";
  return name;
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
