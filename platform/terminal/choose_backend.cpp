// Which backend a desktop program gets: a window, or the text terminal it
// was started in.
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/sdl_backend.h>

#include "terminal_backend.h"

namespace glyphconsole::platform {
namespace {

// GLYPHCONSOLE_BACKEND's value, empty when unset.
std::string_view Chosen() {
  const char* chosen = std::getenv("GLYPHCONSOLE_BACKEND");
  return chosen ? chosen : "";
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() {
  if (Chosen() == "terminal") return MakeTerminalBackend();
  // Without a display, a program started in a terminal (as over SSH) plays
  // there.
  if (Chosen() != "window" && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && isatty(STDIN_FILENO) &&
      isatty(STDOUT_FILENO)) {
    return MakeTerminalBackend();
  }
  return MakeSdlBackend();
}

std::unique_ptr<Backend> MakeBackend(int argc, const char* const* argv) {
  if (Chosen() != "window") {
    for (int i = 1; i < argc; ++i) {
      if (std::string_view(argv[i]) == "--terminal") return MakeTerminalBackend();
    }
  }
  return MakeWindowBackend();
}

}  // namespace glyphconsole::platform
