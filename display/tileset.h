/// @file
/// Glyph sheets and the 256-colour palette.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <array>
#include <cstdint>

#include "../platform/pixelmap.h"
#include "strings.h"

namespace glyphconsole::display {

/// The name the sheet files are made from: path with "\" turned into "/" and
/// its extension removed (`data\image\curses.png` gives `data/image/curses`).
/// @param path a tileset path as a settings file gives it
/// @return the base name
text TilesetBase(const text& path);

/// Loads the glyph sheets `<base>_fg.png` (foreground shapes) and `<base>_bg.png`
/// (background shapes) of path, each 16 × 16 glyphs, into TilesetFg and
/// TilesetBg, and sets GlyphWidth and GlyphHeight to a sixteenth of the
/// foreground sheet's size in pixels. UseDefaultPath ("?USE_DEAFULT", in
/// settings.h) stands for TilesetPath. Throws FatalError when a sheet cannot
/// be loaded or cut.
/// @param path the tileset's path, or UseDefaultPath
void LoadTileset(const text& path);
/// Fills Palette from the PNG image at path, its pixels row by row becoming
/// colours 0, 1, 2...; entries it does not reach keep their values.
/// UseDefaultPath ("?USE_DEAFULT") stands for PalettePath. Throws FatalError
/// when the image cannot be loaded or has more than 256 pixels.
/// @param path the palette image's path, or UseDefaultPath
void LoadPalette(const text& path);
/// LoadTileset of sheets already in memory: fg the foreground shapes and bg
/// the background shapes, each 16 × 16 glyphs. Throws FatalError as
/// LoadTileset does, the images named in its message "(foreground glyph
/// sheet in memory)" and "(background glyph sheet in memory)", also when an
/// image's size does not match its pixels.
/// @param fg the foreground sheet's image
/// @param bg the background sheet's image
void LoadTileset(const platform::PixelMap& fg, const platform::PixelMap& bg);
/// LoadPalette of an image already in memory, with the same results; named
/// "(palette image in memory)" in its messages.
/// @param image the palette image
void LoadPalette(const platform::PixelMap& image);
/// Makes palette colour n (0..255) the drawing colour of the backend in use.
/// @param n the palette colour
void SetPaletteColor(int n);
/// The mean of colour n's red, green and blue (0..255), for choosing a
/// readable ink on it.
/// @param n the palette colour
/// @return the brightness, 0..255
int PaletteBrightness(int n);

// Palette colours read and changed from code while the console is open
// (display/palette.cpp).

/// One palette colour: red, green and blue, 0..255 each.
struct PaletteRgb {
  std::uint8_t r = 0;  ///< red
  std::uint8_t g = 0;  ///< green
  std::uint8_t b = 0;  ///< blue
  /// Equal when all three channels are.
  /// @return true when red, green and blue are all equal
  bool operator==(const PaletteRgb&) const = default;
};

/// All 256 palette colours, colour k at index k.
using PaletteColors = std::array<PaletteRgb, 256>;

/// Makes palette colour `index` red r, green g, blue b. Cells keep their
/// colour numbers, so from the next frame on every cell, particle and
/// gadget drawn in colour `index` shows the new colour, with nothing written
/// to any grid; console::NearestColor and PaletteBrightness read it too. The
/// change lasts until a palette image is loaded again (LoadPalette, opening
/// the console), so a program sets its colours after OpenConsole. Prepares
/// the console layer first (InitConsole). Not to be confused with
/// SetPaletteColor(n) of one argument above, which makes colour n the
/// backend's drawing colour.
/// @param index the palette colour to change, 0..255
/// @param r its new red, 0..255
/// @param g its new green, 0..255
/// @param b its new blue, 0..255
void SetPaletteColor(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b);

/// Replaces the whole palette at once, as SetPaletteColor does for each
/// colour: 256 colours of the program's own choosing.
/// @param colors the new colours, colour k at index k
void SetPalette(const PaletteColors& colors);

/// Palette colour `index` as it is now (black before the console layer was
/// prepared, see InitConsole).
/// @param index the palette colour to read, 0..255
/// @return its red, green and blue
PaletteRgb PaletteColor(std::uint8_t index);

/// The whole palette as it is now, for changing a few colours and setting
/// it back, or for restoring it after an effect.
/// @return every colour, colour k at index k
PaletteColors CurrentPalette();

}  // namespace glyphconsole::display
