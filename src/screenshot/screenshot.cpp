/*
 * Writes a screen to a file as text or as a PNG. WriteScreenshot picks the writer by extension
 * and, for a PNG, by the kind of screen; the two PNG writers prepare pixels and a png_image for
 * WritePng, which encodes in memory. Both formats end in WriteFile, so the output is complete
 * before the file is touched.
 */
#include "screenshot/screenshot.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/screen_rgb.h"
#include "core/named_outputs.h"

namespace candil {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
  throw std::runtime_error("cannot write screenshot " + path.string() + ": " + why);
}

void WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  // The reason comes from errno, so nothing that could change it may stand between this call and
  // Fail.
  if (!WriteNamedOutput(path, std::string_view(static_cast<const char*>(data), size))) {
    Fail(path, std::strerror(errno));
  }
}

// The simplified libpng interface reports errors through the image, with no
// longjmp through our frames.
void WritePng(const std::filesystem::path& path, png_image& image, const void* pixels,
              const void* colormap) {
  // Without a buffer libpng only works out the size needed; the second call fills a buffer of that
  // size and sets `size` to the bytes written.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) {
    Fail(path, image.message);
  }
  std::vector<uint8_t> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels, 0, colormap)) {
    Fail(path, image.message);
  }
  png_image_free(&image);
  WriteFile(path, encoded.data(), size);
}

void WriteText(const Screen& screen, const std::filesystem::path& path) {
  std::string text;
  // Rows are counted from 1, not 0.
  for (int row = 1; row <= Screen::kRows; ++row) {
    text += Cp437ToUtf8(screen.RowText(row), /*keep_controls=*/false);
    text += '\n';
  }
  WriteFile(path, text.data(), text.size());
}

void WriteGraphicsPng(const Screen& screen, const std::filesystem::path& path) {
  // 256 colours of three parts each make 768 values, widened from six bits to the eight a PNG
  // palette has.
  std::array<uint8_t, 768> colormap{};
  for (int i = 0; i < 768; ++i) colormap[i] = WidenSixBits(screen.palette()[i]);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = Screen::kWidth;
  image.height = Screen::kHeight;
  // Each pixel byte is an index into the colour map, so the pixels go out unconverted.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  WritePng(path, image, screen.pixels().data(), colormap.data());
}

void WriteTextPng(const Screen& screen, const std::filesystem::path& path) {
  const std::vector<uint32_t> rgb = RenderTextScreenRgb(screen, /*blink_phase_on=*/true);
  std::vector<uint8_t> bytes;
  bytes.reserve(rgb.size() * 3);
  // Each pixel is 0xRRGGBB and gives three bytes, red first: 0xAA5500 becomes AA 55 00.
  for (uint32_t pixel : rgb) {
    bytes.push_back(static_cast<uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<uint8_t>(pixel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kTextScreenPixelWidth;
  image.height = kTextScreenPixelHeight;
  image.format = PNG_FORMAT_RGB;
  WritePng(path, image, bytes.data(), nullptr);
}

// A name that is just ".png" has no extension by the rules of std::filesystem, so it is refused.
std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
  // beyond ASCII can be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

// Must list the same extensions as WriteScreenshot, which tests them on its own.
bool IsScreenshotName(const std::filesystem::path& path) {
  const std::string extension = LowerExtension(path);
  return extension == ".txt" || extension == ".png";
}

void WriteScreenshot(const Screen& screen, const std::filesystem::path& path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".txt") {
    WriteText(screen, path);
  } else if (extension == ".png") {
    if (screen.kind() == ScreenKind::kGraphics) {
      WriteGraphicsPng(screen, path);
    } else {
      WriteTextPng(screen, path);
    }
  } else {
    Fail(path, "the name must end in .txt or .png");
  }
}

}  // namespace candil
