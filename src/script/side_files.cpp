// PREGUNTA.f, TERMINA.f, E_.f and E.f: the side file one number above the script file
// being read, so it belongs to one include level and only one is open at a time.

#include <string>

#include "console/cp437.h"
#include "core/field_reader.h"
#include "script/commands.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {
namespace {

int SideFileNumber(const Game& game) { return game.reader.file_number + 1; }

// The old commands parked the script's file name on IncludeStack while its variable
// held the side file's name. The name comes back unchanged, but the round trip is
// not a no-op: slot 7 takes slot 6's value. Kept for the deep includes that see it.
// The side file's name is held apart here, so that error places keep naming the
// script line of the command.
class ParkedFileName {
 public:
  explicit ParkedFileName(Game& game) : game_(game) {
    game_.reader.includes.Push(game_.reader.file_name);
  }
  ~ParkedFileName() { game_.reader.file_name = game_.reader.includes.Pop(); }
  ParkedFileName(const ParkedFileName&) = delete;
  ParkedFileName& operator=(const ParkedFileName&) = delete;

 private:
  Game& game_;
};

void SideOutput(Game& game, FileMode first_open, const char* keyword) {
  const int side = SideFileNumber(game);
  std::string trace = keyword;
  {
    ParkedFileName parked(game);
    if (!game.SideOutputOpen) {
      const Text name = ReadTextItem(game);
      game.args.ArgSideText = ReadTextItem(game);
      game.files.Open(side, name, first_open);
      game.SideOutputOpen = true;
      trace += " opens " + Quoted(name) + " as file " + std::to_string(side) + ",";
    } else {
      game.args.ArgSideText = ReadTextItem(game);
    }
    if (game.args.ArgSideText == "PREGUNTA") game.args.ArgSideText = game.input.line;
    const Text written = UpperCase(game.args.ArgSideText);
    game.files.Write(side, RecordWriter().Add(written).Finish());
    trace += " writes " + Quoted(written);
  }
  Trace(game, trace);
}

}  // namespace

void CommandSideInput(Game& game) {
  const int side = SideFileNumber(game);
  std::string trace = "PREGUNTA.f";
  Text item;
  {
    ParkedFileName parked(game);
    if (!game.SideInputOpen) {
      const Text name = ReadTextItem(game);
      game.files.Open(side, name, FileMode::kInput);
      item = FieldReader::ReadText(game.files.Input(side));
      game.SideInputOpen = true;
      trace += " opens " + Quoted(name) + " as file " + std::to_string(side) + ",";
    } else {
      item = FieldReader::ReadText(game.files.Input(side));
    }
  }
  // As mPREGUNTA: the verb and the rest keep what the turn loop split.
  game.input.typed = item;
  game.input.line = UpperCase(item);
  Trace(game, trace + " reads " + Quoted(item));
}

void CommandSideClose(Game& game) {
  const int side = SideFileNumber(game);
  game.files.Close(side);
  game.SideInputOpen = false;
  game.SideOutputOpen = false;
  Trace(game, "TERMINA.f -> file " + std::to_string(side) + " closed");
}

void CommandSideAppend(Game& game) { SideOutput(game, FileMode::kAppend, "E_.f"); }

void CommandSideWrite(Game& game) { SideOutput(game, FileMode::kOutput, "E.f"); }

}  // namespace candil
