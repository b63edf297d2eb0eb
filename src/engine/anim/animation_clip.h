// AnimationClip: keyframe tracks that move, turn and scale nodes below the animated node, and
// events that call a by-name method at a clip time. Read from JSON (docs/animation.md), from
// its own file or written inline in a scene field.
#pragma once

#include "engine/core/field_types.h"
#include "engine/core/value.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pounce {

class AssetLibrary;

enum class TrackProperty { Position, Rotation, Scale };

/// "position", "rotation" or "scale".
[[nodiscard]] const char* trackPropertyName(TrackProperty p) noexcept;

/// One property of one node over time; values between keys are interpolated linearly
/// (rotations along the shorter arc), and held before the first and after the last key.
struct ClipTrack {
  std::string path;  ///< node below the animated one, "Body/PawL"; empty: the animated node itself
  TrackProperty property = TrackProperty::Position;
  std::vector<float> times;          ///< seconds, strictly increasing, at least one
  std::vector<glm::vec3> vectors;    ///< local position or scale per key (Position, Scale)
  std::vector<glm::quat> rotations;  ///< local rotation per key (Rotation)

  [[nodiscard]] glm::vec3 sampleVector(float time) const noexcept;
  [[nodiscard]] glm::quat sampleRotation(float time) const noexcept;
};

/// A by-name method of the components on the animated node, called when playback passes `time`.
struct ClipEvent {
  float time = 0.0f;  ///< seconds, 0 up to the clip's length
  std::string method;
  Value argument;  ///< none, a number, a bool or a text
};

class AnimationClip {
 public:
  static constexpr const char* AssetKind = "an animation clip";

  /// Reads a clip from data, reporting every problem through `ctx`; null when there was any.
  [[nodiscard]] static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& data,
                                                               std::string name, FieldContext& ctx);

  std::string name;     ///< the file's stem, or the inline clip's "name"
  float length = 1.0f;  ///< seconds, above 0
  bool loop = false;    ///< wraps to the start after `length`; otherwise holds the last pose
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  ///< sorted by time
};

/// Loads a clip file that `assets` resolved (its loader for AnimationClip); null, with `error`
/// listing each problem as `file:line:col: /json/pointer: expected ..., found ...`.
[[nodiscard]] std::shared_ptr<AnimationClip> loadAnimationClip(AssetLibrary& assets,
                                                               const std::filesystem::path& file,
                                                               std::string& error);

/// A clip field takes the path of a clip file in the assets folder, or a clip object inline.
template <>
struct FieldTraits<std::shared_ptr<AnimationClip>> {
  static std::string expected() {
    return std::string("the path of ") + AnimationClip::AssetKind +
           " in the assets folder, or a clip object";
  }
  static void assign(std::shared_ptr<AnimationClip>& out, const nlohmann::json& data,
                     FieldContext& ctx);
};

}  // namespace pounce
