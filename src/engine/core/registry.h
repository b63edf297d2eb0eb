// ComponentRegistry: component types by name, as scene files and scripted calls write them.
#pragma once

#include "engine/core/reflect.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

class ComponentRegistry {
 public:
  struct Entry {
    const TypeInfo* info;
    std::function<std::unique_ptr<Component>()> make;
  };

  template <class T>
  ComponentRegistry& add() {
    entries_[std::string(T::TypeName)] =
        Entry{&typeInfoOf<T>(), [] { return std::make_unique<T>(); }};
    return *this;
  }
  [[nodiscard]] const Entry* find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
  }
  /// Every registered name, sorted, for error messages.
  [[nodiscard]] std::string names() const;

 private:
  std::map<std::string, Entry> entries_;
};

using AddComponentType = void (*)(ComponentRegistry&);

/// The types that registered themselves through ComponentRegistration, in link order.
std::vector<AddComponentType>& selfRegisteredTypes();

/// Adds every type that registered itself (see ComponentRegistration) to `registry`.
void addSelfRegisteredTypes(ComponentRegistry& registry);

/// A namespace-scope constant beside T's definition in its .cpp: T then joins every registry
/// filled by addSelfRegisteredTypes(), and no other file lists it. The object file must be linked
/// whole (an object library), since nothing else refers to it.
template <class T>
struct ComponentRegistration {
  ComponentRegistration() {
    selfRegisteredTypes().push_back([](ComponentRegistry& registry) { registry.add<T>(); });
  }
};

}  // namespace pounce
