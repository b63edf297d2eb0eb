/*
 * Drives a joystick with pointer events and a keyboard stick, then checks its axes and where its
 * ring and knob stand. A drag's axes are its offset from the ring's centre divided by the reach of
 * 100 pixels, held inside the unit circle. The knob is a child of the ring and the ring a child of
 * the touch area, so moving the ring carries the knob along. Each test calls start() before it
 * sends input.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

using testing::UiFixture;

// At one pixel per unit this serves both as a layout position and as a pointer position.
constexpr glm::vec2 kCentre{300, 300};

struct JoystickTest : ::testing::Test, UiFixture {
  Joystick* stick = nullptr;
  Node* ring = nullptr;
  Node* knob = nullptr;

  JoystickTest() {
    Node& root = canvas();  // one pixel per unit
    Node& area = scene->createNode("Joystick", &root);
    rect(area, {0, 0}, {0, 0}, kCentre, {500, 500});
    stick = &area.addComponent<Joystick>();
    ring = &scene->createNode("Ring", &area);
    stick->background.reset(
        &rect(*ring, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200}));  // reach 100 px
    knob = &scene->createNode("Knob", ring);
    stick->handle.reset(&rect(*knob, {.5f, .5f}, {.5f, .5f}, {0, 0}, {80, 80}));
  }
  void expectAxes(glm::vec2 want) {
    EXPECT_NEAR(stick->horizontal(), want.x, 1e-4f);
    EXPECT_NEAR(stick->vertical(), want.y, 1e-4f);
  }
  void expectKnobAt(glm::vec2 want) {
    EXPECT_NEAR(knob->position().x, want.x, 1e-3f);
    EXPECT_NEAR(knob->position().y, want.y, 1e-3f);
  }
};

TEST_F(JoystickTest, ADragGivesAxesInsideTheUnitCircleAndReleaseCentres) {
  start();
  down(kCentre);
  expectAxes({0, 0});
  moveTo(kCentre + glm::vec2(50, 0));
  expectAxes({0.5f, 0});
  // An offset of (0, -4) reaches shortens to (0, -1), and the knob stops 100 pixels below the
  // centre.
  moveTo(kCentre + glm::vec2(0, -400));  // far outside: clamped to the rim
  expectAxes({0, -1});
  expectKnobAt(kCentre + glm::vec2(0, -100));
  // (3, 3) is scaled down to length 1, giving 0.70711 on both axes rather than (1, 1).
  moveTo(kCentre + glm::vec2(300, 300));
  expectAxes({0.70711f, 0.70711f});
  up();
  expectAxes({0, 0});
  expectKnobAt(kCentre);
  EXPECT_FALSE(stick->dragging());
}

TEST_F(JoystickTest, SwitchedOffOrHiddenReadsZero) {
  start();
  down(kCentre + glm::vec2(80, 0));
  expectAxes({0.8f, 0});
  stick->setEnabled(false);
  expectAxes({0, 0});
  moveTo(kCentre + glm::vec2(0, 80));  // the drag ended with the switch-off
  stick->setEnabled(true);
  expectAxes({0, 0});
  up();

  services.input.setStick({1, 0});
  expectAxes({1, 0});
  // The keyboard stick is still held at (1, 0) here, so the zero comes from hiding the node.
  stick->node().setActive(false);
  expectAxes({0, 0});
  stick->node().setActive(true);
  stick->setEnabled(false);
  down(kCentre);  // a switched-off joystick takes no drag
  EXPECT_FALSE(stick->dragging());
  expectAxes({0, 0});
}

TEST_F(JoystickTest, TheKeyboardStickDrivesTheAxesUntilADragTakesOver) {
  start();
  // The stick is limited on each axis and not to the circle: 0.3 stays as it is while -2 becomes
  // -1.
  services.input.setStick({0.3f, -2.0f});
  idle();
  expectAxes({0.3f, -1.0f});
  expectKnobAt(kCentre + glm::vec2(30, -100));
  down(kCentre + glm::vec2(-50, 0));
  expectAxes({-0.5f, 0});
  up();
  // The stick was left set during the drag, so its values return on release.
  expectAxes({0.3f, -1.0f});
}

TEST_F(JoystickTest, AFloatingRingStartsWhereTheDragStarts) {
  stick->floating = true;
  start();
  // (150, 150) is still inside the touch area, which spans 50 to 550 on both axes. The ring jumps
  // there, so the press itself reads zero.
  const glm::vec2 press = kCentre + glm::vec2(-150, -150);
  down(press);
  expectAxes({0, 0});
  EXPECT_NEAR(ring->position().x, press.x, 1e-3f);
  moveTo(press + glm::vec2(0, 50));
  expectAxes({0, 0.5f});
  up();
  EXPECT_NEAR(ring->position().x, kCentre.x, 1e-3f);
  EXPECT_NEAR(ring->position().y, kCentre.y, 1e-3f);
  idle();
  expectKnobAt(kCentre);
}

}  // namespace
}  // namespace pounce
