/// @file
/// The real window: SDL2 for the window, drawing, input, message box and clock.
/// On X11 the keys are read on an X connection of the backend's own; on other
/// displays (Wayland) SDL brings them, with the same codes, events and text.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <memory>

#include "platform.h"

namespace glyphconsole::platform {

/// Starts SDL's video. Throws WindowError when there is no real display (SDL
/// would otherwise fall back to an invisible offscreen driver).
/// @return the backend, to hand to Install
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace glyphconsole::platform
