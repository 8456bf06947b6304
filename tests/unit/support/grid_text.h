// Grids written as text, one string per row and one character per cell, so
// a test can state a whole grid, or what was drawn on a row, at a glance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/strings.h>

using namespace glyphconsole;

namespace test_support {

using TextRows = std::vector<std::string>;

// A grid as wide as the first row and as tall as `rows`, each cell's glyph
// the character at its place ('0' standing for glyph 0) and its colours 0.
std::shared_ptr<console::tilemap> GridFromText(const TextRows& rows);

// Every row of the grid's glyphs, one character per cell.
TextRows GlyphRows(const console::tilemap& grid);

// The glyphs of the `n` cells of row y from column x, fewer where the grid
// ends.
std::string RowGlyphs(const console::tilemap& grid, int x, int y, int n);

// The glyphs of row y from column x to the last one that is not 0: the text
// drawn on a blank row.
std::string DrawnText(const console::tilemap& grid, int y, int x = 0);

// The glyphs that `s` is drawn with: the low byte of each character.
std::string GlyphsOf(const display::text& s);

}  // namespace test_support
