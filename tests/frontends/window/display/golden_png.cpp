/*
 * Reads and writes PNG files through libpng's simplified API and compares a rendered image with a
 * stored one. Pixels are held as one 0xRRGGBB integer each and turned to and from three packed
 * bytes at the file boundary. The comparison returns an empty string for a match, so a test can
 * print the result directly as its reason for failing.
 */
#include "golden_png.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace candil {

bool ReadPng(const std::filesystem::path& path, RgbImage* image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Must be set between the two read calls: libpng converts to this format, and PNG_IMAGE_SIZE
  // works out the buffer size from it.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image->width = int(png.width);
  image->height = int(png.height);
  image->pixels.resize(std::size_t(png.width) * png.height);
  for (std::size_t i = 0; i < image->pixels.size(); ++i) {
    // Bytes 0x12, 0x34, 0x56 become 0x123456.
    image->pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  }
  return true;
}

bool WritePng(const std::filesystem::path& path, const RgbImage& image) {
  std::vector<uint8_t> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    rgb[3 * i] = uint8_t(image.pixels[i] >> 16);
    rgb[3 * i + 1] = uint8_t(image.pixels[i] >> 8);
    rgb[3 * i + 2] = uint8_t(image.pixels[i]);
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::string CompareWithGolden(const std::filesystem::path& golden, const RgbImage& actual) {
  const char* update = std::getenv("CANDIL_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the golden image; in that mode nothing is compared.
  if (update && std::strcmp(update, "1") == 0) {
    return WritePng(golden, actual) ? "" : "cannot write " + golden.string();
  }
  RgbImage expected;
  std::string why;
  if (!ReadPng(golden, &expected)) {
    why = "cannot read " + golden.string();
  } else if (expected.width != actual.width || expected.height != actual.height) {
    why = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
          ", golden " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
  } else {
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
      if (actual.pixels[i] != expected.pixels[i]) {
        // The index is turned back into a position: at width 640, index 1283 is x 3, y 2.
        why = "first difference at x " + std::to_string(i % std::size_t(actual.width)) + ", y " +
              std::to_string(i / std::size_t(actual.width));
        break;
      }
    }
  }
  if (why.empty()) return why;
  std::filesystem::path beside = golden;
  // Only the last extension is replaced, so text_screen.png gives text_screen.actual.png in the
  // same folder.
  beside.replace_extension(".actual.png");
  WritePng(beside, actual);
  return why + " (actual image: " + beside.string() + ")";
}

}  // namespace candil
