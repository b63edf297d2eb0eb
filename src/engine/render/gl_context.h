// GL context state: whether a GL context is current on this thread, so objects that outlive
// the window (textures, meshes held by assets) free their GPU copies only while it exists.
#pragma once

namespace pounce::gl {

/// The window sets this when its context is made current and clears it before destroying it.
void setContextLive(bool live) noexcept;
[[nodiscard]] bool contextLive() noexcept;
/// Grows each time a new context goes live; GPU names from an older context are stale.
[[nodiscard]] unsigned contextGeneration() noexcept;

/// Frees a texture name made in context `generation` if that context is still live.
void releaseTexture(unsigned name, unsigned generation) noexcept;

}  // namespace pounce::gl
