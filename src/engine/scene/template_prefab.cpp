#include "engine/scene/template_prefab.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/scene/scene_builder.h"

#include <fmt/format.h>

namespace pounce {

Node& TemplatePrefab::instantiate(Scene& scene, Node* parent) const {
  std::vector<SceneProblem> problems;
  SceneBuilder builder(scene, *registry_, *assets_, problems);
  Node& copy = *builder.build(std::span<const NodeDescription>(&description_, 1), parent).front();
  // The template was checked when first named and its assets are cached, so this stays quiet
  // unless a file changed under a cleared library.
  for (const SceneProblem& p : problems) {
    log::warning(fmt::format("scene: [{}] copy of template {}: {}; the value is left as it was",
                             copy.path(), description_.name, p.message()));
  }
  builder.activate();
  return copy;
}

}  // namespace pounce
