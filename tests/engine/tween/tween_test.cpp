/*
 * Steps single tweens through the fixture's loop and checks their values, states and callbacks at
 * chosen frames. A duration of d seconds takes 60d frames, so each test can stop just before, on
 * or after a boundary. Callbacks usually note the frame they ran in, and `frameAt` gives the frame
 * expected, which has to be asked for at the moment the counting starts. The later tests change
 * things during play: nodes and linked objects are destroyed, callbacks start or kill other
 * tweens, and the scene is unloaded.
 */
#include "tween_fixture.h"

#include "engine/math/math.h"

#include <glm/gtc/quaternion.hpp>

namespace pounce {
namespace {

using testing::EventLog;
using testing::kFrame;

struct TweenTest : testing::TweenFixture, EventLog {};

TEST_F(TweenTest, MoveEndsOnTheFirstFrameThatReachesItsDurationAndCallsBackOnce) {
  Node& cat = node("Cat");
  frames(3);
  // 0.35 s is 21 frames, so after the 3 already stepped the move is due on frame 24. The steps
  // below stop at 1, 20 and 21 frames of play.
  const long long due = frameAt(0.35);
  tweens->move(cat, {0, 0, 7}, 0.35)->setEase(Ease::Linear).onComplete([&] {
    note("done", frame());
  });
  frames(1);
  // One frame of 21 covers 7 / 21, about 0.333.
  EXPECT_NEAR(cat.position().z, 7 * kFrame / 0.35, 1e-5);
  frames(19);
  EXPECT_TRUE(events.empty());
  EXPECT_LT(cat.position().z, 7.0f);
  frames(1);
  EXPECT_EQ(frame(), due);
  EXPECT_EQ(events, (std::vector<std::string>{fmt::format("done@{}", due)}));
  EXPECT_EQ(cat.position(), glm::vec3(0, 0, 7));
  frames(30);
  EXPECT_EQ(events.size(), 1u);
  // A completed tween leaves the system, so finished ones do not pile up.
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(TweenTest, EachNodePropertyReachesItsEnd) {
  Node& parent = node("Parent");
  // The offset separates world from local moves: `a` must end at local x = -9 to stand at world x
  // = 1, while `b` ends at local x = 1.
  parent.setPosition({10, 0, 0});
  Node& a = scene().createNode("A", &parent);
  Node& b = scene().createNode("B", &parent);
  tweens->move(a, {1, 2, 3}, 0.5);
  tweens->localMove(b, {1, 2, 3}, 0.5);
  tweens->rotate(a, glm::vec3(0, 90, 0), 0.5);
  tweens->localRotate(b, glm::vec3(0, 0, 45), 0.5);
  Node& other = node("Other");
  tweens->scale(other, {2, 2, 2}, 0.5);
  frames(30);
  EXPECT_EQ(a.position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(b.localPosition(), glm::vec3(1, 2, 3));
  // Rotations are compared by the angle between them, as quaternion arithmetic rounds.
  EXPECT_NEAR(math::angleBetween(a.rotation(), math::fromEulerDegrees({0, 90, 0})), 0, 1e-3);
  EXPECT_NEAR(math::angleBetween(b.localRotation(), math::fromEulerDegrees({0, 0, 45})), 0, 1e-3);
  EXPECT_EQ(other.localScale(), glm::vec3(2));
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSineInFollowsItsCurve) {
  Node& a = node("A");
  Node& b = node("B");
  tweens->localMove(a, {1, 0, 0}, 1.0);
  tweens->localMove(b, {1, 0, 0}, 1.0)->setEase(Ease::InSine);
  frames(30);
  // Halfway through, OutQuad gives 1 - 0.5² = 0.75, and InSine about 0.293.
  EXPECT_NEAR(a.localPosition().x, 0.75f, 1e-5f);
  EXPECT_NEAR(b.localPosition().x, 1.0f - std::cos(0.5f * 3.14159265f / 2.0f), 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  Node& cat = node("Cat");
  auto t = tweens->localMove(cat, {0, 4, 0}, 0.5);
  t->setDelay(0.5).setEase(Ease::Linear).onComplete([&] { note("done", frame()); });
  const long long due = frameAt(1.0);
  frames(15);
  cat.setLocalPosition({0, 2, 0});  // moved during the delay: the tween starts from here
  frames(15);
  EXPECT_EQ(cat.localPosition(), glm::vec3(0, 2, 0));
  frames(15);
  // Half of the way from 2 to 4. Had the start been read when the tween was made, the way from 0
  // to 4 would give 2 here.
  EXPECT_NEAR(cat.localPosition().y, 3.0f, 1e-4f);
  frames(15);
  EXPECT_EQ(events, (std::vector<std::string>{fmt::format("done@{}", due)}));
  EXPECT_EQ(cat.localPosition(), glm::vec3(0, 4, 0));
}

TEST_F(TweenTest, LoopsRestartOrComeBackAndCallBackOnlyAtTheEnd) {
  struct Case {
    LoopType type;
    int loops;
    float secondLoopAt02, end;
  };
  // 0.2 s of a 0.5 s loop is 0.4 going forward and 1 - 0.4 = 0.6 coming back. An even number of
  // yoyo loops ends at the start, an odd number at the end value.
  for (const Case c : {Case{LoopType::Restart, 3, 0.4f, 1.0f}, Case{LoopType::Yoyo, 2, 0.6f, 0.0f},
                       Case{LoopType::Yoyo, 3, 0.6f, 1.0f}}) {
    Node& n = node("N");
    int calls = 0;
    tweens->localMove(n, {1, 0, 0}, 0.5)
        ->setLoops(c.loops, c.type)
        .setEase(Ease::Linear)
        .onComplete([&] { ++calls; });
    frames(42);  // 0.2 s into the second loop
    EXPECT_NEAR(n.localPosition().x, c.secondLoopAt02, 1e-4f) << c.loops;
    // Runs past the end of the last loop, so a repeated callback would be counted.
    frames(30 * c.loops);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n.localPosition().x, c.end) << c.loops;
    n.destroy();
  }
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
  Node& n = node("N");
  int calls = 0;
  auto t = tweens->localMove(n, {1, 0, 0}, 0.1);
  t->setLoops(-1).onComplete([&] { ++calls; });
  // Ten seconds, or 100 loops of 0.1 s.
  frames(600);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(t->isPlaying());
  EXPECT_EQ(t->fullDuration(), std::numeric_limits<double>::infinity());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumesFromTheFrameItIsCalled) {
  Node& n = node("N");
  auto t = tweens->localMove(n, {1, 0, 0}, 0.5);
  t->setEase(Ease::Linear).onComplete([&] { note("done", frame()); });
  frames(6);
  t->pause();
  const float held = n.localPosition().x;
  frames(30);
  EXPECT_EQ(n.localPosition().x, held);
  EXPECT_FALSE(t->isPlaying());
  t->play();  // 0.1 s played, 0.4 s to go from now
  // Asked for after `play`, because the 30 paused frames do not count: 0.4 s from here is 24
  // frames.
  const long long due = frameAt(0.4);
  frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{fmt::format("done@{}", due)}));
  t->play();  // a completed tween stays completed
  EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, RestartGoesBackToTheStartAndReplaysTheDelay) {
  Node& n = node("N");
  auto t = tweens->localMove(n, {2, 0, 0}, 0.25);
  t->setDelay(0.25).onComplete([&] { note("done", frame()); });
  frames(30);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(t->isPlaying());
  // Displaced so that restart has something to undo. The start value is read on the first run
  // only; reading it again would leave the node at 9.
  n.setLocalPosition({9, 9, 9});
  t->restart();
  EXPECT_EQ(n.localPosition(), glm::vec3(0));  // back at the start read the first time
  const long long due = frameAt(0.5);
  frames(15);
  EXPECT_EQ(n.localPosition(), glm::vec3(0));  // in the delay again
  frames(15);
  EXPECT_EQ(events.back(), fmt::format("done@{}", due));
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(n.localPosition(), glm::vec3(2, 0, 0));
}

TEST_F(TweenTest, KilledTweensStopWhereTheyAreAndNeverCallBack) {
  Node& n = node("N");
  auto t = tweens->localMove(n, {1, 0, 0}, 0.5);
  t->onComplete([&] { note("done", frame()); });
  frames(10);
  t->kill();
  const glm::vec3 at = n.localPosition();
  frames(60);
  // Neither call may revive a killed tween: the position must still equal the one saved at the
  // kill.
  t->restart();
  t->play();
  frames(60);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(n.localPosition(), at);
  EXPECT_TRUE(t->isKilled());
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(TweenTest, ATweenOnADestroyedNodeEndsQuietly) {
  Node& parent = node("Parent");
  Node& child = scene().createNode("Child", &parent);
  auto onChild = tweens->move(child, {5, 0, 0}, 0.5);
  onChild->onComplete([&] { note("child", frame()); });
  auto paused = tweens->scale(child, {3, 3, 3}, 0.5);
  // A paused tween does not advance, yet it has to notice that its node is gone.
  paused->pause();
  frames(10);
  // Destroying the parent takes the child with it, so the tweens end although their own node was
  // not destroyed directly.
  parent.destroy();
  frames(60);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(onChild->isKilled());
  EXPECT_TRUE(paused->isKilled());
  onChild->restart();  // nothing to reach any more
  frames(2);
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(TweenTest, ValueTweensGoThroughTheirGetterAndSetterAndEndWithTheirLink) {
  // Derives from `Tracked` so that `linkTo` can follow its lifetime; the getters and setters hold
  // only a raw pointer.
  struct Holder : Tracked {
    float alpha = 0.0f;
    glm::vec3 anchor{0.0f};
  };
  auto holder = std::make_unique<Holder>();
  Holder* h = holder.get();
  tweens->to([h] { return h->alpha; }, [h](const float& v) { h->alpha = v; }, 1.0f, 0.5)
      ->linkTo(*h);
  auto anchor = tweens->to([h] { return h->anchor; }, [h](const glm::vec3& v) { h->anchor = v; },
                           glm::vec3(1, 2, 0), 1.0);
  anchor->setRelative().linkTo(*h);
  h->anchor = {10, 10, 0};
  frames(30);
  EXPECT_EQ(h->alpha, 1.0f);
  // 40 frames in, the one-second anchor tween is still running, so its link is what must stop it
  // from writing to the freed holder.
  frames(10);
  holder.reset();  // whatever the setter reached is gone: the tween must not touch it again
  frames(30);
  EXPECT_TRUE(anchor->isKilled());
}

TEST_F(TweenTest, RelativeEndsAreAddedToTheStart) {
  Node& n = node("N");
  n.setLocalPosition({1, 1, 1});
  n.setLocalRotation(math::fromEulerDegrees({0, 30, 0}));
  tweens->localMove(n, {0, 2, 0}, 0.2)->setRelative();
  tweens->localRotate(n, glm::vec3(0, 45, 0), 0.2)->setRelative();
  frames(12);
  // The y end is 1 + 2 = 3, and the two turns about the same axis add up to 30 + 45 = 75 degrees.
  EXPECT_EQ(n.localPosition(), glm::vec3(1, 3, 1));
  EXPECT_NEAR(math::angleBetween(n.localRotation(), math::fromEulerDegrees({0, 75, 0})), 0, 1e-3);
}

TEST_F(TweenTest, CallbacksMayMakeTweensWhichStartCountingFromThatFrame) {
  std::vector<Node*> items;
  for (int i = 0; i < 4; ++i) items.push_back(&node(fmt::format("Item{}", i)));
  // Each completion starts the next item's tween: a chain made while the system iterates.
  std::function<void(int)> launch = [&](int i) {
    note(fmt::format("start{}", i), frame());
    tweens->localMove(*items[i], {1, 0, 0}, 0.1)->onComplete([&, i] {
      note(fmt::format("end{}", i), frame());
      if (i + 1 < static_cast<int>(items.size())) launch(i + 1);
    });
  };
  const long long f0 = frame();
  launch(0);
  frames(40);
  std::vector<std::string> want;
  for (int i = 0; i < 4; ++i) {
    // Each link takes 0.1 s, or 6 frames, and starts on the frame its predecessor ended: "end0"
    // and "start1" both fall on f0 + 6.
    want.push_back(fmt::format("start{}@{}", i, f0 + 6 * i));
    want.push_back(fmt::format("end{}@{}", i, f0 + 6 * (i + 1)));
  }
  EXPECT_EQ(events, want);
  for (Node* n : items) EXPECT_EQ(n->localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, ACallbackMayKillOrRestartTweensItRunsAmong) {
  Node& a = node("A");
  Node& b = node("B");
  // Declared ahead of the callback that captures it by reference. It is filled before any frame is
  // stepped, so the callback never finds it empty.
  TweenPtr second;
  auto first = tweens->localMove(a, {1, 0, 0}, 0.1);
  first->onComplete([&] {
    note("first", frame());
    second->kill();
    first->restart();  // itself, from inside its own callback
  });
  // Both tweens are due on the same frame. The first one's callback kills this one before it can
  // finish, so it neither notes anything nor reaches its end.
  second = tweens->localMove(b, {1, 0, 0}, 0.1);
  second->onComplete([&] { note("second", frame()); });
  const long long f0 = frame();
  // Enough for the completions at 6 and 12 frames but short of a third at 18.
  frames(13);
  EXPECT_EQ(events, (std::vector<std::string>{fmt::format("first@{}", f0 + 6),
                                              fmt::format("first@{}", f0 + 12)}));
  EXPECT_NE(b.localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, GameTimeDrivesTweens) {
  Node& n = node("N");
  loop.services().time.timeScale = 0.5;
  auto t = tweens->localMove(n, {1, 0, 0}, 0.5);
  // At half speed 0.5 s of game time takes 60 frames, so 59 leave the tween just unfinished.
  frames(59);
  EXPECT_TRUE(t->isPlaying());
  frames(1);
  EXPECT_TRUE(t->isComplete());
}

TEST_F(TweenTest, UnloadingTheSceneKillsEveryTween) {
  Node& n = node("N");
  auto t = tweens->localMove(n, {1, 0, 0}, 0.5);
  t->onComplete([&] { note("done", frame()); });
  // Unloads by loading again. The tween pointer stays usable for the checks, but `n` belongs to
  // the old scene and must not be touched.
  loop.services().scenes.load(0);
  frames(60);
  EXPECT_TRUE(t->isKilled());
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace pounce
