/*
 * Turns an asset path written in a scene into a canonical file and hands out one shared object for
 * each pair of asset type and file. `load` picks the loader for the type, lets `resolve` check the
 * path, and runs the loader when the pair is not yet in `loaded_`. Found paths and loaded assets
 * are remembered; failures are not, so a later call tries again. Until `setRoot` has given a
 * folder, `resolve` refuses every path.
 */
#include "engine/scene/asset_library.h"
#include "engine/core/log.h"

#include "engine/scene/template_cache.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

namespace pounce {

namespace fs = std::filesystem;

namespace {

// Compares whole path parts, where a plain text prefix would take "/g/assets2/a.png" to be inside
// "/g/assets". It looks at the text alone, so both paths must already have their links followed.
bool isInside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  return true;
}

}  // namespace

AssetLibrary::AssetLibrary() : templates_(std::make_unique<TemplateCache>(*this)) {}

AssetLibrary::~AssetLibrary() = default;

void AssetLibrary::setRoot(fs::path root) {
  root_ = std::move(root);
  std::error_code ec;
  // `resolve` compares files whose links were followed with this path, so the links of the root
  // must be followed too. The weak form also accepts a folder that does not exist yet.
  canonicalRoot_ = fs::weakly_canonical(fs::absolute(root_, ec), ec);
  clear();
}

std::optional<fs::path> AssetLibrary::resolve(std::string_view path, std::string& error) const {
  if (root_.empty()) {
    error = inQuotes(path) + " (no assets folder is set)";
    return std::nullopt;
  }
  if (path.empty()) {
    error = "an empty text";
    return std::nullopt;
  }
  // The key is the path as written. "a.wav" and "./a.wav" take two entries but give the same
  // canonical file, so `load` still shares one asset.
  if (auto it = resolved_.find(std::string(path)); it != resolved_.end()) return it->second;
  const fs::path relative(path);
  // On Windows "/a.wav" has a root directory without being absolute, and joining it would drop the
  // folders of the root.
  if (relative.is_absolute() || relative.has_root_directory()) {
    error = inQuotes(path) + " (an absolute path: asset paths are relative to the assets folder)";
    return std::nullopt;
  }
  for (const fs::path& part : relative) {
    // Refused even where the path would end up inside, as in "ui/../a.png".
    if (part == "..") {
      error = inQuotes(path) + " (an asset path that leaves the assets folder)";
      return std::nullopt;
    }
  }
  const fs::path full = canonicalRoot_ / relative;
  std::error_code ec;
  const fs::file_status status = fs::status(full, ec);
  if (!fs::exists(status)) {
    error = inQuotes(path) + " (no such file in the assets folder)";
    return std::nullopt;
  }
  // A link inside the folder passes the checks on the text above; its real target shows once the
  // links are followed.
  fs::path canonical = fs::canonical(full, ec);
  if (ec || !isInside(canonical, canonicalRoot_)) {
    error = inQuotes(path) + " (an asset path that leaves the assets folder, through a link)";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = inQuotes(path) +
            (fs::is_directory(status) ? " (a folder, not a file)" : " (not a regular file)");
    return std::nullopt;
  }
  resolved_.emplace(path, canonical);
  return canonical;
}

std::string AssetLibrary::assetPath(const fs::path& file) const {
  // Works on the text without reading the disk: with root "/g/assets", the file
  // "/g/assets/ui/a.png" gives "ui/a.png".
  return file.lexically_relative(canonicalRoot_).generic_string();
}

std::string AssetLibrary::displayName(std::string_view path) const {
  return (root_ / fs::path(path).lexically_normal()).string();
}

std::shared_ptr<void> AssetLibrary::load(std::type_index type, std::string_view path,
                                         std::string& error) {
  const auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    error = inQuotes(path) + " (no loader is registered for " + kindName(type) + ")";
    return nullptr;
  }
  const std::optional<fs::path> file = resolve(path, error);
  if (!file) return nullptr;
  // The type is part of the key because the typed `load` casts the stored pointer without a check:
  // one file asked for as two types must give two objects.
  const auto key = std::make_pair(type, *file);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  std::string why;
  std::shared_ptr<void> asset = loader->second.load(*file, why);
  if (!asset) {
    error = inQuotes(path) + " (" + (why.empty() ? "the file cannot be loaded" : why) + ")";
    return nullptr;
  }
  loaded_.emplace(key, asset);
  return asset;
}

std::string AssetLibrary::kindName(std::type_index type) const {
  if (auto it = loaders_.find(type); it != loaders_.end()) return it->second.kind;
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // The demangler allocates its result with malloc, so it is freed by hand once copied; freeing
  // null does nothing.
  std::free(readable);
  return "assets of type " + name;
}

// Assets already handed out live on through their shared pointers, and the loaders stay
// registered.
void AssetLibrary::clear() {
  sceneReads_.clear();
  resolved_.clear();
  loaded_.clear();
  templates_->clear();
}

}  // namespace pounce
