// The SHA-256 half of the game id, apart from game_id.cpp so that a build without
// libcrypto (the web page, which hashes in the browser) can leave it out.
#include "core/game_id.h"
#include "core/sha256.h"

namespace candil {

std::string GameId(std::string_view source_name, std::string_view base_bytes) {
  return GameIdFrom(source_name, Sha256Hex(base_bytes));
}

}  // namespace candil
