/*
 * Builds one JSON object from a turn's StateChanges. ChangesEvent fills an array each for
 * registers, masks and objects in the order received, then puts them beside the location; numbers
 * that may have a fraction go through NumberJson and the game's own texts through Utf8. The
 * ordered json type keeps the keys as written here.
 */
#include "app/author_event.h"

#include <cmath>

#include "console/cp437.h"

namespace candil {

namespace {

std::string Utf8(const Text& text) { return Cp437ToUtf8(text, false); }

// Places, objects and PILA.G cells are whole numbers nearly always: 3, not 3.0.
nlohmann::ordered_json NumberJson(Number value) {
  // The bound comes first: it keeps the cast within int64_t, and NaN or infinity fails it and
  // stays a floating value. So 3.0 gives 3 and 2.5 stays 2.5.
  if (std::fabs(value) < 1e15f && std::trunc(value) == value) return static_cast<int64_t>(value);
  return value;
}

}  // namespace

nlohmann::ordered_json ChangesEvent(const StateChanges& changes) {
  using json = nlohmann::ordered_json;
  // Made as an array from the start, so a turn without changes gives [] and not null.
  json registers = json::array();
  for (const RegisterChange& change : changes.registers) {
    json cell = {{"register", change.name}, {"index", change.index}};
    if (change.text) {
      cell["from"] = Utf8(change.text_from);
      cell["to"] = Utf8(change.text_to);
    } else {
      cell["from"] = NumberJson(change.number_from);
      cell["to"] = NumberJson(change.number_to);
    }
    if (!change.mask.empty()) cell["mask"] = Utf8(change.mask);
    registers.push_back(std::move(cell));
  }
  json masks = json::array();
  for (const MaskDefined& mask : changes.masks) {
    masks.push_back({{"row", mask.row},
                     {"name", Utf8(mask.name)},
                     {"element", Utf8(mask.element)},
                     {"kind", mask.text ? "text" : "number"}});
  }
  json objects = json::array();
  for (const ObjectMove& move : changes.objects) {
    objects.push_back({{"object", move.object},
                       {"name", Utf8(move.name)},
                       {"from", NumberJson(move.from)},
                       {"to", NumberJson(move.to)}});
  }
  return {{"event", "changes"},
          {"location",
           {{"from", NumberJson(changes.location_from)}, {"to", NumberJson(changes.location_to)}}},
          {"registers", std::move(registers)},
          {"masks", std::move(masks)},
          {"objects", std::move(objects)}};
}

}  // namespace candil
