#include "turn/saved_game.h"

#include <memory>
#include <string>
#include <vector>

#include "console/console_writer.h"
#include "core/errors.h"
#include "core/field_reader.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// The failure is reported and the turn goes on: the game in memory is not lost.
void PrintFailure(Game& game, const RunTimeError& error) {
  if (game.screen.cursor_column() != 1 || game.screen.wrap_pending()) game.screen.NewLine();
  ConsoleWriter(game.screen).Print(Text(ErrorText(error.code())), Separator::kEnd);
}

// The number the old program opened partida.i under: the script reader's.
int SavedGameFileNumber(const Game& game) {
  const int number = game.reader.file_number;
  if (number < 1 || number > 255) throw RunTimeError(ErrorCode::kBadFileNameOrNumber);
  return number;
}

std::string SavedGameBytes(const WorldModel& world) {
  std::string bytes;
  // Only an object table that exists is saved, and it holds at most 2730 rows.
  const int64_t rows = world.ObjectTable.Contains(world.object_count) ? world.object_count : 0;
  bytes.reserve(static_cast<std::size_t>(8 * (1 + 6 * rows + kSavedIntegers)));
  bytes += RecordWriter().Add(world.CurrentLocation).Finish();
  for (int64_t i = 1; i <= world.object_count; ++i) {
    for (Number value : world.ObjectTable.at(i)) bytes += RecordWriter().Add(value).Finish();
  }
  // A smaller table still fills all 16381 lines, so that the file keeps its shape.
  for (int64_t k = 1; k <= kSavedIntegers; ++k) {
    const int16_t value =
        world.GeneralIntTable.Contains(k) ? world.GeneralIntTable.at(k) : int16_t{0};
    bytes += RecordWriter().AddInteger(value).Finish();
  }
  return bytes;
}

struct SavedState {
  Number location = 0;
  std::vector<ObjectRow> objects;
  std::vector<int16_t> integers;
};

SavedState ReadSavedState(const WorldModel& world, InputBytes& in) {
  SavedState state;
  state.location = FieldReader::ReadNumber(in);
  state.objects.resize(static_cast<std::size_t>(world.object_count));
  for (ObjectRow& row : state.objects) {
    for (Number& value : row) value = FieldReader::ReadNumber(in);
  }
  state.integers.resize(static_cast<std::size_t>(kSavedIntegers));
  for (int16_t& value : state.integers) value = FieldReader::ReadInteger(in);
  return state;
}

// A game that cannot be written where it sits saves into the player's own folder: the
// player is told where, once, outside the game's screen.
void TellWhereSavesGo(Game& game) {
  if (!game.files.folder().writes_elsewhere() || game.told_where_saves_go) return;
  game.told_where_saves_go = true;
  game.frontend.Notice(Fill(Tr("This game cannot be written where it is: its saved games go to {}"),
                            {game.files.folder().writes_folder().string()}));
}

}  // namespace

bool SaveGame(Game& game) {
  WorldModel& world = game.world;
  world.TurnOutcome = 1;
  bool saved = true;
  try {
    const std::string bytes = SavedGameBytes(world);
    const int number = SavedGameFileNumber(game);
    if (game.files.IsOpen(number)) throw RunTimeError(ErrorCode::kFileAlreadyOpen);
    // The old program emptied partida.i and then wrote it, so a failure half way
    // destroyed the saved game; the new one replaces it only once it is complete.
    game.files.folder().Replace(kSavedGameName, bytes);
    TellWhereSavesGo(game);
  } catch (const RunTimeError& error) {
    PrintFailure(game, error);
    saved = false;
  }
  world.CurrentObject = world.PastTheLastObject();
  game.files.CloseAll();
  return saved;
}

bool LoadGame(Game& game) {
  WorldModel& world = game.world;
  world.TurnOutcome = 1;
  SavedState state;
  try {
    const int number = SavedGameFileNumber(game);
    game.files.Open(number, kSavedGameName, FileMode::kInput);
    state = ReadSavedState(world, game.files.Input(number));
    if (world.object_count > 0) world.ObjectTable.at(world.object_count);  // the table exists
  } catch (const RunTimeError& error) {
    // The old program stopped with the values read so far in place, losing the game
    // being played; this one changes nothing until the whole file has been read.
    game.files.CloseAll();
    PrintFailure(game, error);
    return false;
  }
  game.files.CloseAll();
  world.CurrentLocation = state.location;
  for (int64_t i = 1; i <= world.object_count; ++i) {
    world.ObjectTable.at(i) = state.objects[static_cast<std::size_t>(i - 1)];
  }
  // Entries the table does not have are read and dropped; those above 16381 stay.
  for (int64_t k = 1; k <= kSavedIntegers && world.GeneralIntTable.Contains(k); ++k) {
    world.GeneralIntTable.at(k) = state.integers[static_cast<std::size_t>(k - 1)];
  }
  world.CurrentObject = world.PastTheLastObject();
  return true;
}

std::string SavedGameFault(const WorldModel& world, const std::string& bytes) {
  InputBytes in(std::make_shared<const std::string>(bytes), kSavedGameName);
  try {
    ReadSavedState(world, in);
    if (world.object_count > 0) world.ObjectTable.at(world.object_count);
  } catch (const RunTimeError& error) {
    return ErrorText(error.code());
  }
  // What may end the last field: the old program wrote DOS line ends and, now and then,
  // an end-of-file mark.
  for (; !in.AtEnd(); in.Take()) {
    const unsigned char byte = in.Peek();
    if (byte != '\r' && byte != '\n' && byte != ' ' && byte != '\t' && byte != ',' &&
        byte != 0x1a) {
      return Fill(Tr("More follows the saved game, from line {}: it is not this game's."),
                  {std::to_string(in.line())});
    }
  }
  return "";
}

}  // namespace candil
