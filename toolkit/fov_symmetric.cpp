// Symmetric shadowcasting: the four quadrants around the origin scanned row
// by row outward, each row between a start and an end slope, with exact
// integer slopes so that no rounding can break the symmetry.
#include <cstdint>
#include <vector>

#include "fov_internal.h"

namespace glyphconsole::toolkit::internal {
namespace {

// A slope n / d across a quadrant, d > 0: a column over a depth.
struct Slope {
  std::int64_t n;
  std::int64_t d;
};

// A row still to scan: its depth and the slopes that bound what is lit.
struct Row {
  int depth;
  Slope start;
  Slope end;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The columns of a row of this depth between the slopes, the centre of the
// first at or past depth × start (ties rounded up), of the last at or before
// depth × end (ties rounded down).
std::int64_t FirstColumn(int depth, Slope s) { return FloorDiv(2 * depth * s.n + s.d, 2 * s.d); }
std::int64_t LastColumn(int depth, Slope s) {
  return -FloorDiv(-(2 * depth * s.n - s.d), 2 * s.d);
}

// One quadrant, as directions in the grid: a row's depth steps along
// (ddx, ddy) from the origin and a column along (cdx, cdy).
struct Quadrant {
  int ddx, ddy, cdx, cdy;
};

}  // namespace

void SymmetricFov(const Grid<bool>& transparent, Point o, Grid<bool>& visible, int radius,
                  bool light_walls) {
  constexpr Quadrant quadrants[] = {{0, -1, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {-1, 0, 0, 1}};
  const int w = transparent.Width();
  const int h = transparent.Height();
  const std::int64_t r2 = static_cast<std::int64_t>(radius) * radius;
  // The recursion of the usual formulation becomes this stack of rows, kept
  // by the thread so that a call allocates nothing once it has grown.
  thread_local std::vector<Row> rows;
  for (const Quadrant& q : quadrants) {
    // How deep the quadrant reaches inside the grid.
    int depth_limit = q.ddx > 0 ? w - 1 - o.x : q.ddx < 0 ? o.x : q.ddy > 0 ? h - 1 - o.y : o.y;
    if (radius > 0 && radius < depth_limit) depth_limit = radius;
    // Columns outside the grid are walls; these bound the ones inside.
    const int col_min = q.cdx != 0 ? -o.x : -o.y;
    const int col_max = q.cdx != 0 ? w - 1 - o.x : h - 1 - o.y;
    rows.clear();
    if (depth_limit >= 1) rows.push_back({1, {-1, 1}, {1, 1}});
    while (!rows.empty()) {
      Row row = rows.back();
      rows.pop_back();
      const int depth = row.depth;
      std::int64_t first = FirstColumn(depth, row.start);
      std::int64_t last = LastColumn(depth, row.end);
      // Columns outside the grid are walls: the row starts as if after one
      // and, when it runs past the grid, ends on one.
      int prev = -1;  // the previous column: -1 none yet, 0 wall, 1 floor
      if (first < col_min) {
        first = col_min;
        prev = 0;
      }
      const bool cut = last > col_max;
      if (cut) last = col_max;
      const int bx = o.x + q.ddx * depth;
      const int by = o.y + q.ddy * depth;
      const std::int64_t depth2 = static_cast<std::int64_t>(depth) * depth;
      for (std::int64_t col = first; col <= last; ++col) {
        const int x = bx + q.cdx * static_cast<int>(col);
        const int y = by + q.cdy * static_cast<int>(col);
        const bool floor = transparent(x, y);
        if (radius == 0 || depth2 + col * col <= r2) {
          // A floor cell is lit when its centre lies between the slopes, a
          // wall when any part of it is.
          if (floor ? col * row.start.d >= depth * row.start.n &&
                          col * row.end.d <= depth * row.end.n
                    : light_walls) {
            visible(x, y) = true;
          }
        }
        if (prev == 0 && floor) {
          row.start = {2 * col - 1, 2 * static_cast<std::int64_t>(depth)};
        } else if (prev == 1 && !floor && depth < depth_limit) {
          rows.push_back({depth + 1, row.start, {2 * col - 1, 2 * static_cast<std::int64_t>(depth)}});
        }
        prev = floor ? 1 : 0;
      }
      if (prev == 1 && depth < depth_limit) {
        rows.push_back({depth + 1, row.start,
                        cut ? Slope{2 * last + 1, 2 * static_cast<std::int64_t>(depth)} : row.end});
      }
    }
  }
}

}  // namespace glyphconsole::toolkit::internal
