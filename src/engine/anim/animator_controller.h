// AnimatorController: the state machine an Animator runs, shared by every animator that names
// the same file. One layer (layer 0): parameters, states with clips, transitions from a state
// or from any state. The file format is described in docs/animation.md.
#pragma once

#include "engine/anim/animation_clip.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

enum class ParameterType { Bool, Float, Int, Trigger };

/// "bool", "float", "int" or "trigger".
[[nodiscard]] const char* parameterTypeName(ParameterType t) noexcept;

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  double defaultValue = 0.0;  ///< 0 or 1 for bools and triggers; whole for ints
};

enum class ConditionMode { IsTrue, IsFalse, Greater, Less, Equals, NotEquals, Trigger };

struct TransitionCondition {
  int parameter = -1;  ///< index into AnimatorController::parameters
  ConditionMode mode = ConditionMode::Trigger;
  double threshold = 0.0;  ///< for Greater, Less, Equals, NotEquals
};

struct AnimatorTransition {
  int to = -1;                                  ///< index into AnimatorController::states
  std::vector<TransitionCondition> conditions;  ///< all must hold
  std::optional<float> exitTime;  ///< normalized time of the source state the transition waits for
  float duration = 0.0f;          ///< seconds of cross-fade at machine speed 1; 0 switches at once
  bool toSelf = false;            ///< any-state transitions only: may restart the state it targets
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip>
      clip;                 ///< null: an empty state that lasts 1 second and moves nothing
  float speed = 1.0f;       ///< playback speed of this state
  int speedParameter = -1;  ///< a float parameter multiplying `speed`, or -1
  bool loop = false;        ///< the clip's own flag unless the state sets one
  std::vector<AnimatorTransition> transitions;  ///< checked in order, after the any-state ones

  /// Seconds one pass lasts at speed 1 (1 for an empty state).
  [[nodiscard]] double length() const noexcept { return clip ? clip->length : 1.0; }
};

class AnimatorController {
 public:
  static constexpr const char* AssetKind = "an animator controller";

  /// Reads a controller; clip files are named relative to `clipFolder` (a folder in the assets
  /// folder) and loaded through `ctx`. Every problem is reported through `ctx`; null when there
  /// was any.
  [[nodiscard]] static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& data,
                                                                    std::string name,
                                                                    std::string clipFolder,
                                                                    FieldContext& ctx);

  /// Index of the state or parameter of that name, or -1.
  [[nodiscard]] int findState(std::string_view stateName) const noexcept;
  [[nodiscard]] int findParameter(std::string_view parameterName) const noexcept;

  std::string name;    ///< the file's stem
  float speed = 1.0f;  ///< playback speed of the whole machine, times the Animator's `speed`
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  int defaultState = 0;  ///< the state entered on start
  std::vector<AnimatorTransition>
      anyStateTransitions;  ///< checked first, from whatever state plays
};

/// Loads a controller file that `assets` resolved (its loader for AnimatorController). Clip paths
/// in it are relative to the file's folder and resolve through `assets`. Null, with `error`
/// listing each problem as `file:line:col: /json/pointer: expected ..., found ...`.
[[nodiscard]] std::shared_ptr<AnimatorController> loadAnimatorController(
    AssetLibrary& assets, const std::filesystem::path& file, std::string& error);

/// The same from text in memory, which `sourceName` names in problems; it can name no clip
/// files (clips are written inline).
[[nodiscard]] std::shared_ptr<AnimatorController> parseAnimatorController(
    std::string_view text, std::string_view sourceName, std::string& error);

}  // namespace pounce
