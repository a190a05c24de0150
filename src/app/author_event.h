#pragma once
// What a turn changed, as the json front end's event for an editor beside the game
// (--ui json --author):
//
//   {"event":"changes","location":{"from":1,"to":2},
//    "registers":[{"register":"PILA.G","index":3,"from":0,"to":7,"mask":"LLAVE"}],
//    "masks":[{"row":1,"name":"LLAVE","element":"3","kind":"number"}],
//    "objects":[{"object":2,"name":"CANDIL","from":1,"to":16}]}
//
// A text register's "from" and "to" are strings; "mask" is there only when a mask
// names the cell.

#include <nlohmann/json.hpp>

#include "progress/author_console.h"

namespace candil {

nlohmann::ordered_json ChangesEvent(const StateChanges& changes);

}  // namespace candil
