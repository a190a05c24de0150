#pragma once
// `candil` with no GAME_DIR and no base.i here: the library's games offered on the
// chosen front end, in the picker, one after another. The game chosen is played by this
// program started again for it, which confines itself to that game; the picker's
// process stays as free as it began, to start the next.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "console/frontend.h"

namespace candil {

// Makes the front end the picker shows on (the window or the terminal); nullptr once it
// has said why it cannot.
using FrontendMaker = std::function<std::unique_ptr<Frontend>()>;

// Offers the library until the player leaves it, playing each game chosen with
// `arguments` (the program's own command line) and the game's folder or .zip after them.
// The front end is given up while a game plays, and made again for the picker after it:
// the window then opens where the game's window was. Returns the last game's status (0
// when none was played); 2 after the "no game here" message (nobody there to choose, or
// no game found).
int PlayFromLibrary(const Options& options, const std::vector<std::string>& arguments,
                    const FrontendMaker& make_frontend);

// The program started again with `arguments`, GAME_DIR `game` put after them; waits for
// it to end and returns its status (128 + the signal's number for one a signal ended).
// `once_shown`, when given, is called as soon as the game has shown its screen (or has
// ended without one): the picker's window stays up until the game's is there to take
// its place.
int PlayInChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& game,
                       const std::function<void()>& once_shown = {});

// In the program started for a game of the picker: takes what the picker left to be told
// by (and forgets it, so that nothing the game starts inherits it). Called first thing.
void TakePickerHandover();

// `frontend`, telling the picker once it has first shown something; as it is when the
// program was not started by a picker.
std::unique_ptr<Frontend> ShownToThePicker(std::unique_ptr<Frontend> frontend);

}  // namespace candil
