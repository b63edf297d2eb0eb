// UiCall: one by-name call that the scene wires to a control (a button's onClick, a toggle's
// onValueChanged). In a scene file:
//   {"target": "/GameManager", "component": "GameManager", "method": "GameStart"}
//   {"target": "/UI/Shop", "component": "ShopMenu", "method": "SetLevel", "argument": 2}
// The component type and the method are checked when the scene loads, through the same
// reflected table that Component::call uses: a wrong name is a load error naming the node,
// the type and the valid names. A call whose argument is left out and whose control has a value
// of its own (UiValueCall, a toggle) passes that value.
#pragma once

#include "engine/core/field_types.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

#include <optional>
#include <string>
#include <vector>

namespace pounce {

class Component;
class Node;

struct UiCall {
  Ref<Node> target;       ///< the node whose component is called
  std::string component;  ///< its type name, as registered
  std::string method;     ///< a by-name method of that type
  Value argument;         ///< empty: none (or the control's own value, see UiValueCall)

  /// The component the call resolved to; filled by the load check or by the first call.
  Ref<Component> bound;
};

/// A call that receives the control's value (a toggle's isOn) when it sets no argument.
struct UiValueCall : UiCall {};

struct UiCallProblem {
  std::string field;  ///< the entry that is wrong: "target", "component", "method" or "argument"
  std::string expected;
  std::string found;
};

/// Finds the component and checks the method and its argument; nullopt when the call is sound.
/// `controlValue` is the kind of value the control passes ("" for none, "bool" for a toggle).
[[nodiscard]] std::optional<UiCallProblem> resolveUiCall(UiCall& call,
                                                         std::string_view controlValue);

/// Runs the call (resolving it first if needed); returns an error text, empty on success.
/// `controlValue` is passed when the call sets no argument of its own and the method takes one.
std::string invokeUiCall(UiCall& call, const Value& controlValue = {});

/// "/UI/Start: GameManager.GameStart(true)": how logs name a call.
[[nodiscard]] std::string describeUiCall(const UiCall& call);

namespace detail {
void checkUiCall(const Node& owner, std::string_view list, std::size_t index, UiCall& call,
                 std::string_view controlValue);
void reportUiCallError(std::string_view owner, std::string_view list, std::size_t index,
                       std::string_view error);
void assignUiCall(UiCall& out, const nlohmann::json& data, FieldContext& ctx,
                  std::string_view controlValue);
}  // namespace detail

/// Resolves the calls wired in code and logs each problem loudly, naming `owner` and the list
/// ("Button onClick"); scene wiring was already checked when the scene loaded.
template <class Call>
void checkUiCalls(const Node& owner, std::string_view list, std::vector<Call>& calls,
                  std::string_view controlValue) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (!calls[i].bound) {
      detail::checkUiCall(owner, list, i, calls[i], controlValue);
    }
  }
}

/// Runs the calls in order; one that fails is logged and skipped. The list is taken by value:
/// a call may destroy the control that owns it.
template <class Call>
void runUiCalls(const std::string& ownerPath, std::string_view list, std::vector<Call> calls,
                const Value& controlValue = {}) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string err = invokeUiCall(calls[i], controlValue);
    if (!err.empty()) {
      detail::reportUiCallError(ownerPath, list, i, err);
    }
  }
}

template <>
struct FieldTraits<UiCall> {
  static std::string expected() {
    return "an object with target, component, method and an optional argument";
  }
  static void assign(UiCall& out, const nlohmann::json& d, FieldContext& ctx) {
    detail::assignUiCall(out, d, ctx, "");
  }
};

template <>
struct FieldTraits<UiValueCall> {
  static std::string expected() { return FieldTraits<UiCall>::expected(); }
  static void assign(UiValueCall& out, const nlohmann::json& d, FieldContext& ctx) {
    detail::assignUiCall(out, d, ctx, "bool");
  }
};

}  // namespace pounce
