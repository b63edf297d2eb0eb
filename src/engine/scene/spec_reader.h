// SpecReader: reads scene and template files into node descriptions. It checks the shape of
// the files (node keys, component types, names), expands templates with their overrides, and
// refuses a template that includes itself. Field values are checked later, by the builder.
#pragma once

#include "engine/scene/node_spec.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

class AssetLibrary;
class ComponentRegistry;

class SpecReader {
 public:
  /// Problems found while reading are added to `problems`.
  SpecReader(const ComponentRegistry& registry, AssetLibrary& assets,
             std::vector<SceneProblem>& problems)
      : registry_(registry), assets_(assets), problems_(problems) {}

  /// The top nodes of a scene file: `{"nodes": [ ... ]}`. Nodes with problems may be left out.
  [[nodiscard]] std::vector<NodeSpec> readScene(const std::shared_ptr<const JsonDocument>& doc);
  /// The root node of a template file (`file` canonical, `name` as written), read as a copy on its
  /// own.
  [[nodiscard]] std::optional<NodeSpec> readTemplate(const std::shared_ptr<const JsonDocument>& doc,
                                                     const std::filesystem::path& file,
                                                     std::string_view name);

 private:
  struct Including {
    std::filesystem::path file;
    std::string name;  // as the including file wrote it
  };

  std::optional<NodeSpec> readNode(const nlohmann::json& data, const SpecSource& at, int frame);
  std::optional<NodeSpec> readInstance(const nlohmann::json& data, const SpecSource& at, int frame);
  void readNodeKeys(NodeSpec& node, const nlohmann::json& data, const SpecSource& at, int frame,
                    bool instance);
  std::optional<ComponentSpec> readComponent(const nlohmann::json& data, const SpecSource& at,
                                             int frame);
  void readName(const nlohmann::json& data, const SpecSource& at, std::string& out);
  void applyOverrides(NodeSpec& root, const nlohmann::json& data, const SpecSource& at, int frame);
  void overrideComponents(NodeSpec& node, const nlohmann::json& data, const SpecSource& at,
                          int frame);
  NodeSpec* findInCopy(NodeSpec& root, std::string_view path, std::string& why);
  void problem(const SpecSource& at, std::string expected, std::string found);

  const ComponentRegistry& registry_;
  AssetLibrary& assets_;
  std::vector<SceneProblem>& problems_;
  std::vector<Including> including_;  // the templates being expanded, outermost first
  int nextId_ = 0;
};

}  // namespace pounce
