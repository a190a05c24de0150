/*
 * Reads and writes RGB pictures through libpng's simplified interface, where one png_image carries
 * the size and format from call to call.
 */
#include "screenshot/png_picture.h"

#include <png.h>

#include <stdexcept>

#include "core/own_messages.h"

namespace candil {

std::optional<RgbPicture> ReadPngPicture(std::string_view bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  // Only the header is read so far, so the buffer below takes at most 4096 * 4096 * 3 = 50,331,648
  // bytes.
  if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide) {
    png_image_free(&png);
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which reckons with it.
  png.format = PNG_FORMAT_RGB;
  RgbPicture picture;
  picture.width = static_cast<int>(png.width);
  picture.height = static_cast<int>(png.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(png));
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&png, &black, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return picture;
}

// `rgb` must hold width * height * 3 bytes: libpng is given no length, and stride 0 means rows
// without gaps.
void WritePngPicture(const RgbPicture& picture, const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(picture.width);
  png.height = static_cast<png_uint_32>(picture.height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
    throw std::runtime_error(Fill(Tr("{}: cannot be written"), {path.string()}));
  }
}

}  // namespace candil
