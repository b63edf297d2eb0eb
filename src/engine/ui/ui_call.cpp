/*
 * Turns a call wired by names into a bound component and a checked method, then runs it. Scene
 * data comes in through assignUiCall, calls wired in code through checkUiCall, and a running
 * control through invokeUiCall, which resolves late when nothing is bound. All three go through
 * resolveUiCall, so they apply the same rules. The bound reference is the shared state: it is set
 * only after the checks have passed, so a call that is bound skips them.
 */
#include "engine/ui/ui_call.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/reflect.h"

#include <fmt/format.h>

namespace pounce {

namespace {

// Of two live components with the same type name, the first in the node's order takes the call.
Component* componentNamed(const Node& node, std::string_view type) {
  for (const auto& c : node.components()) {
    if (c->alive() && c->typeName() == type) {
      return c.get();
    }
  }
  return nullptr;
}

std::string componentNames(const Node& node) {
  std::string out;
  for (const auto& c : node.components()) {
    if (!c->alive()) {
      continue;
    }
    if (!out.empty()) {
      out += ", ";
    }
    out += c->typeName();
  }
  return out.empty() ? "(none)" : out;
}

std::string describeValue(const Value& v) {
  // The cases follow the order of Value's alternatives: 1 is a number, 2 a bool, 3 a text. If that
  // order changes, std::get throws here.
  switch (v.index()) {
    case 1:
      return fmt::format("number {}", std::get<double>(v));
    case 2:
      return std::get<bool>(v) ? "true" : "false";
    case 3:
      return fmt::format("text \"{}\"", std::get<std::string>(v));
    default:
      return "no argument";
  }
}

// Null when the bound component is gone, so callers must test the result.
const MethodInfo* methodOf(const UiCall& call) {
  const Component* c = call.bound.get();
  return c ? c->typeInfo().method(call.method) : nullptr;
}

}  // namespace

std::optional<UiCallProblem> resolveUiCall(UiCall& call, std::string_view controlValue) {
  // An earlier binding is dropped first, so a failed resolve leaves the call unbound and the next
  // invoke tries again.
  call.bound.reset();
  const Node* node = call.target.get();
  if (!node) {
    return UiCallProblem{"target", "the path of the node to call", "no node"};
  }
  Component* c = componentNamed(*node, call.component);
  if (!c) {
    return UiCallProblem{"component",
                         fmt::format("a component of {}: {}", node->path(), componentNames(*node)),
                         inQuotes(call.component)};
  }
  const TypeInfo& info = c->typeInfo();
  const MethodInfo* m = info.method(call.method);
  if (!m) {
    return UiCallProblem{
        "method",
        fmt::format("a method of {} on {}: {}", info.name, node->path(), info.methodNames()),
        inQuotes(call.method)};
  }
  const std::string given = valueKind(call.argument);
  // An argument of the call's own must match the method's kind exactly; nothing is converted. The
  // text "on" for a method that takes a bool yields expected "a bool (... takes one)", found text
  // "on".
  if (call.argument.index() != 0) {
    if (m->argKind != given) {
      return UiCallProblem{
          "argument",
          m->argKind.empty()
              ? fmt::format("no argument ({}.{} takes none)", info.name, m->name)
              : fmt::format("a {} ({}.{} takes one)", m->argKind, info.name, m->name),
          describeValue(call.argument)};
    }
    // numberRefusal is optional and is asked about numbers only. An empty answer accepts the
    // number; any other text becomes the expected part of the problem.
    const auto* number = std::get_if<double>(&call.argument);
    if (const std::string takes = number && m->numberRefusal ? m->numberRefusal(*number) : "";
        !takes.empty()) {
      return UiCallProblem{"argument",
                           fmt::format("{} ({}.{} takes one)", takes, info.name, m->name),
                           describeValue(call.argument)};
    }
  } else if (!m->argKind.empty() && m->argKind != controlValue) {
    // Reached when the method wants a value that neither the call nor the control supplies. A
    // UiValueCall loaded from a scene passes "bool" and may reach a bool method; a plain UiCall
    // passes "" and may not.
    return UiCallProblem{"argument",
                         fmt::format("a {} ({}.{} takes one)", m->argKind, info.name, m->name),
                         "no argument"};
  }
  call.bound.reset(c);
  return std::nullopt;
}

std::string invokeUiCall(UiCall& call, const Value& controlValue) {
  if (!call.target) {
    return describeUiCall(call) + ": its target node is gone";
  }
  // A binding that has become empty is resolved again, which may pick another component of the
  // same type on the target.
  if (!call.bound) {
    const std::string_view passes = controlValue.index() == 0 ? "" : valueKind(controlValue);
    if (auto problem = resolveUiCall(call, passes)) {
      return fmt::format("{}: {} expected {}, found {}", describeUiCall(call), problem->field,
                         problem->expected, problem->found);
    }
  }
  const MethodInfo* m = methodOf(call);
  // The control's value is used only when the call has no argument and the method takes one. A
  // toggle wired to a method without parameters therefore passes the empty argument, not true.
  const bool useOwn = call.argument.index() != 0 || !m || m->argKind.empty();
  return call.bound->call(call.method, useOwn ? call.argument : controlValue);
}

std::string describeUiCall(const UiCall& call) {
  const Node* n = call.target.get();
  std::string out =
      fmt::format("{}.{} on {}", call.component, call.method, n ? n->path() : "(no node)");
  if (call.argument.index() != 0) {
    out += " with " + describeValue(call.argument);
  }
  return out;
}

namespace detail {

void checkUiCall(const Node& owner, std::string_view list, std::size_t index, UiCall& call,
                 std::string_view controlValue) {
  // A problem is only logged: the call stays in the list unbound, and invokeUiCall tries to
  // resolve it again when it runs.
  if (auto problem = resolveUiCall(call, controlValue)) {
    log::error(fmt::format("ui: [{}] {} {} ({}): {} expected {}, found {}; the call will fail",
                           owner.path(), list, index, describeUiCall(call), problem->field,
                           problem->expected, problem->found));
  }
}

void reportUiCallError(std::string_view owner, std::string_view list, std::size_t index,
                       std::string_view error) {
  log::error(fmt::format("ui: [{}] {} {}: {}; the call is skipped", owner, list, index, error));
}

void assignUiCall(UiCall& out, const nlohmann::json& d, FieldContext& ctx,
                  std::string_view controlValue) {
  // Starting from a blank call keeps no entry or binding of an earlier value.
  out = UiCall{};
  if (!d.is_object()) {
    return ctx.error(FieldTraits<UiCall>::expected(), describeJson(d));
  }
  // These record that a key is present, whatever its value, so an entry with a bad value does not
  // count as missing.
  bool hasTarget = false;
  bool hasComponent = false;
  bool hasMethod = false;
  for (auto it = d.begin(); it != d.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    ctx.push(key);
    if (key == "target") {
      hasTarget = true;
      FieldTraits<Ref<Node>>::assign(out.target, v, ctx);
    } else if (key == "component" || key == "method") {
      std::string& field = key == "component" ? out.component : out.method;
      (key == "component" ? hasComponent : hasMethod) = true;
      FieldTraits<std::string>::assign(field, v, ctx);
    } else if (key == "argument") {
      if (v.is_number()) {
        out.argument = v.get<double>();
      } else if (v.is_boolean()) {
        out.argument = v.get<bool>();
      } else if (v.is_string()) {
        out.argument = v.get<std::string>();
      } else if (!v.is_null()) {
        // Null never gets here: it leaves the argument empty, as if the key were left out.
        ctx.error("a number, true or false, or a text", describeJson(v));
      }
    } else {
      ctx.error("one of target, component, method, argument", inQuotes(key));
    }
    ctx.pop();
  }
  if (!hasTarget || !hasComponent || !hasMethod) {
    return ctx.error("an object with target, component and method", describeJson(d));
  }
  if (!out.target) {
    return;  // the broken path is already reported
  }
  if (auto problem = resolveUiCall(out, controlValue)) {
    // The problem's field doubles as the key, so a wrong method name is reported at the "method"
    // entry.
    ctx.push(problem->field);
    ctx.error(problem->expected, problem->found);
    ctx.pop();
  }
}

}  // namespace detail
}  // namespace pounce
