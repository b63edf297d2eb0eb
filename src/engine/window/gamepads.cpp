/*
 * Keeps the open SDL controllers in pads_ and reads their state afresh on each query. start()
 * brings the subsystem up and opens what is already plugged in; afterwards apply() adds and
 * removes handles as device events arrive. While pads_ is empty, the stick reads centred, no
 * button is held and rumble does nothing.
 */
#include "engine/window/gamepads.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace pounce {
namespace {

float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
  const float raw = float(SDL_GameControllerGetAxis(pad, which)) / 32767.0f;
  const float mag = std::fabs(raw);
  if (mag < Gamepads::DeadZone) return 0.0f;
  const float scaled = std::min((mag - Gamepads::DeadZone) / (1.0f - Gamepads::DeadZone), 1.0f);
  return std::copysign(scaled, raw);
}

Uint16 strength(float v) {
  return Uint16(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
}

}  // namespace

void Gamepads::start() {
  if (started_) return;
  started_ = true;
  // Offscreen runs never have the focus; a window without it is paused anyway.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!available_) {
    log::warning(
        fmt::format("input: gamepads unavailable ({}); playing without them", SDL_GetError()));
    return;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

Gamepads::~Gamepads() {
  // The handles must be closed while the subsystem is still up, and the quit only balances an init
  // that succeeded.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // Device indices shift as pads come and go, so identity is the instance id. SDL also sends an
  // added event for pads present at start-up, which would otherwise store the same pad twice.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : pads_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;  // already open
  }
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
    pads_.push_back(pad);
    log::info(fmt::format("input: gamepad \"{}\" connected", SDL_GameControllerName(pad)));
  }
}

bool Gamepads::apply(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    open(e.cdevice.which);
    return true;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Here `which` is an instance id, whereas in the added event it is a device index.
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which;
    });
    if (it != pads_.end()) {
      log::info(fmt::format("input: gamepad \"{}\" disconnected", SDL_GameControllerName(*it)));
      SDL_GameControllerClose(*it);
      pads_.erase(it);
    }
    return true;
  }
  return false;
}

glm::vec2 Gamepads::leftStick() const {
  glm::vec2 best{0.0f};
  for (SDL_GameController* pad : pads_) {
    // SDL's y axis points down; ours points up.
    const glm::vec2 v{axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -axis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
    // One pad's whole stick wins, by |x| + |y|; axes of different pads are never mixed.
    if (std::fabs(v.x) + std::fabs(v.y) > std::fabs(best.x) + std::fabs(best.y)) best = v;
  }
  return best;
}

bool Gamepads::buttonHeld(int button) const {
  return std::any_of(pads_.begin(), pads_.end(), [button](SDL_GameController* pad) {
    return SDL_GameControllerGetButton(pad, SDL_GameControllerButton(button)) != 0;
  });
}

bool Gamepads::tapHeld() const {
  return buttonHeld(TapButton);
}

bool Gamepads::startHeld() const {
  return buttonHeld(PauseButton);
}

void Gamepads::rumble(float low, float high, int ms) {
  for (SDL_GameController* pad : pads_) {
    // A negative duration would wrap to a huge Uint32, hence the floor at 0.
    SDL_GameControllerRumble(pad, strength(low), strength(high), Uint32(std::max(ms, 0)));
  }
}

}  // namespace pounce
