// The game's entry: a fault in the data files, or no display to open the
// window on, ends start-up with the message on stderr and exit status -1.
#include <iostream>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/sdl_backend.h>

#include "game/program.h"

int main() {
  try {
    if (!platform::EnterProgramDirectory()) {
      throw display::FatalError("Cannot find the directory that holds the program");
    }
    platform::Install(platform::MakeSdlBackend());
    game::Run();
  } catch (const display::FatalError& e) {
    std::cerr << e.what() << '\n';
    return -1;
  } catch (const platform::WindowError& e) {
    std::cerr << e.what() << '\n';
    return -1;
  }
  platform::Install(nullptr);
  return 0;
}
