#pragma once
// The names a script file holds, read item by item through the command table as the
// interpreter reads them, without playing: what the whole-game fingerprint
// (core/game_fingerprint.h) needs to know which files make up a game.

#include "core/game_fingerprint.h"

namespace candil {

class ScriptTableScanner : public ScriptScanner {
 public:
  ScriptReferences Scan(const Text& name, std::string_view bytes) const override;
};

}  // namespace candil
