#include "turn/verbs.h"

#include <cmath>
#include <utility>

#include "candil_version.h"
#include "console/console_writer.h"
#include "console/cp437.h"
#include "core/field_reader.h"
#include "script/object_listing.h"

namespace candil {

namespace {

constexpr int kNotCarriedKey = 0;   // MSJ0
constexpr int kCannotTakeKey = 1;   // MSJ1
constexpr int kNotHereKey = 3;      // MSJ3
constexpr int kNoExitKey = 4;       // MSJ4
constexpr int kExitsKey = 7;        // MSJ7
constexpr int kTakeKey = 10;        // MSJ10: opener, then the class texts 2..5
constexpr int kDropKey = 11;        // MSJ11
constexpr int kDirectionsKey = 13;  // MSJ13: north, south, east, west
constexpr int kInventoryKey = 14;   // MSJ14: heading, nothing carried

// Mode 2 for an entry cuts the rest of the turn; with another mode the turn loop carries on.
// MoveBy's refusal and ShowInventory do not ask here.
VerbEnd EndBy(const Game& game, Activation entry) {
  return game.world.ActivationMode[entry] == 2 ? VerbEnd::kPromptEntry : VerbEnd::kReturn;
}

// The take and drop messages name the kind of thing: classes pair up on MSJ10 texts
// 2..5. A class outside 0..7 has no text.
const Text* ClassText(const WorldModel& world, int64_t object) {
  // The class is stored as a Number, so it is rounded half to even before use: 2.5 counts as class
  // 2, 3.5 as class 4.
  const int64_t object_class = RoundHalfEven(world.ObjectTable.at(object)[0]);
  if (object_class < 0 || object_class > 7) return nullptr;
  // Classes 0 and 2 share text 2, 1 and 3 text 3, 4 and 6 text 4, 5 and 7 text 5. The range test
  // above keeps the index inside these eight entries.
  static constexpr int kTextOfClass[8] = {2, 3, 2, 3, 4, 5, 4, 5};
  return &world.Message(kTakeKey, kTextOfClass[object_class]);
}

void PrintLine(Game& game, const Text& text) {
  ConsoleWriter(game.screen).Print(text, Separator::kEnd);
}

// "MSJ10 text 1" + class text + "." on one line, the pieces printed one by one.
void PrintVerbDone(Game& game, const Text& opener, int64_t object) {
  ConsoleWriter writer(game.screen);
  writer.Print(opener);
  // An object without a class text still gets its message, just the opener and the full stop.
  if (const Text* class_text = ClassText(game.world, object)) writer.Print(*class_text);
  writer.Print(Text("."), Separator::kEnd);
}

// Compares whole names, and upper-cases the object's side only, so ObjectWord must already be in
// capitals.
bool NameMatches(const WorldModel& world, int64_t object) {
  return UpperCase(world.ObjectNames.at(object)) == world.ObjectWord;
}

// Returns a reference into the table, so that taking and dropping can write the place through it.
// The value is a location number, or CarriedPlace() for an object the player has.
Number& PlaceOf(WorldModel& world, int64_t object) { return world.ObjectTable.at(object)[1]; }

bool IsLocationNumber(const WorldModel& world, Number value) {
  return value == std::floor(value) && value >= 1 &&
         value <= static_cast<Number>(world.location_count);
}

// For indexing the exit tables only; the object verbs compare places with CurrentLocation itself,
// unrounded.
int64_t CurrentLocationIndex(const WorldModel& world) {
  return RoundHalfEven(world.CurrentLocation);
}

// Indexed by Direction, so the order here must stay that of the enum.
constexpr const char* kDirectionNames[] = {"north", "south", "east", "west"};

std::string NumberOf(Number value) { return TrimLeft(NumberText(value)); }

// "LLAVE (object 2)"
std::string ObjectNamed(const WorldModel& world, int64_t object) {
  return Cp437ToUtf8(world.ObjectNames.at(object), false) + " (object " + std::to_string(object) +
         ")";
}

std::string TurnEnds(VerbEnd end) { return end == VerbEnd::kPromptEntry ? ", the turn ends" : ""; }

// What take, drop and examine say when no object of the player's word fits: the message,
// and the trace's line around the word.
struct NoObjectFits {
  int message_key;
  const char* trace_before;
  const char* trace_after;
};

// Take, drop and examine walk the objects alike: each in turn becomes the current
// object, and the first one of the player's word that `fits` is the one `act` works on.
// With none, the walk leaves the current object one past the last, as the old walk did,
// and the verb says why. Either way the verb's activation entry says how the turn goes
// on; `traced` gives the trace's line once `act` has run.
template <typename Fits, typename Act, typename Traced>
VerbEnd WalkToObject(Game& game, Activation entry, Fits fits, Act act, Traced traced,
                     const NoObjectFits& none) {
  WorldModel& world = game.world;
  world.TurnOutcome = 1;
  for (int64_t i = 1; i <= world.object_count; ++i) {
    world.CurrentObject = static_cast<Number>(i);
    if (!NameMatches(world, i) || !fits(i)) continue;
    act(i);
    const VerbEnd end = EndBy(game, entry);
    if (game.tracer) TraceTurn(game, traced(i) + TurnEnds(end));
    return end;
  }
  world.CurrentObject = world.PastTheLastObject();
  PrintLine(game, world.Message(none.message_key));
  const VerbEnd end = EndBy(game, entry);
  if (game.tracer) {
    TraceTurn(game, none.trace_before + Cp437ToUtf8(world.ObjectWord, false) + none.trace_after +
                        TurnEnds(end));
  }
  return end;
}

}  // namespace

// Accepts a game without a tracer, but the text has been built by then; callers therefore test the
// tracer first. Names from the world go through Cp437ToUtf8 before they get here.
void TraceTurn(Game& game, const std::string& utf8_text) {
  if (game.tracer != nullptr) game.tracer->Line(utf8_text);
}

VerbEnd MoveBy(Game& game, Direction direction) {
  WorldModel& world = game.world;
  world.TurnOutcome = 2;
  const Number exit = std::as_const(world.ExitTables[direction]).at(CurrentLocationIndex(world));
  // The old program went wherever the entry pointed, also off the map; a number that
  // is no location is as good as no exit.
  if (!IsLocationNumber(world, exit)) {
    PrintLine(game, world.Message(kNoExitKey));
    if (game.tracer) {
      TraceTurn(game, std::string("built-in: no exit ") + kDirectionNames[direction] + " from " +
                          NumberOf(world.CurrentLocation) + " (MSJ4), the turn ends");
    }
    return VerbEnd::kPromptEntry;
  }
  const Number from = world.CurrentLocation;
  world.CurrentLocation = exit;
  const VerbEnd end = EndBy(game, static_cast<Activation>(kActNorte + static_cast<int>(direction)));
  if (game.tracer) {
    TraceTurn(game, std::string("built-in: moved ") + kDirectionNames[direction] + " from " +
                        NumberOf(from) + " to " + NumberOf(exit) + TurnEnds(end));
  }
  return end;
}

VerbEnd TakeObject(Game& game) {
  WorldModel& world = game.world;
  bool here = false;
  return WalkToObject(
      game, kActCoger, [&](int64_t i) { return std::as_const(world.ObjectTable).at(i)[2] == 1; },
      [&](int64_t i) {
        // The first takeable object of that name decides, even when a later one is here.
        here = PlaceOf(world, i) == world.CurrentLocation;
        if (here) {
          PrintVerbDone(game, world.Message(kTakeKey, 1), i);
          PlaceOf(world, i) = world.CarriedPlace();
        } else {
          PrintLine(game, world.Message(kNotHereKey));
        }
      },
      [&](int64_t i) {
        return (here ? "built-in: took " : "built-in: cannot take ") + ObjectNamed(world, i) +
               (here ? "" : ": not here (MSJ3)");
      },
      {kCannotTakeKey, "built-in: no object ", " can be taken (MSJ1)"});
}

VerbEnd DropObject(Game& game) {
  WorldModel& world = game.world;
  return WalkToObject(
      game, kActDejar, [&](int64_t i) { return PlaceOf(world, i) == world.CarriedPlace(); },
      [&](int64_t i) {
        PrintVerbDone(game, world.Message(kDropKey), i);
        PlaceOf(world, i) = world.CurrentLocation;
      },
      [&](int64_t i) {
        return "built-in: dropped " + ObjectNamed(world, i) + " in " +
               NumberOf(world.CurrentLocation);
      },
      {kNotCarriedKey, "built-in: ", " is not carried (MSJ0)"});
}

VerbEnd ExamineObject(Game& game) {
  WorldModel& world = game.world;
  return WalkToObject(
      game, kActExaminar,
      [&](int64_t i) {
        const Number place = PlaceOf(world, i);
        return place == world.CurrentLocation || place == world.CarriedPlace();
      },
      [&](int64_t i) { PrintLine(game, std::as_const(world.ObjectDescriptions).at(i)); },
      [&](int64_t i) { return "built-in: examined " + ObjectNamed(world, i); },
      {kNotHereKey, "built-in: nothing called ", " here to examine (MSJ3)"});
}

void ShowInventory(Game& game) {
  WorldModel& world = game.world;
  world.TurnOutcome = 1;
  ConsoleWriter writer(game.screen);
  writer.Print(world.Message(kInventoryKey, 1), Separator::kEnd);
  bool any = false;
  std::string listed;
  for (int64_t i = 1; i <= world.object_count; ++i) {
    world.CurrentObject = static_cast<Number>(i);
    if (PlaceOf(world, i) != world.CarriedPlace()) continue;
    any = true;
    if (game.tracer) listed += (listed.empty() ? " " : ", ") + ObjectNamed(world, i);
    if (const Text* article = ArticleOf(world, i)) {
      writer.Print(*article);
      writer.Print(Text(" "));
    }
    writer.Print(std::as_const(world.ObjectNames).at(i), Separator::kEnd);
  }
  // The old walk stopped one short when it found nothing, and scripts can see it.
  world.CurrentObject = any ? world.PastTheLastObject() : static_cast<Number>(world.object_count);
  if (!any) writer.Print(world.Message(kInventoryKey, 2), Separator::kEnd);
  if (game.tracer) {
    TraceTurn(game, "built-in: listed what is carried:" + (any ? listed : " nothing (MSJ14)") +
                        ", the turn ends");
  }
}

VerbEnd ListExits(Game& game) {
  WorldModel& world = game.world;
  world.TurnOutcome = 1;
  ConsoleWriter writer(game.screen);
  writer.Print(world.Message(kExitsKey));
  const int64_t here = CurrentLocationIndex(world);
  std::string listed;
  for (int direction = kNorth; direction <= kWest; ++direction) {
    if (std::as_const(world.ExitTables[direction]).at(here) != 0) {
      writer.Print(world.Message(kDirectionsKey, direction + 1));
      listed += std::string(listed.empty() ? " " : ", ") + kDirectionNames[direction];
    }
  }
  writer.Print(Text("."), Separator::kEnd);
  const VerbEnd end = EndBy(game, kActSalidas);
  if (game.tracer) {
    TraceTurn(game, "built-in: listed the exits of " + NumberOf(world.CurrentLocation) + ":" +
                        (listed.empty() ? " none" : listed) + TurnEnds(end));
  }
  return end;
}

void ShowVersion(Game& game) {
  ConsoleWriter writer(game.screen);
  writer.Print(Text("Candil "));
  writer.Print(Text(kCandilVersion) + " ");
  writer.Print(Text("int\x82rprete de aventuras conversacionales"), Separator::kEnd);
  // The old banner's date line, kept as it was: 10 is printed as a number, with its
  // blanks around it.
  writer.Print(Text("Versi\xA2n del"));
  writer.Print(Number{10});
  writer.Print(Text("de abril del 2000"), Separator::kEnd);
  writer.Print(Text("Software libre: GPL-2.0-or-later"), Separator::kEnd);
}

}  // namespace candil
