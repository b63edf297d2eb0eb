// FieldTraits<T>: how a scene field of type T is read from data, with a clear error otherwise.
// Supported: bool, integers, floats, text, glm vectors (colours are vec4), rotations as Euler
// degrees, node and component references by path, arrays, assets, templates and records.
#pragma once

#include "engine/core/field_context.h"
#include "engine/core/node.h"
#include "engine/core/number_fit.h"
#include "engine/core/prefab.h"
#include "engine/math/curve.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pounce {

/// A short description of a data value for error messages: `text "abc"`, `number 3`, `null`.
[[nodiscard]] std::string describeJson(const nlohmann::json& data);
[[nodiscard]] glm::quat rotationFromEulerDegrees(const glm::vec3& degrees) noexcept;

// The primary template catches types without a specialization below. Each specialization offers
// expected(), the wording for errors, and assign(), which reports a bad value to the context
// instead of throwing.
template <class T, class = void>
struct FieldTraits {
  // The condition depends on T, so it fails only when an unsupported field type is actually used,
  // not when this header is included.
  static_assert(sizeof(T) == 0, "this field type cannot be set from a scene file");
};

template <>
struct FieldTraits<bool> {
  static std::string expected() { return "true or false"; }
  static void assign(bool& out, const nlohmann::json& d, FieldContext& ctx) {
    // A value of the wrong kind leaves the field as it was, so a default set by the component
    // survives the error. The number and text readers below do the same.
    if (!d.is_boolean()) return ctx.error(expected(), describeJson(d));
    out = d.get<bool>();
  }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static std::string expected() { return "a whole number"; }
  static void assign(I& out, const nlohmann::json& d, FieldContext& ctx) {
    if (!d.is_number()) return ctx.error(expected(), describeJson(d));
    const double v = d.get<double>();
    if (!numberFits<I>(v)) return ctx.error(fittingNumber<I>(), describeJson(d));
    out = static_cast<I>(v);
  }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string expected() { return "a number"; }
  static void assign(F& out, const nlohmann::json& d, FieldContext& ctx) {
    if (!d.is_number()) return ctx.error(expected(), describeJson(d));
    const double v = d.get<double>();
    if (!numberFits<F>(v)) return ctx.error(fittingNumber<F>(), describeJson(d));
    out = static_cast<F>(v);
  }
};

template <>
struct FieldTraits<std::string> {
  static std::string expected() { return "a text"; }
  static void assign(std::string& out, const nlohmann::json& d, FieldContext& ctx) {
    if (!d.is_string()) return ctx.error(expected(), describeJson(d));
    out = d.get<std::string>();
  }
};

namespace detail {
// Reads N floats; a wrong shape or a number beyond float range is reported.
template <int N>
bool readNumbers(const nlohmann::json& d, float* out, const std::string& expected,
                 FieldContext& ctx) {
  // An array of the wrong length is refused as a whole: [1, 2] for N = 3 never enters the loop.
  bool shaped = d.is_array() && d.size() == N;
  bool fits = true;
  // Stops at the first element that is not a number but goes on past one that is too large, so a
  // wrong shape is reported in preference to a range problem: [1e99, "a", 3] gives the shape
  // error.
  for (int i = 0; shaped && i < N; ++i) {
    shaped = d[i].is_number();
    // The shaped test guards the read, since get<double>() throws on a text or null.
    fits = fits && shaped && numberFits<float>(d[i].get<double>());
    if (shaped && fits) out[i] = d[i].get<float>();
  }
  if (!shaped) {
    ctx.error(expected, describeJson(d));
  } else if (!fits) {
    ctx.error(expected + ", each " + fittingNumber<float>(), describeJson(d));
  }
  // On false, out may be partly written: [1, 2, "x"] has already stored 1 and 2. Callers therefore
  // read into a local array and copy it only on success.
  return shaped && fits;
}
}  // namespace detail

template <int N, class V>
struct VectorFieldTraits {
  static std::string expected() { return fmt::format("an array of {} numbers", N); }
  static void assign(V& out, const nlohmann::json& d, FieldContext& ctx) {
    float v[N];
    // readNumbers has already recorded the error, so returning quietly avoids a second one.
    if (!detail::readNumbers<N>(d, v, expected(), ctx)) return;
    for (int i = 0; i < N; ++i) out[i] = v[i];
  }
};
template <>
struct FieldTraits<glm::vec2> : VectorFieldTraits<2, glm::vec2> {};
template <>
struct FieldTraits<glm::vec3> : VectorFieldTraits<3, glm::vec3> {};
template <>
struct FieldTraits<glm::vec4> : VectorFieldTraits<4, glm::vec4> {};

template <>
struct FieldTraits<glm::quat> {
  static std::string expected() { return "an array of 3 Euler angles in degrees"; }
  static void assign(glm::quat& out, const nlohmann::json& d, FieldContext& ctx) {
    float v[3];
    if (!detail::readNumbers<3>(d, v, expected(), ctx)) return;
    out = rotationFromEulerDegrees({v[0], v[1], v[2]});
  }
};

/// A curve as its keys: [[x, y], ...], sorted by x when read.
template <>
struct FieldTraits<math::LinearCurve> {
  static std::string expected() { return "an array of [x, y] keys"; }
  static void assign(math::LinearCurve& out, const nlohmann::json& d, FieldContext& ctx) {
    // An empty array is an error too, so a curve read from data has at least one key.
    if (!d.is_array() || d.empty()) return ctx.error(expected(), describeJson(d));
    std::vector<glm::vec2> keys;
    for (const auto& key : d) {
      float xy[2];
      // One bad key gives up the whole curve: the keys read so far are dropped and the field keeps
      // its former curve. The error shows that key, not the full array.
      if (!detail::readNumbers<2>(key, xy, expected(), ctx)) return;
      keys.emplace_back(xy[0], xy[1]);
    }
    out = math::LinearCurve(std::move(keys));
  }
};

template <>
struct FieldTraits<Ref<Node>> {
  static std::string expected() { return "a node path or null"; }
  static void assign(Ref<Node>& out, const nlohmann::json& d, FieldContext& ctx) {
    // Null is a valid way to say no node and clears the reference without an error.
    if (d.is_null()) return out.reset();
    if (!d.is_string()) return ctx.error(expected(), describeJson(d));
    // After a failed lookup the context has recorded the error and returned nullptr, so the former
    // target is not kept.
    out.reset(ctx.resolveNode(d.get<std::string>()));
  }
};

/// A component reference names the node that carries it; the first component of the type there.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static std::string expected() { return "the path of a node with a " + std::string(C::TypeName); }
  static void assign(Ref<C>& out, const nlohmann::json& d, FieldContext& ctx) {
    if (d.is_null()) return out.reset();
    if (!d.is_string()) return ctx.error(expected(), describeJson(d));
    Node* n = ctx.resolveNode(d.get<std::string>());
    // The failed path is already reported. Unlike a plain node reference, this one keeps its
    // former target here and when the component is missing.
    if (!n) return;
    C* c = n->getComponent<C>();
    if (!c) return ctx.error(expected(), "node " + n->path() + " without one");
    out.reset(c);
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static std::string expected() { return "an array"; }
  static void assign(std::vector<E>& out, const nlohmann::json& d, FieldContext& ctx) {
    // Joins both wordings, so a list of vec3 reads "an array of an array of 3 numbers".
    if (!d.is_array())
      return ctx.error(expected() + " of " + FieldTraits<E>::expected(), describeJson(d));
    // Clearing before resizing gives every element a fresh default instead of a value from the old
    // list. For floats, [1, "x", 3] becomes 1, 0, 3 with one error.
    out.clear();
    out.resize(d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
      // The index joins the error path while its element is read, so a problem in the third
      // element is reported under 2. Each push needs its pop, or later errors would carry a wrong
      // path.
      ctx.push(std::to_string(i));
      FieldTraits<E>::assign(out[i], d[i], ctx);
      ctx.pop();
    }
  }
};

/// Assets are shared: every field naming the same file gets the same object.
template <class A>
    struct FieldTraits < std::shared_ptr<A>,
    std::enable_if_t < requires {
  // Matches only types with an AssetKind member, whose text also names the asset in errors.
  A::AssetKind;
} >> {static std::string expected(){return std::string("the path of ") + A::AssetKind +
                                           " in the assets folder";
}  // namespace pounce
static void assign(std::shared_ptr<A>& out, const nlohmann::json& d, FieldContext& ctx) {
  if (d.is_null()) return out.reset();
  if (!d.is_string()) return ctx.error(expected(), describeJson(d));
  // The cast from shared_ptr<void> is unchecked: it relies on the loader returning an object of
  // exactly the type named by typeid(A). A failed load stores null, its error already recorded.
  out = std::static_pointer_cast<A>(ctx.loadAsset(typeid(A), d.get<std::string>()));
}
}
;

template <>
struct FieldTraits<std::shared_ptr<const Prefab>> {
  static std::string expected() { return "the path of a template file in the assets folder"; }
  static void assign(std::shared_ptr<const Prefab>& out, const nlohmann::json& d,
                     FieldContext& ctx) {
    if (d.is_null()) return out.reset();
    if (!d.is_string()) return ctx.error(expected(), describeJson(d));
    // As with assets, a failed load leaves the field null after the loader has recorded why.
    out = ctx.loadPrefab(d.get<std::string>());
  }
};

}  // namespace pounce
