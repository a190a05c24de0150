// The checksum from zlib, apart from the rest of the snapshot format: the browser build
// has no zlib (Debian's emscripten has it only as a port it would download) and takes
// the checksum from the page instead (app/web/page_crc32.cpp).
#include <zlib.h>

#include <algorithm>

#include "progress/snapshot_file.h"

namespace candil {

uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes its lengths as uInt: feed a large snapshot in pieces.
  constexpr std::size_t kPiece = 1u << 30;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t length = std::min(kPiece, bytes.size() - at);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(length));
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace candil
