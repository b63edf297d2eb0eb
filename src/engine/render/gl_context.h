// GL context state: whether a GL context is current on this thread, so objects that outlive
// the window (textures, meshes held by assets) free their GPU copies only while it exists.
// GL is used only on the thread where the context was made current; debug and sanitizer
// builds check that where the renderer, the painter and the screenshots use it.
#pragma once

#include <string_view>

namespace pounce::gl {

/// The window sets this when its context is made current (on the calling thread, which from
/// then on is the GL thread) and clears it before destroying it.
void setContextLive(bool live) noexcept;
/// A context is live and current on the calling thread.
[[nodiscard]] bool contextLive() noexcept;
/// Grows each time a new context goes live; GPU names from an older context are stale.
[[nodiscard]] unsigned contextGeneration() noexcept;
/// Where contracts are on: aborts when a live context belongs to another thread. `what` says
/// what was about to use GL.
void checkThread(std::string_view what) noexcept;

/// Frees a texture name made in context `generation` if that context is still live here.
void releaseTexture(unsigned name, unsigned generation) noexcept;

}  // namespace pounce::gl
