// Precise permissive field of view, after Jonathon Duerig's description: in
// each quadrant the lines of sight from the origin's square form "views",
// each bounded by a shallow and a steep line through lattice points. Cells
// are visited by diagonals outward; a wall in a view narrows it from one
// side (a bump the line must pass) or splits it in two. Lattice points and
// exact integer products make every decision exact, hence symmetric.
#include <cstdint>
#include <vector>

#include "fov_internal.h"

namespace glyphconsole::toolkit::internal {
namespace {

// A lattice point of the quadrant: the origin's square is [0,1] × [0,1],
// cell (i, j) is [i, i+1] × [j, j+1].
struct Lattice {
  std::int64_t x;
  std::int64_t y;
};

// A line through two lattice points, near (towards the origin) and far.
struct SightLine {
  Lattice near;
  Lattice far;

  // Positive when p lies above the line (counter-clockwise of near → far),
  // 0 on it, negative below.
  std::int64_t Side(Lattice p) const {
    return (far.y - near.y) * (far.x - p.x) - (far.x - near.x) * (far.y - p.y);
  }
  bool Below(Lattice p) const { return Side(p) > 0; }       // the line passes below p
  bool BelowOrOn(Lattice p) const { return Side(p) >= 0; }  // below p or through it
  bool Above(Lattice p) const { return Side(p) < 0; }       // the line passes above p
  bool AboveOrOn(Lattice p) const { return Side(p) <= 0; }  // above p or through it
  bool Collinear(const SightLine& l) const { return Side(l.near) == 0 && Side(l.far) == 0; }
};

// A corner a view's line must pass, and the one it was added after (-1 for
// none): lists shared between the views a split made.
struct Bump {
  Lattice at;
  int parent;
};

struct View {
  SightLine shallow;
  SightLine steep;
  int shallow_bump = -1;
  int steep_bump = -1;
};

struct Scratch {
  std::vector<View> views;
  std::vector<Bump> bumps;
};

// A wall's corner a view's line must pass: the top-left one above the
// shallow line, the bottom-right one below the steep line. The line now ends
// there, and turns about the other side's bumps it would otherwise cross.
void AddBump(Scratch& s, View& v, Lattice at, bool shallow_side) {
  SightLine& line = shallow_side ? v.shallow : v.steep;
  int& own = shallow_side ? v.shallow_bump : v.steep_bump;
  const int other = shallow_side ? v.steep_bump : v.shallow_bump;
  line.far = at;
  s.bumps.push_back({at, own});
  own = static_cast<int>(s.bumps.size()) - 1;
  for (int b = other; b >= 0; b = s.bumps[static_cast<std::size_t>(b)].parent) {
    const Lattice p = s.bumps[static_cast<std::size_t>(b)].at;
    if (shallow_side ? line.Above(p) : line.Below(p)) line.near = p;
  }
}

// A view whose lines have closed onto one through a corner of the origin's
// square holds no line of sight any more.
bool Closed(const View& v) {
  return v.shallow.Collinear(v.steep) &&
         (v.shallow.Side({0, 1}) == 0 || v.shallow.Side({1, 0}) == 0);
}

}  // namespace

void PermissiveFov(const Grid<bool>& transparent, Point o, Grid<bool>& visible, int radius,
                   bool light_walls) {
  thread_local Scratch s;
  const std::int64_t r2 = static_cast<std::int64_t>(radius) * radius;
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const int sx = quadrant & 1 ? -1 : 1;
    const int sy = quadrant & 2 ? -1 : 1;
    int max_i = sx > 0 ? transparent.Width() - 1 - o.x : o.x;
    int max_j = sy > 0 ? transparent.Height() - 1 - o.y : o.y;
    if (radius > 0) {
      if (max_i > radius) max_i = radius;
      if (max_j > radius) max_j = radius;
    }
    s.views.clear();
    s.bumps.clear();
    s.views.push_back({{{0, 1}, {max_i + 1, 0}}, {{1, 0}, {0, max_j + 1}}});
    for (int d = 1; d <= max_i + max_j && !s.views.empty(); ++d) {
      std::size_t v = 0;
      const int j_first = d > max_i ? d - max_i : 0;
      const int j_last = d < max_j ? d : max_j;
      for (int j = j_first; j <= j_last && v < s.views.size(); ++j) {
        const int i = d - j;
        const Lattice top_left{i, j + 1};
        const Lattice bottom_right{i + 1, j};
        // Views wholly shallower than the cell are behind us on this diagonal.
        while (v < s.views.size() && s.views[v].steep.BelowOrOn(bottom_right)) ++v;
        if (v == s.views.size()) break;
        if (s.views[v].shallow.AboveOrOn(top_left)) continue;  // between views
        const int x = o.x + sx * i;
        const int y = o.y + sy * j;
        const bool floor = transparent(x, y);
        if ((floor || light_walls) &&
            (radius == 0 ||
             static_cast<std::int64_t>(i) * i + static_cast<std::int64_t>(j) * j <= r2)) {
          visible(x, y) = true;
        }
        if (floor) continue;
        View& view = s.views[v];
        const bool cuts_shallow = view.shallow.Above(bottom_right);
        const bool cuts_steep = view.steep.Below(top_left);
        if (cuts_shallow && cuts_steep) {
          s.views.erase(s.views.begin() + static_cast<std::ptrdiff_t>(v));  // fills the view
        } else if (cuts_shallow) {
          AddBump(s, view, top_left, true);
          if (Closed(view)) s.views.erase(s.views.begin() + static_cast<std::ptrdiff_t>(v));
        } else if (cuts_steep) {
          AddBump(s, view, bottom_right, false);
          if (Closed(view)) s.views.erase(s.views.begin() + static_cast<std::ptrdiff_t>(v));
        } else {
          // Inside the view: a view passing below the wall and one above.
          s.views.insert(s.views.begin() + static_cast<std::ptrdiff_t>(v), view);
          View& below = s.views[v];
          View& above = s.views[v + 1];
          AddBump(s, above, top_left, true);
          AddBump(s, below, bottom_right, false);
          const bool above_closed = Closed(above);
          if (above_closed) s.views.erase(s.views.begin() + static_cast<std::ptrdiff_t>(v) + 1);
          if (Closed(s.views[v])) s.views.erase(s.views.begin() + static_cast<std::ptrdiff_t>(v));
        }
      }
    }
  }
}

}  // namespace glyphconsole::toolkit::internal
