// What the display server really did with a window, where SDL lets us ask it. SDL takes a
// fullscreen switch as done once it has asked for it; with no window manager to carry it out the
// window keeps its size while SDL reports the display's.
#pragma once

#include <glm/vec2.hpp>

#include <optional>

struct SDL_Window;
union SDL_Event;

namespace pounce {

/// The window's size in the display server's own pixels (X11); empty where it cannot be asked
/// (Wayland, offscreen, a build without X11).
[[nodiscard]] std::optional<glm::ivec2> realWindowSize(SDL_Window* window);

/// Asks SDL to pass on the display server's own events (SDL_SYSWMEVENT) that
/// isServerResize() looks at.
void listenForServerResizes();

/// True for the display server's notice that a window changed size, which SDL passes on as its
/// own event only when the size differs from what it already believed.
[[nodiscard]] bool isServerResize(const SDL_Event& event);

}  // namespace pounce
