/*
 * Turns the JSON form of an animation clip into an AnimationClip and samples its tracks at a given
 * clip time. A clip comes from a file or is written inline as a field's value; both ways end in
 * AnimationClip::fromJson, which hands each track and event to its own reader. The readers report
 * faults to the FieldContext and mostly carry on, so one pass can list several, and a single fault
 * makes fromJson return null. The samplers rely on this: a track of a returned clip has at least
 * one key, rising key times and one value per key.
 */
#include "engine/anim/animation_clip.h"

#include "engine/anim/json_members.h"
#include "engine/math/euler.h"
#include "engine/scene/document_context.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace pounce {

using anim_detail::JsonObject;

const char* trackPropertyName(TrackProperty p) noexcept {
  switch (p) {
    case TrackProperty::Rotation:
      return "rotation";
    case TrackProperty::Scale:
      return "scale";
    default:
      return "position";
  }
}

namespace {

// The key before `time` and how far towards the next one it lies (0..1).
std::pair<std::size_t, float> segment(const std::vector<float>& times, float time) noexcept {
  // Times up to the first key hold the first value. The fraction 0 also tells the samplers not to
  // read a following key, which a one-key track does not have.
  if (times.size() < 2 || time <= times.front()) {
    return {0, 0.0f};
  }
  if (time >= times.back()) {
    return {times.size() - 1, 0.0f};
  }
  // upper_bound finds the first key later than `time`, so a time exactly on a key yields that key
  // with fraction 0. With keys at 0, 1 and 3, time 1.5 finds the key at 3, so i is 1 and the
  // fraction is (1.5 - 1) / (3 - 1) = 0.25.
  const auto next = std::upper_bound(times.begin(), times.end(), time);
  const std::size_t i = static_cast<std::size_t>(next - times.begin()) - 1;
  return {i, (time - times[i]) / (times[i + 1] - times[i])};
}

using anim_detail::kLargestKeyValue;
using anim_detail::kLongestClip;

// Every number within ±kLargestKeyValue: beyond float range one reads as infinity, and a
// transform of such values turns to NaN.
bool readNumbers(const nlohmann::json& v, std::size_t n, float* out) {
  if (!v.is_array() || v.size() != n) {
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double d = v[i].is_number() ? v[i].get<double>() : std::nan("");
    // Written as a negated <= because every comparison with NaN is false: an element that is not a
    // number became NaN above and is refused here together with values out of range.
    if (!(std::abs(d) <= kLargestKeyValue)) {
      return false;
    }
    out[i] = static_cast<float>(d);
  }
  return true;
}

// One key's value in the property's form; false (reported) when it is not.
bool readKeyValue(const nlohmann::json& v, TrackProperty property, glm::vec3& vector,
                  glm::quat& rotation, FieldContext& ctx) {
  float n[4];
  if (property != TrackProperty::Rotation) {
    if (readNumbers(v, 3, n)) {
      vector = {n[0], n[1], n[2]};
      return true;
    }
    ctx.error(fmt::format("an array of 3 numbers from -{0} to {0}", kLargestKeyValue),
              describeJson(v));
    return false;
  }
  if (readNumbers(v, 3, n)) {
    rotation = math::fromEulerDegrees({n[0], n[1], n[2]});
    return true;
  }
  if (readNumbers(v, 4, n)) {
    const glm::quat q(n[3], n[0], n[1], n[2]);  // written x, y, z, w
    // A quaternion of almost no length has no direction to normalize, so it falls through to the
    // error below.
    if (glm::length(q) > 1e-6f) {
      rotation = glm::normalize(q);
      return true;
    }
  }
  ctx.error(fmt::format("3 Euler angles in degrees or a quaternion [x, y, z, w] of non-zero "
                        "length, numbers from -{0} to {0}",
                        kLargestKeyValue),
            describeJson(v));
  return false;
}

// "" (the animated node itself) or a relative node path that never climbs with "..".
bool isPathBelow(std::string_view path) {
  if (path.starts_with('/')) return false;
  // Compares whole segments, so "a/../b" is refused while "a..b" passes. Without a further slash,
  // `end` is the path's size and `start` moves past it, which ends the loop; an empty path makes
  // one pass and is accepted.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

void readTrack(const nlohmann::json& data, ClipTrack& track, FieldContext& ctx) {
  JsonObject o(data, ctx, "a track object", {"path", "property", "keys"});
  if (!o.valid()) {
    return;
  }
  if (const nlohmann::json* p = o.find("path")) {
    ctx.push("path");
    if (p->is_string() && isPathBelow(p->get_ref<const std::string&>())) {
      track.path = p->get<std::string>();
    } else {
      ctx.error("a path of a node below the animated one (\"\" for itself, no \"..\")",
                describeJson(*p));
    }
    ctx.pop();
  }
  std::string property;
  // Has to be read before the keys, whatever their order in the JSON, because readKeyValue picks
  // the expected value form from track.property.
  if (o.text("property", property, true)) {
    if (property == "position") {
      track.property = TrackProperty::Position;
    } else if (property == "rotation") {
      track.property = TrackProperty::Rotation;
    } else if (property == "scale") {
      track.property = TrackProperty::Scale;
    } else {
      ctx.push("property");
      ctx.error("\"position\", \"rotation\" or \"scale\"", describeJson(*o.find("property")));
      ctx.pop();
    }
  }
  const bool hasKeys = o.with("keys", [&](const nlohmann::json& keys) {
    if (!keys.is_array() || keys.empty()) {
      return ctx.error("an array of at least one key", describeJson(keys));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      ctx.push(std::to_string(i));
      JsonObject k(keys[i], ctx, "a key object {\"time\": seconds, \"value\": [...]}",
                   {"time", "value"});
      // -1 marks a key that has no usable time; such a key is neither compared with its
      // predecessor nor stored.
      float time = -1.0f;
      k.number("time", time, 0.0f, kLongestClip);
      if (k.valid() && !k.find("time")) {
        k.missing("time", fmt::format("a number from 0 to {}", kLongestClip));
      }
      // Compares with the last stored key, not the last written one. For times 0, 2, 1, 3 only the
      // 1 is reported, since 3 is then checked against 2. Equal times are refused too, which keeps
      // segment() from dividing by zero.
      if (time >= 0.0f && !track.times.empty() && time <= track.times.back()) {
        ctx.push("time");
        ctx.error(fmt::format("a time after {} (key times increase)", track.times.back()),
                  describeJson(keys[i]["time"]));
        ctx.pop();
        time = -1.0f;
      }
      glm::vec3 vector{0.0f};
      glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
      bool valueOk = false;
      const bool hasValue = k.with("value", [&](const nlohmann::json& v) {
        valueOk = readKeyValue(v, track.property, vector, rotation, ctx);
      });
      // Time and value are stored together or not at all, because the samplers use one index for
      // both arrays.
      if (valueOk && time >= 0.0f) {
        track.times.push_back(time);
        if (track.property == TrackProperty::Rotation) {
          track.rotations.push_back(rotation);
        } else {
          track.vectors.push_back(vector);
        }
      }
      if (k.valid() && !hasValue) {
        k.missing("value", "the key's value");
      }
      ctx.pop();
    }
  });
  if (o.valid() && !hasKeys) {
    o.missing("keys", "an array of at least one key");
  }
}

// The largest 32-bit signed integer. The check is on the magnitude, so -2147483648 is refused as
// well.
constexpr double kLargestArgument = 2147483647.0;

void readEvent(const nlohmann::json& data, ClipEvent& event, FieldContext& ctx) {
  JsonObject o(data, ctx, "an event object {\"time\": seconds, \"method\": name}",
               {"time", "method", "argument"});
  if (!o.valid()) {
    return;
  }
  event.time = -1.0f;
  o.number("time", event.time, 0.0f, kLongestClip);
  if (!o.find("time")) {
    o.missing("time", fmt::format("a number from 0 to {}", kLongestClip));
  }
  o.text("method", event.method, true);
  o.with("argument", [&](const nlohmann::json& a) {
    // Whole numbers fit an int parameter, fractions a float one.
    if (a.is_number() && std::abs(a.get<double>()) <= kLargestArgument) {
      event.argument = a.get<double>();
    } else if (a.is_boolean()) {
      event.argument = a.get<bool>();
    } else if (a.is_string()) {
      event.argument = a.get<std::string>();
    } else {
      ctx.error(
          fmt::format("a number from -{0} to {0}, true or false, or a text", kLargestArgument),
          describeJson(a));
    }
  });
}

}  // namespace

// For position and scale tracks; `vectors` stays empty in a rotation track. Values between two
// keys are blended linearly: a quarter of the way from 0 to 8 gives 2.
glm::vec3 ClipTrack::sampleVector(float time) const noexcept {
  const auto [i, a] = segment(times, time);
  if (a <= 0.0f) {
    return vectors[i];
  }
  return glm::mix(vectors[i], vectors[i + 1], a);
}

glm::quat ClipTrack::sampleRotation(float time) const noexcept {
  const auto [i, a] = segment(times, time);
  // Besides saving a blend, this keeps i + 1 from running past the end when segment() returns the
  // last key.
  if (a <= 0.0f) {
    return rotations[i];
  }
  return glm::slerp(rotations[i], rotations[i + 1], a);
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& data, std::string name,
                                                       FieldContext& outer) {
  // Wraps the caller's context to count the errors met while reading this clip; that count decides
  // below whether the clip is refused.
  anim_detail::CountingContext ctx(outer);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  JsonObject o(data, ctx, "a clip object", {"name", "length", "loop", "tracks", "events"});
  if (!o.valid()) {
    return nullptr;
  }
  o.text("name", clip->name, false);
  float length = 0.0f;
  o.number("length", length, anim_detail::kShortestClip, kLongestClip);
  o.flag("loop", clip->loop);
  o.with("tracks", [&](const nlohmann::json& tracks) {
    if (!tracks.is_array()) {
      return ctx.error("an array of tracks", describeJson(tracks));
    }
    clip->tracks.resize(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      ctx.push(std::to_string(i));
      readTrack(tracks[i], clip->tracks[i], ctx);
      ctx.pop();
    }
  });
  o.with("events", [&](const nlohmann::json& events) {
    if (!events.is_array()) {
      return ctx.error("an array of events", describeJson(events));
    }
    clip->events.resize(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
      ctx.push(std::to_string(i));
      readEvent(events[i], clip->events[i], ctx);
      ctx.pop();
    }
  });
  // Must come before the loop over the tracks: a track whose keys were all refused has no times,
  // and calling back() on an empty vector is undefined.
  if (ctx.errors() > 0) {
    return nullptr;
  }

  // Without a length the clip lasts up to its last key or event; with one, nothing lies beyond.
  float last = 0.0f;
  for (const ClipTrack& t : clip->tracks) {
    last = std::max(last, t.times.back());
  }
  for (const ClipEvent& e : clip->events) {
    last = std::max(last, e.time);
  }
  // With the last key at 1.2 and an event at 1.5, a clip without a length gets 1.5. If everything
  // lies at 0, or there are no keys or events, nothing can be derived and a length is demanded.
  if (!o.find("length")) {
    if (last < anim_detail::kShortestClip) {
      o.missing("length", fmt::format("a length of at least {} (or a key or event after it)",
                                      anim_detail::kShortestClip));
    }
    length = last;
  } else if (last > length) {
    ctx.push("length");
    ctx.error(fmt::format("a length that covers every key and event (the last is at {})", last),
              describeJson(*o.find("length")));
    ctx.pop();
  }
  // Checked a second time because the length tests above may have added errors of their own.
  if (ctx.errors() > 0) {
    return nullptr;
  }
  clip->length = length;
  // Events may be written in any order, unlike keys. The stable sort keeps the written order for
  // equal times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C. Sorting has to be finished before
  // the clip is handed out, since Animation keeps pointers to its events.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  return clip;
}

// The file name without its extension serves as the clip's name unless the document gives its own:
// walk.json becomes "walk".
std::shared_ptr<AnimationClip> loadAnimationClip(AssetLibrary& assets,
                                                 const std::filesystem::path& file,
                                                 std::string& error) {
  return loadDocumentAsset(assets, file, error, [&](const nlohmann::json& data, FieldContext& ctx) {
    return AnimationClip::fromJson(data, file.stem().string(), ctx);
  });
}

// Accepts three forms: null clears the field, a text names a clip asset to load, and an object is
// read as a clip written in place.
void FieldTraits<std::shared_ptr<AnimationClip>>::assign(std::shared_ptr<AnimationClip>& out,
                                                         const nlohmann::json& data,
                                                         FieldContext& ctx) {
  if (data.is_null()) {
    return out.reset();
  }
  if (data.is_string()) {
    // The pointer cast checks nothing at run time, so the type passed to loadAsset and the type
    // cast to must stay the same.
    out = std::static_pointer_cast<AnimationClip>(
        ctx.loadAsset(typeid(AnimationClip), data.get<std::string>()));
    return;
  }
  if (!data.is_object()) {
    return ctx.error(expected(), describeJson(data));
  }
  // A faulty inline clip leaves the field null, replacing whatever it held before.
  out = AnimationClip::fromJson(data, "inline clip", ctx);
}

}  // namespace pounce
