// A virtual gamepad through SDL's own joystick layer: stick, tap button and rumble.
#include "engine/window/gamepad_rumble.h"
#include "engine/window/gamepads.h"
#include "engine/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace pounce {
namespace {

// Filled by the rumble callback through its user pointer, so a test can see how often the motors
// were driven and with which last strengths.
struct RumbleLog {
  int calls = 0;
  Uint16 low = 0;
  Uint16 high = 0;
};

// SDL calls this through a C function pointer, so it must keep the SDLCALL convention, and 0
// reports success. Each call overwrites the strengths and raises the count, even a call that sets
// both motors to zero.
int SDLCALL rumble(void* user, Uint16 low, Uint16 high) {
  auto* log = static_cast<RumbleLog*>(user);
  ++log->calls;
  log->low = low;
  log->high = high;
  return 0;
}

// Owns the virtual device and one open handle to it. The values -1 and nullptr mean there is
// nothing to release, so a test that closes and detaches the pad itself must put them back, or
// TearDown would release it twice.
struct VirtualPad : ::testing::Test {
  RumbleLog log;
  int device = -1;
  SDL_Joystick* joystick = nullptr;

  // Attaches after the gamepads are up, so SDL announces it as a device event.
  void attach() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // The log is a member of the fixture and TearDown detaches the pad before members are
    // destroyed, so this pointer stays valid while SDL holds it.
    desc.userdata = &log;
    desc.Rumble = rumble;
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);  // our handle, to move its stick and buttons
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }
  // Virtual axis and button values are only staged until SDL_JoystickUpdate turns them into
  // events, so the update comes before the queue is drained.
  void pump(Gamepads& pads) {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.apply(e);
  }
};

TEST_F(VirtualPad, StickButtonAndRumbleReachThePad) {
  Gamepads pads;
  pads.start();
  if (!pads.available()) GTEST_SKIP() << "SDL game controllers unavailable: " << SDL_GetError();
  attach();
  pump(pads);
  ASSERT_EQ(pads.count(), 1u);

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // SDL: down
  pump(pads);
  EXPECT_NEAR(pads.leftStick().x, 1.0f, 1e-3f);
  // SDL's y axis grows downwards and leftStick's upwards, so 32767 reads as -1.
  EXPECT_NEAR(pads.leftStick().y, -1.0f, 1e-3f);
  // Inside the dead zone the stick reads centred.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX,
                             Sint16(32767 * Gamepads::DeadZone * 0.5f));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  pump(pads);
  EXPECT_EQ(pads.leftStick(), glm::vec2(0.0f));

  EXPECT_FALSE(pads.tapHeld());
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  pump(pads);
  EXPECT_TRUE(pads.tapHeld());

  auto shared = std::make_shared<Gamepads>();  // the motor holds a weak view of the pads
  shared->start();
  // Events polled here go to the second Gamepads alone; the first one sees nothing of them.
  pump(*shared);
  GamepadRumble motor(shared);
  motor.vibrate(200);
  EXPECT_GE(log.calls, 1);
  EXPECT_GT(log.low, 0);
  EXPECT_GT(log.high, 0);
  // Taken ahead of the reset, so the check below covers both the release of the pads and the tick.
  const int before = log.calls;
  shared.reset();
  motor.tick();  // the pads are gone: nothing happens, nothing breaks
  EXPECT_EQ(log.calls, before);

  SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_JoystickDetachVirtual(device);
  device = -1;
  // The detach is queued as a device event, and the count drops once that event is applied.
  pump(pads);
  EXPECT_EQ(pads.count(), 0u);
}

TEST_F(VirtualPad, TheWindowTurnsThePadIntoStickAndTaps) {
  WindowOptions o;
  o.offscreen = true;
  o.width = 200;
  o.height = 100;
  o.samples = 0;
  std::string error;
  auto window = Window::open(o, error);
  if (!window) GTEST_SKIP() << "no offscreen window: " << error;
  EXPECT_FALSE(window->gamepads()->started()) << "before the first frame is shown";
  // The gamepads start with the first swap, so the pad is attached after it.
  window->swap();
  attach();
  Input input;
  window->pumpEvents(input);
  ASSERT_EQ(window->gamepads()->count(), 1u);

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickUpdate();
  input.beginFrame();
  window->pumpEvents(input);
  EXPECT_NEAR(input.stick().y, 1.0f, 1e-3f);
  EXPECT_TRUE(input.pointerDown());
  // A button has no position of its own, so the tap lands at half of 200x100.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 50));  // the centre of the screen

  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickUpdate();
  input.beginFrame();
  window->pumpEvents(input);
  EXPECT_TRUE(input.pointerUp());

  // A and Start pressed and let go before the next frame still tap and pause, once.
  for (const auto button : {Gamepads::TapButton, Gamepads::PauseButton}) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    // The press needs an update of its own: with both changes before a single update, SDL would
    // see the button unchanged and send no event.
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
    SDL_JoystickUpdate();
  }
  input.beginFrame();
  window->pumpEvents(input);
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerUp());
  // Both edges show in the same frame, while the held state already reflects the release.
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.keyPressed(kPauseAction));
  EXPECT_FALSE(input.keyHeld(kPauseAction));
  input.beginFrame();
  window->pumpEvents(input);
  EXPECT_FALSE(input.pointerDown());
  EXPECT_FALSE(input.keyPressed(kPauseAction));
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_JoystickDetachVirtual(device);
  device = -1;
}

}  // namespace
}  // namespace pounce
