// Any bytes as a scene and its template files: the input is split at NUL bytes into the scene
// and templates/t1.json to t4.json (a missing part is a missing file), so mutations reach
// template chains, overrides across files and templates named by fields. The scene is parsed
// with places, read into nodes and built into a scratch scene: problems are reported on one
// line each, never a crash, a hang or a leak.
#include "engine/core/reflect.h"
#include "engine/core/services.h"
#include "engine/scene/description_reader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_builder.h"
#include "fuzz_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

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

constexpr int kTemplateFiles = 4;

struct Setup {
  fuzz::FuzzFolder folder{"scene"};
  ComponentRegistry registry;
  Services services;

  Setup() { registry.add<Probe>(); }

  void writeTemplates(std::string_view rest) {
    for (int i = 1; i <= kTemplateFiles; ++i) {
      const std::string name = "templates/t" + std::to_string(i) + ".json";
      if (rest.data() == nullptr) {
        std::filesystem::remove(folder.dir() / name);
        continue;
      }
      const std::size_t end = rest.find('\0');
      folder.write(name, rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
};

}  // namespace
}  // namespace pounce

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pounce;
  static Setup setup;
  const std::string_view input = fuzz::bytesOf(data, size);
  const std::size_t sceneEnd = input.find('\0');
  const std::string_view text = input.substr(0, sceneEnd);
  setup.writeTemplates(sceneEnd == std::string_view::npos ? std::string_view()
                                                          : input.substr(sceneEnd + 1));
  AssetLibrary assets;
  assets.setRoot(setup.folder.dir());
  std::vector<SceneProblem> problems;
  if (const auto doc = JsonDocument::parse("fuzz.json", text, problems)) {
    const std::vector<NodeDescription> descriptions =
        DescriptionReader(setup.registry, assets, problems).readScene(doc);
    Scene scratch(setup.services);
    SceneBuilder builder(scratch, setup.registry, assets, problems);
    builder.build(descriptions, nullptr);
    builder.activate();
  }
  tidyProblems(problems, "fuzz.json");
  for (const SceneProblem& p : problems) {
    if (p.message().find_first_of(std::string("\n\r\0", 3)) != std::string::npos) std::abort();
  }
  return 0;
}
