// AssetLibrary: the files under the assets folder that scenes name (sound clips, animator
// controllers, materials, templates). Each file is loaded once, by its canonical path, and shared.
// A path is always read inside the assets folder: absolute paths, ".." and links that lead out
// of the folder are refused.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace pounce {

class TemplateCache;
struct SceneRead;

class AssetLibrary {
 public:
  AssetLibrary();
  ~AssetLibrary();
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  /// The assets folder every asset path is read in; setting it forgets what was loaded.
  void setRoot(std::filesystem::path root);
  [[nodiscard]] const std::filesystem::path& root() const noexcept { return root_; }

  /// How files of asset type A (with `static constexpr const char* AssetKind`) are loaded. The
  /// loader gets the file's full path; on failure it returns nullptr and says why in `error`.
  template <class A>
  void addLoader(
      std::function<std::shared_ptr<A>(const std::filesystem::path& file, std::string& error)>
          load) {
    loaders_[typeid(A)] = Loader{
        A::AssetKind,
        [load = std::move(load)](const std::filesystem::path& f,
                                 std::string& e) -> std::shared_ptr<void> { return load(f, e); }};
  }

  /// The canonical file that `path` (relative to the assets folder) names; nullopt, with `error`
  /// saying what was found instead, for a path that leaves the folder or names no file. A path
  /// found once is remembered until `clear`.
  [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view path,
                                                             std::string& error) const;
  /// The path in the assets folder of a file `resolve` gave: how a loader names files beside it.
  [[nodiscard]] std::string assetPath(const std::filesystem::path& file) const;
  /// How reports name the file at `path`: the assets folder as given, joined with the path.
  [[nodiscard]] std::string displayName(std::string_view path) const;

  /// The shared asset of that type at `path`, loaded on first use; nullptr with `error` when the
  /// path is refused, no loader is registered for the type, or the loader fails.
  [[nodiscard]] std::shared_ptr<void> load(std::type_index type, std::string_view path,
                                           std::string& error);
  template <class A>
  [[nodiscard]] std::shared_ptr<A> load(std::string_view path, std::string& error) {
    return std::static_pointer_cast<A>(load(typeid(A), path, error));
  }
  /// What a type's loader calls its files ("an audio clip"); a placeholder when none is registered.
  [[nodiscard]] std::string kindName(std::type_index type) const;

  /// Forgets every loaded asset and template; the next use reads the files again.
  void clear();
  /// Parsed template files and the prefabs made from them, kept for the scene loader.
  [[nodiscard]] TemplateCache& templates() noexcept { return *templates_; }
  /// Scene files already read (every level start loads the same one again), by file name.
  [[nodiscard]] std::map<std::string, std::shared_ptr<const SceneRead>>& sceneReads() noexcept {
    return sceneReads_;
  }

 private:
  struct Loader {
    const char* kind = "";
    std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string&)> load;
  };

  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
  mutable std::unordered_map<std::string, std::filesystem::path>
      resolved_;  // paths as written, found
  std::unordered_map<std::type_index, Loader> loaders_;
  std::map<std::pair<std::type_index, std::filesystem::path>, std::shared_ptr<void>> loaded_;
  std::unique_ptr<TemplateCache> templates_;
  std::map<std::string, std::shared_ptr<const SceneRead>> sceneReads_;
};

}  // namespace pounce
