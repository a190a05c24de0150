#include "console/screenshot.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "console/cp437.h"
#include "console/fonts.h"

namespace candil {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
  throw std::runtime_error("cannot write screenshot " + path.string() + ": " + why);
}

void WriteFile(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Fail(path, std::strerror(errno));
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) Fail(path, "write failed");
}

// The simplified libpng interface reports errors through the image, with no
// longjmp through our frames.
void WritePng(const std::filesystem::path& path, png_image& image, const void* pixels,
              const void* colormap) {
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
  for (int row = 1; row <= Screen::kRows; ++row) {
    text += Cp437ToUtf8(screen.RowText(row), /*keep_controls=*/false);
    text += '\n';
  }
  WriteFile(path, text.data(), text.size());
}

void WriteGraphicsPng(const Screen& screen, const std::filesystem::path& path) {
  std::array<uint8_t, 768> colormap{};
  for (int i = 0; i < 768; ++i) {
    const uint8_t v = screen.palette()[i];
    colormap[i] = static_cast<uint8_t>((v << 2) | (v >> 4));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = Screen::kWidth;
  image.height = Screen::kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  WritePng(path, image, screen.pixels().data(), colormap.data());
}

void WriteTextPng(const Screen& screen, const std::filesystem::path& path) {
  const std::vector<uint32_t> rgb = RenderTextScreenRgb(screen, /*blink_phase_on=*/true);
  std::vector<uint8_t> bytes;
  bytes.reserve(rgb.size() * 3);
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

}  // namespace

const std::array<uint32_t, 16>& VgaTextColours() {
  static constexpr std::array<uint32_t, 16> kColours = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kColours;
}

uint32_t PaletteRgb(const std::array<uint8_t, 768>& palette, int index) {
  uint32_t rgb = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const uint8_t v = palette[index * 3 + channel] & 0x3F;
    rgb = (rgb << 8) | static_cast<uint32_t>((v << 2) | (v >> 4));
  }
  return rgb;
}

std::vector<uint32_t> RenderGraphicsScreenRgb(const Screen& screen) {
  std::vector<uint32_t> rgb(Screen::kPixels);
  std::array<uint32_t, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[i] = PaletteRgb(screen.palette(), i);
  std::transform(screen.pixels().begin(), screen.pixels().end(), rgb.begin(),
                 [&](uint8_t index) { return colours[index]; });
  return rgb;
}

std::vector<uint32_t> RenderTextScreenRgb(const Screen& screen, bool blink_phase_on) {
  constexpr int kWidth = kTextScreenPixelWidth;
  std::vector<uint32_t> rgb(static_cast<std::size_t>(kWidth) * kTextScreenPixelHeight);
  if (screen.kind() == ScreenKind::kGraphics) {
    const std::vector<uint32_t> small = RenderGraphicsScreenRgb(screen);
    for (int y = 0; y < kTextScreenPixelHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        rgb[y * kWidth + x] = small[(y / 2) * Screen::kWidth + x / 2];
    }
    return rgb;
  }
  const auto& colours = VgaTextColours();
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kTextColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      const bool blinking = (cell.fg & 0x10) != 0;
      const uint32_t fg = colours[cell.fg & 0x0F];
      const uint32_t bg = colours[cell.bg & 0x0F];
      const uint8_t* glyph = Font8x16Glyph(cell.ch);
      const bool show_glyph = !blinking || blink_phase_on;
      for (int y = 0; y < kFont8x16Height; ++y) {
        uint32_t* out = &rgb[((row - 1) * kFont8x16Height + y) * kWidth + (column - 1) * 8];
        for (int x = 0; x < 8; ++x) {
          out[x] = (show_glyph && (glyph[y] & (0x80 >> x))) ? fg : bg;
        }
      }
    }
  }
  return rgb;
}

void WriteScreenshot(const Screen& screen, const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
