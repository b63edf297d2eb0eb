/*
 * Makes tweens, keeps the top-level ones in a list and advances that list once per frame. The
 * factory methods wrap a getter and a setter in a PropertyTween and enlist it, already playing.
 * animate steps the tweens by index and afterwards sweeps out those that are complete, killed or
 * taken into a sequence. A tween restarted later enters the list again through enlist, with
 * listed_ keeping it from being there twice.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/node.h"
#include "engine/math/euler.h"
#include "engine/tween/property_tween.h"

#include <algorithm>

namespace pounce {

using detail::PropertyTween;

TweenSystem::TweenSystem(Services& services) : services_(&services) {
  services.provide<TweenSystem>(this);
}

// The services usually belong to the frame loop, which goes first: they are not touched here.
TweenSystem::~TweenSystem() {
  // Tweens keep a bare pointer to this system, and a caller may hold one for longer than the
  // system lives. Once killed, its play and restart return before they use that pointer.
  killAll();
}

TweenPtr TweenSystem::add(TweenPtr tween, const Tracked* link) {
  if (link) tween->linkTo(*link);
  enlist(tween);
  return tween;
}

void TweenSystem::enlist(const TweenPtr& tween) {
  // restart calls this whether or not the tween is still listed; a second entry would advance it
  // twice per frame.
  if (tween->listed_) return;
  tween->listed_ = true;
  tweens_.push_back(tween);
}

TweenPtr TweenSystem::move(Node& node, const glm::vec3& to, double seconds) {
  // The lambdas keep a bare node pointer. The link passed to add guards it: links are checked
  // before a seek or a rewind, so the tween ends before it would reach into a destroyed node.
  Node* n = &node;
  return add(std::make_shared<PropertyTween<glm::vec3>>(
                 *this, [n] { return n->position(); },
                 [n](const glm::vec3& v) { n->setPosition(v); }, to, seconds),
             &node);
}

TweenPtr TweenSystem::localMove(Node& node, const glm::vec3& to, double seconds) {
  Node* n = &node;
  return add(std::make_shared<PropertyTween<glm::vec3>>(
                 *this, [n] { return n->localPosition(); },
                 [n](const glm::vec3& v) { n->setLocalPosition(v); }, to, seconds),
             &node);
}

TweenPtr TweenSystem::rotate(Node& node, const glm::vec3& toEulerDegrees, double seconds) {
  // Converted first, so the turn is made between two rotations and not axis by axis: (0, 350, 0)
  // and (0, -10, 0) name the same end.
  return rotate(node, math::fromEulerDegrees(toEulerDegrees), seconds);
}

TweenPtr TweenSystem::rotate(Node& node, const glm::quat& to, double seconds) {
  Node* n = &node;
  return add(std::make_shared<PropertyTween<glm::quat>>(
                 *this, [n] { return n->rotation(); },
                 [n](const glm::quat& q) { n->setRotation(q); }, to, seconds),
             &node);
}

TweenPtr TweenSystem::localRotate(Node& node, const glm::vec3& toEulerDegrees, double seconds) {
  return localRotate(node, math::fromEulerDegrees(toEulerDegrees), seconds);
}

TweenPtr TweenSystem::localRotate(Node& node, const glm::quat& to, double seconds) {
  Node* n = &node;
  return add(std::make_shared<PropertyTween<glm::quat>>(
                 *this, [n] { return n->localRotation(); },
                 [n](const glm::quat& q) { n->setLocalRotation(q); }, to, seconds),
             &node);
}

TweenPtr TweenSystem::scale(Node& node, const glm::vec3& to, double seconds) {
  Node* n = &node;
  return add(std::make_shared<PropertyTween<glm::vec3>>(
                 *this, [n] { return n->localScale(); },
                 [n](const glm::vec3& v) { n->setLocalScale(v); }, to, seconds),
             &node);
}

TweenPtr TweenSystem::to(std::function<float()> get, std::function<void(const float&)> set,
                         float end, double seconds) {
  // No link is made, since the system cannot tell which object the getter and setter reach into.
  return add(
      std::make_shared<PropertyTween<float>>(*this, std::move(get), std::move(set), end, seconds),
      nullptr);
}

TweenPtr TweenSystem::to(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                         const glm::vec3& end, double seconds) {
  return add(std::make_shared<PropertyTween<glm::vec3>>(*this, std::move(get), std::move(set), end,
                                                        seconds),
             nullptr);
}

SequencePtr TweenSystem::sequence() {
  auto s = std::make_shared<Sequence>(*this);
  enlist(s);
  return s;
}

void TweenSystem::killAll() {
  // The list is emptied before any tween is killed. When a callback calls this during animate, the
  // loop there sees a size of zero and stops, while its own reference keeps the running tween
  // alive.
  auto all = std::move(tweens_);
  tweens_.clear();
  for (const TweenPtr& t : all) {
    t->listed_ = false;
    t->kill();
  }
}

std::size_t TweenSystem::count() const noexcept {
  // Completed and killed tweens stay listed until the sweep at the end of animate, so they are
  // filtered out here.
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(),
                    [](const TweenPtr& t) { return !t->parent_ && !t->complete_ && !t->killed_; }));
}

void TweenSystem::animate(Scene& /*scene*/, double dt) {
  // By index, holding each tween: callbacks may add tweens (they join this pass, unadvanced
  // as they start this frame) or drop the last other reference to the one running.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    const TweenPtr t = tweens_[i];
    // Links are checked even for paused tweens, which advance would skip; otherwise a paused tween
    // whose object is gone would stay listed.
    if (t->checkLinks()) t->advance(dt);
  }
  // Swept after the loop because erasing inside it would shift the indices. A tween restarted by
  // its own callback is no longer complete and stays; clearing listed_ lets the others be enlisted
  // again.
  std::erase_if(tweens_, [](const TweenPtr& t) {
    const bool over = t->parent_ || t->complete_ || t->killed_;
    if (over) t->listed_ = false;
    return over;
  });
}

void TweenSystem::sceneUnloading(Scene& /*scene*/) {
  killAll();
}

}  // namespace pounce
