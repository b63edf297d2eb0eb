/*
 * Exercises `TweenAnimation`, the component that turns plain fields into a tween. Apart from the
 * field test, each case builds its nodes inside `reload`, so the components have their fields set
 * before they wake with the scene. The tests then step the loop and read node values, the tween
 * behind the component, or the call count of a `Receiver`. They cover field validation, starting
 * by identifier, completion methods found by name, and the end of a tween along with its
 * component.
 */
#include "engine/core/log.h"
#include "tween_fixture.h"

#include "engine/math/math.h"

namespace pounce {
namespace {

using testing::kFrame;

struct Receiver : Component {
  POUNCE_COMPONENT(Receiver)
  static void reflect(Reflector<Receiver>& r) { r.method("Arrived", &Receiver::Arrived); }
  // Counts calls, so that a completion reported twice shows up as well as one that is missing.
  int arrived = 0;
  void Arrived() { ++arrived; }
};

// Records each load error as text. Lookups of nodes, assets and prefabs all yield null, which is
// enough here because the fields under test are names, numbers and vectors.
struct ErrorsOnly : FieldContext {
  std::vector<std::string> errors;
  void error(std::string_view expected, std::string_view found) override {
    errors.push_back(fmt::format("expected {}, found {}", expected, found));
  }
  void push(std::string_view) override {}
  void pop() override {}
  Node* resolveNode(std::string_view) override { return nullptr; }
  std::shared_ptr<void> loadAsset(std::type_index, std::string_view) override { return nullptr; }
  std::shared_ptr<const Prefab> loadPrefab(std::string_view) override { return nullptr; }
};

struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The listener holds `this`, so the destructor has to remove it or later log lines would be
    // written into a dead object. It is cleared rather than put back to an earlier one, so
    // captures do not nest.
    log::setListener([this](log::Level, std::string_view text) { lines.emplace_back(text); });
  }
  ~LogCapture() { log::setListener({}); }
};

struct TweenAnimationTest : testing::TweenFixture {
  // Linear ease keeps the expected values simple: half the duration is half the way. The reference
  // returned lets a caller set further fields, such as `onCompleteMethod`, while the scene is
  // still being built.
  TweenAnimation& add(Node& n, const std::string& id, TweenKind type, glm::vec3 end, float duration,
                      float delay = 0.0f, bool autoplay = true) {
    auto& a = n.addComponent<TweenAnimation>();
    a.id = id;
    a.kind = type;
    a.endValue = end;
    a.duration = duration;
    a.delay = delay;
    a.autoplay = autoplay;
    a.ease = Ease::Linear;
    return a;
  }
};

TEST_F(TweenAnimationTest, FieldsReadFromDataAndUnknownNamesAreLoadErrors) {
  Node& n = node("N");
  auto& a = n.addComponent<TweenAnimation>();
  const TypeInfo& info = typeInfoOf<TweenAnimation>();
  struct Case {
    const char* field;
    nlohmann::json data;
    bool ok;
  };
  // All cases write to the same component, in order. Each rejected value follows a valid one for
  // the same field where the final checks depend on it, so those checks also prove that a failed
  // assignment leaves the old value alone.
  const Case cases[] = {
      {"ease", "InSine", true},        {"ease", "SineIn", false},     {"ease", 3, false},
      {"kind", "localMove", true},     {"kind", "spin", false},       {"loopType", "yoyo", true},
      {"loopType", "pingpong", false}, {"loops", -1, true},           {"loops", -2, false},
      {"duration", -1, false},         {"endValue", {1, 2, 3}, true},
  };
  for (const Case& c : cases) {
    ErrorsOnly ctx;
    const FieldInfo* f = info.field(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    f->assign(static_cast<Component*>(&a), c.data, ctx);
    EXPECT_EQ(ctx.errors.empty(), c.ok) << c.field << " = " << c.data.dump();
  }
  EXPECT_EQ(a.ease, Ease::InSine);
  EXPECT_EQ(a.kind, TweenKind::LocalMove);
  EXPECT_EQ(a.loopType, LoopType::Yoyo);
  EXPECT_EQ(a.loops, -1);
  EXPECT_EQ(a.endValue, glm::vec3(1, 2, 3));
  // The error names what would have been valid.
  ErrorsOnly ctx;
  info.field("ease")->assign(static_cast<Component*>(&a), "SineIn", ctx);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("InSine, OutSine"), std::string::npos) << ctx.errors[0];
  EXPECT_NE(ctx.errors[0].find("\"SineIn\""), std::string::npos) << ctx.errors[0];
}

TEST_F(TweenAnimationTest, RestartAllByIdReplaysEveryMatchingTweenFromItsStartWithItsDelay) {
  Node* cam = nullptr;
  Node* bed = nullptr;
  Node* other = nullptr;
  // The scene is loaded by the time `reload` returns, so the node pointers set in the builder can
  // be used straight after it.
  reload([&](Scene& s) {
    cam = &s.createNode("Camera");
    bed = &s.createNode("Bed", &s.createNode("Level"));
    other = &s.createNode("Other");
    add(*cam, "end", TweenKind::LocalMove, {0, 1, 0}, 0.5f, 0.5f);
    add(*bed, "end", TweenKind::Scale, {2, 2, 2}, 0.25f, 0.25f);
    add(*other, "offBed", TweenKind::LocalMove, {5, 0, 0}, 0.25f);
  });
  // One second: the camera's half-second delay plus half-second move end exactly here, and the
  // others earlier.
  frames(60);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(bed->localScale(), glm::vec3(2));
  EXPECT_EQ(other->localPosition(), glm::vec3(5, 0, 0));
  // Moved by hand so that a wrongly restarted tween would show, as it would pull the node back to
  // its start.
  other->setLocalPosition({7, 0, 0});

  auto& camTween = *cam->getComponent<TweenAnimation>();
  const long long f1 = frame();
  // Called on the camera's component, yet it reaches the bed, which lies under another node.
  EXPECT_EQ(camTween.call("RestartAllById", std::string("end")),
            "");  // as an animation event would
  EXPECT_EQ(cam->localPosition(), glm::vec3(0));
  EXPECT_EQ(bed->localScale(), glm::vec3(1));
  // The bed needs 0.25 s of delay and 0.25 s of scaling, 30 frames in all, so it is unfinished
  // after 29 and complete after one more.
  frames(29);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0));  // still waiting out its half-second delay
  auto& bedTween = *bed->getComponent<TweenAnimation>()->tween();
  EXPECT_FALSE(bedTween.isComplete());
  frames(1);
  EXPECT_TRUE(bedTween.isComplete());
  EXPECT_EQ(bed->localScale(), glm::vec3(2));
  EXPECT_EQ(cam->localPosition(), glm::vec3(0));
  frames(15);
  // 45 frames are 0.75 s: after the delay, 0.25 s of the 0.5 s move is half the way.
  EXPECT_NEAR(cam->localPosition().y, 0.5f, 1e-5f);
  frames(15);
  EXPECT_EQ(frame(), f1 + 60);
  EXPECT_TRUE(camTween.tween()->isComplete());
  EXPECT_EQ(other->localPosition(), glm::vec3(7, 0, 0));  // another identifier: untouched
  EXPECT_EQ(restartTweensById(scene(), "nothing"), 0);
}

TEST_F(TweenAnimationTest, PlayByIdPlaysOnlyTheTweensOfThatNodeWithThatId) {
  Node* cam = nullptr;
  Node* other = nullptr;
  reload([&](Scene& s) {
    cam = &s.createNode("Camera");
    other = &s.createNode("Other");
    // The two decoys differ in one respect each: same node with another identifier, and same
    // identifier on another node.
    add(*cam, "rot", TweenKind::LocalRotate, {0, 90, 0}, 0.5f, 0.0f, false);
    add(*cam, "eatRot", TweenKind::LocalMove, {0, 0, 3}, 0.5f, 0.0f, false);
    add(*other, "rot", TweenKind::LocalRotate, {0, 90, 0}, 0.5f, 0.0f, false);
  });
  frames(10);
  EXPECT_EQ(cam->localRotation(), glm::quat(1, 0, 0, 0));  // not autoplayed
  // Returns how many tweens were played.
  EXPECT_EQ(playTweensById(*cam, "rot"), 1);
  frames(30);
  EXPECT_NEAR(math::angleBetween(cam->localRotation(), math::fromEulerDegrees({0, 90, 0})), 0,
              1e-3);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0));
  EXPECT_EQ(other->localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(TweenAnimationTest, CompletionCallsTheNamedMethodOnceAndAMissingOneIsReportedAtWake) {
  // Has to exist before `reload`, since the report is made while the scene wakes and is checked
  // before any frame is stepped.
  LogCapture logs;
  Node* door = nullptr;
  reload([&](Scene& s) {
    door = &s.createNode("Door");
    door->addComponent<Receiver>();
    add(*door, "open", TweenKind::LocalRotate, {0, 90, 0}, 0.25f).onCompleteMethod = "Arrived";
    Node& lamp = s.createNode("Lamp");
    // The lamp has no component with such a method. The single log line expected below also shows
    // that the door's valid name is not reported.
    add(lamp, "glow", TweenKind::Scale, {2, 2, 2}, 0.25f).onCompleteMethod = "Arived";
  });
  ASSERT_EQ(logs.lines.size(), 1u);
  EXPECT_NE(logs.lines[0].find("[/Lamp]"), std::string::npos) << logs.lines[0];
  EXPECT_NE(logs.lines[0].find("\"Arived\""), std::string::npos) << logs.lines[0];
  frames(60);
  EXPECT_EQ(door->getComponent<Receiver>()->arrived, 1);
  // A replay completes again, so "once" means once for each run.
  door->getComponent<TweenAnimation>()->restart();
  frames(60);
  EXPECT_EQ(door->getComponent<Receiver>()->arrived, 2);
}

TEST_F(TweenAnimationTest, DestroyingTheComponentEndsItsTweenQuietly) {
  Node* door = nullptr;
  reload([&](Scene& s) {
    door = &s.createNode("Door");
    door->addComponent<Receiver>();
    add(*door, "open", TweenKind::LocalMove, {0, 0, 1}, 0.5f).onCompleteMethod = "Arrived";
  });
  frames(10);
  auto& animation = *door->getComponent<TweenAnimation>();
  // Keeps the tween itself alive for the checks below; `animation` must not be used after the
  // destroy.
  const TweenPtr tween = animation.tween();
  scene().destroy(animation);
  frames(60);
  EXPECT_TRUE(tween->isKilled());
  EXPECT_EQ(door->getComponent<Receiver>()->arrived, 0);
  // A third of the move was played before the destroy, and the 60 frames after it would have
  // finished a live tween.
  EXPECT_LT(door->localPosition().z, 1.0f);
}

}  // namespace
}  // namespace pounce
