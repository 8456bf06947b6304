#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include <glyphconsole/console/tilemap.h>

namespace glyphconsole::console {

std::int32_t tilemap::FloodFill(tilemap& target, std::int32_t x, std::int32_t y, std::uint8_t glyph,
                                std::uint8_t fg, std::uint8_t bg, std::int32_t diagonal,
                                std::int32_t paintall, std::int32_t force) {
  const std::size_t plane = tmapw > 0 && tmaph > 0
                                ? static_cast<std::size_t>(tmapw) * static_cast<std::size_t>(tmaph)
                                : 0;
  std::vector<std::int32_t> visited(plane, 0);
  std::deque<cellpoint> work;
  std::int32_t count = 0;

  // A start outside the grid compares against the blank cell.
  std::uint8_t seed_glyph = 0, seed_fg = 0, seed_bg = 0;
  GrabTile(x, y, seed_glyph, seed_fg, seed_bg);

  // The start cell is not marked: it joins the region only when one of its
  // matching neighbours reaches back to it.
  work.push_back(cellpoint::Create(x, y));
  while (!work.empty()) {
    const cellpoint c = work.front();
    work.pop_front();
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) {
        const std::int64_t nx = std::int64_t{c.x} + i;
        const std::int64_t ny = std::int64_t{c.y} + j;
        if (nx < 0 || ny < 0 || nx >= tmapw || ny >= tmaph) continue;
        const int steps = std::abs(i) + std::abs(j);
        if (steps == 0 || steps - 1 > diagonal) continue;
        const std::size_t idx = static_cast<std::size_t>(ny) * static_cast<std::size_t>(tmapw) +
                                static_cast<std::size_t>(nx);
        if (visited[idx] != 0) continue;

        // Compare before painting: the target may be this very grid.
        const bool match = tmap[idx] == seed_glyph && tmap[plane + idx] == seed_fg &&
                           tmap[2 * plane + idx] == seed_bg;
        const auto cx = static_cast<std::int32_t>(nx);
        const auto cy = static_cast<std::int32_t>(ny);
        if (paintall != 0) target.SetTile(cx, cy, glyph, fg, bg, force);
        if (match) {
          work.push_back(cellpoint::Create(cx, cy));
          target.SetTile(cx, cy, glyph, fg, bg, force);
          visited[idx] = 1;
          ++count;
        }
      }
    }
  }
  return count;
}

}  // namespace glyphconsole::console
