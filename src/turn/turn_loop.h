#pragma once
// The turn loop: the first script pass after loading, then prompt, line, built-in
// tests and a script pass, turn after turn, until the quit command or TERMINA.

#include "script/game.h"

namespace candil {

enum class GameEnd {
  kGameEnded,   // the quit command or TERMINA
  kInputEnded,  // the player's input ended (end of stdin, the window closed)
};

// Runs the game from its first script pass; returns when the program ends normally.
// `resume_at_prompt`: the game was put back as it stood at a prompt (a snapshot), and
// goes on straight at that prompt's line read.
GameEnd PlayGame(Game& game, bool resume_at_prompt = false);

// The location shown as entering it shows it, and the prompt after it: where the
// author's console leaves a player it moved to another place by hand.
void ShowLocationAndPrompt(Game& game);

}  // namespace candil
