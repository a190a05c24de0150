// The snapshots' checksum in the browser build, which has no zlib: the page computes it
// (web/host.js, with the gzip of fflate, whose trailer is this CRC-32).
#include <emscripten.h>

#include "progress/snapshot_file.h"

// clang-format off
EM_JS(uint32_t, candil_js_crc32, (const char* bytes, size_t size), {
  return Module.candilHost.crc32(HEAPU8.subarray(bytes, bytes + size)) >>> 0;
});
// clang-format on

namespace candil {

uint32_t Crc32(std::string_view bytes) { return candil_js_crc32(bytes.data(), bytes.size()); }

}  // namespace candil
