// Reading the members of animation data's JSON objects with every problem reported through a
// FieldContext, not thrown: the same code serves asset files (read through the scene's document
// reader) and clips written inline in a scene.
#pragma once

#include "engine/core/field_context.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

namespace pounce::anim_detail {

/// The longest clip, and so the latest key or event time, in seconds: an hour.
inline constexpr float kLongestClip = 3600.0f;
/// The shortest clip: a millisecond.
inline constexpr float kShortestClip = 0.001f;
/// The fastest playback of a state or a machine.
inline constexpr float kFastest = 100.0f;
/// The latest exit time of a transition, in passes of its state.
inline constexpr float kLatestExit = 1000.0f;
/// The largest number in a key's value: a position or a scale of 100 km, as many degrees.
inline constexpr float kLargestKeyValue = 1e5f;
/// Anything a float parameter or a threshold may hold; beyond it a float is infinite.
inline constexpr float kLargestFloat = std::numeric_limits<float>::max();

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

  /// Optional number from `min` (above it when `exclusive`) to `max`; unchanged when absent.
  void number(std::string_view key, float& out, float min, float max, bool exclusive = false);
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

}  // namespace pounce::anim_detail
