#pragma once
// The PCX loader's decoding half: a 320 x 200 version-5 picture from the bytes of its
// file into the graphics screen's pixel memory, as the old loader read it. It does not
// switch the screen kind and knows nothing of files or front ends.

#include <string_view>

#include "console/screen.h"

namespace candil {

// Fills `halves` halves of the screen (1: rows 0 to 99, 2: the whole screen) from the
// run-length data at offset 128, with no regard for the header's sizes. A version-5
// file sets all 256 palette entries from its last 768 bytes; any other version leaves
// the palette alone.
//
// Throws RunTimeError: "Bad record number" for a version-5 file shorter than 768 bytes
// (before anything changes); "Illegal function call" when the data runs out before the
// halves are full (an empty or missing file included).
void DecodePcx(std::string_view bytes, Screen& screen, int halves);

}  // namespace candil
