/*
 * Turns animation clips into node transforms in three steps: bind() resolves each track to a
 * channel, sample() stores track values in a channel's slot, and write() blends the two slots onto
 * the nodes. Channels are shared by all bindings, so two clips that move the same property of the
 * same node meet in one channel and can be cross-faded. Binding numbers index a list that clear()
 * empties, so numbers obtained earlier must not be sampled afterwards.
 */
#include "engine/anim/pose_channels.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

#include <fmt/format.h>

namespace pounce {

void PoseChannels::clear() {
  channels_.clear();
  bindings_.clear();
}

// Only a new channel records the rest pose; a later clip reusing the channel keeps the values
// recorded first, even if the node has moved since.
int PoseChannels::channelFor(Node& node, TrackProperty property) {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].node.get() == &node && channels_[i].property == property) {
      return static_cast<int>(i);
    }
  }
  Channel c;
  c.node.reset(&node);
  c.property = property;
  c.restVector = property == TrackProperty::Scale ? node.localScale() : node.localPosition();
  c.restRotation = node.localRotation();
  channels_.push_back(c);
  return static_cast<int>(channels_.size()) - 1;
}

// The clip's address is the key, and sample() reads tracks through that pointer, so the clip must
// outlive the binding.
int PoseChannels::bind(const AnimationClip& clip, Node& root) {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].clip == &clip) {
      return static_cast<int>(i);
    }
  }
  Binding b{&clip, {}};
  b.channelOfTrack.reserve(clip.tracks.size());
  for (const ClipTrack& t : clip.tracks) {
    Node* target = t.path.empty() ? &root : root.find(t.path);
    if (!target) {
      log::warning(
          fmt::format("anim: [{}] clip \"{}\" animates \"{}\", which is not below this node; "
                      "that track is skipped",
                      root.path(), clip.name, t.path));
      // Keeps this list parallel to clip.tracks: three tracks with the second missing could give
      // 0, -1, 1.
      b.channelOfTrack.push_back(-1);
      continue;
    }
    b.channelOfTrack.push_back(channelFor(*target, t.property));
  }
  bindings_.push_back(std::move(b));
  return static_cast<int>(bindings_.size()) - 1;
}

void PoseChannels::sample(int binding, float clipTime, int slot) {
  const Binding& b = bindings_[static_cast<std::size_t>(binding)];
  const auto bit = static_cast<std::uint8_t>(1u << slot);
  for (std::size_t i = 0; i < b.channelOfTrack.size(); ++i) {
    const int ci = b.channelOfTrack[i];
    if (ci < 0) {
      continue;
    }
    Channel& c = channels_[static_cast<std::size_t>(ci)];
    const ClipTrack& t = b.clip->tracks[i];
    if (t.property == TrackProperty::Rotation) {
      c.rotation[slot] = t.sampleRotation(clipTime);
    } else {
      c.vector[slot] = t.sampleVector(clipTime);
    }
    c.sampled |= bit;
  }
}

void PoseChannels::write(float weight) {
  for (Channel& c : channels_) {
    if (c.sampled == 0) {
      continue;
    }
    const bool from = (c.sampled & 1u) != 0;
    const bool to = (c.sampled & 2u) != 0;
    // Cleared before the node check, so samples never carry over to the next write.
    c.sampled = 0;
    Node* n = c.node.get();
    if (!n) {
      continue;
    }
    if (c.property == TrackProperty::Rotation) {
      const glm::quat a = from ? c.rotation[0] : c.restRotation;
      const glm::quat b = to ? c.rotation[1] : c.restRotation;
      n->setLocalRotation(weight <= 0.0f ? a : glm::slerp(a, b, weight));
    } else {
      // With rest 0, slot 0 at 4 and slot 1 unsampled, weight 0.25 gives 3.
      const glm::vec3 a = from ? c.vector[0] : c.restVector;
      const glm::vec3 b = to ? c.vector[1] : c.restVector;
      const glm::vec3 v = weight <= 0.0f ? a : glm::mix(a, b, weight);
      if (c.property == TrackProperty::Scale) {
        n->setLocalScale(v);
      } else {
        n->setLocalPosition(v);
      }
    }
  }
}

}  // namespace pounce
