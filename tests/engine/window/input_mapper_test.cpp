/*
 * Hands built SDL events straight to an InputMapper, without SDL's queue, and reads the pointer,
 * keys and stick back from an Input. Pointer and key changes show as soon as apply returns, while
 * the stick moves only when updateStick is called. Mapper and Input both keep state between calls,
 * so beginFrame separates the frames of a test and clears the one-frame edges, and cases that must
 * not affect each other use fresh objects.
 */
#include "engine/window/input_mapper.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

// The default source 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the copies SDL makes of
// touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
// Finger coordinates are fractions of the window from 0 to 1 with y downwards, not points as for
// the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Each point is two pixels wide and high, so mouse coordinates are doubled and y is flipped: a
// point (x, y) becomes the pixel (2x, 960 - 2y).
struct Mapping : ::testing::Test {
  InputMapper mapper;
  Input input;
  // A HiDPI window: 270x480 points, 540x960 pixels.
  void SetUp() override { mapper.setSurface({270, 480}, {540, 960}); }
};

TEST_F(Mapping, LeftMouseIsThePointerInPixelsFromTheLowerLeft) {
  mapper.apply(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), input);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(20, 960 - 40));
  input.beginFrame();
  mapper.apply(mouseMotion(100, 0), input);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 960));  // the top edge
  // The release carries its own position, and the pointer moves there too: 135 * 2 = 270 across
  // and 960 - 240 * 2 = 480 up.
  mapper.apply(mouseButton(SDL_MOUSEBUTTONUP, 135, 240), input);
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 480));
  // Other buttons are not the pointer.
  input.beginFrame();
  mapper.apply(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), input);
  EXPECT_FALSE(input.pointerHeld());
}

TEST_F(Mapping, TheFirstFingerIsThePointerAndMouseCopiesOfTouchesAreSkipped) {
  mapper.apply(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), input);
  // A quarter of 540 is 135, and a quarter down from the top of 960 leaves 720.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(135, 720));
  // SDL's mouse copy of the same touch, and a second finger, change nothing.
  mapper.apply(mouseMotion(0, 0, SDL_TOUCH_MOUSEID), input);
  mapper.apply(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), input);
  mapper.apply(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f), input);
  // The release of a finger that does not lead must not lift the pointer.
  mapper.apply(finger(SDL_FINGERUP, 8, 0.8f, 0.8f), input);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(135, 720));
  EXPECT_TRUE(input.pointerHeld());
  mapper.apply(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), input);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 480));
  mapper.apply(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), input);
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
  // Now the next finger leads.
  input.beginFrame();
  mapper.apply(finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f), input);
  // The fraction (0, 1) is the lower-left corner, which is the pointer's origin.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(0, 0));
}

TEST_F(Mapping, KeysDriveTheStickAndAreHeldByName) {
  struct Case {
    std::vector<SDL_Keycode> held;
    glm::vec2 stick;
  };
  // About 0.707 on each axis, so a diagonal has length 1 and is no faster than a straight push.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {{SDLK_w}, {0, 1}},           {{SDLK_DOWN}, {0, -1}},     {{SDLK_a}, {-1, 0}},
      {{SDLK_RIGHT}, {1, 0}},       {{SDLK_w, SDLK_d}, {d, d}}, {{SDLK_LEFT, SDLK_RIGHT}, {0, 0}},
      {{SDLK_s, SDLK_a}, {-d, -d}},
  };
  for (const Case& c : cases) {
    // A fresh mapper for each case, as keys held in one case would still steer in the next.
    InputMapper m;
    Input in;
    for (SDL_Keycode k : c.held) m.apply(key(k, true), in);
    m.updateStick(in);
    EXPECT_NEAR(in.stick().x, c.stick.x, 1e-5f);
    EXPECT_NEAR(in.stick().y, c.stick.y, 1e-5f);
  }
  mapper.apply(key(SDLK_LEFT, true), input);
  mapper.apply(key(SDLK_SPACE, true), input);
  EXPECT_TRUE(input.keyHeld("left"));
  EXPECT_TRUE(input.keyHeld("space"));
  mapper.apply(key(SDLK_SPACE, false), input);
  EXPECT_FALSE(input.keyHeld("space"));
}

TEST_F(Mapping, BoundKeysSteerAndPauseAndTwoKeysOfOneDirectionHoldTogether) {
  // Starts from the default bindings, so only left and pause change here.
  KeyBindings keys;
  keys.left = {SDLK_j};
  keys.pause = {SDLK_p, SDLK_ESCAPE};
  mapper.setBindings(keys);
  mapper.apply(key(SDLK_a, true), input);
  mapper.updateStick(input);
  EXPECT_EQ(input.stick(), glm::vec2(0, 0)) << "a no longer steers";
  mapper.apply(key(SDLK_j, true), input);
  mapper.updateStick(input);
  EXPECT_EQ(input.stick(), glm::vec2(-1, 0));
  EXPECT_FALSE(mapper.pauseHeld());
  // One of the two pause keys is enough; Escape stays up.
  mapper.apply(key(SDLK_p, true), input);
  EXPECT_TRUE(mapper.pauseHeld());

  // This mapper has its own set of held keys, but the Input still holds the stick at (-1, 0) from
  // the first one, so updateStick has to overwrite both axes.
  InputMapper defaults;
  defaults.apply(key(SDLK_UP, true), input);
  defaults.apply(key(SDLK_w, true), input);
  defaults.apply(key(SDLK_w, false), input);
  defaults.updateStick(input);
  EXPECT_EQ(input.stick(), glm::vec2(0, 1)) << "the arrow still holds it up";
}

TEST_F(Mapping, APauseKeyPressedAndReleasedBeforeTheFrameStillPauses) {
  KeyBindings keys;
  keys.pause = {SDLK_p};
  for (const KeyBindings& bindings : {KeyBindings{}, keys}) {
    InputMapper m;
    Input in;
    m.setBindings(bindings);
    const SDL_Keycode code = bindings.pause.front();
    m.apply(key(code, true), in);
    m.apply(key(code, false), in);
    // The key is already up, so pauseHeld cannot carry the press. It has to have reached the Input
    // through apply, and setting the key to not held must not wipe it.
    in.setKey(kPauseAction, m.pauseHeld());  // as the window does after its events
    EXPECT_TRUE(in.keyPressed(kPauseAction)) << SDL_GetKeyName(code);
    EXPECT_FALSE(in.keyHeld(kPauseAction));
    in.beginFrame();
    EXPECT_FALSE(in.keyPressed(kPauseAction)) << "once";
    // Picks a key outside the bindings under test: Space while Escape pauses, and Escape once P
    // has replaced it.
    m.apply(key(SDLK_ESCAPE == code ? SDLK_SPACE : SDLK_ESCAPE, true), in);
    EXPECT_FALSE(in.keyPressed(kPauseAction)) << "an unbound key does not pause";
  }
}

TEST_F(Mapping, AScriptedStickStaysUntilTheKeysOrPadChange) {
  input.setStick({0.3f, -0.4f});
  mapper.updateStick(input);  // nothing pressed, nothing changed: left as it is
  EXPECT_EQ(input.stick(), glm::vec2(0.3f, -0.4f));
  mapper.apply(key(SDLK_w, true), input);
  mapper.updateStick(input);
  EXPECT_EQ(input.stick(), glm::vec2(0, 1));
  // The stronger of keyboard and gamepad wins on each axis.
  mapper.setGamepadStick({0.5f, -0.2f});
  mapper.updateStick(input);
  // The axes are compared by size and not added: x takes 0.5 over 0, and y takes 1 over -0.2,
  // where a sum would give 0.8.
  EXPECT_EQ(input.stick(), glm::vec2(0.5f, 1));
  mapper.apply(key(SDLK_w, false), input);
  mapper.setGamepadStick({0, 0});
  mapper.updateStick(input);
  // Letting go counts as a change, so the stick is written back to the centre and does not keep
  // its last value.
  EXPECT_EQ(input.stick(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace pounce
