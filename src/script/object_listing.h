#pragma once
#include "script/game.h"

namespace candil {

// ListObjectsHere: the objects at CurrentLocation with the MSJ6 texts and articles;
// ends its last line only when PrintMode is 2. Used by the location display and E.
void ListObjectsHere(Game& game);

// MSJ5, a line end, *Wait for key*: the steps of the quit command and TERMINA.
void QuitSteps(Game& game);

}  // namespace candil
