#include "engine/window/window_geometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pounce {

#ifdef POUNCE_WINDOW_X11

std::optional<glm::ivec2> realWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
    return std::nullopt;
  }
  return glm::ivec2(attributes.width, attributes.height);
}

// SDL leaves these events off by default.
void listenForServerResizes() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool isServerResize(const SDL_Event& event) {
  // The subsystem is checked before the union's x11 member is read.
  return event.type == SDL_SYSWMEVENT && event.syswm.msg &&
         event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
         event.syswm.msg->msg.x11.event.type == ConfigureNotify;
}

#else

std::optional<glm::ivec2> realWindowSize(SDL_Window* /*window*/) {
  return std::nullopt;
}

void listenForServerResizes() {}

bool isServerResize(const SDL_Event& /*event*/) {
  return false;
}

#endif

}  // namespace pounce
