// Glyph sheets and the 256-colour palette.
#pragma once

#include <cstdint>

#include "strings.h"

namespace display {

// Sheet names derived from a tileset path: "\" becomes "/", the extension goes.
text TilesetBase(const text& path);

void LoadTileset(const text& path);
void LoadPalette(const text& path);
void SetPaletteColor(int n);
int PaletteBrightness(int n);

}  // namespace display
