#include "engine/render/gl_context.h"

#include "engine/platform/gl_api.h"

namespace pounce::gl {
namespace {
bool live = false;
unsigned generation = 0;
}  // namespace

void setContextLive(bool on) noexcept {
  if (on && !live) ++generation;
  live = on;
}

bool contextLive() noexcept {
  return live;
}

unsigned contextGeneration() noexcept {
  return generation;
}

void releaseTexture(unsigned name, unsigned made) noexcept {
  if (live && name != 0 && made == generation) glDeleteTextures(1, &name);
}

}  // namespace pounce::gl
