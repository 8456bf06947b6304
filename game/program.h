// The program's start-up and its frame loop.
#pragma once

#include <cstdint>

namespace game {

// Brings the console up from data\graphics.txt and sets the game up. Throws
// display::FatalError for a fault in the data files.
void StartUp();
// One iteration of the loop: clear, the game's frame, flip. False once the
// window's close request has been seen.
bool RunFrame();
// Start-up, then frames until the window is closed.
void Run();

}  // namespace game
