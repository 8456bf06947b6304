// The program's start-up and its frame loop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "library.h"

namespace game {

// Brings the console up from data\graphics.txt and sets the game up, the
// random numbers seeded from `seed` or, without one, from the clock. Throws
// display::FatalError for a fault in the data files.
void StartProgram(std::optional<std::uint32_t> seed = std::nullopt);
// One iteration of the loop: clear, the game's frame, flip. False once the
// window's close request has been seen.
bool RunFrame();
// Sleeps, after a frame, through the frames that would draw what it drew
// (Backend::IdleFrames), counting them as run; at once when input came.
void IdleUntilChange();
// Start-up (seeded as StartProgram is), then frames until the window is
// closed, sleeping between them while nothing changes.
void Run(std::optional<std::uint32_t> seed = std::nullopt);

// Runs the program's body and returns its exit status: 0 when it returns,
// -1 when anything is thrown out of it (a fault in the data files, no
// display, too little memory or anything else), after one line on `err`.
int Guarded(const std::function<void()>& body, std::FILE* err);

}  // namespace game
