// PoseChannels: the node properties one animated node drives, bound once from its clips'
// track paths, sampled from up to two clips a frame (the state playing and the state being
// faded to) and written to the nodes blended.
#pragma once

#include "engine/anim/animation_clip.h"
#include "engine/core/ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace pounce {

class Node;

class PoseChannels {
 public:
  /// Forgets every binding.
  void clear();
  /// Binds the tracks of `clip` to the nodes below `root` (once per clip) and returns the
  /// binding's number. The nodes' local values at this moment are their rest pose. A track
  /// whose node is missing logs one warning and is skipped.
  int bind(const AnimationClip& clip, Node& root);
  /// Samples binding `binding` at `clipTime` seconds into slot 0 (the playing state) or 1
  /// (the state faded to).
  void sample(int binding, float clipTime, int slot);
  /// Writes every property sampled since the last write: slot 0 moved toward slot 1 by
  /// `weight` (0..1), a slot that did not sample a property counting as its rest pose.
  /// Properties no slot sampled are left as they are.
  void write(float weight);
  [[nodiscard]] std::size_t channelCount() const noexcept { return channels_.size(); }

 private:
  struct Channel {
    Ref<Node> node;
    TrackProperty property = TrackProperty::Position;
    glm::vec3 restVector{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 vector[2] = {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::quat rotation[2] = {glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    std::uint8_t sampled = 0;  // bit 0: slot 0, bit 1: slot 1
  };
  struct Binding {
    const AnimationClip* clip;
    std::vector<int> channelOfTrack;  // -1: the track's node is missing
  };

  int channelFor(Node& node, TrackProperty property);

  std::vector<Channel> channels_;
  std::vector<Binding> bindings_;
};

}  // namespace pounce
