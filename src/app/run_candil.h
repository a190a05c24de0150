#pragma once
// The program: options, the front end, loading the game, playing it, and the one
// place where a run-time error is caught and reported.

namespace candil {

// Exit status: 0 for every normal end, 1 after a run-time error, 2 for a usage error.
int RunCandil(int argc, char** argv);

}  // namespace candil
