/*
 * Sets up a headless backend for drawing tests. SheetImage draws two synthetic sheets of 16 × 16
 * glyphs. UseHeadless installs the backend, sets the display globals, turns the two sheets into
 * the foreground and background tilesets, fills the palette from PaletteRgb and opens a window
 * sized to the console.
 */
#include "tests/unit/support/support.h"

#include <memory>

#include <glyphconsole/display/settings.h>

using namespace glyphconsole;

namespace test_support {
namespace {

platform::PixelMap SheetImage(int gw, int gh, bool foreground) {
  platform::PixelMap image;
  image.width = gw * 16;
  image.height = gh * 16;
  image.has_alpha = true;
  image.argb.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int k = 0; k < 256; ++k) {
    for (int y = 0; y < gh; ++y) {
      for (int x = 0; x < gw; ++x) {
        const bool top = y < gh / 2;
        const bool fg_pixel = k != 0 && top;
        // The background sheet is the exact inverse of the foreground one. Glyph 0 has no
        // foreground pixels, so its background fills the whole cell.
        const bool set = foreground ? fg_pixel : !fg_pixel;
        // Glyph k sits at column k % 16 and row k / 16 of the sheet; with 8 × 8 glyphs, glyph 17
        // covers pixels 8 to 15 on both axes.
        const int px = (k % 16) * gw + x, py = (k / 16) * gh + y;
        image.argb[static_cast<std::size_t>(py) * image.width + px] =
            set ? 0xFFFFFFFFu : 0x00000000u;
      }
    }
  }
  return image;
}

}  // namespace

std::uint32_t PaletteRgb(int n) {
  // Red is n, green is 255 − n and blue is always 128, so no entry is black and no two entries are
  // equal; n = 28 gives 0x1CE380.
  return (static_cast<std::uint32_t>(n) << 16) | (static_cast<std::uint32_t>(255 - n) << 8) | 128u;
}

platform::HeadlessBackend& UseHeadless(int columns, int rows, int glyph_width, int glyph_height,
                                       int scale) {
  auto owned = std::make_unique<platform::HeadlessBackend>();
  auto& backend = *owned;
  // Install takes ownership of the backend, but `backend` still names the same heap object, and
  // that reference is what the caller gets back.
  platform::Install(std::move(owned));
  display::InitConsole();
  display::ConsoleColumns = columns;
  display::ConsoleRows = rows;
  display::ConsoleScale = scale;
  // The glyph sizes are stored as bytes, so they must stay at or below 255.
  display::GlyphWidth = static_cast<std::uint8_t>(glyph_width);
  display::GlyphHeight = static_cast<std::uint8_t>(glyph_height);
  display::TilesetFg = backend.MakeSheet(SheetImage(glyph_width, glyph_height, true), glyph_width,
                                         glyph_height, 256);
  display::TilesetBg = backend.MakeSheet(SheetImage(glyph_width, glyph_height, false), glyph_width,
                                         glyph_height, 256);
  // The palette is planar: 256 reds, then 256 greens, then 256 blues.
  display::Palette.assign(768, 0);
  for (int n = 0; n < 256; ++n) {
    const std::uint32_t rgb = PaletteRgb(n);
    display::Palette[n] = static_cast<std::uint8_t>(rgb >> 16);
    display::Palette[256 + n] = static_cast<std::uint8_t>(rgb >> 8);
    display::Palette[512 + n] = static_cast<std::uint8_t>(rgb);
  }
  // For example, 96 × 32 cells of 8 × 8 at scale 1 open a window of 768 × 256.
  backend.OpenWindow(columns * glyph_width * scale, rows * glyph_height * scale, "test");
  return backend;
}

}  // namespace test_support
