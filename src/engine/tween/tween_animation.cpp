/*
 * Builds one tween from the component's fields when it wakes and passes play, pause and restart on
 * to it. Without a TweenSystem the tween stays empty and those calls do nothing. On completion a
 * method is looked up by name on a node's components and called. The two free functions find
 * components by identifier, on one node or across the scene, and drive them through the same
 * public methods.
 */
#include "engine/tween/tween_animation.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/tween/tween_system.h"

#include <fmt/format.h>

namespace pounce {

void TweenAnimation::reflect(Reflector<TweenAnimation>& r) {
  // A range applies to the field named just before it, so the order of this chain matters. The
  // methods registered at the end are the ones that can be called by name.
  r.field("id", &TweenAnimation::id)
      .field("target", &TweenAnimation::target)
      .field("kind", &TweenAnimation::kind)
      .field("endValue", &TweenAnimation::endValue)
      .field("duration", &TweenAnimation::duration)
      .range(0, 3600)
      .field("delay", &TweenAnimation::delay)
      .range(0, 3600)
      .field("ease", &TweenAnimation::ease)
      .field("loops", &TweenAnimation::loops)
      .range(-1, 1e9)
      .field("loopType", &TweenAnimation::loopType)
      .field("autoplay", &TweenAnimation::autoplay)
      .field("relative", &TweenAnimation::relative)
      .field("onCompleteTarget", &TweenAnimation::onCompleteTarget)
      .field("onCompleteMethod", &TweenAnimation::onCompleteMethod)
      .method("Play", &TweenAnimation::play)
      .method("Pause", &TweenAnimation::pause)
      .method("Restart", &TweenAnimation::restart)
      .method("PlayById", &TweenAnimation::playById)
      .method("RestartAllById", &TweenAnimation::restartAllById);
}

void TweenAnimation::awake() {
  auto* system = services().find<TweenSystem>();
  if (!system) {
    log::error(fmt::format("tween: [{}] no tween system runs; this TweenAnimation stays still",
                           node().path()));
    return;
  }
  Node& n = target ? *target : node();
  // Each TweenKind needs a case here: tween_ is used right after the switch without a null test,
  // so a kind left out would dereference an empty pointer.
  switch (kind) {
    case TweenKind::Move:
      tween_ = system->move(n, endValue, duration);
      break;
    case TweenKind::LocalMove:
      tween_ = system->localMove(n, endValue, duration);
      break;
    case TweenKind::Rotate:
      tween_ = system->rotate(n, endValue, duration);
      break;
    case TweenKind::LocalRotate:
      tween_ = system->localRotate(n, endValue, duration);
      break;
    case TweenKind::Scale:
      tween_ = system->scale(n, endValue, duration);
      break;
  }
  // The system has already linked the tween to the node it changes; linking it to this component
  // too ends it when either one goes. The fields are read only here, so changing them later does
  // not alter the tween.
  tween_->setDelay(delay)
      .setLoops(loops, loopType)
      .setEase(ease)
      .setRelative(relative)
      .setId(id)
      .linkTo(*this);
  // Tweens are made playing. Pausing in the same call stops this one before it is ever advanced,
  // so its start values are read only after play.
  if (!autoplay) tween_->pause();
  if (onCompleteMethod.empty()) return;
  // The receiver is looked up now only to report bad wiring early. If none is found no callback is
  // set, so a suitable component added later is not called either.
  if (!onCompleteReceiver()) {
    const Node& receiver = onCompleteTarget ? *onCompleteTarget : node();
    log::error(fmt::format(
        "tween: [{}] no component on {} has the method \"{}\" named by onCompleteMethod; "
        "nothing is called when the tween completes",
        node().path(), receiver.path(), onCompleteMethod));
    return;
  }
  // The lambda holds a bare this, which is why onDestroy kills the tween.
  tween_->onComplete([this] { callOnComplete(); });
}

void TweenAnimation::onDestroy() {
  if (tween_) tween_->kill();
}

void TweenAnimation::play() {
  if (tween_) tween_->play();
}

void TweenAnimation::pause() {
  if (tween_) tween_->pause();
}

void TweenAnimation::restart() {
  if (tween_) tween_->restart();
}

Component* TweenAnimation::onCompleteReceiver() const {
  const Node* n = onCompleteTarget ? onCompleteTarget.get() : &node();
  for (const auto& c : n->components()) {
    // The first live component with the method wins, in the node's component order; others with
    // the same method are not called.
    if (c->alive() && c->typeInfo().method(onCompleteMethod)) return c.get();
  }
  return nullptr;
}

void TweenAnimation::callOnComplete() {
  // Looked up afresh, because the component found at wake may have been removed while the tween
  // played.
  Component* receiver = onCompleteReceiver();
  if (!receiver) {
    log::warning(fmt::format(
        "tween: [{}] the method \"{}\" to call on completion is gone; nothing is called",
        node().path(), onCompleteMethod));
    return;
  }
  const std::string error = receiver->call(onCompleteMethod);
  if (!error.empty()) log::warning("tween: [" + node().path() + "] " + error);
}

void TweenAnimation::playById(const std::string& value) {
  playTweensById(node(), value);
}

void TweenAnimation::restartAllById(const std::string& value) {
  restartTweensById(scene(), value);
}

int playTweensById(Node& node, std::string_view id) {
  int played = 0;
  for (const auto& c : node.components()) {
    auto* animation = dynamic_cast<TweenAnimation*>(c.get());
    // Counts matching components, not tweens that actually start: one whose tween is complete,
    // already playing or never built still adds to the result.
    if (animation && animation->alive() && animation->id == id) {
      animation->play();
      ++played;
    }
  }
  return played;
}

int restartTweensById(Scene& scene, std::string_view id) {
  int restarted = 0;
  for (Component* c : scene.components()) {
    auto* animation = dynamic_cast<TweenAnimation*>(c);
    // Unlike playTweensById, this skips components without a tween, so those not yet woken are not
    // counted.
    if (animation && animation->alive() && animation->tween() && animation->id == id) {
      animation->restart();
      ++restarted;
    }
  }
  return restarted;
}

}  // namespace pounce
