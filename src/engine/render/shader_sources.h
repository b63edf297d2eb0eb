// The renderer's shaders, as bodies without a version line (see ShaderProgram): lit meshes,
// the soft shadow discs, particle billboards and the 2D painter.
#pragma once

#include <span>

namespace pounce {

struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* defines = "";  ///< lines put before the fragment shader's body
};

/// Lit meshes of matte materials (glossiness 0).
[[nodiscard]] const ShaderSource& litShader() noexcept;
/// Lit meshes with a highlight.
[[nodiscard]] const ShaderSource& litGlossyShader() noexcept;
[[nodiscard]] const ShaderSource& shadowShader() noexcept;
[[nodiscard]] const ShaderSource& particleShader() noexcept;
[[nodiscard]] const ShaderSource& painterShader() noexcept;
/// All of them, to check they compile for every target.
[[nodiscard]] std::span<const ShaderSource* const> allShaders() noexcept;

}  // namespace pounce
