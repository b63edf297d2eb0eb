#include "engine/ui/text_raster.h"

#include "engine/core/log.h"

#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace pounce {

namespace {

// Fontconfig reads its configuration and font caches once per process; every rasteriser after
// the first (and every later pattern) asks the same configuration.
struct FontLookup {
  std::mutex mutex;
  FcConfig* config = nullptr;
  bool tried = false;
  std::map<std::string, std::string, std::less<>> files;
};

constexpr const char* kRegularPattern = "DejaVu Sans";
constexpr const char* kBoldPattern = "DejaVu Sans:style=Bold";

FontLookup& fontLookup() {
  static FontLookup lookup;
  return lookup;
}

std::string matchFontFile(FcConfig* config, const std::string& pattern) {
  std::string file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return file;
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pat, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

}  // namespace

std::string findFontFile(const std::string& pattern) {
  FontLookup& lookup = fontLookup();
  const std::lock_guard<std::mutex> lock(lookup.mutex);
  if (auto it = lookup.files.find(pattern); it != lookup.files.end()) return it->second;
  if (!std::exchange(lookup.tried, true)) lookup.config = FcInitLoadConfigAndFonts();
  if (!lookup.config) return {};
  return lookup.files[pattern] = matchFontFile(lookup.config, pattern);
}

void prepareFonts() {
  (void)findFontFile(kRegularPattern);
  (void)findFontFile(kBoldPattern);
}

TextRasterizer::TextRasterizer() {
  if (TTF_Init() != 0) {
    log::error(fmt::format("ui: SDL_ttf did not start ({}); text is not drawn", TTF_GetError()));
    return;
  }
  ttfStarted_ = true;
  regularPath_ = findFontFile(kRegularPattern);
  boldPath_ = findFontFile(kBoldPattern);
  if (regularPath_.empty()) {
    log::error(
        "ui: fontconfig found no font for \"DejaVu Sans\" (install fonts-dejavu-core); text is not "
        "drawn");
    return;
  }
  ready_ = font(false, 16, 0) != nullptr;
}

TextRasterizer::~TextRasterizer() {
  for (Face* face : {&regular_, &bold_}) {
    if (face->font) {
      TTF_CloseFont(face->font);
    }
  }
  if (ttfStarted_) {
    TTF_Quit();
  }
}

// One open face per font file, set to the size, outline and style asked for: opening the file
// again for every size costs more than FreeType's switch of size.
TTF_Font* TextRasterizer::font(bool bold, int pixels, int outline) {
  pixels = std::clamp(pixels, 1, 1024);
  const bool ownBold = bold && !boldPath_.empty();
  Face& face = ownBold ? bold_ : regular_;
  if (!face.font) {
    if (face.failed) {
      return nullptr;
    }
    const std::string& path = ownBold ? boldPath_ : regularPath_;
    face.font = TTF_OpenFont(path.c_str(), pixels);
    if (!face.font) {
      face.failed = true;
      log::error(fmt::format("ui: [{}] the font did not open ({}); text in it is not drawn", path,
                             TTF_GetError()));
      return nullptr;
    }
    face.pixels = pixels;
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(face.font, 1);
  }
  if (face.pixels != pixels && TTF_SetFontSize(face.font, pixels) == 0) {
    face.pixels = pixels;
  }
  if (face.outline != outline) {
    TTF_SetFontOutline(face.font, outline);
    face.outline = outline;
  }
  const int style = bold && !ownBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (face.style != style) {
    TTF_SetFontStyle(face.font, style);
    face.style = style;
  }
  return face.font;
}

namespace {

int pixelSize(const TextStyle& s, float scale) {
  return std::max(1, static_cast<int>(std::lround(s.size * scale)));
}

// Words, runs of spaces and line breaks, each keeping its run's style.
template <class Piece>
void splitRun(const TextRun& run, std::vector<Piece>& out) {
  const std::string& t = run.text;
  std::size_t i = 0;
  while (i < t.size()) {
    Piece p;
    p.style = run.style;
    if (t[i] == '\n') {
      p.newline = true;
      ++i;
    } else {
      const bool space = t[i] == ' ';
      std::size_t j = i;
      while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) {
        ++j;
      }
      p.text = t.substr(i, j - i);
      p.space = space;
      i = j;
    }
    out.push_back(std::move(p));
  }
}

// Draws a white-on-clear glyph surface into the image in `colour`, over what is there.
void composite(RgbaImage& img, SDL_Surface* glyphs, int x0, int y0, const glm::vec4& colour) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) {
    return;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const int ty = y0 + y;
    if (ty < 0 || ty >= img.height) {
      continue;
    }
    const auto* row =
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const int tx = x0 + x;
      if (tx < 0 || tx >= img.width) {
        continue;
      }
      const float a = static_cast<float>(row[x * 4 + 3]) / 255.0f * colour.a;
      if (a <= 0.0f) {
        continue;
      }
      std::uint8_t* d = &img.pixels[(static_cast<std::size_t>(ty) * img.width + tx) * 4];
      const float da = static_cast<float>(d[3]) / 255.0f;
      const float oa = a + da * (1.0f - a);
      for (int c = 0; c < 3; ++c) {
        const float src = colour[c];
        const float dst = static_cast<float>(d[c]) / 255.0f;
        const float v = oa > 0.0f ? (src * a + dst * da * (1.0f - a)) / oa : 0.0f;
        d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      }
      d[3] = static_cast<std::uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
}

}  // namespace

std::vector<TextRasterizer::Line> TextRasterizer::lineUp(const std::vector<TextRun>& runs,
                                                         const TextLayout& layout) {
  std::vector<Piece> pieces;
  for (const TextRun& r : runs) {
    splitRun(r, pieces);
  }
  const int pad = static_cast<int>(std::ceil(layout.outline)) * 2;
  const float maxWidth = layout.maxWidth > 0.0f ? layout.maxWidth - static_cast<float>(pad) : 0.0f;

  std::vector<Line> lines(1);
  auto finish = [&](Line& l) {
    while (!l.pieces.empty() && l.pieces.back().space) {
      l.width -= l.pieces.back().width;
      l.pieces.pop_back();
    }
  };
  TextStyle lastStyle = runs.empty() ? TextStyle{} : runs.front().style;
  bool wrapped = false;  // the current line began at a wrap: it drops its leading spaces
  for (Piece& p : pieces) {
    lastStyle = p.style;
    if (p.newline) {
      finish(lines.back());
      lines.back().pieces.push_back(p);  // keeps the break's height on an empty line
      lines.emplace_back();
      wrapped = false;
      continue;
    }
    if (p.space && wrapped) {
      continue;
    }
    TTF_Font* f = font(p.style.bold, pixelSize(p.style, layout.scale), 0);
    int w = 0;
    int h = 0;
    if (f) {
      TTF_SizeUTF8(f, p.text.c_str(), &w, &h);
    }
    p.width = w;
    if (!p.space && maxWidth > 0.0f && lines.back().width > 0 &&
        static_cast<float>(lines.back().width + w) > maxWidth) {
      finish(lines.back());
      lines.emplace_back();
    }
    wrapped = false;
    lines.back().width += w;
    lines.back().pieces.push_back(p);
  }
  finish(lines.back());
  // Heights: the tallest font on the line, or the last style's for an empty line.
  for (Line& l : lines) {
    int ascent = 0;
    int skip = 0;
    auto measureStyle = [&](const TextStyle& s) {
      if (TTF_Font* f = font(s.bold, pixelSize(s, layout.scale), 0)) {
        ascent = std::max(ascent, TTF_FontAscent(f));
        skip = std::max(skip, TTF_FontLineSkip(f));
      }
    };
    for (const Piece& p : l.pieces) {
      measureStyle(p.style);
    }
    if (l.pieces.empty()) {
      measureStyle(lastStyle);
    }
    l.ascent = ascent;
    l.height = static_cast<int>(std::lround(static_cast<float>(skip) * layout.lineSpacing));
    l.width += pad;
  }
  return lines;
}

glm::ivec2 TextRasterizer::measure(const std::vector<TextRun>& runs, const TextLayout& layout) {
  if (!ready_ || runs.empty()) {
    return {0, 0};
  }
  glm::ivec2 size(0);
  const std::vector<Line> lines = lineUp(runs, layout);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    size.x = std::max(size.x, lines[i].width);
    // The last line is as tall as its glyphs' line height, whatever the spacing.
    size.y += i + 1 < lines.size() ? lines[i].height : std::max(lines[i].height, lines[i].ascent);
  }
  size.y += static_cast<int>(std::ceil(layout.outline)) * 2;
  return size;
}

RgbaImage TextRasterizer::render(const std::vector<TextRun>& runs, const TextLayout& layout) {
  RgbaImage img;
  const glm::ivec2 size = measure(runs, layout);
  if (size.x <= 0 || size.y <= 0) {
    return img;
  }
  img.width = size.x;
  img.height = size.y;
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
  const int outline = static_cast<int>(std::ceil(layout.outline));
  const std::vector<Line> lines = lineUp(runs, layout);
  // Every outline first, then every fill: the face changes outline only once per text.
  const bool outlined = outline > 0 && layout.outlineColor.a > 0.0f;
  for (const int ring : {outline, 0}) {
    if (ring > 0 && !outlined) {
      continue;
    }
    int top = outline;
    for (const Line& l : lines) {
      int x = outline +
              static_cast<int>(std::lround(layout.alignX * static_cast<float>(size.x - l.width)));
      for (const Piece& p : l.pieces) {
        if (p.newline || p.text.empty()) {
          continue;
        }
        const int px = pixelSize(p.style, layout.scale);
        TTF_Font* f = font(p.style.bold, px, 0);
        if (!f) {
          continue;
        }
        const int y = top + l.ascent - TTF_FontAscent(f);
        if (!p.space) {
          if (TTF_Font* face = ring > 0 ? font(p.style.bold, px, ring) : f) {
            if (SDL_Surface* s =
                    TTF_RenderUTF8_Blended(face, p.text.c_str(), SDL_Color{255, 255, 255, 255})) {
              composite(img, s, x - ring, y - ring, ring > 0 ? layout.outlineColor : p.style.color);
              SDL_FreeSurface(s);
            }
          }
        }
        x += p.width;
      }
      top += l.height;
    }
  }
  return img;
}

}  // namespace pounce
