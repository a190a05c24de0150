#pragma once
// candil --convert-picture IN OUT: a PNG (or a GIF the loader refuses) into a picture the
// game's loaders show as it is: a GIF87a, not interlaced, with one global colour table of
// 256 entries, or a version-5 PCX of 8 bits and 320x200 with its palette at the end.
//
// The screen's palette has 6 bits per colour, so every colour is first rounded to 6 bits;
// when more colours remain than the palette holds they are reduced by median cut. Palette
// entries the picture does not use keep the graphics screen's start colours, so the text
// colours stay as the game expects them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace candil {

struct ConvertOptions {
  // Otherwise a picture larger than 320x200 is scaled down to fit it (a PCX always fills
  // 320x200: a smaller picture stands in its top left corner, on colour 0).
  bool keep_size = false;
  // Entries 0 to 15 stay the start palette's text colours; the picture gets 16 to 255.
  bool keep_text_colours = false;
};

// An image of 8-bit red, green and blue, row by row.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// A picture as the loaders will see it: palette indices and 256 entries of 6 bits.
struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> palette{};  // 6-bit red, green, blue
};

// The picture of `in` (PNG or GIF), reduced as described above. Throws std::runtime_error
// with a message for the author.
IndexedImage PrepareIndexedImage(const RgbImage& image, const ConvertOptions& options,
                                 bool for_pcx);
RgbImage ReadPicture(const std::string& in);

// Write the picture. Throws std::runtime_error.
void WriteGif87a(const IndexedImage& image, const std::string& out);
void WritePcx(const IndexedImage& image, const std::string& out);

// The whole tool: `out` ending in .gif is a GIF87a; in .pcx, or with no extension (the
// name of a PCX location picture, "12"), a PCX. Returns the exit status, with the message
// on `error` (UTF-8).
int ConvertPicture(const std::string& in, const std::string& out, const ConvertOptions& options,
                   std::string* error);

}  // namespace candil
