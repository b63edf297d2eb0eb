// Screenshots: the frame just drawn (the back buffer, before the swap), as a PNG.
#pragma once

#include "engine/render/png_image.h"

#include <filesystem>
#include <string>

namespace pounce {

/// Reads the back buffer of the current GL context (the viewport's size), top row first,
/// fully opaque. False with `error` when there is no live context.
bool readBackBuffer(RgbaImage& image, std::string& error);
/// Writes the back buffer to a PNG file; false with `error` naming the file otherwise.
bool writeScreenshotPng(const std::filesystem::path& path, std::string& error);

}  // namespace pounce
