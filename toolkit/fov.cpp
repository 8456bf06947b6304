// FieldOfView: the grid made ready, then the rule's algorithm.
#include "fov_internal.h"

namespace glyphconsole::toolkit {

Grid<bool> FieldOfView(const Grid<bool>& transparent, Point origin, int radius, FovRule rule,
                       bool light_walls) {
  Grid<bool> visible;
  FieldOfView(transparent, origin, visible, radius, rule, light_walls);
  return visible;
}

void FieldOfView(const Grid<bool>& transparent, Point origin, Grid<bool>& visible, int radius,
                 FovRule rule, bool light_walls) {
  if (visible.Width() != transparent.Width() || visible.Height() != transparent.Height()) {
    visible = Grid<bool>(transparent.Width(), transparent.Height());
  } else {
    visible.Fill(false);
  }
  if (!transparent.Contains(origin.x, origin.y)) return;
  visible(origin.x, origin.y) = true;
  // A negative radius sees no farther than the origin's own cell.
  if (radius < 0) return;
  if (rule == FovRule::Permissive) {
    internal::PermissiveFov(transparent, origin, visible, radius, light_walls);
  } else {
    internal::SymmetricFov(transparent, origin, visible, radius, light_walls);
  }
}

}  // namespace glyphconsole::toolkit
