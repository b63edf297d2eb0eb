/*
 * Holds the untemplated half of reflection: lookups by name, the name lists and argument errors,
 * and the steps that need the full Component, Node and Scene types. By-name calls made in
 * reflect.h convert their argument first. A failed conversion comes back as nullopt and ends up as
 * the text from wrongArgument.
 */
#include "engine/core/reflect.h"

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

#include <fmt/format.h>

namespace pounce {

// The first match wins, so an entry listed before inherit() hides a base entry of the same name.
const FieldInfo* TypeInfo::field(std::string_view n) const noexcept {
  for (const FieldInfo& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const noexcept {
  for (const MethodInfo& m : methods) {
    if (m.name == n) return &m;
  }
  return nullptr;
}

namespace {
template <class List>
std::string joinNames(const List& list) {
  if (list.empty()) return "(none)";
  std::string out;
  for (const auto& item : list) {
    if (!out.empty()) out += ", ";
    out += item.name;
  }
  return out;
}
}  // namespace

std::string TypeInfo::fieldNames() const {
  return joinNames(fields);
}
std::string TypeInfo::methodNames() const {
  return joinNames(methods);
}

namespace detail {

std::string wrongArgument(std::string_view type, std::string_view method, std::string_view expected,
                          const Value& found) {
  // A number is shown by value: it may be the right kind and still not fit.
  const auto* number = std::get_if<double>(&found);
  // Passing 300 where 0 to 255 fits ends in "not the number 300".
  return fmt::format("{}.{} takes {}, not {}", type, method, expected,
                     number ? fmt::format("the number {}", *number) : valueKind(found));
}

// A node reference passes through even when empty, but a path that finds no node is refused.
std::optional<Ref<Node>> ArgTraits<Ref<Node>>::from(const Value& v, const Component& owner) {
  if (const auto* node = std::get_if<Ref<Node>>(&v)) return *node;
  if (const auto* path = std::get_if<std::string>(&v)) {
    if (Node* found = owner.scene().find(*path)) return Ref<Node>(found);
  }
  return std::nullopt;
}

void startReflectedRoutine(Component& owner, Routine routine) {
  owner.startRoutine(std::move(routine));
}

}  // namespace detail
}  // namespace pounce
