// pounce_icon FOLDER SIZE...: writes FOLDER/pounce-SIZE.png, the cat's face, for each size.
#include "cat_face.h"
#include "engine/render/png_image.h"

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: pounce_icon FOLDER SIZE...\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (int i = 2; i < argc; ++i) {
    const std::string_view text = argv[i];
    int size = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The parse must use up the whole argument: "64px" stops at the p and is refused, and so is an
    // empty argument. A number too big for int sets err and leaves size at 0.
    if (err != std::errc() || end != text.data() + text.size() || size < 8 || size > 1024) {
      std::fprintf(stderr, "pounce_icon: size \"%s\" is not a whole number from 8 to 1024\n",
                   argv[i]);
      return 2;
    }
    pounce::RgbaImage image{size, size, pounce_icon::drawCatFace(size)};
    std::string error;
    // The name keeps the argument as typed, so "064" gives pounce-064.png at 64 pixels. Files for
    // earlier sizes stay on disk if a later one is refused.
    if (!pounce::writePng(folder / ("pounce-" + std::string(text) + ".png"), image, error)) {
      std::fprintf(stderr, "pounce_icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
