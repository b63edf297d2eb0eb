/*
 * Keeps one record for the whole program of whether a GL context is live, which thread owns it and
 * which context it is.
 */
#include "engine/render/gl_context.h"

#include "engine/core/contract.h"
#include "engine/platform/gl_api.h"

#include <fmt/format.h>

#include <atomic>
#include <thread>

namespace pounce::gl {
namespace {
std::atomic<bool> live{false};
std::atomic<std::thread::id> contextThread{};
unsigned generation = 0;

bool onContextThread() noexcept {
  return contextThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}
}  // namespace

void setContextLive(bool on) noexcept {
  if (on) {
    // Repeating the call while live keeps the number, so names already made still match it.
    if (!live.load()) ++generation;
    // Stored before `live`, so a thread that sees `live` true also sees the owner's id.
    contextThread.store(std::this_thread::get_id(), std::memory_order_release);
  } else {
    checkThread("the GL context was closed");
  }
  live.store(on, std::memory_order_release);
}

bool contextLive() noexcept {
  return live.load(std::memory_order_acquire) && onContextThread();
}

unsigned contextGeneration() noexcept {
  return generation;
}

void checkThread(std::string_view what) noexcept {
  POUNCE_EXPECT(!live.load(std::memory_order_acquire) || onContextThread(),
                fmt::format("render: {} on a thread without the GL context; draw and free GPU "
                            "objects on the thread that made the window (the main thread)",
                            what));
}

void releaseTexture(unsigned name, unsigned made) noexcept {
  if (name == 0) return;
  checkThread("a texture was freed");
  // A texture made in context 1 is skipped in context 2, where the same name may belong to another
  // texture.
  if (contextLive() && made == generation) glDeleteTextures(1, &name);
}

}  // namespace pounce::gl
