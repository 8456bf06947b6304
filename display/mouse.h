// The mouse in console cells, with one release edge per button per frame.
#pragma once

#include <cstdint>

namespace display {

inline std::int32_t MouseCellX = 0;
inline std::int32_t MouseCellY = 0;
inline std::int32_t MouseLeftDown = 0;
inline std::int32_t MouseRightDown = 0;
inline std::int32_t MouseMiddleDown = 0;
inline std::int32_t MouseLeftReleased = 0;
inline std::int32_t MouseRightReleased = 0;
inline std::int32_t MouseMiddleReleased = 0;

void UpdateMouse();
int MouseInCells(int x, int y, int w, int h);

}  // namespace display
