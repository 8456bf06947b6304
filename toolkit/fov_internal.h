// The field-of-view algorithms behind FieldOfView, one file each. Each sets
// to true the cells it finds visible in a grid the caller has cleared and
// sized as transparent, with the origin inside the grid.
#pragma once

#include "toolkit.h"

namespace glyphconsole::toolkit::internal {

// Symmetric shadowcasting (fov_symmetric.cpp).
void SymmetricFov(const Grid<bool>& transparent, Point origin, Grid<bool>& visible, int radius,
                  bool light_walls);

// Precise permissive field of view (fov_permissive.cpp).
void PermissiveFov(const Grid<bool>& transparent, Point origin, Grid<bool>& visible, int radius,
                   bool light_walls);

}  // namespace glyphconsole::toolkit::internal
