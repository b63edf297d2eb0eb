// Where the interface's fonts are: fontconfig's choice on the desktop; on the web, the copies
// the page's data package carries (subset to the game's glyphs) at fixed paths.
#include "engine/ui/text_raster.h"

#ifdef __EMSCRIPTEN__
#include <filesystem>
#else
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <utility>
#endif

namespace pounce {

#ifdef __EMSCRIPTEN__

std::string findFontFile(const std::string& pattern) {
  const std::string file = pattern.find("Bold") != std::string::npos ? "/fonts/DejaVuSans-Bold.ttf"
                                                                     : "/fonts/DejaVuSans.ttf";
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

#else

namespace {

// Fontconfig reads its configuration and font caches once per process; every rasteriser after
// the first (and every later pattern) asks the same configuration.
struct FontLookup {
  std::mutex mutex;
  FcConfig* config = nullptr;
  bool tried = false;
  std::map<std::string, std::string, std::less<> > files;
};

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

#endif

}  // namespace pounce
