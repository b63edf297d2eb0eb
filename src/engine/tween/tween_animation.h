// TweenAnimation: a tween placed in the scene. It is built when the component wakes and plays
// at once when `autoplay` is set; an identifier lets the game play the tweens of one node
// (playTweensById) or restart every tween of the scene that carries it (restartTweensById).
#pragma once

#include "engine/core/reflect.h"
#include "engine/tween/tween.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace pounce {

class Scene;

/// What a TweenAnimation changes on its target node.
enum class TweenKind : std::uint8_t { Move, LocalMove, Rotate, LocalRotate, Scale };

inline constexpr NameTable<TweenKind, 5> kTweenKindNames{{
    {"move", TweenKind::Move},
    {"localMove", TweenKind::LocalMove},
    {"rotate", TweenKind::Rotate},
    {"localRotate", TweenKind::LocalRotate},
    {"scale", TweenKind::Scale},
}};

template <>
struct FieldTraits<TweenKind> : detail::NamedEnumFieldTraits<TweenKind, kTweenKindNames> {};

class TweenAnimation : public Component {
  POUNCE_COMPONENT(TweenAnimation)

 public:
  std::string id;                    ///< identifier for playTweensById and restartTweensById
  Ref<Node> target;                  ///< the node changed; empty: this component's node
  TweenKind kind = TweenKind::Move;  // "kind" in scene files: "type" names the component
  glm::vec3 endValue{0.0f};          ///< a position, Euler degrees or a scale, as `type` says
  float duration = 1.0f;             ///< game seconds of one loop
  float delay = 0.0f;                ///< game seconds before the first loop
  Ease ease = kDefaultEase;
  int loops = 1;  ///< -1 for ever
  LoopType loopType = LoopType::Restart;
  bool autoplay = true;
  bool relative = false;         ///< `endValue` is added to the start value
  Ref<Node> onCompleteTarget;    ///< whose component has `onCompleteMethod`; empty: this node
  std::string onCompleteMethod;  ///< by-name method called when the tween completes; empty: none

  /// Starts or resumes the tween; a completed one stays completed.
  void play();
  void pause();
  /// From the start values and from the beginning, delay included.
  void restart();
  /// The tween built at wake; empty before, or when no TweenSystem runs.
  [[nodiscard]] const TweenPtr& tween() const noexcept { return tween_; }

  void awake() override;
  void onDestroy() override;

  static void reflect(Reflector<TweenAnimation>& r);

 private:
  void callOnComplete();
  Component* onCompleteReceiver() const;
  void playById(const std::string& value);
  void restartAllById(const std::string& value);

  TweenPtr tween_;
};

/// Plays the TweenAnimations on `node` (not its children) whose id is `id`; returns how many.
int playTweensById(Node& node, std::string_view id);
/// Restarts, delays included, every woken TweenAnimation of the scene whose id is `id`, wherever
/// it is; returns how many.
int restartTweensById(Scene& scene, std::string_view id);

}  // namespace pounce
