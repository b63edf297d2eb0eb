/*
 * Walks the JSON of a scene or template and builds a tree of node descriptions, reporting mistakes
 * and going on with the rest where it can. `readNode` checks the limits, and `readNodeHere` then
 * reads a plain node or passes an instance to `readInstance`, which reads the template's root
 * through `readNode` again and lays the instance's own keys and overrides over it. Values are kept
 * as pointers into the JSON, so the documents must outlive the descriptions. Each value also
 * carries its place and a frame: the id of the root of the template copy it belongs to, or
 * `SceneFrame`.
 */
#include "engine/scene/description_reader.h"
#include "engine/core/log.h"

#include "engine/core/field_types.h"
#include "engine/core/registry.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/template_cache.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {

namespace {

// Passed as a frame: values belong to the copy whose root is the node being read.
constexpr int SelfFrame = -2;

// These lists are text for reports. What is accepted is decided by `property` and the key tests in
// `readNodeKeys` and `applyOverrides`, so a new key has to be added in both places.
constexpr const char* kNodeKeys =
    "name, tag, active, position, rotation, scale, components, children";
constexpr const char* kInstanceKeys =
    "template, name, tag, active, position, rotation, scale, overrides, components, children";
constexpr const char* kOverrideKeys = "name, tag, active, position, rotation, scale, components";

SourcePlace child(const SourcePlace& at, std::string_view segment) {
  SourcePlace s = at;
  appendPointer(s.pointer, segment);
  return s;
}

// The node properties both nodes and overrides may set (besides the name).
std::optional<WrittenValue>* property(NodeDescription& node, std::string_view key) {
  // The caller assigns through the returned pointer, so a later value replaces an earlier one.
  // That is how the "position" of an instance wins over the one in its template. Null means the
  // key is not one of these properties.
  if (key == "tag") return &node.tag;
  if (key == "active") return &node.active;
  if (key == "position") return &node.position;
  if (key == "rotation") return &node.rotation;
  if (key == "scale") return &node.scale;
  return nullptr;
}

}  // namespace

void DescriptionReader::problem(const SourcePlace& at, std::string expected, std::string found) {
  problems_.push_back(at.doc->problem(at.pointer, std::move(expected), std::move(found)));
}

std::vector<NodeDescription> DescriptionReader::readScene(
    const std::shared_ptr<const JsonDocument>& doc) {
  std::vector<NodeDescription> out;
  const SourcePlace top{doc, ""};
  const nlohmann::json& root = doc->root();
  if (!root.is_object()) {
    problem(top, "a scene: an object with a \"nodes\" array", describeJson(root));
    return out;
  }
  // An unknown key is reported without ending the read, so the nodes are still checked.
  for (const auto& [key, value] : root.items()) {
    if (key != "nodes")
      problem(child(top, key), "only \"nodes\" at the top of a scene", inQuotes(key));
  }
  const auto nodes = root.find("nodes");
  if (nodes == root.end()) {
    problem(top, "a \"nodes\" array at the top of the scene", "none");
    return out;
  }
  const SourcePlace at = child(top, "nodes");
  if (!nodes->is_array()) {
    problem(at, "an array of nodes", describeJson(*nodes));
    return out;
  }
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    // The place uses the index in the JSON array, not in `out`, so reports stay right after a node
    // was left out.
    if (auto node = readNode((*nodes)[i], child(at, std::to_string(i)), SceneFrame))
      out.push_back(std::move(*node));
  }
  return out;
}

std::optional<NodeDescription> DescriptionReader::readTemplate(
    const std::shared_ptr<const JsonDocument>& doc, const std::filesystem::path& file,
    std::string_view name) {
  // With the template itself on the list, a nested template that includes this file again is found
  // as a loop by `readInstance`.
  including_.push_back({file, std::string(name)});
  std::optional<NodeDescription> root = readNode(doc->root(), SourcePlace{doc, ""}, SelfFrame);
  including_.pop_back();
  return root;
}

std::string DescriptionReader::templateChain() const {
  std::vector<std::string> names;
  for (const Including& i : including_) names.push_back(i.name);
  return names.empty() ? "" : " (through " + describeChain(names) + ")";
}

bool DescriptionReader::withinLimits(const SourcePlace& at) {
  // `depth_` counts the nodes now open, so it is 0 for a top node. The 100th nested node arrives
  // with 99 and is read; the 101st arrives with 100 and is refused. An instance takes two levels,
  // one for itself and one for the root of its template.
  if (depth_ >= MaxNodeDepth) {
    // One report: every deeper node of the same chain would say the same.
    if (!tooDeepReported_) {
      problem(at, fmt::format("nodes nested at most {} deep, templates included", MaxNodeDepth),
              "a deeper node" + templateChain());
    }
    tooDeepReported_ = true;
    return false;
  }
  // The count runs on over everything this reader reads and is not reset between calls. Node
  // 100000 still passes, node 100001 is refused with a report, and those after it are refused
  // silently. An instance counts twice here as well.
  if (++nodes_ > MaxNodes) {
    if (nodes_ == MaxNodes + 1) {
      problem(at, fmt::format("at most {} nodes, templates expanded", MaxNodes),
              "more" + templateChain());
    }
    return false;
  }
  return true;
}

std::optional<NodeDescription> DescriptionReader::readNode(const nlohmann::json& data,
                                                           const SourcePlace& at, int frame) {
  if (!data.is_object()) {
    problem(at, "a node (an object with a name)", describeJson(data));
    return std::nullopt;
  }
  if (!withinLimits(at)) return std::nullopt;
  // Raised after the limits have passed and lowered right after the read, so a refused node leaves
  // the depth as it was.
  ++depth_;
  std::optional<NodeDescription> node = readNodeHere(data, at, frame);
  --depth_;
  return node;
}

std::optional<NodeDescription> DescriptionReader::readNodeHere(const nlohmann::json& data,
                                                               const SourcePlace& at, int frame) {
  if (data.contains("template")) return readInstance(data, at, frame);
  NodeDescription node;
  // Plain nodes alone take an id. An instance keeps the id its template's root got here, so each
  // copy of a template has a root id of its own.
  node.id = nextId_++;
  node.at = at;
  // `SelfFrame` ends here: if the root of a copy gets id 7, its values and those of its children
  // are all read with frame 7.
  readNodeKeys(node, data, at, frame == SelfFrame ? node.id : frame, false);
  // The node is kept without a name so that its other problems still come to light. An instance
  // does not pass here, since it can take the name from its template.
  if (!data.contains("name")) problem(at, "a \"name\" for the node", "none");
  return node;
}

void DescriptionReader::readName(const nlohmann::json& data, const SourcePlace& at,
                                 std::string& out) {
  // The type is tested first because `get_ref` throws on a value that is not a text. The refused
  // names are those a node path could not reach: '/' separates its steps, and "." and ".." are
  // steps with a meaning. On failure `out` keeps what it had, which for an instance is the
  // template's name.
  const bool valid = data.is_string() && !data.get_ref<const std::string&>().empty() &&
                     data.get_ref<const std::string&>().find('/') == std::string::npos &&
                     data != "." && data != "..";
  if (!valid)
    return problem(at, "a node name (a text without '/', not \".\" or \"..\")", describeJson(data));
  out = data.get<std::string>();
}

// For an instance, `node` already holds what the template gave: name and properties are replaced,
// while components and children are added after the existing ones.
void DescriptionReader::readNodeKeys(NodeDescription& node, const nlohmann::json& data,
                                     const SourcePlace& at, int frame, bool instance) {
  for (const auto& [key, value] : data.items()) {
    const SourcePlace where = child(at, key);
    if (key == "name") {
      readName(value, where, node.name);
    } else if (auto* prop = property(node, key)) {
      *prop = WrittenValue{&value, where, frame};
    } else if (key == "components") {
      if (!value.is_array()) {
        problem(where, "an array of components", describeJson(value));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (auto c = readComponent(value[i], child(where, std::to_string(i)), frame)) {
          node.components.push_back(std::move(*c));
        }
      }
    } else if (key == "children") {
      if (!value.is_array()) {
        problem(where, "an array of nodes", describeJson(value));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (auto c = readNode(value[i], child(where, std::to_string(i)), frame))
          node.children.push_back(std::move(*c));
      }
    } else if (!instance || (key != "template" && key != "overrides")) {
      // In an instance, "template" and "overrides" are passed over because `readInstance` handles
      // them. In a plain node "overrides" is reported, as there is no copy to change.
      problem(where,
              std::string("one of the keys of a node: ") + (instance ? kInstanceKeys : kNodeKeys),
              inQuotes(key));
    }
  }
}

std::optional<ComponentDescription> DescriptionReader::readComponent(const nlohmann::json& data,
                                                                     const SourcePlace& at,
                                                                     int frame) {
  if (!data.is_object()) {
    problem(at, "a component (an object with a \"type\")", describeJson(data));
    return std::nullopt;
  }
  const auto type = data.find("type");
  if (type == data.end()) {
    problem(at, "a \"type\" naming the component", "none");
    return std::nullopt;
  }
  // `find` needs a text, so the type of the value is tested first. An unknown component is dropped
  // whole, and its fields are not looked at.
  if (!type->is_string() || !registry_.find(type->get<std::string>())) {
    problem(child(at, "type"), "a component type: " + registry_.names(), describeJson(*type));
    return std::nullopt;
  }
  ComponentDescription c;
  c.type = type->get<std::string>();
  c.at = at;
  for (const auto& [key, value] : data.items()) {
    if (key == "type") continue;
    WrittenValue v{&value, child(at, key), frame};
    if (key == "enabled") {
      c.enabled = std::move(v);
    } else {
      // Field names are kept unchecked at this stage, so a misspelt one gets no report from the
      // reader.
      c.fields.push_back({key, std::move(v)});
    }
  }
  return c;
}

std::optional<NodeDescription> DescriptionReader::readInstance(const nlohmann::json& data,
                                                               const SourcePlace& at, int frame) {
  const SourcePlace where = child(at, "template");
  const nlohmann::json& path = data.at("template");
  if (!path.is_string()) {
    problem(where, "the path of a template file in the assets folder", describeJson(path));
    return std::nullopt;
  }
  const std::string& name = path.get_ref<const std::string&>();
  std::filesystem::path file;
  std::string error;
  const auto doc = assets_.templates().document(name, file, problems_, error);
  if (!doc) {
    // With an empty `error` nothing is added here; the cache was given `problems_` to report into
    // directly.
    if (!error.empty()) problem(where, "the path of a template file in the assets folder", error);
    return std::nullopt;
  }
  // Compares files rather than the names as written, since two spellings can name one file. This
  // must come before the template is read, or a loop would go on until the depth limit.
  const auto loop = std::find_if(including_.begin(), including_.end(),
                                 [&file](const Including& i) { return i.file == file; });
  if (loop != including_.end()) {
    // The chain starts at the repeated file, not at the outermost template. While m, a and b are
    // being expanded, a "template" naming a again is reported as "a -> b -> a".
    std::string chain;
    for (auto it = loop; it != including_.end(); ++it) chain += it->name + " -> ";
    problem(where, "a template that does not include itself",
            inQuotes(name) + " (" + chain + name + ")");
    return std::nullopt;
  }
  including_.push_back({file, name});
  std::optional<NodeDescription> root = readNode(doc->root(), SourcePlace{doc, ""}, SelfFrame);
  // Removed before the instance's own keys are read: children written there are not part of the
  // template, so they may use the same template again without being a loop.
  including_.pop_back();
  if (!root) return std::nullopt;
  // What the instance itself sets is written in the including file: it is read in that frame.
  const int own = frame == SelfFrame ? root->id : frame;
  // Reports about the node as a whole now point at the instance; values from the template keep the
  // places where they were written.
  root->at = at;
  // Overrides come after the instance's own keys wherever they stand in the file. They win where
  // both set the same thing, and their paths can reach children the instance has added.
  readNodeKeys(*root, data, at, own, true);
  if (const auto overrides = data.find("overrides"); overrides != data.end()) {
    applyOverrides(*root, *overrides, child(at, "overrides"), own);
  }
  return root;
}

// The path "arm/hand" goes to the child "arm" of the root, then to its child "hand"; an empty path
// gives the root itself. The result points into the `children` vectors, so it holds while no
// children are added or removed.
NodeDescription* DescriptionReader::findInCopy(NodeDescription& root, std::string_view path,
                                               std::string& why) {
  NodeDescription* at = &root;
  std::string walked;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // Without a slash the rest must be set to empty by hand: `slash + 1` would wrap round to 0 and
    // the loop would never end.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps and "." stay on the same node, so "arm//hand" and "./arm/hand" both mean
    // "arm/hand".
    if (part.empty() || part == ".") continue;
    const std::string where = walked.empty() ? "the copy's root" : walked;
    if (part == "..") {
      why = "\"..\" (an override cannot leave the copy)";
      return nullptr;
    }
    // Siblings may share a name, so the matches are counted: with two of them the path is refused
    // rather than taking the first.
    const auto matches = std::count_if(at->children.begin(), at->children.end(),
                                       [part](const NodeDescription& n) { return n.name == part; });
    if (matches != 1) {
      why = matches == 0
                ? "no node named " + inQuotes(part) + " under " + where
                : std::to_string(matches) + " nodes named " + inQuotes(part) + " under " + where;
      return nullptr;
    }
    at = &*std::find_if(at->children.begin(), at->children.end(),
                        [part](const NodeDescription& n) { return n.name == part; });
    walked += (walked.empty() ? "" : "/") + std::string(part);
  }
  return at;
}

void DescriptionReader::applyOverrides(NodeDescription& root, const nlohmann::json& data,
                                       const SourcePlace& at, int frame) {
  if (!data.is_object()) {
    return problem(at,
                   "an object from node paths in the copy (\"\" for its root) to what they change",
                   describeJson(data));
  }
  for (const auto& [path, change] : data.items()) {
    const SourcePlace where = child(at, path);
    std::string why;
    NodeDescription* target = findInCopy(root, path, why);
    if (!target) {
      problem(where, "the path of a node in the template copy", why);
      // A faulty entry is skipped alone, and the other overrides still apply.
      continue;
    }
    if (!change.is_object()) {
      problem(where, std::string("an object of node properties: ") + kOverrideKeys,
              describeJson(change));
      continue;
    }
    for (const auto& [key, value] : change.items()) {
      const SourcePlace valueAt = child(where, key);
      if (key == "name") {
        readName(value, valueAt, target->name);
      } else if (auto* prop = property(*target, key)) {
        *prop = WrittenValue{&value, valueAt, frame};
      } else if (key == "components") {
        // Here "components" is an object keyed by component type, not an array as in a node: it
        // changes components the node has and cannot add new ones.
        overrideComponents(*target, value, valueAt, frame);
      } else {
        // "children" ends up here too, because an override cannot add nodes; an instance does that
        // with its own "children" key.
        problem(valueAt, std::string("one of the keys of an override: ") + kOverrideKeys,
                inQuotes(key));
      }
    }
  }
}

void DescriptionReader::overrideComponents(NodeDescription& node, const nlohmann::json& data,
                                           const SourcePlace& at, int frame) {
  if (!data.is_object()) {
    return problem(at, "an object from component types to field values", describeJson(data));
  }
  for (const auto& item : data.items()) {
    const std::string& type = item.key();
    const nlohmann::json& fields = item.value();
    const SourcePlace where = child(at, type);
    // If the node has several components of this type, the first one is changed.
    auto c = std::find_if(node.components.begin(), node.components.end(),
                          [&type](const ComponentDescription& s) { return s.type == type; });
    if (c == node.components.end()) {
      std::string types;
      for (const ComponentDescription& s : node.components)
        types += (types.empty() ? "" : ", ") + s.type;
      problem(where,
              "a component type the node " + inQuotes(node.name) +
                  " has: " + (types.empty() ? "(none)" : types),
              inQuotes(type));
      continue;
    }
    if (!fields.is_object()) {
      problem(where, "an object of field values", describeJson(fields));
      continue;
    }
    for (const auto& field : fields.items()) {
      const std::string& key = field.key();
      // The new value brings the place and frame of the override, so a report points at the
      // override, and paths in it belong to the side that wrote it.
      WrittenValue v{&field.value(), child(where, key), frame};
      if (key == "enabled") {
        c->enabled = std::move(v);
        continue;
      }
      // A field the template wrote is replaced and a new one is added: {"speed": 1} overridden by
      // {"speed": 2, "loop": true} gives speed 2 and loop true, with no field listed twice.
      auto f = std::find_if(c->fields.begin(), c->fields.end(),
                            [&key](const FieldDescription& s) { return s.name == key; });
      if (f != c->fields.end()) {
        f->value = std::move(v);
      } else {
        c->fields.push_back({key, std::move(v)});
      }
    }
  }
}

}  // namespace pounce
