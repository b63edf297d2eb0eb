/*
 * Moves RGBA8 images between memory and PNG files with libpng's simplified API, which reports
 * failure by its return value and a message in png_image. readPng() replaces the caller's image
 * only after a complete decode.
 */
#include "engine/render/png_image.h"

#include <fmt/format.h>
#include <png.h>

#include <cstring>

namespace pounce {

bool writePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error) {
  // libpng gets a bare pointer without a length, so a short buffer would be read past its end. A
  // 2x2 image needs exactly 16 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4u) {
    error = fmt::format("{}: cannot write an image of {}x{} with {} bytes", path.string(),
                        image.width, image.height, image.pixels.size());
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGBA;
  // The zero stride means tightly packed rows, top row first.
  if (!png_image_write_to_file(&png, path.string().c_str(), 0, image.pixels.data(), 0, nullptr)) {
    error = fmt::format("{}: cannot write the PNG ({})", path.string(), png.message);
    png_image_free(&png);
    return false;
  }
  return true;
}

bool readPng(const std::filesystem::path& path, RgbaImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.string().c_str())) {
    error = fmt::format("{}: not a readable PNG ({})", path.string(), png.message);
    return false;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. libpng then converts to RGBA.
  png.format = PNG_FORMAT_RGBA;
  RgbaImage out;
  out.width = int(png.width);
  out.height = int(png.height);
  out.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
    error = fmt::format("{}: the PNG is damaged ({})", path.string(), png.message);
    png_image_free(&png);
    return false;
  }
  image = std::move(out);
  return true;
}

}  // namespace pounce
