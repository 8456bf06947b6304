// The benchmarks' console of the game's size whose every cell changes from
// one frame to the next.
#pragma once

#include <cstdint>

#include "console/tilemap.h"

namespace bench {

inline constexpr int kConsoleCells = 36;

// Gives every cell of the grid a glyph and colours that differ from those of
// frame n - 1 (foreground and background never equal, so glyphs are drawn).
inline void PaintFrame(console::tilemap& grid, long n) {
  for (int y = 0; y < grid.tmaph; ++y)
    for (int x = 0; x < grid.tmapw; ++x)
      grid.SetTile(x, y, static_cast<std::uint8_t>(x + y + n),
                   static_cast<std::uint8_t>(x * 7L + n), static_cast<std::uint8_t>(y * 5L + n + 1),
                   1);
}

}  // namespace bench
