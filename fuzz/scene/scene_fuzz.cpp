// Any bytes given as a scene file: parsed with places, read into nodes (with a template that
// can be instanced and named as a prefab), and built into a scratch scene. It must report
// problems, never crash, hang or leak.
#include "engine/core/reflect.h"
#include "engine/core/services.h"
#include "engine/scene/description_reader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_builder.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace pounce {
namespace {

struct Part {
  static constexpr std::string_view TypeName = "Part";
  int count = 0;
  std::vector<std::string> names;
  static void reflect(Reflector<Part>& r) {
    r.field("count", &Part::count).field("names", &Part::names);
  }
};

struct Probe : Component {
  POUNCE_COMPONENT(Probe)
  float speed = 0.0f;
  std::uint8_t level = 0;
  glm::vec3 home{0.0f};
  glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::vector<float>> grid;
  Part part;
  Ref<Node> target;
  Ref<Probe> buddy;
  std::shared_ptr<const Prefab> spawn;
  static void reflect(Reflector<Probe>& r) {
    r.field("speed", &Probe::speed)
        .range(-5, 5)
        .field("level", &Probe::level)
        .field("home", &Probe::home);
    r.field("facing", &Probe::facing).field("grid", &Probe::grid).field("part", &Probe::part);
    r.field("target", &Probe::target).field("buddy", &Probe::buddy).field("spawn", &Probe::spawn);
  }
};

struct Setup {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pounce-scene-fuzz-" + std::to_string(::getpid()));
  ComponentRegistry registry;
  Services services;

  Setup() {
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "templates/t.json")
        << R"({ "name": "T", "components": [ { "type": "Probe", "target": "C" } ],
        "children": [ { "name": "C" }, { "template": "templates/u.json" } ] })";
    std::ofstream(dir / "templates/u.json")
        << R"({ "name": "U", "components": [ { "type": "Probe", "spawn": "templates/t.json" } ] })";
    registry.add<Probe>();
  }
  ~Setup() { std::filesystem::remove_all(dir); }
};

}  // namespace
}  // namespace pounce

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  static Setup setup;
  AssetLibrary assets;
  assets.setRoot(setup.dir);
  std::vector<SceneProblem> problems;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto doc = JsonDocument::parse("fuzz.json", text, problems)) {
    const std::vector<NodeDescription> descriptions =
        DescriptionReader(setup.registry, assets, problems).readScene(doc);
    Scene scratch(setup.services);
    SceneBuilder builder(scratch, setup.registry, assets, problems);
    builder.build(descriptions, nullptr);
    builder.activate();
  }
  tidyProblems(problems, "fuzz.json");
  for (const SceneProblem& p : problems) (void)p.message();
  return 0;
}
