// The SHA-256 half of the game id, apart from game_id.cpp so that a build without libmd
// (the web page, which hashes in the browser) can leave it out.
#include <sha256.h>

#include "core/game_id.h"

namespace candil {

std::string GameId(std::string_view source_name, std::string_view base_bytes) {
  char hex[SHA256_DIGEST_STRING_LENGTH];
  SHA256Data(reinterpret_cast<const uint8_t*>(base_bytes.data()), base_bytes.size(), hex);
  return GameIdFrom(source_name, hex);
}

}  // namespace candil
