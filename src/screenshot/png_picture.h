#pragma once
// A PNG read into 8-bit RGB, from bytes in memory (a cover kept beside a game, which may
// lie inside a .zip), and an RGB picture written as a PNG (a game's cover).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace candil {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3, row by row
};

// A picture wider or taller than this is refused before it is unpacked: a cover needs
// no more, and a hostile file must not make Candil take gigabytes.
inline constexpr int kMaxPngSide = 4096;

// nullopt for what is no PNG libpng can read, or one beyond kMaxPngSide. Transparent
// parts stand on black.
std::optional<RgbPicture> ReadPngPicture(std::string_view bytes);

// Writes `picture` as an RGB PNG. Throws std::runtime_error naming the file when it
// cannot be written.
void WritePngPicture(const RgbPicture& picture, const std::filesystem::path& path);

}  // namespace candil
