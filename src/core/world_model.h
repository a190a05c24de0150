#pragma once
// The one set of tables and state values that every part of the interpreter shares.
// The loader of base.i creates the tables at the sections that size them; nothing
// resizes them afterwards. Names follow the old system's own names for its tables.

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/change_clock.h"
#include "core/errors.h"
#include "core/text.h"

namespace candil {

// How many entries of a table share one change mark (core/change_clock.h), and so one
// chunk of a snapshot: about a kilobyte or a few of entries, so that one changed entry
// costs a snapshot little to copy and a table of the format's largest size few marks.
template <typename T>
constexpr int64_t EntriesPerChangeBlock() {
  if constexpr (std::is_same_v<T, Text>) return 32;
  if constexpr (std::is_same_v<T, int16_t>) return 512;
  if constexpr (std::is_same_v<T, Number>) return 256;
  return 64;  // object and vocabulary rows, masks
}

// A table that exists only once its section was read, indexed first..last as the
// old arrays were. Any access to a missing table or outside the range stops the
// program with "Subscript out of range" instead of touching memory it does not own.
//
// Every mutable access marks its block as changed, whether the caller then writes or
// only reads: read through a const table where a loop only reads, or each turn's
// snapshot copies what that loop walked.
template <typename T>
class IndexedTable {
 public:
  static constexpr int64_t kBlock = EntriesPerChangeBlock<T>();

  IndexedTable() = default;

  // Creates the table with entries first..last, all `initial`.
  void Create(int64_t first, int64_t last, const T& initial = T()) {
    first_ = first;
    entries_.assign(static_cast<std::size_t>(last - first + 1), initial);
    exists_ = true;
    changed_.assign(static_cast<std::size_t>((size() + kBlock - 1) / kBlock), ChangeClock::Tick());
  }
  bool exists() const { return exists_; }
  int64_t first() const { return first_; }
  int64_t last() const { return first_ + static_cast<int64_t>(entries_.size()) - 1; }
  int64_t size() const { return static_cast<int64_t>(entries_.size()); }
  bool Contains(int64_t i) const { return exists_ && i >= first_ && i <= last(); }
  // Every entry in order, first to last, for a reader that takes the table whole.
  const std::vector<T>& entries() const { return entries_; }

  T& at(int64_t i) {
    if (!Contains(i)) throw RunTimeError(ErrorCode::kSubscriptOutOfRange);
    const auto index = static_cast<std::size_t>(i - first_);
    changed_[index / static_cast<std::size_t>(kBlock)] = ChangeClock::Tick();
    return entries_[index];
  }
  const T& at(int64_t i) const {
    if (!Contains(i)) throw RunTimeError(ErrorCode::kSubscriptOutOfRange);
    return entries_[static_cast<std::size_t>(i - first_)];
  }

  // Blocks of kBlock entries from the first, and the change count each was last
  // handed out for writing at.
  std::size_t blocks() const { return changed_.size(); }
  uint64_t block_changed_at(std::size_t block) const { return changed_[block]; }

 private:
  bool exists_ = false;
  int64_t first_ = 1;
  std::vector<T> entries_;
  std::vector<uint64_t> changed_;
};

// One object's row of ObjectTable: 0 class, 1 place, 2 can be taken, 3..5 free.
using ObjectRow = std::array<Number, 6>;
// One vocabulary row: a word and up to three synonyms, columns 1..4 stored at 0..3.
using VocabularyRow = std::array<Text, 4>;

struct MaskRow {
  Text name;
  Text element;  // the element number as text, read as a number when used
  Text kind;     // "1" text mask (GeneralTextTable), "0" number mask (GeneralIntTable)
};

struct TitleLineState {
  Text text;
  Number foreground = 0;
  Number background = 0;
  bool at_bottom = false;  // set by TITULOBAJO and never cleared
};

struct WorldModel;

// The picture shown on entering `location`, named as the game opens it: the number as
// the old runtime printed it, without its leading blank, and ".gif" after it in GIF mode
// when it has no dot ("12.gif"; "12" in PCX mode). Empty when the game shows no location
// pictures (GraphicsMode other than 1 and 2).
Text LocationPictureName(const WorldModel& world, Number location);

// The title as a list of games shows it: the line is laid out for an 80-column row, its
// parts apart by runs of blanks, which this closes up. Empty when there is no TITULO.
Text ShownTitle(const TitleLineState& title);

enum Direction : int { kNorth = 0, kSouth = 1, kEast = 2, kWest = 3 };

// The ActivationMode entries, in the old order; kLook has no script word.
enum Activation : int {
  kActSalidas = 0,
  kActExaminar = 1,
  kActCoger = 2,
  kActDejar = 3,
  kActNorte = 4,
  kActSur = 5,
  kActEste = 6,
  kActOeste = 7,
  kActFin = 8,
  kActLook = 9,
};

// CommandWords: 27 texts in 13 groups; group g's texts are CommandWords[first..].
struct CommandGroup {
  int first;  // index into CommandWords
  int count;
};
// Groups 1..13 as base.i's COMANDOS gives them (index 0 unused).
inline constexpr std::array<CommandGroup, 14> kCommandGroups = {{
    {0, 0},
    {0, 1},   // 1 exits
    {1, 2},   // 2 north
    {3, 2},   // 3 south
    {5, 2},   // 4 east
    {7, 2},   // 5 west
    {9, 2},   // 6 quit
    {11, 2},  // 7 take
    {13, 2},  // 8 drop
    {15, 2},  // 9 inventory
    {17, 2},  // 10 save
    {19, 2},  // 11 load
    {21, 3},  // 12 look
    {24, 3},  // 13 examine
}};

// How many texts each MSJ key holds (MSJ0..MSJ14): 34 in all.
inline constexpr std::array<int, 15> kMessageTextCounts = {1, 1, 1, 1, 1, 1, 4, 1,
                                                           2, 1, 5, 1, 8, 4, 2};

// MSJ0..MSJ14 with their texts empty, as a world starts.
std::array<std::vector<Text>, 15> EmptyMessageTable();

// An aggregate, so that the snapshot's description of the state can count its members
// at compile time: a member added here must be described there (progress/snapshot.cpp).
struct WorldModel {
  int64_t location_count = 0;  // L, from NUMERO
  int64_t object_count = 0;    // N, from NUMERO
  bool counts_read = false;    // NUMERO seen

  // Where CurrentObject stands after a walk over the objects: one past the last. Worked
  // out as the old program did, in floating point: NUMERO may give a count near the
  // end of the integers when no object table follows.
  Number PastTheLastObject() const {
    return static_cast<Number>(static_cast<double>(object_count) + 1);
  }

  IndexedTable<Text> LocationTable;                // 1 .. L + 2
  std::array<IndexedTable<Number>, 4> ExitTables;  // by Direction, 1 .. L
  IndexedTable<ObjectRow> ObjectTable;             // 1 .. N
  IndexedTable<Text> ObjectNames;                  // 1 .. N
  IndexedTable<Text> ObjectDescriptions;           // 1 .. N
  IndexedTable<VocabularyRow> NounTable;           // 6 characters wide
  IndexedTable<VocabularyRow> VerbTable;           // 4 characters wide
  std::array<Text, 27> CommandWords;
  std::array<std::vector<Text>, 15> MessageTable =
      EmptyMessageTable();                // MSJk text j at [k][j - 1]
  IndexedTable<int16_t> GeneralIntTable;  // 1 .. G
  IndexedTable<Text> GeneralTextTable;    // 1 .. T
  IndexedTable<MaskRow> MaskTable;        // 1 .. M
  int64_t MaskCount = 0;

  Number CurrentLocation = 0;
  Number TextColour = 0;
  TitleLineState TitleLine;
  Number GraphicsMode = 0;  // 0 none, 1 GIF, 2 PCX, 3 graphics without location pictures
  std::array<Number, 10> ActivationMode{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  Number TurnOutcome = 0;  // 0 nothing, 1 handled, 2 moved
  Number ActionCounter = 0;
  Number PrintMode = 0;
  Text ObjectWord;
  Number CurrentObject = 0;

  // The sizes base.i asked for; 0 gives the defaults when the tables are created.
  Number general_text_size = 0;  // TamañoPILA.GT
  Number general_int_size = 0;   // TamañoPILA.G
  Number mask_rows = 0;          // MASCARAS

  // MSJk text j (1-based), as the tables hold it.
  const Text& Message(int key, int text = 1) const { return MessageTable[key][text - 1]; }
  Text& Message(int key, int text = 1) { return MessageTable[key][text - 1]; }
  // The place that means "carried by the player".
  Number CarriedPlace() const { return static_cast<Number>(location_count + 1); }
};

}  // namespace candil
