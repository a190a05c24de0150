#pragma once
// Showing pictures for the location display and the script: opens the file as number
// 9 (GIF) or 10 (PCX) in the game folder, decodes it into the screen, switches the
// memory window, closes the file. A refused picture prints its message on the screen
// and throws PictureRefused.

#include "core/text.h"
#include "script/game.h"

namespace candil {

// ".gif" is added to a name without a dot; an empty name is asked for ("Imagen GIF? ").
void ShowGifPicture(Game& game, const Text& name, int last_row);
// The name is used unchanged; halves 1 or 2.
void ShowPcxPicture(Game& game, const Text& name, int halves);

}  // namespace candil
