/*
 * Moves colliders about in a small physics world and compares the events their nodes hear, in
 * order, with an expected list. ContactLog components record the events as text such as "enter
 * Zone" or "hit Floor". Nothing is delivered until the fixture steps, so each test places its
 * nodes, steps, and then reads the logs. The later tests add a component that switches off or
 * destroys what it meets from inside the handler, to pin down which of the remaining events are
 * still delivered.
 */
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace pounce::testing {
namespace {

using Events = std::vector<std::string>;

// A collider to move around by setting its node's position, of one of the kinds that can be.
Collider& makeMover(PhysicsFixture& f, const std::string& kind, const glm::vec3& at) {
  // A kind other than "character" or "box" gives the kinematic sphere. The box has no Rigidbody at
  // all, so it covers a bare collider moved by script.
  if (kind == "character") return f.character("Mover", at);
  Node& n = f.node("Mover", at);
  if (kind == "box") {
    auto& b = n.addComponent<BoxCollider>();
    b.size = {0.5f, 0.5f, 0.5f};
    return b;
  }
  auto& s = n.addComponent<SphereCollider>();
  // Kinematic, so that it stays where the script puts it and doesn't fall.
  n.addComponent<Rigidbody>().isKinematic = true;
  return s;
}

// Runs the same trip for each kind: outside, inside, about inside, outside again. The logs are
// read on both sides, since each has to hear of the other exactly once per crossing.
TEST(ContactEvents, AScriptedMoveEntersAndLeavesATriggerOnceOnEachSide) {
  for (const std::string kind : {"box", "kinematic sphere", "character"}) {
    PhysicsFixture f;
    auto& zoneLog = f.log(f.box("Zone", {0, 0, 0}, {2, 2, 2}, true));
    Collider& mover = makeMover(f, kind, {-6, 0, 0});
    auto& moverLog = f.log(mover);
    // Six metres out, the mover is clear of the zone, which reaches 1 from its centre, so entering
    // the world must raise nothing.
    f.step(2);
    EXPECT_TRUE(zoneLog.events.empty()) << kind;

    mover.node().setPosition({0.3f, 0, 0});
    f.step();
    EXPECT_EQ(zoneLog.events, Events{"enter Mover"}) << kind;
    EXPECT_EQ(moverLog.events, Events{"enter Zone"}) << kind;
    // Further steps with the overlap unchanged must not repeat the enter.
    f.step(5);
    mover.node().setPosition({0.5f, 0.2f, 0});  // moving about inside changes nothing
    f.step(5);
    EXPECT_EQ(zoneLog.events.size(), 1u) << kind;

    mover.node().setPosition({6, 0, 0});
    f.step();
    EXPECT_EQ(zoneLog.events, (Events{"enter Mover", "exit Mover"})) << kind;
    EXPECT_EQ(moverLog.events, (Events{"enter Zone", "exit Zone"})) << kind;
    f.step(3);
    EXPECT_EQ(moverLog.events.size(), 2u) << kind;
  }
}

// Events go to the collider's own node and also to the node of the body it belongs to. Shell and
// Paw have a log each, and Body's log gathers what both of them cause.
TEST(ContactEvents, CollidersOfARigidBodyAlsoTellTheBodysNodeInPairOrder) {
  PhysicsFixture f;
  auto& zoneLog = f.log(f.box("Zone", {0, 0, 0}, {3, 3, 3}, true));
  Node& body = f.node("Body", {-8, 0, 0});
  body.addComponent<Rigidbody>().isKinematic = true;
  auto& bodyLog = body.addComponent<ContactLog>();
  Node& shell = f.node("Shell", {-8, 0, 0}, &body);
  shell.addComponent<BoxCollider>();  // solid: part of the body's own shape
  auto& shellLog = shell.addComponent<ContactLog>();
  Node& paw = f.node("Paw", {-7, 0, 0}, &body);
  paw.addComponent<SphereCollider>().isTrigger = true;  // rides along on its own
  auto& pawLog = paw.addComponent<ContactLog>();
  f.step();

  // Moves everything by 7.5: Shell from -8 to -0.5 and Paw from -7 to 0.5. Both then lie within
  // the zone, which reaches 1.5 each way, so two pairs begin in one step.
  body.setPosition({-0.5f, 0, 0});
  f.step();
  EXPECT_EQ(zoneLog.events, (Events{"enter Shell", "enter Paw"}));
  EXPECT_EQ(shellLog.events, Events{"enter Zone"});
  EXPECT_EQ(pawLog.events, Events{"enter Zone"});
  EXPECT_EQ(bodyLog.events, (Events{"enter Zone", "enter Zone"}))
      << "once for each of its colliders";
}

// One jump leaves A and lands in B, so the second step has both an exit and an enter to deliver.
// The first "enter A" comes from the step before the jump.
TEST(ContactEvents, ExitsComeBeforeEntersWithinAStep) {
  PhysicsFixture f;
  f.box("A", {0, 0, 0}, {2, 2, 2}, true);
  f.box("B", {10, 0, 0}, {2, 2, 2}, true);
  Collider& mover = makeMover(f, "box", {0, 0, 0});
  auto& log = f.log(mover);
  f.step();
  mover.node().setPosition({10, 0, 0});
  f.step();
  EXPECT_EQ(log.events, (Events{"enter A", "exit A", "enter B"}));
}

// A Collision describes the other party: the ball's names the floor and the floor's names the
// ball. The two normals are opposite, each pointing toward the side that receives it.
TEST(ContactEvents, SolidsThatStartTouchingRaiseOneCollisionEnterOnEachSide) {
  PhysicsFixture f;
  auto& floorLog = f.log(f.floor());
  Node& ball = f.node("Ball", {0, 2, 0});
  ball.addComponent<SphereCollider>().radius = 0.5f;
  ball.addComponent<Rigidbody>();
  auto& ballLog = ball.addComponent<ContactLog>();
  f.step(100);  // falls, bounces a little, rests

  ASSERT_EQ(ballLog.events, Events{"hit Floor"});
  ASSERT_EQ(floorLog.events, Events{"hit Ball"});
  const Collision& onBall = ballLog.hits[0];
  EXPECT_EQ(onBall.node, f.scene->find("Floor"));
  // The floor has no Rigidbody, so there is no body node to name.
  EXPECT_EQ(onBall.rigidbodyNode, nullptr);
  EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f) << "from the floor toward the ball";
  EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);
  const Collision& onFloor = floorLog.hits[0];
  EXPECT_EQ(onFloor.owner(), &ball);
  EXPECT_NEAR(onFloor.normal.y, -1.0f, 1e-3f);
  // With a radius of 0.5 the ball's centre comes to rest that far above the floor at y = 0.
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
}

// The wall's face is at x = 2 and the moves add up to 3 m, so the cat spends many of the 60 steps
// pressed against it. That still has to count as a single hit. The small downward part of each
// move keeps it on the floor.
TEST(ContactEvents, ACharacterWalkingIntoAWallCollidesWithItOnce) {
  PhysicsFixture f;
  f.floor();
  auto& wallLog = f.log(f.box("Wall", {2.5f, 1, 0}, {1, 2, 4}));
  auto& cat = f.character("Cat", {0, 1.02f, 0});
  auto& catLog = f.log(cat);
  for (int i = 0; i < 60; ++i) {
    cat.move({0.05f, -0.01f, 0});
    f.step();
  }
  EXPECT_EQ(catLog.events, (Events{"hit Floor", "hit Wall"}));
  EXPECT_EQ(wallLog.events, Events{"hit Cat"});
  EXPECT_NEAR(catLog.hits[1].normal.x, -1.0f, 1e-2f);
}

// Switching off is silent: the pair is forgotten without an exit. Switching on while inside counts
// as a new arrival, even though nothing moved.
TEST(ContactEvents, SwitchedOffOrInactiveCollidersTakeNoPart) {
  struct Case {
    const char* name;
    // One function for both directions, so each case is switched off and on by the same means.
    std::function<void(Collider& zone, Collider& mover, bool on)> set;
  };
  const Case cases[] = {
      {"mover switched off", [](Collider&, Collider& m, bool on) { m.setEnabled(on); }},
      {"zone's node inactive", [](Collider& z, Collider&, bool on) { z.node().setActive(on); }},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    Collider& zone = f.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& zoneLog = f.log(zone);
    Collider& mover = makeMover(f, "character", {-6, 0, 0});
    auto& moverLog = f.log(mover);
    // Off before the move, so the mover reaches the zone's middle while the pair can't form.
    c.set(zone, mover, false);
    mover.node().setPosition({0, 0, 0});
    f.step(3);
    EXPECT_TRUE(zoneLog.events.empty() && moverLog.events.empty()) << c.name;

    c.set(zone, mover, true);
    f.step();
    EXPECT_EQ(moverLog.events, Events{"enter Zone"}) << c.name << ": switched on inside";

    c.set(zone, mover, false);
    f.step();
    c.set(zone, mover, true);
    f.step();
    // Two enters with no exit between them, so a handler that counts who is inside can't rely on
    // enters and exits balancing.
    EXPECT_EQ(moverLog.events, (Events{"enter Zone", "enter Zone"}))
        << c.name << ": no exit when switched off";
  }
}

// Acts on every trigger it enters, counting them where the test can read them afterwards.
class Vandal : public Component {
  POUNCE_COMPONENT(Vandal)
 public:
  // Both `act` and `heard` have to be set before the first event; the handler uses them without a
  // check.
  std::function<void(Vandal&, Collider&)> act;
  int* heard = nullptr;
  void onTriggerEnter(Collider& other) override {
    // Counted before acting, so the call is on record whatever `act` then does to either node.
    ++*heard;
    act(*this, other);
  }
  static void reflect(Reflector<Vandal>&) {}
};

// Z1 spans x from -1.1 to -0.1 and Z2 from 0.1 to 1.1. A half metre box at 0 reaches 0.25 each way
// and so overlaps both, which gives Z1's handler a chance to cut off events meant for Z2.
TEST(ContactEvents, HandlersMayDestroyNodesAndSwitchCollidersOff) {
  PhysicsFixture f;
  int heard = 0;
  Collider& z1 = f.box("Z1", {-0.6f, 0, 0}, {1, 2, 2}, true);
  auto& vandal = z1.node().addComponent<Vandal>();
  vandal.heard = &heard;
  vandal.act = [](Vandal& self, Collider& other) {
    // Switching off ends delivery at once, while destroy() takes effect later. That is why Z2
    // never hears of the doomed boxes.
    other.setEnabled(false);
    if (other.node().name() == "Doomed") {
      other.node().destroy();
      self.node().destroy();
    }
  };
  auto& z2Log = f.log(f.box("Z2", {0.6f, 0, 0}, {1, 2, 2}, true));
  Collider& mover = makeMover(f, "box", {-6, 0, 0});
  auto& moverLog = f.log(mover);
  f.step();

  // Z1 entered the world first, so it hears first and switches the mover off: the rest of
  // this step's events with the mover (its own side, and Z2) are dropped.
  mover.node().setPosition({0, 0, 0});
  f.step();
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(moverLog.events.empty());
  EXPECT_TRUE(z2Log.events.empty());

  // Three arrive at once; Z1 destroys each and itself (destruction waits for the frame's end,
  // so Z1 still hears all three).
  for (int i = 0; i < 3; ++i)
    f.box("Doomed", {-6, 0, 0}, {0.5f, 0.5f, 0.5f}).node().addComponent<ContactLog>();
  // Lets the three boxes join the world away from both zones, so that their arrival is a move and
  // not a start inside.
  f.step();
  // All three share a name, so they are picked out by walking the roots; looking the name up would
  // give a single node.
  for (const auto& root : f.scene->roots()) {
    if (root->name() == "Doomed") root->setPosition({0, 0, 0});
  }
  f.step();
  // One from the first mover and three from the doomed boxes.
  EXPECT_EQ(heard, 4);
  EXPECT_EQ(f.scene->find("Z1"), nullptr);
  EXPECT_EQ(f.scene->find("Doomed"), nullptr);
  // The first mover still exists but is switched off, and so isn't counted.
  EXPECT_EQ(f.world.colliderCount(), 1u) << "only Z2 is left";
  EXPECT_TRUE(z2Log.events.empty());
  // Steps on after the destruction, so that a pair still held for a removed collider would show
  // itself.
  f.step(3);
}

// Handlers on the zone's node and on its body's node after the one that acts still read the
// pair; so does the other side. Three movers arrive in the same step.
TEST(ContactEvents, AHandlerThatSwitchesTheOtherOffEndsThatPairsDeliveryOnly) {
  struct Case {
    const char* name;
    std::function<void(Collider&)> act;
    bool othersHear;  // destruction waits for the frame's end, so every handler still hears
  };
  const Case cases[] = {
      {"collider switched off", [](Collider& c) { c.setEnabled(false); }, false},
      {"node hidden", [](Collider& c) { c.node().setActive(false); }, false},
      {"node destroyed", [](Collider& c) { c.node().destroy(); }, true},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    int heard = 0;
    Node& body = f.node("Body", {0, 0, 0});
    body.addComponent<Rigidbody>().isKinematic = true;
    auto& bodyLog = body.addComponent<ContactLog>();
    Node& zone = f.node("Zone", {0, 0, 0}, &body);
    zone.addComponent<BoxCollider>().isTrigger = true;
    // Added before the zone's ContactLog, and that order matters: the log stands for a handler
    // that comes after the one that acts.
    auto& vandal = zone.addComponent<Vandal>();
    vandal.heard = &heard;
    vandal.act = [&c](Vandal&, Collider& other) { c.act(other); };
    auto& zoneLog = zone.addComponent<ContactLog>();
    std::vector<ContactLog*> moverLogs;
    for (const char* name : {"M1", "M2", "M3"})
      moverLogs.push_back(&f.log(f.box(name, {-6, 0, 0}, {0.5f, 0.5f, 0.5f})));
    f.step();
    // All three are moved before the step, so their pairs are delivered together and ending one
    // could wrongly end the others.
    for (ContactLog* log : moverLogs) log->node().setPosition({0, 0, 0});
    f.step();

    // Every mover still reaches the acting handler, so switching off M1 ends only M1's delivery.
    EXPECT_EQ(heard, 3) << c.name;
    const Events all{"enter M1", "enter M2", "enter M3"};
    EXPECT_EQ(zoneLog.events, c.othersHear ? all : Events{}) << c.name;
    EXPECT_EQ(bodyLog.events, c.othersHear ? all : Events{}) << c.name;
    // The movers' logs are read only where the nodes survive. In the destroyed case the logs went
    // with their nodes and these pointers lead nowhere.
    if (!c.othersHear) {
      for (ContactLog* log : moverLogs) EXPECT_TRUE(log->events.empty()) << c.name;
    }
    EXPECT_EQ(f.world.colliderCount(), 1u) << c.name << ": only the zone is left";
    f.step(3);
    // The zone stays in place and the movers are gone from the world, so further steps have
    // nothing new to report.
    EXPECT_EQ(heard, 3) << c.name;
  }
}

}  // namespace
}  // namespace pounce::testing
