// The checksum, apart from the rest of the snapshot format: the browser build takes it
// from the page instead (app/web/page_crc32.cpp). libdeflate's CRC-32 is zlib's (the
// same polynomial and the same values, so every file written before reads alike) with
// the processor's carry-less multiply where it has one: several times zlib's speed,
// and a turn checksums every chunk it journals.
#include <libdeflate.h>

#include "progress/snapshot_file.h"

namespace candil {

uint32_t Crc32(std::string_view bytes) { return libdeflate_crc32(0, bytes.data(), bytes.size()); }

}  // namespace candil
