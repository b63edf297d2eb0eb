// FieldContext: what a scene loader offers a field while it is being assigned from data.
// Errors are collected, not thrown, so one load reports every problem at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace pounce {

class Node;
class Prefab;

class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// Records a problem at the current data path: what was expected and what was found.
  virtual void error(std::string_view expected, std::string_view found) = 0;
  /// Enters and leaves a nested place (an array index or a record field) for error paths.
  virtual void push(std::string_view segment) = 0;
  virtual void pop() = 0;
  /// The node a path names, or nullptr after recording an error.
  virtual Node* resolveNode(std::string_view path) = 0;
  /// A shared asset of the given type loaded from a path inside the assets folder, or nullptr
  /// after recording an error.
  virtual std::shared_ptr<void> loadAsset(std::type_index type, std::string_view path) = 0;
  /// A template that can be copied into the scene, or nullptr after recording an error.
  virtual std::shared_ptr<const Prefab> loadPrefab(std::string_view path) = 0;
};

/// What a component's after-build check (Reflector::checkBuilt) is offered: the whole scene is
/// built, and problems land at the checked field's place.
class CheckContext {
 public:
  virtual ~CheckContext() = default;
  /// Records a problem at the checked field: what was expected and what was found.
  virtual void error(std::string_view expected, std::string_view found) = 0;
  /// A shared asset of the given type at a path inside the assets folder, or nullptr with `why`
  /// (nothing is recorded: the check words its own problem).
  virtual std::shared_ptr<void> findAsset(std::type_index type, std::string_view path,
                                          std::string& why) = 0;
};

}  // namespace pounce
