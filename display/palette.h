// The palette's colours read and changed from code while the console is open.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <array>
#include <cstdint>

namespace glyphconsole::display {

/// One palette colour: red, green and blue, 0..255 each.
struct PaletteRgb {
  std::uint8_t r = 0;  ///< red
  std::uint8_t g = 0;  ///< green
  std::uint8_t b = 0;  ///< blue
  /// Equal when all three channels are.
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
/// SetPaletteColor(n) of one argument (tileset.h), which makes colour n the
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
