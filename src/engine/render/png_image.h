// PNG files of RGBA8 images (rows from the top down), through libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pounce {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, top row first, not premultiplied
  [[nodiscard]] bool empty() const noexcept { return width == 0 || height == 0; }
};

/// Writes the image; false with `error` naming the file otherwise.
bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error);
/// Reads any PNG as RGBA8; false with `error` naming the file otherwise.
bool readPng(const std::filesystem::path& path, RgbaImage& image, std::string& error);

}  // namespace pounce
