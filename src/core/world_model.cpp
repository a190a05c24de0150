/*
 * Builds the empty message lists a world starts with, and makes two texts for showing from its
 * state: a location's picture name and a title with its blanks closed up.
 */
#include "core/world_model.h"

#include "core/field_reader.h"

namespace candil {

std::array<std::vector<Text>, 15> EmptyMessageTable() {
  std::array<std::vector<Text>, 15> table;
  for (std::size_t k = 0; k < table.size(); ++k) {
    table[k].assign(static_cast<std::size_t>(kMessageTextCounts[k]), Text());
  }
  return table;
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
    // Drops leading blanks as well as repeated ones.
    if (c == ' ' && (shown.empty() || shown.back() == ' ')) continue;
    shown += c;
  }
  return TrimRight(shown);
}

}  // namespace candil
