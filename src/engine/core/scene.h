// Scene: the tree of nodes of one loaded scene, and the driver of its components' lifecycle.
// Tree changes asked for during a frame (destroying nodes) are applied at the frame's end.
#pragma once

#include "engine/core/node.h"
#include "engine/core/routine_scheduler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pounce {

class Services;
struct MethodInfo;

class Scene {
 public:
  explicit Scene(Services& services);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  [[nodiscard]] Services& services() const noexcept { return *services_; }
  /// A new active node under `parent` (the scene root when nullptr).
  Node& createNode(std::string name, Node* parent = nullptr);
  [[nodiscard]] const std::vector<std::unique_ptr<Node>>& roots() const noexcept { return roots_; }
  /// The node at "/A/B" (a leading slash is optional), or nullptr.
  [[nodiscard]] Node* find(std::string_view path) const;
  /// The first component of that registered type name whose node is active and which is enabled.
  [[nodiscard]] Component* findComponent(std::string_view typeName) const;
  template <class T>
  [[nodiscard]] T* findComponent() const {
    for (Component* c : components_) {
      if (auto* t = dynamic_cast<T*>(c); t && c->alive() && c->isActiveAndEnabled()) return t;
    }
    return nullptr;
  }
  /// Changes whenever a node or a component is added, moved to another parent or removed, so
  /// what is worked out from the tree's shape can be kept until it changes.
  [[nodiscard]] std::uint64_t structureVersion() const noexcept { return structure_; }
  /// A seed for a component's own random stream: handed out in creation order, starting afresh
  /// with each scene, so a scene plays the same however the run reached it.
  [[nodiscard]] std::uint64_t nextStreamSeed() noexcept { return streamSeed_++; }
  /// Every live component, in creation order.
  [[nodiscard]] const std::vector<Component*>& components() const noexcept { return components_; }

  /// Removes the node with its subtree at the end of this frame, or once `delaySeconds` passed.
  void destroy(Node& node, double delaySeconds = 0.0);
  /// Removes one component at the end of this frame.
  void destroy(Component& component);

  // Frame phases, called by the frame loop in the documented order.
  /// Wakes every component on an active node; from now on new components wake when added.
  void wake();
  [[nodiscard]] bool awake() const noexcept { return live_; }
  void runStarts();
  void runFixedUpdates();
  void runUpdates();
  /// While the game is paused: the updates of the components that run then.
  void runPausedUpdates();
  void runLateUpdates();
  /// Delayed calls and delayed destroys that are due at game time `now`.
  void runDue(double now);
  /// Removes what was destroyed during the frame.
  void removeDestroyed();
  void broadcastQuit();
  void broadcastPause(bool paused);

  [[nodiscard]] RoutineScheduler& routines() noexcept { return routines_; }
  /// Schedules a by-name method of `owner` at game time `due`.
  void scheduleCall(Component& owner, const MethodInfo& method, double due);
  [[nodiscard]] std::size_t pendingCalls() const noexcept { return calls_.size(); }

 private:
  friend class Node;
  friend class Component;
  struct DelayedCall {
    Component* owner;
    const MethodInfo* method;
    double due;
    unsigned long long order;
  };
  struct DelayedDestroy {
    Ref<Node> node;
    double due;
  };

  // Transform stamps: each scene counts its own, since scenes are built on more than one
  // thread at start-up (the scene file's check, the first load, the renderer's warm-up).
  std::uint64_t nextStamp() noexcept { return ++stamps_; }
  /// The tree belongs to the thread that owns its services (contracts on).
  void checkThread(std::string_view what) const noexcept;
  void adopt(Component& component);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void release(Node& node);
  void forget(Component& component);
  /// Runs `call` on the running components of phases_[index]; drops those of quiet types.
  template <class F>
  void runPhase(std::size_t index, F&& call);
  void destroyAll();

  Services* services_;
  std::uint64_t stamps_ = 0;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> components_;
  // Subsets of components_ in creation order, so a frame does not sweep them all: those awake
  // and not started yet, and for each update phase those whose type may have code there.
  std::vector<Component*> unstarted_;
  std::array<std::vector<Component*>, 3> phases_;  // fixed update, update, late update
  std::vector<Ref<Node>> doomedNodes_;
  std::vector<Ref<Component>> doomedComponents_;
  std::vector<DelayedCall> calls_;
  std::vector<DelayedDestroy> delayedDestroys_;
  unsigned long long callOrder_ = 0;
  RoutineScheduler routines_;  // after services_: reads its time
  std::uint64_t structure_ = 0;
  std::uint64_t streamSeed_ = 0x5eed;
  std::uint64_t adopted_ = 0;  // components ever added, for their order_
  bool live_ = false;
  bool dirty_ = false;  // components were forgotten; compact the list at frame end
};

}  // namespace pounce
