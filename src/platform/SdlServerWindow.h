#pragma once
// What the X server itself says about the game's window. SDL keeps its own idea of the window's size,
// which a fullscreen request sets to the display's even when nothing on the server carried it out.
#include <optional>

#include "engine/render/Geometry2D.h"

struct SDL_Window;

namespace engine {

// The window's size in pixels on the server (x and y are 0); nothing when it is not an X window.
std::optional<RectI> ServerWindowSize(SDL_Window* window);

// False on an X display where no window manager announces itself, so a fullscreen request goes
// unanswered; true on an X display with one and on every other kind of display.
bool WindowManagerAnswers(SDL_Window* window);

}  // namespace engine
