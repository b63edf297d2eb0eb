/*
 * Builds sequences on the fixture's scene, steps the loop and compares the log of "name@frame"
 * notes with frames computed from exact times. Callbacks made by `noting` write that log, so one
 * comparison covers both the order and the timing of events. Expected frames count from a frame
 * number taken before stepping. Most cases then look at node values too, because a callback on
 * time does not prove that the right value was reached.
 */
#include "tween_fixture.h"

namespace pounce {
namespace {

using testing::EventLog;
using testing::kFrame;

struct SequenceTest : testing::TweenFixture, EventLog {
  Tween::Callback noting(const std::string& what) {
    return [this, what] { note(what, frame()); };
  }
  std::string at(const std::string& what, double seconds, long long from) {
    // Rounds up to the first frame that reaches the time: 0.375 s is 22.5 frames, so it lands on
    // the 23rd. Subtracting 1e-6 keeps a product a hair above a whole number, such as 21 for 0.35
    // s, from slipping to the next frame.
    return fmt::format("{}@{}", what,
                       from + static_cast<long long>(std::ceil(seconds * 60.0 - 1e-6)));
  }
};

// Cash items burst out one after another, each then flies to a counter which pulses, and each
// pulse credits a share: every step is made by the callback of the one before.
TEST_F(SequenceTest, ChainedSequencesWithPrependedIntervalsKeepExactTimeToTheFrame) {
  constexpr int kItems = 6;
  Node& counter = node("Counter");
  counter.setPosition({0, 10, 0});
  std::vector<Node*> items;
  for (int j = 0; j < kItems; ++j) {
    items.push_back(&node(fmt::format("Cash{}", j)));
    items.back()->setPosition({float(j), 0, 0});
  }
  int index1 = 0;
  // One variable names each sequence in turn and is reassigned even from inside a running
  // callback, so the sequences have to keep playing without the test holding on to them.
  SequencePtr mySequence;
  auto credit = [&](int k) {
    note(fmt::format("land{}", k), frame());
    counter.setLocalScale(glm::vec3(1.1f));
    tweens->scale(counter, glm::vec3(1), 0.02)->onComplete(noting(fmt::format("credit{}", k)));
  };
  auto moveToTarget = [&] {
    // Taken by value here because `index1` has moved on by the time the item lands. The numbers
    // match the items since the growing intervals make the first moves finish in item order.
    const int k = index1++;
    note(fmt::format("leave{}", k), frame());
    mySequence = tweens->sequence();
    mySequence->append(
        tweens->move(*items[k], counter.position(), 1.0)->setEase(Ease::InSine).onComplete([&, k] {
          credit(k);
        }));
    mySequence->append(tweens->scale(*items[k], glm::vec3(1), 1.0));
    // Prepending after the appends shifts the whole sequence. Item k leaves at 0.35 + 0.025k,
    // waits another 0.025k and flies for 1 s, which gives the landing time 1.35 + 0.05k.
    mySequence->prependInterval(k * 0.025);
  };
  const long long f0 = frame();
  for (int j = 0; j < kItems; ++j) {
    mySequence = tweens->sequence();
    // Read before the node is sent to the common start below, otherwise the move would end where
    // it began.
    const glm::vec3 place = items[j]->position();
    items[j]->setPosition({0, -5, 0});
    mySequence->append(
        tweens->move(*items[j], place, 0.35)->setEase(Ease::InSine).onComplete(moveToTarget));
    mySequence->prependInterval(j * 0.025);
  }
  frames(120);

  // Each entry pairs the exact time, used for sorting, with the text expected in the log. Item 1
  // leaves at 0.375 s, frame 23, and lands at 1.4 s, frame 84. Counting the second sequence from
  // frame 23 itself would give 84.5 and so frame 85, which means a sequence made in a callback
  // must start from the exact time of that callback.
  std::vector<std::pair<double, std::string>> want;
  for (int j = 0; j < kItems; ++j) {
    want.emplace_back(0.35 + 0.025 * j, at(fmt::format("leave{}", j), 0.35 + 0.025 * j, f0));
    want.emplace_back(1.35 + 0.05 * j, at(fmt::format("land{}", j), 1.35 + 0.05 * j, f0));
    want.emplace_back(1.37 + 0.05 * j, at(fmt::format("credit{}", j), 1.37 + 0.05 * j, f0));
  }
  std::stable_sort(want.begin(), want.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> wanted;
  for (const auto& w : want) wanted.push_back(w.second);
  EXPECT_EQ(events, wanted);
  for (Node* item : items) EXPECT_EQ(item->position(), counter.position());
}

TEST_F(SequenceTest, AppendJoinIntervalsAndCallbacksLandOnTheirTimes) {
  Node& a = node("A");
  Node& b = node("B");
  auto s = tweens->sequence();
  // `join` starts with the item appended before it, and being shorter it does not move the end of
  // the timeline. The times at the right are those before the final `prependInterval`, which also
  // shifts the callback inserted at 0.1 to 0.6.
  s->append(tweens->localMove(a, {1, 0, 0}, 0.5)->onComplete(noting("moveA")))    // 0 .. 0.5
      .join(tweens->scale(a, glm::vec3(2), 0.25)->onComplete(noting("scaleA")))   // 0 .. 0.25
      .appendInterval(0.25)                                                       // .. 0.75
      .appendCallback(noting("call"))                                             // 0.75
      .append(tweens->localMove(b, {0, 1, 0}, 0.5)->onComplete(noting("moveB")))  // 0.75 .. 1.25
      .insertCallback(0.1, noting("early"))
      .prependInterval(0.5);  // everything half a second later
  s->onComplete(noting("sequence"));
  // 0.5 + 0.25 + 0.5 for the appended parts plus 0.5 prepended; the joined tween adds nothing.
  EXPECT_DOUBLE_EQ(s->duration(), 1.75);
  const long long f0 = frame();
  frames(20);
  EXPECT_EQ(a.localPosition(), glm::vec3(0));  // still in the prepended interval
  frames(100);
  // At 1.75 s the last item and the sequence end together, and the item's callback comes first.
  EXPECT_EQ(events, (std::vector<std::string>{at("early", 0.6, f0), at("scaleA", 0.75, f0),
                                              at("moveA", 1.0, f0), at("call", 1.25, f0),
                                              at("moveB", 1.75, f0), at("sequence", 1.75, f0)}));
  EXPECT_EQ(a.localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(a.localScale(), glm::vec3(2));
  EXPECT_EQ(b.localPosition(), glm::vec3(0, 1, 0));
}

TEST_F(SequenceTest, ALongFrameStillCallsBackInTimeOrder) {
  Node& a = node("A");
  auto s = tweens->sequence();
  // Added out of time order on purpose. The tween placed at 0.05 lasts 0.1, so its completion
  // belongs at 0.15, between two plain callbacks.
  s->insertCallback(0.3, noting("c0.3"))
      .insertCallback(0.1, noting("c0.1"))
      .insert(0.05, tweens->localMove(a, {1, 0, 0}, 0.1)->onComplete(noting("t0.15")))
      .insertCallback(0.2, noting("c0.2"))
      .insertCallback(0.0, noting("c0"));
  s->onComplete(noting("end"));
  // One step of a full second passes the whole 0.3 s timeline, so every note carries the same
  // frame number and only the order can tell right from wrong.
  loop.frame(1.0);
  const long long f = frame();
  EXPECT_EQ(events,
            (std::vector<std::string>{fmt::format("c0@{}", f), fmt::format("c0.1@{}", f),
                                      fmt::format("t0.15@{}", f), fmt::format("c0.2@{}", f),
                                      fmt::format("c0.3@{}", f), fmt::format("end@{}", f)}));
}

TEST_F(SequenceTest, KillingASequenceSilencesEverythingInIt) {
  Node& a = node("A");
  auto s = tweens->sequence();
  s->append(tweens->localMove(a, {1, 0, 0}, 0.2)->onComplete(noting("first")))
      .append(tweens->localMove(a, {2, 0, 0}, 0.2)->onComplete(noting("second")))
      .appendCallback(noting("call"));
  s->onComplete(noting("sequence"));
  // 15 frames are 0.25 s: the first move ended at 0.2 and the second is under way when the kill
  // comes.
  frames(15);
  s->kill();
  frames(60);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front().substr(0, 6), "first@");
  // A kill is final, so restarting must not bring back any callback.
  s->restart();
  frames(60);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(SequenceTest, AnItemOnADestroyedNodeEndsQuietlyAndTheRestPlaysOn) {
  Node& doomed = node("Doomed");
  Node& other = node("Other");
  auto s = tweens->sequence();
  s->append(tweens->localMove(doomed, {1, 0, 0}, 0.5)->onComplete(noting("doomed")))
      .join(tweens->localMove(other, {1, 0, 0}, 0.5)->onComplete(noting("other")))
      .appendCallback(noting("call"));
  frames(10);
  // Both moves are a third of the way through. The doomed one loses its callback, yet the sequence
  // goes on to the callback placed after it.
  doomed.destroy();
  frames(40);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].substr(0, 6), "other@");
  EXPECT_EQ(events[1].substr(0, 5), "call@");
  EXPECT_EQ(other.localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndItsCallbacksOncePerLoop) {
  Node& a = node("A");
  auto s = tweens->sequence();
  s->append(tweens->localMove(a, {1, 0, 0}, 0.25)->setEase(Ease::Linear))
      .append(tweens->localMove(a, {1, 1, 0}, 0.25)->setEase(Ease::Linear))
      .appendCallback(noting("lap"));
  s->setLoops(3);
  s->onComplete(noting("done"));
  const long long f0 = frame();
  frames(36);  // 0.1 s into the second loop: back at the first move's start
  // 0.1 s of a 0.25 s linear move is 0.4. That y is 0 again shows that the second move was rewound
  // too.
  EXPECT_NEAR(a.localPosition().x, 0.4f, 1e-4f);
  EXPECT_NEAR(a.localPosition().y, 0.0f, 1e-4f);
  frames(60);
  // The last lap's callback falls on the same frame as the completion and precedes it.
  EXPECT_EQ(events, (std::vector<std::string>{at("lap", 0.5, f0), at("lap", 1.0, f0),
                                              at("lap", 1.5, f0), at("done", 1.5, f0)}));
  EXPECT_EQ(a.localPosition(), glm::vec3(1, 1, 0));
}

TEST_F(SequenceTest, AYoyoSequencePlaysBackToItsStartWithoutCallingBackOnTheWayBack) {
  Node& a = node("A");
  auto s = tweens->sequence();
  s->append(tweens->localMove(a, {1, 0, 0}, 0.25)->setEase(Ease::Linear).onComplete(noting("out")))
      .append(tweens->localMove(a, {1, 1, 0}, 0.25)->setEase(Ease::Linear));
  s->setLoops(2, LoopType::Yoyo);
  frames(45);  // 0.25 s into the way back: between the two moves
  // 0.25 s back from the end is 0.25 on the timeline, where the first move is finished and the
  // second has not begun.
  EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(a.localPosition().y, 0.0f, 1e-4f);
  frames(20);
  // Only the forward pass notes "out"; passing the same point backwards adds nothing.
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(a.localPosition(), glm::vec3(0));
  EXPECT_TRUE(s->isComplete());
}

TEST_F(SequenceTest, RestartReplaysThePrependedIntervalFromTheStartValues) {
  Node& a = node("A");
  auto s = tweens->sequence();
  s->append(tweens->localMove(a, {3, 0, 0}, 0.25)->onComplete(noting("move")))
      .prependInterval(0.25);
  frames(40);
  s->restart();
  // The start value returns at once on restart, before any frame is stepped.
  EXPECT_EQ(a.localPosition(), glm::vec3(0));
  const long long f1 = frame();
  // 14 frames stay just short of the 0.25 s interval, which ends on the 15th.
  frames(14);
  EXPECT_EQ(a.localPosition(), glm::vec3(0));
  frames(30);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], at("move", 0.5, f1));
  EXPECT_EQ(a.localPosition(), glm::vec3(3, 0, 0));
}

TEST_F(SequenceTest, PlacedTweensAreDrivenOnlyByTheirSequenceAndABegunSequenceIsClosed) {
  Node& a = node("A");
  auto move = tweens->localMove(a, {1, 0, 0}, 0.25);
  auto s = tweens->sequence();
  // An interval prepended to an empty sequence still pushes later appends back, so the move runs
  // from 0.5 to 0.75.
  s->prependInterval(0.5).append(move);
  move->restart();  // ignored: the sequence owns its clock now
  frames(20);
  EXPECT_EQ(a.localPosition(), glm::vec3(0));
  // The placed tween is not counted separately; the sequence is the one entry.
  EXPECT_EQ(tweens->count(), 1u);
  s->append(tweens->scale(a, glm::vec3(3), 0.1));  // refused: the sequence has begun
  EXPECT_DOUBLE_EQ(s->duration(), 0.75);
  auto other = tweens->sequence();
  other->append(move);  // refused: already placed
  EXPECT_DOUBLE_EQ(other->duration(), 0.0);
  frames(30);
  EXPECT_EQ(a.localPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(a.localScale(), glm::vec3(3));  // the refused tween played on its own
}

TEST_F(SequenceTest, AnEmptySequenceCompletesInTheFrameItIsMade) {
  auto s = tweens->sequence();
  // The callback is attached after the sequence is made and still runs, because completion waits
  // for the next step of the loop.
  s->onComplete(noting("empty"));
  const long long f0 = frame();
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{fmt::format("empty@{}", f0 + 1)}));
}

}  // namespace
}  // namespace pounce
