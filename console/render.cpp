#include <algorithm>
#include <cstdint>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tileset.h>
#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/random.h>

#include "internal/wrap.h"

namespace glyphconsole::console {
namespace {

// The part of a grid that one Draw shows: w × h cells from grid cell
// (left, top), all of them inside the grid.
struct Region {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::size_t w = 0;
  std::size_t h = 0;
  std::size_t Plane() const { return w * h; }
};

// Copies the region's cells into buffer, glyphs, foregrounds and
// backgrounds one plane after the other, each row-major. Particles are
// stamped into this copy, never into the grid. The buffer's storage is kept
// from call to call, so drawing allocates nothing once it has drawn the
// largest region.
void CopyRegion(const tilemap& grid, const Region& region, std::vector<std::uint8_t>& buffer) {
  const std::size_t vplane = region.Plane();
  const std::size_t plane =
      static_cast<std::size_t>(grid.tmapw) * static_cast<std::size_t>(grid.tmaph);
  buffer.resize(vplane * 3);
  for (std::size_t k = 0; k < 3; ++k) {
    for (std::size_t j = 0; j < region.h; ++j) {
      const auto src = grid.tmap.begin() +
                       static_cast<std::ptrdiff_t>(k * plane +
                                                   (static_cast<std::size_t>(region.top) + j) *
                                                       static_cast<std::size_t>(grid.tmapw) +
                                                   static_cast<std::size_t>(region.left));
      std::copy(src, src + static_cast<std::ptrdiff_t>(region.w),
                buffer.begin() + static_cast<std::ptrdiff_t>(k * vplane + j * region.w));
    }
  }
}

// Stamps each particle in the region that is showing at this drawing into
// the region's copy, then moves and ages every particle in the region and
// removes those whose life ran out.
void StampAndMoveParticles(tilemap& grid, const Region& region, std::vector<std::uint8_t>& buffer) {
  const std::size_t vplane = region.Plane();
  const std::int64_t now = grid.drawtime;
  const auto left = static_cast<double>(region.left);
  const auto top = static_cast<double>(region.top);
  const double right = static_cast<double>(region.left + static_cast<std::int64_t>(region.w));
  const double bottom = static_cast<double>(region.top + static_cast<std::int64_t>(region.h));
  for (auto it = grid.tplist.begin(); it != grid.tplist.end();) {
    tparticle& p = **it;
    // A particle outside the drawn region waits there, neither moved nor aged.
    const bool in_view = p.x >= left && p.y >= top && p.x < right && p.y < bottom;
    if (!in_view) {
      ++it;
      continue;
    }
    const std::int64_t rate = p.blinkrate;
    const bool visible = rate == 0 || (now % rate) * 2 < rate;
    if (visible) {
      const std::size_t cell =
          static_cast<std::size_t>(static_cast<std::int64_t>(p.y) - region.top) * region.w +
          static_cast<std::size_t>(static_cast<std::int64_t>(p.x) - region.left);
      if (p.char_ != Keep) buffer[cell] = p.char_;
      if (p.color != Keep) buffer[vplane + cell] = p.color;
      if (p.bgcolor != Keep) buffer[2 * vplane + cell] = p.bgcolor;
    }
    if (p.life >= 0) --p.life;
    p.x += p.xv;
    p.y += p.yv;
    if (p.life == 0) {
      it = grid.tplist.erase(it);
    } else {
      ++it;
    }
  }
}

// Paints the region's copy on the backend with its top-left cell at pixel
// (x0, y0), each cell cell_w × cell_h pixels; colour Keep and the grid's
// transparent colour are left unpainted.
void PaintRegion(platform::Backend& gfx, const tilemap& grid, const Region& region,
                 const std::vector<std::uint8_t>& buffer, std::int64_t x0, std::int64_t y0,
                 std::int64_t cell_w, std::int64_t cell_h) {
  const std::size_t vplane = region.Plane();
  const std::int32_t transparent = grid.transparentcolor;
  const auto paintable = [transparent](std::uint8_t c) { return c != Keep && c != transparent; };
  // The palette colour of each cell is set straight on the backend, as
  // SetPaletteColor would: this runs for every cell of every grid in every
  // frame.
  const bool has_palette = display::Palette.size() >= 768;
  const auto set_color = [&gfx, has_palette](std::uint8_t n) {
    if (!has_palette) return;
    const auto& p = display::Palette;
    gfx.SetColor(p[n], p[256u + n], p[512u + n]);
  };
  // Cells outside the window are not drawn: they would show nothing, and a
  // grid placed far away has pixel positions that no int holds.
  const auto in_window = [](std::int64_t at, std::int64_t size, int limit) {
    return at < limit && at + size > 0;
  };
  for (std::size_t i = 0; i < region.w; ++i) {
    const std::int64_t cell_x = x0 + static_cast<std::int64_t>(i) * cell_w;
    if (!in_window(cell_x, cell_w, gfx.WindowWidth())) continue;
    for (std::size_t j = 0; j < region.h; ++j) {
      const std::int64_t cell_y = y0 + static_cast<std::int64_t>(j) * cell_h;
      if (!in_window(cell_y, cell_h, gfx.WindowHeight())) continue;
      const std::size_t cell = j * region.w + i;
      const std::uint8_t g = buffer[cell];
      const std::uint8_t f = buffer[vplane + cell];
      const std::uint8_t b = buffer[2 * vplane + cell];
      const int px = static_cast<int>(cell_x);
      const int py = static_cast<int>(cell_y);
      if (b == f) {
        // One colour for both shapes: a plain block, whatever the glyph.
        if (paintable(f)) {
          set_color(f);
          gfx.FillRect(px, py, display::GlyphWidth, display::GlyphHeight);
        }
        continue;
      }
      if (paintable(b) && display::TilesetBg) {
        set_color(b);
        gfx.DrawGlyph(*display::TilesetBg, g, px, py);
      }
      if (paintable(f) && display::TilesetFg) {
        set_color(f);
        gfx.DrawGlyph(*display::TilesetFg, g, px, py);
      }
    }
  }
}

}  // namespace

std::int32_t tilemap::Draw(std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                           std::int32_t w, std::int32_t h) {
  auto& gfx = platform::Get();
  const std::int32_t scale = display::ConsoleScale;
  gfx.SetScale(scale, scale);

  if (w == WholeGrid) w = tmapw;
  if (h == WholeGrid) h = tmaph;
  w = std::min(w, tmapw);
  h = std::min(h, tmaph);

  // Keep the region inside the grid so that every buffer cell has a source.
  std::int64_t left = std::max(sx, 0);
  std::int64_t top = std::max(sy, 0);
  left = std::min<std::int64_t>(left, std::int64_t{tmapw} - w);
  top = std::min<std::int64_t>(top, std::int64_t{tmaph} - h);
  const Region region{.left = left,
                      .top = top,
                      .w = static_cast<std::size_t>(std::max(w, 0)),
                      .h = static_cast<std::size_t>(std::max(h, 0))};

  std::vector<std::uint8_t>& buffer = console_state.DrawBuffer;
  CopyRegion(*this, region, buffer);
  StampAndMoveParticles(*this, region, buffer);
  const std::int64_t cell_w = std::int64_t{display::GlyphWidth} * scale;
  const std::int64_t cell_h = std::int64_t{display::GlyphHeight} * scale;
  PaintRegion(gfx, *this, region, buffer, x * cell_w, y * cell_h, cell_w, cell_h);

  drawtime = Wrap32(std::int64_t{drawtime} + 1);
  gfx.SetScale(1, 1);
  return 0;
}

std::shared_ptr<tparticle> tilemap::AddParticle(float x, float y, float xv, float yv,
                                                std::int32_t blinkrate, std::int32_t life,
                                                std::uint8_t chr, std::uint8_t color,
                                                std::uint8_t bgcolor) {
  auto p = std::make_shared<tparticle>(tparticle{.x = x,
                                                 .y = y,
                                                 .xv = xv,
                                                 .yv = yv,
                                                 .blinkrate = blinkrate,
                                                 .life = life,
                                                 .char_ = chr,
                                                 .color = color,
                                                 .bgcolor = bgcolor});
  tplist.push_back(p);
  return p;
}

std::int32_t tilemap::ClearParticles() {
  tplist.clear();
  return 0;
}

std::int32_t DrawScanlines() {
  auto& gfx = platform::Get();
  // A rare zero draw picks a new phase; the periodic rows then drift down
  // by one or two rows per call.
  const int r = platform::Rand(0, 9500);
  if (r == 0 || ScanlinePhase == 0) ScanlinePhase = platform::Rand(1, 78);
  ScanlinePhase = Wrap32(std::int64_t{ScanlinePhase} + platform::Rand(1, 2));

  const int width = gfx.WindowWidth();
  const int height = gfx.WindowHeight();
  for (int y = 0; y < height; ++y) {
    const int a = platform::Rand(0, 227);
    const bool black =
        a == 0 || (platform::Rand(0, 2) == 0 && y % platform::Rand(24, 25) == ScanlinePhase);
    if (black) {
      gfx.SetColor(0, 0, 0);
      gfx.DrawLine(0, y, width - 1, y);
    }
  }
  return 0;
}

}  // namespace glyphconsole::console
