// The benchmarks' consoles: the game's size by default, whose cells change
// from one frame to the next, all of them or one at random.
#pragma once

#include <cstdint>

#include <glyphconsole/console/tilemap.h>

using namespace glyphconsole;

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

// Gives one cell, picked by a fixed pseudo-random sequence from frame n, a
// glyph and colours that differ from what it showed, the way a cursor or a
// clock changes a still screen.
inline void PaintOneCell(console::tilemap& grid, long n) {
  // A 64-bit mix of n (splitmix64's finaliser): the same cells in every run.
  std::uint64_t z = static_cast<std::uint64_t>(n) + 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  const int cells = grid.tmapw * grid.tmaph;
  const int cell = static_cast<int>(z % static_cast<std::uint64_t>(cells));
  const int x = cell % grid.tmapw, y = cell / grid.tmapw;
  std::uint8_t glyph = 0, fg = 0, bg = 0;
  grid.GrabTile(x, y, glyph, fg, bg);
  // Colours 0..254 (255 keeps a cell's own), foreground never the background.
  const auto next = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 1) % 255); };
  fg = next(fg);
  bg = next(bg) == fg ? next(next(bg)) : next(bg);
  grid.SetTile(x, y, static_cast<std::uint8_t>(glyph + 1), fg, bg, 1);
}

}  // namespace bench
