// The renderer's shaders, as bodies without a version line (see ShaderProgram): lit meshes and
// the soft shadow discs, particle billboards and the 2D painter.
#pragma once

#include <span>

namespace pounce {

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};

/// Lit meshes and shadow discs, drawn as instances.
[[nodiscard]] const ShaderSource& litShader() noexcept;
[[nodiscard]] const ShaderSource& particleShader() noexcept;
[[nodiscard]] const ShaderSource& painterShader() noexcept;
/// All of them, to check they compile for every target.
[[nodiscard]] std::span<const ShaderSource* const> allShaders() noexcept;

}  // namespace pounce
