#pragma once
// Everything one run of a game shares: the world model, the screen and the front end,
// the numbered files, the clock, and the interpreter's global state (the script reader,
// the argument slots, the player's line). The old program kept all of this in globals;
// here it is one object passed by reference.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "core/change_clock.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/game_id.h"
#include "core/text.h"
#include "core/world_model.h"

namespace candil {

// Where a script pass, a verb or a turn goes next (the old program jumped with GOTO).
enum class Next {
  kFullEntry,    // show the location, then prompt
  kPromptEntry,  // prompt without showing the location
  kNewPass,      // start the script again at once (mFINALIZA)
  kEnd,          // end of the program
};

// The player's last line.
struct PlayerInput {
  Text typed;  // as LineInput returned it
  Text line;   // upper-cased
  void Set(const Text& typed_line);
};

// The shared argument slots: a slot keeps its value until the next command writes it,
// and several commands read what an earlier one left. Keep them shared.
struct ScriptArgs {
  Text ArgText, ArgLabel, ArgLabel2, ArgLabel3, ArgPrint, ArgRegister, ArgSource, ArgValueText,
      ArgOtherLabel, ArgCommand, ArgPicture, ArgSideText;
  std::array<Text, 4> ArgWord;  // ArgWord2 .. ArgWord5 at 0..3
  Number ArgNumber = 0, ArgNumber2 = 0, ArgColumn = 0, ArgIndex = 0, ArgValue = 0, ArgFrom = 0,
         ArgTo = 0, ArgKey = 0, ArgCount = 0;
};

// Names of the including files; slot 1 (index 0) is the top. Push drops slot 7.
class IncludeStack {
 public:
  void Push(const Text& name);
  Text Pop();  // slots 1..6 take 2..7; slot 7 keeps its value
  const std::array<Text, 7>& slots() const { return slots_; }

 private:
  std::array<Text, 7> slots_;
};

struct ScriptReaderState {
  int file_number = 1;
  Text file_name = "aventura.i";
  IncludeStack includes;
  Text CurrentItem;
};

// The 65,536 bytes that PILA.M reads and writes: the system's data area, or the
// graphics screen's pixels once the GIF loader has switched to them.
class MemoryWindow {
 public:
  static constexpr std::size_t kSize = 65536;
  // The data area in blocks, each marked with the change count it last changed at
  // (core/change_clock.h): a snapshot copies only the blocks that changed.
  static constexpr std::size_t kBlock = 4096;
  static constexpr std::size_t kBlocks = kSize / kBlock;

  MemoryWindow() { block_changed_.fill(ChangeClock::Tick()); }
  void ShowScreen(Screen* screen) { screen_ = screen; }  // nullptr: the data area
  bool on_screen() const { return screen_ != nullptr; }
  uint8_t Read(uint16_t address) const;
  void Write(uint16_t address, uint8_t value);

  // What a snapshot keeps: the data area, and the bytes above the screen's 64,000 that
  // read back while the window is on the screen. The mutable data area counts as a
  // change of every block.
  using HiddenBytes = std::array<uint8_t, kSize - Screen::kPixels>;
  const std::vector<uint8_t>& data_area() const { return data_; }
  std::vector<uint8_t>& data_area() {
    block_changed_.fill(ChangeClock::Tick());
    return data_;
  }
  uint64_t block_changed_at(std::size_t block) const { return block_changed_[block]; }
  const HiddenBytes& hidden_bytes() const { return spill_; }
  HiddenBytes& hidden_bytes() { return spill_; }

 private:
  Screen* screen_ = nullptr;
  std::vector<uint8_t> data_ = std::vector<uint8_t>(kSize, 0);
  std::array<uint64_t, kBlocks> block_changed_{};
  HiddenBytes spill_{};
};

// What CARGAx may do: run command lines a game chose, with the player's consent.
enum class CommandPolicy { kAsk, kAllow, kDeny };

// The labels of each script file's bytes, built once per content, and what the open
// script files were opened as (script_reader.cpp).
class LabelIndexCache;
struct Game;

// One line of --trace: file and line, keyword, parameters read, what it did.
class Tracer {
 public:
  virtual ~Tracer() = default;
  virtual void Line(const std::string& utf8_line) = 0;
};

// Reads the player's line at the turn loop's prompt, after MSJ9 is shown: the one place
// where a turn begins. Candil keeps the player's progress here (snapshots, undo, its
// own "/" commands); without a reader the line is read as the old program read it.
class PromptLineReader {
 public:
  virtual ~PromptLineReader() = default;
  // The line for the turn, as LineInput gives it. Throws InputEnded as LineInput does.
  virtual Text ReadPromptLine(Game& game) = 0;
};

// Told what a run does, for the tools that measure it (--coverage, --explore): every
// command the interpreter loop performs (not the items a label search reads past), and
// every label a jump reaches. `position` is where the command's keyword item begins in
// the bytes of `file`, the same place an error report names.
class ScriptObserver {
 public:
  virtual ~ScriptObserver() = default;
  virtual void CommandPerformed(const InputBytes& file, std::size_t position) = 0;
  // `label` as the file holds it, with its dots (".faro.").
  virtual void LabelReached(const InputBytes& file, const Text& label) = 0;
};

// The part of a run that a snapshot keeps (progress/snapshot.h), apart from the screen
// and the open files, which belong to the program around the game: everything the
// interpreter needs to go on as if nothing had happened. A restore reads a whole
// GameState before anything changes and then moves it in at once, so a member added
// here must be added to the snapshot's description of the state, or a compile-time
// check there fails.
struct GameState {
  WorldModel world;
  ScriptReaderState reader;
  ScriptArgs args;
  PlayerInput input;
  uint32_t random_seed = 327680;  // 24 bits
  // VALOR.N's worked-out value outlives the command: the row of a text mask named as
  // the value leaves it as it stood, so with one mask row it is what the previous
  // VALOR.N worked out (0 before the first).
  Number number_assignment_value = 0;
  MemoryWindow memory;
  bool SideInputOpen = false;
  bool SideOutputOpen = false;
};

struct Game : GameState {
  Game(Screen& screen, Frontend& frontend, FileTable& files, Clock& clock)
      : screen(screen), frontend(frontend), files(files), clock(clock) {}

  Screen& screen;
  Frontend& frontend;
  FileTable& files;
  Clock& clock;
  LineHistory history;

  CommandPolicy command_policy = CommandPolicy::kAsk;
  std::set<std::string> allowed_commands;  // asked once per distinct command line

  Tracer* tracer = nullptr;  // --trace; nullptr when off
  PromptLineReader* prompt_reader = nullptr;
  ScriptObserver* observer = nullptr;  // nullptr when nothing measures the run

  // The game's id and the player's folders for it (core/game_id.h); the id is empty when
  // the game was not identified (the unit tests' games).
  GamePlace place;
  bool told_where_saves_go = false;  // said once per run, at the first save

  // Items read since the clock was last read, and when the front end was last asked
  // whether to stop (CloseRequested).
  uint32_t items_since_close_check = 0;
  std::chrono::steady_clock::time_point last_close_check{};

  std::shared_ptr<LabelIndexCache> label_indexes;  // made by the first jump
};

}  // namespace candil
