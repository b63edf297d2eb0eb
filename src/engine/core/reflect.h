// Reflection: each component (and each plain record it holds) lists its scene fields and
// by-name methods once, in a static reflect(Reflector<T>&). Scene loading, `pounce check`,
// delayed calls, animation events, button wiring and scripted calls all read that one table.
//
//   void Dog::reflect(Reflector<Dog>& r) {
//     r.field("speed", &Dog::speed).range(0, 100).method("SetSpeed", &Dog::SetSpeed);
//   }
#pragma once

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace pounce {

class Component;

struct FieldInfo {
  std::string name;
  std::string
      typeName;  ///< what the data must hold, for error messages ("a number", "a node path"...)
  /// Assigns from data; `object` points at the reflected object (a Component* for components).
  std::function<void(void* object, const nlohmann::json&, FieldContext&)> assign;
  std::optional<std::pair<double, double>> range;
};

struct MethodInfo {
  std::string name;
  std::string argKind;  ///< "" for none, else "number", "bool" or "text"
  /// For a number parameter: what it takes when `value` does not fit it ("a whole number from 0
  /// to 255"), empty when it fits. Empty for other methods.
  std::function<std::string(double value)> numberRefusal;
  /// Calls the method on the component; returns an error text, empty on success.
  std::function<std::string(Component&, const Value&)> call;
};

/// A component's check of itself once a scene load has built every node and set every field
/// (for what depends on the whole tree, such as a baked asset made from it).
struct BuiltCheck {
  std::string field;  ///< problems are placed at this field, or at the component when unset
  std::function<void(Component&, CheckContext&)> run;
};

struct TypeInfo {
  std::string name;
  bool isComponent = false;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::optional<BuiltCheck> builtCheck;
  /// Update phases (kQuietUpdate...) seen to run the base Component's empty version, for
  /// objects of exactly `cppType` (a subclass without its own POUNCE_COMPONENT shares the info).
  mutable std::uint8_t quietPhases = 0;
  const std::type_info* cppType = nullptr;

  [[nodiscard]] const FieldInfo* field(std::string_view n) const noexcept;
  [[nodiscard]] const MethodInfo* method(std::string_view n) const noexcept;
  /// "a, b, c": the valid names, for error messages.
  [[nodiscard]] std::string fieldNames() const;
  [[nodiscard]] std::string methodNames() const;
};

template <class T>
const TypeInfo& typeInfoOf();

namespace detail {

template <class A>
struct ArgTraits {
  static_assert(sizeof(A) == 0, "by-name methods take a number, a bool or a text");
};
template <>
struct ArgTraits<bool> {
  static constexpr const char* kind = "bool";
  static std::string expected() { return "a bool"; }
  static std::optional<bool> from(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return std::nullopt;
  }
};
template <class N>
requires std::is_arithmetic_v<N> &&(!std::is_same_v<N, bool>)struct ArgTraits<N> {
  static constexpr const char* kind = "number";
  static std::string expected() { return fittingNumber<N>(); }
  static std::optional<N> from(const Value& v) {
    auto* d = std::get_if<double>(&v);
    if (!d || !numberFits<N>(*d)) return std::nullopt;
    return static_cast<N>(*d);
  }
};
/// A node argument: a node from code, or its path (a text) from a script or a scene.
template <>
struct ArgTraits<Ref<Node>> {
  static constexpr const char* kind = "node";
  static std::string expected() { return "a node"; }
  static std::optional<Ref<Node>> from(const Value& v, const Component& owner);
};
template <>
struct ArgTraits<std::string> {
  static constexpr const char* kind = "text";
  static std::string expected() { return "a text"; }
  static std::optional<std::string> from(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::nullopt;
  }
};

std::string wrongArgument(std::string_view type, std::string_view method, std::string_view expected,
                          const Value& found);
void startReflectedRoutine(Component& owner, Routine routine);

}  // namespace detail

template <class T>
class Reflector {
 public:
  explicit Reflector(TypeInfo& info) : info_(info) {}

  /// A scene field backed by a member.
  template <class M>
  Reflector& field(std::string_view name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<M>::expected();
    f.assign = [member](void* object, const nlohmann::json& data, FieldContext& ctx) {
      FieldTraits<M>::assign(cast(object)->*member, data, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// Limits the last field's numbers to lo..hi; values outside are reported at load.
  Reflector& range(double lo, double hi) {
    FieldInfo& f = info_.fields.back();
    f.range = std::make_pair(lo, hi);
    auto inner = f.assign;
    f.assign = [inner, lo, hi](void* object, const nlohmann::json& data, FieldContext& ctx) {
      if (data.is_number() && (data.get<double>() < lo || data.get<double>() > hi)) {
        ctx.error(fmt::format("a number from {} to {}", lo, hi), data.dump());
        return;
      }
      inner(object, data, ctx);
    };
    return *this;
  }

  /// A by-name method with no argument. A method returning a Routine starts it on the
  /// component when called by name.
  template <class R>
  Reflector& method(std::string_view name, R (T::*fn)()) {
    static_assert(std::is_base_of_v<Component, T>, "only components have by-name methods");
    MethodInfo m;
    m.name = name;
    m.call = [fn, n = std::string(name)](Component& c, const Value& v) -> std::string {
      if (v.index() != 0) return detail::wrongArgument(T::TypeName, n, "no argument", v);
      if constexpr (std::is_void_v<R>) {
        (static_cast<T&>(c).*fn)();
      } else {
        finish(c, (static_cast<T&>(c).*fn)());
      }
      return {};
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  /// A by-name method with one argument: a number, a bool or a text.
  template <class R, class A>
  Reflector& method(std::string_view name, R (T::*fn)(A)) {
    static_assert(std::is_base_of_v<Component, T>, "only components have by-name methods");
    using Arg = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = name;
    m.argKind = detail::ArgTraits<Arg>::kind;
    if constexpr (std::is_arithmetic_v<Arg> && !std::is_same_v<Arg, bool>) {
      m.numberRefusal = [](double value) {
        return numberFits<Arg>(value) ? std::string() : fittingNumber<Arg>();
      };
    }
    m.call = [fn, n = std::string(name)](Component& c, const Value& v) -> std::string {
      auto arg = readArgument<Arg>(v, c);
      if (!arg) return detail::wrongArgument(T::TypeName, n, detail::ArgTraits<Arg>::expected(), v);
      if constexpr (std::is_void_v<R>) {
        (static_cast<T&>(c).*fn)(*arg);
      } else {
        finish(c, (static_cast<T&>(c).*fn)(*arg));
      }
      return {};
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  /// A by-name setter for a property: `call GameManager.sound false` and settings switches.
  template <class V>
  Reflector& property(std::string_view name, void (T::*setter)(V)) {
    return method(name, setter);
  }

  /// Runs `check` after a scene load has built the whole tree; it reports at `field`.
  Reflector& checkBuilt(std::string_view field, void (T::*check)(CheckContext&)) {
    static_assert(std::is_base_of_v<Component, T>, "only components check themselves");
    info_.builtCheck = BuiltCheck{std::string(field), [check](Component& c, CheckContext& ctx) {
                                    (static_cast<T&>(c).*check)(ctx);
                                  }};
    return *this;
  }

  /// Takes over the fields and methods of a reflected base class.
  template <class Base>
  Reflector& inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo& base = typeInfoOf<Base>();
    info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.end(), base.methods.begin(), base.methods.end());
    return *this;
  }

 private:
  static T* cast(void* object) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(object));
    } else {
      return static_cast<T*>(object);
    }
  }
  template <class Arg>
  static std::optional<Arg> readArgument(const Value& v, const Component& c) {
    if constexpr (std::is_same_v<Arg, Ref<Node>>) {
      return detail::ArgTraits<Arg>::from(v, c);
    } else {
      return detail::ArgTraits<Arg>::from(v);
    }
  }
  // A routine returned by a by-name method runs on the component; other results are dropped.
  template <class R>
  static void finish(Component& c, R&& result) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>) {
      detail::startReflectedRoutine(c, std::move(result));
    }
  }

  TypeInfo& info_;
};

/// The reflected type of T, built once from T::reflect.
template <class T>
const TypeInfo& typeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name = std::string(T::TypeName);
    i.isComponent = std::is_base_of_v<Component, T>;
    i.cppType = &typeid(T);
    Reflector<T> r(i);
    T::reflect(r);
    return i;
  }();
  return info;
}

/// Records (plain structs with TypeName and reflect) are assigned from JSON objects.
template <class T>
requires requires(Reflector<T>& r) {
  T::TypeName;
  T::reflect(r);
} &&(!std::is_base_of_v<Component, T>)struct FieldTraits<T> {
  static std::string expected() { return "an object (" + std::string(T::TypeName) + ")"; }
  static void assign(T& out, const nlohmann::json& data, FieldContext& ctx) {
    if (!data.is_object()) return ctx.error(expected(), describeJson(data));
    const TypeInfo& info = typeInfoOf<T>();
    for (auto it = data.begin(); it != data.end(); ++it) {
      const FieldInfo* f = info.field(it.key());
      ctx.push(it.key());
      if (!f) {
        ctx.error("one of the fields of " + info.name + ": " + info.fieldNames(),
                  inQuotes(it.key()));
      } else {
        f->assign(&out, it.value(), ctx);
      }
      ctx.pop();
    }
  }
};

}  // namespace pounce
