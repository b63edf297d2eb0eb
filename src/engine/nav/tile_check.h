// Checks a baked tile's data before Detour reads it: Detour trusts the counts and indices in a
// tile, so a damaged asset file would otherwise be read out of bounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pounce::nav_detail {

/// Far beyond any level, yet small enough that Detour's squared distances stay finite: with a
/// corner at 1e30 every distance is infinite, and its nearest-point search finds no edge at all.
inline constexpr float kFarthest = 1e5f;

/// Empty when the tile is whole and consistent; otherwise what is wrong with it.
[[nodiscard]] std::string checkTile(std::span<const std::uint8_t> tile);

}  // namespace pounce::nav_detail
