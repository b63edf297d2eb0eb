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

}  // namespace pounce
