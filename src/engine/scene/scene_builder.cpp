/*
 * Builds nodes in two passes that share `pending_` and `byId_`: `create` walks the descriptions
 * making nodes and components, then `assignFields` fills the components. Both queues keep pointers
 * into the descriptions, so these must stay alive and unmoved until `build`, and `runBuiltChecks`
 * where it is used, have returned. `ctx_` is pointed at each value with `at` before the value is
 * read, which gives a problem its place. `activate` comes last.
 */
#include "engine/scene/scene_builder.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace pounce {

// `ctx_` is declared last in the class, so `top_` is already constructed when it is passed on
// here.
SceneBuilder::SceneBuilder(Scene& scene, const ComponentRegistry& registry, AssetLibrary& assets,
                           std::vector<SceneProblem>& problems)
    : scene_(scene), registry_(registry), ctx_(scene, registry, assets, problems, top_) {}

const std::vector<Node*>& SceneBuilder::build(std::span<const NodeDescription> descriptions,
                                              Node* parent) {
  for (const NodeDescription& description : descriptions)
    top_.push_back(&create(description, parent, true));
  // Fields last: every node and component of the load exists, so references can find them.
  for (const Pending& p : pending_) assignFields(p);
  pending_.clear();
  return top_;
}

void SceneBuilder::runBuiltChecks() {
  for (const Pending& p : checks_) {
    const BuiltCheck& check = *p.component->typeInfo().builtCheck;
    // A problem is placed at the component itself unless the file wrote the field that the check
    // names.
    WrittenValue place{nullptr, p.description->at, SceneFrame};
    for (const FieldDescription& f : p.description->fields) {
      if (f.name == check.field) place = f.value;
    }
    ctx_.at(place, &p.component->node(), nullptr);
    check.run(*p.component, ctx_);
  }
  checks_.clear();
}

void SceneBuilder::activate() {
  // `create` adds one flag for each top node in the order `build` adds the nodes, so the indexes
  // match.
  for (std::size_t i = 0; i < top_.size(); ++i) top_[i]->setActive(topActive_[i]);
}

template <class T>
bool SceneBuilder::read(const std::optional<WrittenValue>& value, Node& node, T& out) {
  // False leaves `out` untouched and tells the caller to skip its setter. True means only that the
  // key was written.
  if (!value) return false;
  ctx_.at(*value, &node, nullptr);
  FieldTraits<T>::assign(out, *value->data, ctx_);
  return true;
}

Node& SceneBuilder::create(const NodeDescription& description, Node* parent, bool top) {
  Node& node = scene_.createNode(description.name, parent);
  if (top) node.setActive(false);
  byId_[description.id] = &node;

  // A child takes its flag at once, since the inactive top node already holds it back; a top
  // node's flag waits in `topActive_`.
  bool active = true;
  read(description.active, node, active);
  if (top) {
    topActive_.push_back(active);
  } else {
    node.setActive(active);
  }
  std::string tag;
  if (read(description.tag, node, tag)) node.setTag(tag);
  glm::vec3 v(0.0f);
  if (read(description.position, node, v)) node.setLocalPosition(v);
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  if (read(description.rotation, node, q)) node.setLocalRotation(q);
  v = glm::vec3(1.0f);
  if (read(description.scale, node, v)) node.setLocalScale(v);

  for (const ComponentDescription& c : description.components) {
    const ComponentRegistry::Entry* entry = registry_.find(c.type);
    if (!entry) continue;  // the reader has reported it
    Component& component = node.addComponent(entry->make());
    bool enabled = true;
    if (read(c.enabled, node, enabled)) component.setEnabled(enabled);
    pending_.push_back({&component, &c});
    if (entry->info->builtCheck) checks_.push_back({&component, &c});
  }
  for (const NodeDescription& child : description.children) create(child, &node, false);
  return node;
}

void SceneBuilder::assignFields(const Pending& p) {
  const TypeInfo& info = p.component->typeInfo();
  for (const FieldDescription& f : p.description->fields) {
    const Node* frame = nullptr;
    if (f.value.frame != SceneFrame) {
      const auto it = byId_.find(f.value.frame);
      frame = it == byId_.end() ? nullptr : it->second;
    }
    ctx_.at(f.value, &p.component->node(), frame);
    const FieldInfo* field = info.field(f.name);
    // An unknown field is reported and skipped, so the remaining fields are still assigned and
    // checked.
    if (!field) {
      ctx_.error("one of the fields of " + info.name + ": " + info.fieldNames(), inQuotes(f.name));
      continue;
    }
    field->assign(static_cast<Component*>(p.component), *f.value.data, ctx_);
  }
}

}  // namespace pounce
