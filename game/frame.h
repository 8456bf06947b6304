// The game's set-up and its frame: input, rules, screen texts and drawing,
// in a fixed order.
#pragma once

#include <cstdint>

#include <glyphconsole/platform/platform.h>

#include "library.h"

namespace game {

// The frames counted since start-up.
// Each global below names a field of frame_state, so ResetFrameCount()
// returns them all to their start values.
struct FrameState {
  std::int32_t FrameCount = 0;
};
inline FrameState frame_state;
inline std::int32_t& FrameCount = frame_state.FrameCount;
inline void ResetFrameCount() { frame_state = FrameState{}; }

// A new tip is chosen by each frame that starts with a count that is a
// multiple of TipFrames; a won or lost round's banner shows for BlinkFrames
// frames, then hides for as many.
inline constexpr int TipFrames = 512;
inline constexpr int BlinkFrames = 40;

inline constexpr int RestartKey = 'R';
inline constexpr int HelpKey = platform::key::F1;
// Toggles fullscreen, as Alt+Enter does.
inline constexpr int FullscreenKey = platform::key::F11;

// Where the board and the help window lie in the window, in cells.
inline constexpr int BoardLeft = 2;
inline constexpr int BoardTop = 3;

// Creates the game's grids, lays out the first round and fills the tips;
// once, after the console is open.
void CreateGame();
// One frame of the game: tip, mouse, clock, clicks, keys, then its grids
// drawn in their fixed order.
void Frame();
// How many of the coming frames would draw what the last one drew unless
// input comes: those before the next tip and, while a banner blinks, before
// it shows or hides. The clock's seconds are NextClockChange's.
int StillFrames();

}  // namespace game
