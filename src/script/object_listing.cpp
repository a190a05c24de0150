#include "script/object_listing.h"

#include <utility>

#include "console/console_writer.h"
#include "console/player_input.h"

namespace candil {

namespace {

constexpr int kListingKey = 6;  // MSJ6: opener, separator, last separator, closer
constexpr int kArticleKey = 12;
constexpr int kQuitKey = 5;

bool IsHere(const WorldModel& world, int64_t object) {
  return world.ObjectTable.at(object)[1] == world.CurrentLocation;
}

}  // namespace

void ListObjectsHere(Game& game) {
  WorldModel& world = game.world;
  const int64_t count = world.object_count;
  // Both walks count with CurrentObject, which scripts can read afterwards (-0.4).
  int64_t here = 0;
  for (int64_t i = 1; i <= count; ++i) {
    world.CurrentObject = static_cast<Number>(i);
    if (IsHere(world, i)) ++here;
  }
  world.CurrentObject = static_cast<Number>(count + 1);
  if (here == 0) return;

  ConsoleWriter writer(game.screen);
  writer.Print(world.Message(kListingKey, 1));
  int64_t printed = 0;
  for (int64_t i = 1; i <= count; ++i) {
    world.CurrentObject = static_cast<Number>(i);
    if (!IsHere(world, i)) continue;
    // Article, blank and name are separate pieces: each moves to the next row whole
    // when it does not fit, as the old PRINT with semicolons did.
    if (const Text* article = ArticleOf(world, i)) {
      writer.Print(*article);
      writer.Print(Text(" "));
    }
    writer.Print(std::as_const(world.ObjectNames).at(i));
    ++printed;
    if (printed == here) {
      writer.Print(world.Message(kListingKey, 4));
      if (world.PrintMode == 2) writer.EndLine();
    } else if (printed == here - 1) {
      writer.Print(world.Message(kListingKey, 3));
    } else {
      writer.Print(world.Message(kListingKey, 2));
    }
    world.ObjectWord = std::as_const(world.ObjectNames).at(i);
  }
  world.CurrentObject = static_cast<Number>(count + 1);
}

const Text* ArticleOf(const WorldModel& world, int64_t object) {
  const int64_t object_class = RoundHalfEven(world.ObjectTable.at(object)[0]);
  if (object_class < 0 || object_class > 7) return nullptr;
  return &world.Message(kArticleKey, static_cast<int>(object_class) + 1);
}

void QuitSteps(Game& game) {
  ConsoleWriter(game.screen).Print(game.world.Message(kQuitKey), Separator::kEnd);
  WaitForKey(game.screen, game.frontend);
}

}  // namespace candil
