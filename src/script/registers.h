#pragma once
// The registers by which scripts reach the world's cells ("PILA.T1", "PILA.N1",
// "PILA.G", ...), the masks that name single elements of the two general tables, the
// memory window behind "PILA.M" and the random draw behind "PILA.AZAR".
//
// Most registers are views, not storage: writing "PILA.N1" moves the object for the
// built-in verbs too. Every table access goes through IndexedTable::at, so an index
// outside its table stops the program with "Subscript out of range" (the old program
// made no test and wrote wherever the index pointed).

#include <cstdint>
#include <optional>
#include <string>

#include "core/text.h"
#include "core/world_model.h"
#include "script/game.h"
#include "script/script_reader.h"

namespace candil {

// --- Index items and special values ------------------------------------------------

// An index item selects the element whose number is the item rounded, halves to even.
inline int64_t IndexOf(Number item) { return RoundHalfEven(item); }

// The four special item values mean something only when the item is exactly the
// single-precision number nearest to the decimal (-0.1, -.1 and -0.10 all are).
inline bool IsCurrentLocationItem(Number v) { return v == -0.1f; }
inline bool IsCarriedItem(Number v) { return v == -0.2f; }
inline bool IsOffMapItem(Number v) { return v == -0.3f; }
inline bool IsCurrentObjectItem(Number v) { return v == -0.4f; }

inline int64_t CurrentLocationIndex(const Game& game) {
  return IndexOf(game.world.CurrentLocation);
}
inline int64_t CurrentObjectIndex(const Game& game) { return IndexOf(game.world.CurrentObject); }

// --- Messages ------------------------------------------------------------------------

struct MessageRef {
  int key;   // MSJ0..MSJ14
  int text;  // 1-based text of that key
};

// The message selector of "PILA.T3": compared exactly, never rounded (12.3 is MSJ12
// text 3; 12 and 12.9 select nothing). 8.1 and 8.2 are the two texts of MSJ8.
std::optional<MessageRef> SelectMessage(Number selector);

// --- Text registers -----------------------------------------------------------------

enum class TextAccess { kRead, kWrite };

// The cell of a text register: "PILA.T1", "PILA.T2", "PILA.T3", "PILA.T4", "PILA.GT",
// "BT" or "PREGUNTA". "PREGUNTA" is the line as typed when read but the upper-cased
// line when written - the old program kept the two in different variables. nullptr
// for any other name and for a "PILA.T3" selector that selects nothing.
Text* TextRegister(Game& game, const Text& name, Number index, TextAccess access);

// --- Number cells ----------------------------------------------------------------------

// Column 0..5 of object `object` in ObjectTable.
Number& ObjectCell(Game& game, int64_t object, int column);
// The exit of `location` in `direction`.
Number& ExitCell(Game& game, Direction direction, int64_t location);
// The direction of "PILA.SN", "PILA.SS", "PILA.SE", "PILA.SO"; nullopt for other names.
std::optional<Direction> ExitRegisterDirection(const Text& name);

int16_t& GeneralIntCell(Game& game, int64_t element);
Text& GeneralTextCell(Game& game, int64_t element);
// Rounded half to even; outside -32768..32767 is "Overflow".
void StoreGeneralInt(Game& game, int64_t element, double value);

// A "PILA.M" address item: rounded, -32768..-1 standing for that + 65536 (the old
// runtime's addresses were signed 16-bit); anything else outside 0..65535 is
// "Illegal function call".
uint16_t MemoryAddress(Number item);
uint8_t ReadMemoryByte(Game& game, Number address_item);
// The value rounded; its low 8 bits are the byte (300 stores 44, -1 stores 255). A value
// outside -32768..32767 is "Overflow", as the old 16-bit conversion was.
void StoreMemoryByte(Game& game, Number address_item, double value);

// --- Masks ------------------------------------------------------------------------------

// R: the rows base.i's MASCARAS asked for, filled or not (not MaskCount).
int64_t MaskRowCount(const Game& game);
MaskRow& MaskAt(Game& game, int64_t row);
// ASIGNA writes "1" for a text mask and "0" for a number mask; a row never filled has
// an empty kind, which reads as the number 0, so it counts as a number mask.
inline bool IsTextMask(const MaskRow& row) { return row.kind == "1"; }
// The element number, read as a number and rounded like an index (0 for a row never
// filled).
int64_t MaskElement(const MaskRow& row);

// --- Random draw ------------------------------------------------------------------------

// One draw of "PILA.AZAR": reseeds from the clock, then floor(u * n) + 1.
double RandomDraw(Game& game, Number n);

// --- Trace texts ----------------------------------------------------------------------------

// A script text for a trace line: CP437 shown as UTF-8, between double quotes.
std::string Quoted(const Text& text);
// A number for a trace line, as the runtime prints it but without the leading blank.
std::string NumberForTrace(Number value);

// Reports `describe()` to --trace; the text is not even formed when tracing is off, so
// the handlers cost nothing extra in a normal run.
template <typename Describe>
void TraceWith(Game& game, Describe&& describe) {
  if (game.tracer != nullptr) Trace(game, describe());
}

}  // namespace candil
