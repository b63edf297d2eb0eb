#include "engine/core/input.h"

namespace pounce {

void Input::press(glm::vec2 at) {
  if (held_) return moveTo(at);
  held_ = true;
  position_ = at;
  frame_.press(at);
  fixed_.press(at);
}

void Input::moveTo(glm::vec2 at) {
  position_ = at;
  frame_.move(at);
  fixed_.move(at);
}

void Input::release() {
  if (!held_) return;
  held_ = false;
  frame_.release(position_);
  fixed_.release(position_);
}

void Input::setKey(const std::string& key, bool held) {
  if (!held) {
    keys_.erase(key);
    return;
  }
  if (!keys_.insert(key).second) return;
  frame_.keyDown(key, held_, position_);
  fixed_.keyDown(key, held_, position_);
}

}  // namespace pounce
