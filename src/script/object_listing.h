#pragma once
#include "script/game.h"

namespace candil {

// ListObjectsHere: the objects at CurrentLocation with the MSJ6 texts and articles;
// ends its last line only when PrintMode is 2. Used by the location display and E.
void ListObjectsHere(Game& game);

// The article of an object's class: MSJ12 text class + 1. nullptr for a class outside
// 0..7, which has no article (the old program read outside its table).
const Text* ArticleOf(const WorldModel& world, int64_t object);

// MSJ5, a line end, *Wait for key*: the steps of the quit command and TERMINA.
void QuitSteps(Game& game);

}  // namespace candil
