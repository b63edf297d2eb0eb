// DescriptionReader: reads scene and template files into node descriptions. It checks the shape of
// the files (node keys, component types, names), expands templates with their overrides, and
// refuses a template that includes itself, nodes nested too deep (counted across template files)
// and a scene that expands to too many nodes. Field values are checked later, by the builder.
#pragma once

#include "engine/scene/node_description.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

class AssetLibrary;
class ComponentRegistry;

class DescriptionReader {
 public:
  /// Deepest nesting of nodes, counted through every template a node comes from, so a long chain
  /// of templates cannot exhaust the stack of the reader or of anything that walks the tree.
  static constexpr int MaxNodeDepth = 100;
  /// Most nodes one read may produce: templates instanced many times over each other multiply.
  static constexpr int MaxNodes = 100000;

  /// Problems found while reading are added to `problems`.
  DescriptionReader(const ComponentRegistry& registry, AssetLibrary& assets,
                    std::vector<SceneProblem>& problems)
      : registry_(registry), assets_(assets), problems_(problems) {}

  /// The top nodes of a scene file: `{"nodes": [ ... ]}`. Nodes with problems may be left out.
  [[nodiscard]] std::vector<NodeDescription> readScene(
      const std::shared_ptr<const JsonDocument>& doc);
  /// The root node of a template file (`file` canonical, `name` as written), read as a copy on its
  /// own.
  [[nodiscard]] std::optional<NodeDescription> readTemplate(
      const std::shared_ptr<const JsonDocument>& doc, const std::filesystem::path& file,
      std::string_view name);

 private:
  struct Including {
    std::filesystem::path file;
    std::string name;  // as the including file wrote it
  };

  std::optional<NodeDescription> readNode(const nlohmann::json& data, const SourcePlace& at,
                                          int frame);
  std::optional<NodeDescription> readNodeHere(const nlohmann::json& data, const SourcePlace& at,
                                              int frame);
  std::optional<NodeDescription> readInstance(const nlohmann::json& data, const SourcePlace& at,
                                              int frame);
  void readNodeKeys(NodeDescription& node, const nlohmann::json& data, const SourcePlace& at,
                    int frame, bool instance);
  std::optional<ComponentDescription> readComponent(const nlohmann::json& data,
                                                    const SourcePlace& at, int frame);
  void readName(const nlohmann::json& data, const SourcePlace& at, std::string& out);
  void applyOverrides(NodeDescription& root, const nlohmann::json& data, const SourcePlace& at,
                      int frame);
  void overrideComponents(NodeDescription& node, const nlohmann::json& data, const SourcePlace& at,
                          int frame);
  NodeDescription* findInCopy(NodeDescription& root, std::string_view path, std::string& why);
  void problem(const SourcePlace& at, std::string expected, std::string found);
  bool withinLimits(const SourcePlace& at);
  std::string templateChain() const;

  const ComponentRegistry& registry_;
  AssetLibrary& assets_;
  std::vector<SceneProblem>& problems_;
  std::vector<Including> including_;  // the templates being expanded, outermost first
  int nextId_ = 0;
  int depth_ = 0;
  int nodes_ = 0;
  bool tooDeepReported_ = false;
};

}  // namespace pounce
