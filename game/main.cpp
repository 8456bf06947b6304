// The game's entry: whatever ends start-up early (a fault in the data files,
// no display to open the window on, too little memory) leaves one line on
// stderr and exit status -1.
#include <iostream>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/sdl_backend.h>

#include "program.h"

using namespace glyphconsole;

int main() {
  const int status = game::Guarded(
      [] {
        if (!platform::EnterProgramDirectory()) {
          throw display::FatalError("Cannot find the directory that holds the program");
        }
        platform::Install(platform::MakeSdlBackend());
        game::Run();
      },
      std::cerr);
  platform::Install(nullptr);
  return status;
}
