// Reading animation data from JSON with every problem reported, not thrown: the readers take
// a FieldContext, so the same code serves asset files (FileReport) and clips written inline
// in a scene (the scene loader's own context).
#pragma once

#include "engine/core/field_context.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {
class JsonDocument;
}

namespace pounce::anim_detail {

/// Collects the problems of one file as "FILE:LINE: at /json/path: expected ..., found ...".
class FileReport final : public FieldContext {
 public:
  /// `text` is the file's content, used to find line numbers (none when empty); it must
  /// outlive the report.
  FileReport(std::string file, std::string_view text);

  void error(std::string_view expected, std::string_view found) override;
  void push(std::string_view segment) override;
  void pop() override;
  Node* resolveNode(std::string_view path) override;
  std::shared_ptr<void> loadAsset(std::type_index type, std::string_view path) override;
  std::shared_ptr<const Prefab> loadPrefab(std::string_view path) override;

  /// Adds a line as it is (problems found in another file this one names).
  void note(std::string line);
  [[nodiscard]] bool failed() const noexcept { return !lines_.empty(); }
  /// Every problem, one per line.
  [[nodiscard]] std::string text() const;

 private:
  std::string file_;
  std::string_view text_;
  std::shared_ptr<const JsonDocument> places_;
  bool placesRead_ = false;
  std::vector<std::string> path_;
  std::vector<std::string> lines_;
};

/// Passes everything on to another context and counts the errors that go through.
class CountingContext final : public FieldContext {
 public:
  explicit CountingContext(FieldContext& inner) : inner_(inner) {}
  void error(std::string_view expected, std::string_view found) override;
  void push(std::string_view segment) override { inner_.push(segment); }
  void pop() override { inner_.pop(); }
  Node* resolveNode(std::string_view path) override { return inner_.resolveNode(path); }
  std::shared_ptr<void> loadAsset(std::type_index type, std::string_view path) override {
    return inner_.loadAsset(type, path);
  }
  std::shared_ptr<const Prefab> loadPrefab(std::string_view path) override {
    return inner_.loadPrefab(path);
  }
  [[nodiscard]] int errors() const noexcept { return errors_; }

 private:
  FieldContext& inner_;
  int errors_ = 0;
};

/// Reads the members of one JSON object, reporting wrong kinds, missing members and unknown keys.
class JsonObject {
 public:
  /// Reports when `data` is not an object (`what` names what it should be) or has a key
  /// outside `known`.
  JsonObject(const nlohmann::json& data, FieldContext& ctx, std::string_view what,
             std::initializer_list<std::string_view> known);

  [[nodiscard]] bool valid() const noexcept { return valid_; }
  [[nodiscard]] const nlohmann::json* find(std::string_view key) const;
  /// Reports that a required member is absent.
  void missing(std::string_view key, std::string_view expected);

  /// Optional number of at least `min` (above it when `exclusive`); unchanged when absent.
  void number(std::string_view key, float& out, float min, bool exclusive = false);
  /// Optional bool; unchanged when absent.
  void flag(std::string_view key, bool& out);
  /// Text; reports absence when `required`. True when a text was read.
  bool text(std::string_view key, std::string& out, bool required);
  /// Runs `read(value)` with the key on the error path when the member is present.
  template <class F>
  bool with(std::string_view key, F&& read) {
    const nlohmann::json* v = find(key);
    if (!v) {
      return false;
    }
    ctx_.push(key);
    read(*v);
    ctx_.pop();
    return true;
  }

 private:
  const nlohmann::json& data_;
  FieldContext& ctx_;
  bool valid_ = false;
};

/// Reads and parses a JSON file into `content` and the result; nothing, with `error` naming the
/// file (and the line for a syntax error), when it is missing or not JSON.
[[nodiscard]] std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path,
                                                         std::string& content, std::string& error);

/// Loads an asset file: reads its JSON and builds the asset with `build(json, report)`; null,
/// with `error` listing every problem (file and line), when either step fails.
template <class Build>
auto loadJsonAsset(const std::filesystem::path& path, std::string& error, Build build)
    -> decltype(build(std::declval<const nlohmann::json&>(), std::declval<FileReport&>())) {
  std::string content;
  const auto data = readJsonFile(path, content, error);
  if (!data) return nullptr;
  FileReport report(path.string(), content);
  auto asset = build(*data, report);
  if (!asset) error = report.text();
  return asset;
}

/// A path inside a folder: relative, without "..", no empty name. Empty when it is not one.
[[nodiscard]] std::optional<std::filesystem::path> safeRelativePath(std::string_view text);

}  // namespace pounce::anim_detail
