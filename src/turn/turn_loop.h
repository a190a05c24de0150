#pragma once
// The turn loop: the first script pass after loading, then prompt, line, built-in
// tests and a script pass, turn after turn, until the quit command or TERMINA.

#include "script/game.h"

namespace candil {

// Runs the game from its first script pass; returns when the program ends normally.
void PlayGame(Game& game);

}  // namespace candil
