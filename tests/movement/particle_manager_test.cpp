/*
 * Checks that PlayHitEffect puts a copy of one of the manager's templates under the canvas, near
 * one of its points. loadWith builds the canvas, manager, templates and points, and the tests then
 * read what was spawned from the canvas's children. As the choices are random, each test spawns
 * many copies and checks bounds that hold for any good draw.
 */
#include "movement/particle_manager.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "movement_fixture.h"

#include <glm/geometric.hpp>

#include <map>

namespace pounce {
namespace {

// A template that makes a named node turned its own way, as an effect template may be.
class EffectTemplate : public Prefab {
 public:
  explicit EffectTemplate(std::string name) : name_(std::move(name)) {}
  Node& instantiate(Scene& scene, Node* parent) const override {
    Node& n = scene.createNode(name_, parent);
    // The turn makes the test's rotation check meaningful: a copy that kept its template's
    // rotation would be 90 degrees off.
    n.setLocalEulerAngles({90, 0, 0});
    return n;
  }
  [[nodiscard]] const std::string& name() const override { return name_; }

 private:
  std::string name_;
};

struct ParticleManagerTest : testing::MovementFixture {
  Node* canvas = nullptr;
  ParticleManager* manager = nullptr;
  std::vector<Node*> points;

  void loadWith(int effects, std::vector<glm::vec3> at) {
    // effects and at are captured by value because the fixture stores this builder, which would
    // otherwise refer to parameters that are gone once loadWith returns.
    load([&, effects, at](Scene& s) {
      canvas = &s.createNode("Canvas");
      // Offset, scale and yaw make world and local space differ, so a copy placed in canvas space
      // would miss its point.
      canvas->setPosition({5, 0, 5});
      canvas->setLocalScale(glm::vec3(0.01f));
      canvas->setEulerAngles({0, 30, 0});
      auto& ui = canvas->addComponent<Canvas>();
      manager = &s.createNode("Effects").addComponent<ParticleManager>();
      manager->ssCameraCanvas = &ui;
      for (int e = 0; e < effects; ++e)
        manager->hitEffects.push_back(std::make_shared<EffectTemplate>("Hit" + std::to_string(e)));
      for (const glm::vec3& p : at) {
        points.push_back(&s.createNode("Point"));
        points.back()->setPosition(p);
        manager->positions.emplace_back(points.back());
      }
    });
  }
};

TEST_F(ParticleManagerTest, EachEffectAppearsWithinOneUnitOfThePointAtItsHeightUnderTheCanvas) {
  loadWith(1, {{2, 1.5f, -3}});
  for (int i = 0; i < 60; ++i) manager->PlayHitEffect();
  ASSERT_EQ(canvas->childCount(), 60u);
  for (const auto& copy : canvas->children()) {
    EXPECT_EQ(copy->name(), "Hit0");
    const glm::vec3 p = copy->position();
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_LE(glm::length(glm::vec2(p.x - 2, p.z + 3)), 1.0f + 1e-4f);
    EXPECT_NEAR(math::angleBetween(copy->rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-2f);
  }
  // The offsets really spread over the disc rather than sitting on the point.
  float spread = 0.0f;
  for (const auto& copy : canvas->children())
    spread = std::max(spread, glm::length(copy->position() - points[0]->position()));
  EXPECT_GT(spread, 0.5f);
}

TEST_F(ParticleManagerTest, EffectsAndPointsAreChosenAtRandom) {
  loadWith(3, {{0, 0, 0}, {100, 0, 0}});
  for (int i = 0; i < 90; ++i) manager->PlayHitEffect();
  std::map<std::string, int> byEffect;
  int nearSecond = 0;
  for (const auto& copy : canvas->children()) {
    ++byEffect[copy->name()];
    // The points are 100 apart and an offset is at most 1, so x = 50 tells them apart.
    if (copy->position().x > 50) ++nearSecond;
  }
  EXPECT_EQ(byEffect.size(), 3u);
  // An even draw gives about 30 copies per effect and 45 per point; the wide bounds keep chance
  // from failing the test.
  for (const auto& [name, count] : byEffect) EXPECT_GT(count, 10) << name;
  EXPECT_GT(nearSecond, 20);
  EXPECT_LT(nearSecond, 70);
}

TEST_F(ParticleManagerTest, NothingToChooseFromSpawnsNothing) {
  loadWith(0, {{0, 0, 0}});
  std::vector<std::string> warnings;
  log::setListener([&](log::Level level, std::string_view text) {
    if (level == log::Level::Warning) warnings.emplace_back(text);
  });
  manager->PlayHitEffect();
  // The listener writes to a local vector, so it must be removed before the test returns.
  log::setListener({});
  EXPECT_EQ(canvas->childCount(), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("[/Effects]"), std::string::npos);
}

}  // namespace
}  // namespace pounce
