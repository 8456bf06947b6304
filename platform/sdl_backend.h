/// @file
/// The real window: SDL2 for the window, drawing, input, message box and clock.
/// On X11 the keys are read on an X connection of the backend's own; on other
/// displays (Wayland) SDL brings them, with the same codes, events and text.
#pragma once

#include <memory>

#include "platform.h"

namespace glyphconsole::platform {

/// Starts SDL's video. Throws WindowError when there is no real display (SDL
/// would otherwise fall back to an invisible offscreen driver).
/// @return the backend, to hand to Install
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace glyphconsole::platform
