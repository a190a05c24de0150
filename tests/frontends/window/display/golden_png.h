#pragma once
// Golden images for the window tests: 0xRRGGBB pixels to and from PNG files, and the
// comparison that leaves the actual image beside a golden one it does not match.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace candil {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
  bool operator==(const RgbImage&) const = default;
};

// False when the file cannot be read as a PNG.
bool ReadPng(const std::filesystem::path& path, RgbImage* image);
bool WritePng(const std::filesystem::path& path, const RgbImage& image);

// Empty when `actual` equals the golden image `name` (a file of the golden folder);
// otherwise why not, with the actual image written as NAME.actual.png beside it.
// CANDIL_UPDATE_GOLDEN=1 in the environment writes the golden image instead.
std::string CompareWithGolden(const std::filesystem::path& golden, const RgbImage& actual);

}  // namespace candil
