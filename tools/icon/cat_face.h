// The game's icon: the cat's face, drawn from a few shapes at any size.
#pragma once

#include <cstdint>
#include <vector>

namespace pounce_icon {

/// RGBA8 pixels of a `size` x `size` icon, top row first, transparent around the face.
[[nodiscard]] std::vector<std::uint8_t> drawCatFace(int size);

}  // namespace pounce_icon
