// Node descriptions: a scene or template file read into nodes and components, with templates
// expanded and overrides applied, but nothing built yet. Every value keeps the place it was
// written, so the builder's problems name the file and line the author has to change.
#pragma once

#include "engine/scene/json_document.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pounce {

/// Where something was written: a document and the JSON pointer inside it.
struct SourcePlace {
  std::shared_ptr<const JsonDocument> doc;
  std::string pointer;
};

/// The frame of a value written in the scene file itself: paths may reach the whole scene.
inline constexpr int SceneFrame = -1;

/// A value as written. `frame` is the id of the template copy whose file holds it (node paths
/// in it may not leave that copy), or SceneFrame.
struct WrittenValue {
  const nlohmann::json* data = nullptr;  ///< points into `at.doc`, which the value keeps alive
  SourcePlace at;
  int frame = SceneFrame;
};

struct FieldDescription {
  std::string name;
  WrittenValue value;
};

struct ComponentDescription {
  std::string type;  ///< a registered type name (unknown types are reported and left out)
  SourcePlace at;
  std::optional<WrittenValue> enabled;
  std::vector<FieldDescription> fields;  ///< in the order written; an override replaces in place
};

struct NodeDescription {
  int id = 0;  ///< unique within one read
  std::string name;
  SourcePlace at;
  std::optional<WrittenValue> tag, active, position, rotation, scale;
  std::vector<ComponentDescription> components;
  std::vector<NodeDescription> children;
};

}  // namespace pounce
