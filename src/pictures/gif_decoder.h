#pragma once
// The GIF87a loader's decoding half: from the bytes of a picture file straight into
// the screen model, as the old loader did it byte by byte. It knows nothing of files or
// front ends; the caller opens the file, switches the memory window and closes it.

#include <string_view>

#include "console/screen.h"

namespace candil {

// Shows the first image of a GIF87a file on the graphics screen, filling rows up to
// `last_row` (199 the whole screen, 99 the upper part; the code being decoded when the
// limit passes still lands on the next row). Bytes read past the end of `bytes` are 0,
// as a truncated file read for the old loader.
//
// Throws PictureRefused before the screen changes: "No es GIF87.", "Bad screen
// descriptor.", "Unknown extension type.", "Can't handle local colormaps.".
// Throws RunTimeError: "Illegal function call" when the code stream runs out (a size
// byte 0, or the end of the file) while codes are still needed; "Subscript out of
// range" for a stream the 4096-entry tables cannot hold (a minimum code size above 11,
// a string chain longer than the table). A code above the next free code ends the
// picture quietly with what has been drawn.
void DecodeGif(std::string_view bytes, Screen& screen, int last_row);

}  // namespace candil
