/*
 * Keeps the current pointer, stick and key state, and feeds pointer and key changes alike to
 * frame_ and fixed_. listener_ hears of each call first, even one that changes nothing.
 */
#include "engine/core/input.h"

namespace pounce {

void Input::press(glm::vec2 at) {
  if (listener_) listener_({InputWrite::Kind::Press, at, {}});
  // A press while held is only a move, so frame_ and fixed_ see one press per release.
  if (held_) return moveTo(at);
  held_ = true;
  position_ = at;
  frame_.press(at);
  fixed_.press(at);
}

void Input::moveTo(glm::vec2 at) {
  if (listener_) listener_({InputWrite::Kind::Move, at, {}});
  position_ = at;
  frame_.move(at);
  fixed_.move(at);
}

void Input::release() {
  if (listener_) listener_({InputWrite::Kind::Release, {}, {}});
  if (!held_) return;
  held_ = false;
  frame_.release(position_);
  fixed_.release(position_);
}

void Input::setStick(glm::vec2 axes) {
  if (listener_) listener_({InputWrite::Kind::Stick, axes, {}});
  stick_ = axes;
}

void Input::setKey(const std::string& key, bool held) {
  if (listener_) listener_({held ? InputWrite::Kind::KeyDown : InputWrite::Kind::KeyUp, {}, key});
  if (!held) {
    keys_.erase(key);
    return;
  }
  // A repeated key-down stops here, because the key is already in the set.
  if (!keys_.insert(key).second) return;
  frame_.keyDown(key, held_, position_);
  fixed_.keyDown(key, held_, position_);
}

}  // namespace pounce
