// Symmetric shadowcasting: the four quadrants around the origin scanned row
// by row outward, each row between a start and an end slope, with exact
// integer slopes so that no rounding can break the symmetry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fov_internal.h"

namespace glyphconsole::toolkit::internal {
namespace {

// A slope n / d across a quadrant, d > 0, |n| <= d, with where it crosses
// the row being scanned: at depth k the line is k n / d columns from the
// origin's, kept as q + r / d with 0 <= r < d. Stepping a row deeper adds n
// to r, which needs at most one carry: the bounds of every row come without
// a division.
struct Slope {
  std::int32_t n;
  std::int32_t d;
  std::int32_t q;
  std::int32_t r;

  // The line between columns k and k + 1 at this depth (its edge in the row).
  static Slope Edge(std::int32_t k, std::int32_t depth) { return {2 * k + 1, 2 * depth, k, depth}; }
  // The same line a row deeper.
  Slope Deeper() const {
    // Without branches: which way the carry goes follows the slope's
    // digits, which no predictor learns.
    Slope s = *this;
    s.r += n;
    const std::int32_t carry = (s.r >= d ? 1 : 0) - (s.r < 0 ? 1 : 0);
    s.q += carry;
    s.r -= carry * d;
    return s;
  }
  // The first column whose centre is at or past the line, the first whose
  // centre is within half a column of it (ties rounded up), the last column
  // at or before it and the last within half a column (ties rounded down).
  std::int32_t CeilColumn() const { return q + (r > 0 ? 1 : 0); }
  std::int32_t RoundUpColumn() const { return q + (2 * r >= d ? 1 : 0); }
  std::int32_t FloorColumn() const { return q; }
  std::int32_t RoundDownColumn() const { return q + (2 * r > d ? 1 : 0); }
};

// A row still to scan: its depth and the slopes that bound what is lit.
struct Row {
  int depth;
  Slope start;
  Slope end;
};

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
  const bool* const see = transparent.Data();
  bool* const lit = visible.Data();
  const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(o.y) * w + o.x;
  // The recursion of the usual formulation becomes this stack of rows, kept
  // by the thread so that a call allocates nothing once it has grown.
  // (Taken by reference once: each use of a thread_local goes through its
  // accessor.)
  thread_local std::vector<Row> thread_rows;
  std::vector<Row>& rows = thread_rows;
  // For each depth, the farthest column within the radius.
  thread_local std::vector<int> thread_reach;
  std::vector<int>& reach = thread_reach;
  if (radius > 0) {
    reach.resize(static_cast<std::size_t>(radius) + 1);
    const std::int64_t r2 = static_cast<std::int64_t>(radius) * radius;
    std::int64_t c = radius;
    for (int d = 0; d <= radius; ++d) {
      while (c > 0 && c * c + static_cast<std::int64_t>(d) * d > r2) --c;
      reach[static_cast<std::size_t>(d)] = static_cast<int>(c);
    }
  }
  for (const Quadrant& q : quadrants) {
    // How deep the quadrant reaches inside the grid.
    int depth_limit = q.ddx > 0 ? w - 1 - o.x : q.ddx < 0 ? o.x : q.ddy > 0 ? h - 1 - o.y : o.y;
    if (radius > 0 && radius < depth_limit) depth_limit = radius;
    // Columns outside the grid are walls; these bound the ones inside.
    const int col_min = q.cdx != 0 ? -o.x : -o.y;
    const int col_max = q.cdx != 0 ? w - 1 - o.x : h - 1 - o.y;
    // A step in depth and a step across, in cells of the grids.
    const std::ptrdiff_t depth_step = static_cast<std::ptrdiff_t>(q.ddy) * w + q.ddx;
    const std::ptrdiff_t col_step = static_cast<std::ptrdiff_t>(q.cdy) * w + q.cdx;
    rows.clear();
    if (depth_limit >= 1) rows.push_back({1, {-1, 1, -1, 0}, {1, 1, 1, 0}});
    while (!rows.empty()) {
      Row row = rows.back();
      rows.pop_back();
      // The row and, while its last cell is floor, the rows beyond it.
      for (bool more = true; more;) {
        const int depth = row.depth;
        int first = row.start.RoundUpColumn();
        int last = row.end.RoundDownColumn();
        // A floor cell is lit when its centre lies between the slopes: the
        // start slope only grows along a row, and never past a floor cell
        // that follows a wall, so the row's first bounds hold throughout.
        int floor_lo = row.start.CeilColumn();
        int floor_hi = row.end.FloorColumn();
        // Columns outside the grid are walls: the row starts as if after one
        // and, when it runs past the grid, ends on one. Columns beyond the
        // radius are taken as walls too: the shadow such a cell casts falls
        // only on cells farther out still, so no cell within the radius
        // changes, and the cells past it are never scanned.
        int lo = col_min;
        int hi = col_max;
        if (radius > 0) {
          const int r = reach[static_cast<std::size_t>(depth)];
          lo = std::max(lo, -r);
          hi = std::min(hi, r);
        }
        int prev = -1;  // the previous column: -1 none yet, 0 wall, 1 floor
        if (first < lo) {
          first = lo;
          prev = 0;
        }
        const bool cut = last > hi;
        if (cut) last = hi;
        const std::ptrdiff_t base = origin + depth * depth_step;
        const bool* cell = see + base + first * col_step;
        bool* out = lit + base + first * col_step;
        for (int col = first; col <= last; ++col, cell += col_step, out += col_step) {
          const int floor = *cell ? 1 : 0;
          // Computed, not branched on: on a patchy map which kind of cell
          // comes next is a coin toss for the predictor. A wall is lit when
          // any part of it is, which holds for every column scanned.
          const bool in_floor = (col >= floor_lo) & (col <= floor_hi);
          *out = *out | (floor != 0 ? in_floor : light_walls);
          if (floor != prev) {
            if (prev == 0) {
              row.start = Slope::Edge(col - 1, depth);
            } else if (prev == 1 && depth < depth_limit) {
              rows.push_back({depth + 1, row.start.Deeper(), Slope::Edge(col - 1, depth).Deeper()});
            }
            prev = floor;
          }
        }
        more = prev == 1 && depth < depth_limit;
        if (more) {
          row = {depth + 1, row.start.Deeper(),
                 cut ? Slope::Edge(last, depth).Deeper() : row.end.Deeper()};
        }
      }
    }
  }
}

}  // namespace glyphconsole::toolkit::internal
