// The real window: SDL2 for the window, drawing, input, message box and clock.
#pragma once

#include <memory>

#include "platform.h"

namespace platform {

// Starts SDL's video. Throws WindowError when there is no real display (SDL
// would otherwise fall back to an invisible offscreen driver).
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace platform
