/*
 * Turns the names and numbers a script writes into the world's own cells. The lookups return a
 * pointer or reference to the live cell, so a caller reads and writes through the same route and a
 * change is seen at once by whatever else uses that cell. Numeric items are rounded to an index
 * and bound-checked on the way, while message selectors are matched exactly instead. The memory
 * window and the random draw have no cell to hand out, so they work by value, and the draw keeps
 * its seed in the game between calls.
 */
#include "script/registers.h"

#include <array>
#include <cmath>
#include <cstring>

#include "console/cp437.h"
#include "core/errors.h"
#include "core/field_reader.h"

namespace candil {

namespace {

struct SelectorEntry {
  float selector;
  MessageRef message;
};

// The keys with one text are selected by their number, the others by key.text; the
// literals are the very single-precision values a script's "12.3" reads as.
constexpr std::array<SelectorEntry, 34> kSelectors = {{
    {0.0f, {0, 1}},   {1.0f, {1, 1}},   {2.0f, {2, 1}},   {3.0f, {3, 1}},   {4.0f, {4, 1}},
    {5.0f, {5, 1}},   {6.1f, {6, 1}},   {6.2f, {6, 2}},   {6.3f, {6, 3}},   {6.4f, {6, 4}},
    {7.0f, {7, 1}},   {8.1f, {8, 1}},   {8.2f, {8, 2}},   {9.0f, {9, 1}},   {10.1f, {10, 1}},
    {10.2f, {10, 2}}, {10.3f, {10, 3}}, {10.4f, {10, 4}}, {10.5f, {10, 5}}, {11.0f, {11, 1}},
    {12.1f, {12, 1}}, {12.2f, {12, 2}}, {12.3f, {12, 3}}, {12.4f, {12, 4}}, {12.5f, {12, 5}},
    {12.6f, {12, 6}}, {12.7f, {12, 7}}, {12.8f, {12, 8}}, {13.1f, {13, 1}}, {13.2f, {13, 2}},
    {13.3f, {13, 3}}, {13.4f, {13, 4}}, {14.1f, {14, 1}}, {14.2f, {14, 2}},
}};

}  // namespace

std::optional<MessageRef> SelectMessage(Number selector) {
  for (const SelectorEntry& entry : kSelectors) {
    if (entry.selector == selector) return entry.message;
  }
  return std::nullopt;
}

// There are two kinds of failure: an index outside its table throws from at(), while an unknown
// name or a selector without a message returns nullptr, which the caller must test. BT and
// PREGUNTA ignore the index.
Text* TextRegister(Game& game, const Text& name, Number index, TextAccess access) {
  WorldModel& world = game.world;
  if (name == "PILA.T1") return &world.ObjectDescriptions.at(IndexOf(index));
  if (name == "PILA.T2") return &world.LocationTable.at(IndexOf(index));
  if (name == "PILA.T3") {
    std::optional<MessageRef> message = SelectMessage(index);
    if (!message) return nullptr;
    return &world.Message(message->key, message->text);
  }
  if (name == "PILA.T4") return &world.ObjectNames.at(IndexOf(index));
  if (name == "PILA.GT") return &world.GeneralTextTable.at(IndexOf(index));
  if (name == "BT") return &world.TitleLine.text;
  if (name == "PREGUNTA") {
    // PREGUNTA.OB matches against the line, so a write here changes which object it finds, while a
    // later read still gives the typed text.
    return access == TextAccess::kRead ? &game.input.typed : &game.input.line;
  }
  return nullptr;
}

// The column needs its own test because at() covers only the object number; both failures raise
// the same error.
Number& ObjectCell(Game& game, int64_t object, int column) {
  ObjectRow& row = game.world.ObjectTable.at(object);
  if (column < 0 || column >= static_cast<int>(row.size())) {
    throw RunTimeError(ErrorCode::kSubscriptOutOfRange);
  }
  return row[static_cast<std::size_t>(column)];
}

Number& ExitCell(Game& game, Direction direction, int64_t location) {
  return game.world.ExitTables[direction].at(location);
}

std::optional<Direction> ExitRegisterDirection(const Text& name) {
  if (name == "PILA.SN") return kNorth;
  if (name == "PILA.SS") return kSouth;
  if (name == "PILA.SE") return kEast;
  if (name == "PILA.SO") return kWest;
  return std::nullopt;
}

int16_t& GeneralIntCell(Game& game, int64_t element) {
  return game.world.GeneralIntTable.at(element);
}

Text& GeneralTextCell(Game& game, int64_t element) {
  return game.world.GeneralTextTable.at(element);
}

void StoreGeneralInt(Game& game, int64_t element, double value) {
  int16_t& cell = GeneralIntCell(game, element);  // the bound before the value
  cell = ToInteger16(value);
}

// Rounding comes before the range test. For example, -1 becomes 65535 and -32768 becomes 32768.
uint16_t MemoryAddress(Number item) {
  int64_t address = RoundHalfEven(item);
  if (address < -32768 || address > 65535) {
    throw RunTimeError(ErrorCode::kIllegalFunctionCall);
  }
  if (address < 0) address += 65536;
  return static_cast<uint16_t>(address);
}

uint8_t ReadMemoryByte(Game& game, Number address_item) {
  return game.memory.Read(MemoryAddress(address_item));
}

// Address and value are both converted before the write, so a failure leaves memory untouched; a
// bad address is reported ahead of a bad value.
void StoreMemoryByte(Game& game, Number address_item, double value) {
  uint16_t address = MemoryAddress(address_item);
  int16_t integer = ToInteger16(value);
  game.memory.Write(address, static_cast<uint8_t>(static_cast<uint16_t>(integer) & 0xFF));
}

int64_t MaskRowCount(const Game& game) { return game.world.MaskTable.size(); }

MaskRow& MaskAt(Game& game, int64_t row) { return game.world.MaskTable.at(row); }

int64_t MaskElement(const MaskRow& row) { return RoundHalfEven(NumberOf(row.element)); }

double RandomDraw(Game& game, Number n) {
  // The old runtime reseeded from the timer before every draw: the time of day as a
  // single-precision number of seconds, whose high bits are folded into the middle of
  // the 24-bit seed. Bits 0..7 carry over, so two draws in the same hundredth differ.
  TimeOfDay now = game.clock.Now();
  int64_t hundredths =
      ((static_cast<int64_t>(now.hours) * 60 + now.minutes) * 60 + now.seconds) * 100 +
      now.hundredths;
  float seconds = static_cast<float>(static_cast<double>(hundredths) / 100.0);
  // memcpy, not std::bit_cast: the WebAssembly build's C++ library lacks the latter.
  const double widened = static_cast<double>(seconds);
  uint64_t bits = 0;
  std::memcpy(&bits, &widened, sizeof bits);
  // One second is 3FF00000 00000000 in hex, which folds to 3FF0 and lands in seed bits 8 to 23.
  uint32_t folded = static_cast<uint32_t>(((bits >> 32) ^ (bits >> 48)) & 0xFFFF);
  uint64_t seed = (game.random_seed & 0xFFu) | (folded << 8);
  seed = (seed * 16598013u + 12820163u) & 0xFFFFFFu;
  // Only the low byte of this survives into the next draw.
  game.random_seed = static_cast<uint32_t>(seed);
  double u = static_cast<double>(seed) / 16777216.0;
  // u is at least 0 and below 1, so n = 6 gives 1 to 6, and n = 0 gives 1.
  return std::floor(u * static_cast<double>(n)) + 1;
}

std::string Quoted(const Text& text) { return "\"" + Cp437ToUtf8(text) + "\""; }

std::string NumberForTrace(Number value) { return TrimLeft(NumberText(value)); }

}  // namespace candil
