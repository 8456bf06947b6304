// The mouse in console cells, with one release edge per button per frame:
// call UpdateMouse once a frame, then read the globals, which hold still
// until the next call.
#pragma once

#include <cstdint>

namespace display {

inline std::int32_t MouseCellX = 0;           // window cell column under the pointer, unclamped
inline std::int32_t MouseCellY = 0;           // window cell row under the pointer
inline std::int32_t MouseLeftDown = 0;        // 1 while the left button is down
inline std::int32_t MouseRightDown = 0;       // 1 while the right button is down
inline std::int32_t MouseMiddleDown = 0;      // 1 while the middle button is down
inline std::int32_t MouseLeftReleased = 0;    // 1 for the one update after the left button came up
inline std::int32_t MouseRightReleased = 0;   // the same for the right button
inline std::int32_t MouseMiddleReleased = 0;  // the same for the middle button

// Reads the pointer and the buttons into the globals above: the pixel
// position divided by the glyph size and the scale, the buttons' states and
// their release edges. Needs an open console.
void UpdateMouse();
// 1 when the cell of the last UpdateMouse lies in the w × h cells whose
// top-left cell is (x, y), else 0 (always 0 for w or h of 0 or below).
int MouseInCells(int x, int y, int w, int h);

}  // namespace display
