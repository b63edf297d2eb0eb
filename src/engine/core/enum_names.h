// Enums that scene files name by text: one table of names per enum gives the lookups both ways
// and the field traits, so an unknown name is a load error that lists the valid ones.
#pragma once

#include "engine/core/field_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pounce {

template <class E, std::size_t N>
using NameTable = std::array<std::pair<std::string_view, E>, N>;

/// The value a name stands for (names are matched exactly), or nothing.
template <class E, std::size_t N>
[[nodiscard]] constexpr std::optional<E> valueNamed(const NameTable<E, N>& table,
                                                    std::string_view name) noexcept {
  for (const auto& [n, v] : table) {
    if (n == name) return v;
  }
  return std::nullopt;
}

/// The name of a value; empty for a value missing from the table.
template <class E, std::size_t N>
[[nodiscard]] constexpr std::string_view nameOf(const NameTable<E, N>& table, E value) noexcept {
  for (const auto& [n, v] : table) {
    if (v == value) return n;
  }
  return {};
}

/// "a, b, c": every name of the table, for error messages.
template <class E, std::size_t N>
[[nodiscard]] std::string joinedNames(const NameTable<E, N>& table) {
  std::string out;
  for (const auto& entry : table) {
    if (!out.empty()) out += ", ";
    out += entry.first;
  }
  return out;
}

namespace detail {
/// FieldTraits for an enum read as one of the names of `Table`.
template <class E, const auto& Table>
struct NamedEnumFieldTraits {
  static std::string expected() { return "one of " + joinedNames(Table); }
  static void assign(E& out, const nlohmann::json& d, FieldContext& ctx) {
    if (!d.is_string()) return ctx.error(expected(), describeJson(d));
    const auto value = valueNamed(Table, d.get<std::string>());
    if (!value) return ctx.error(expected(), describeJson(d));
    out = *value;
  }
};
}  // namespace detail

}  // namespace pounce
