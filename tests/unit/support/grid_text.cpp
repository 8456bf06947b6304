/*
 * Builds tilemaps from rows of text and reads their glyphs back as strings. GridFromText writes
 * each cell through SetTile, while RowGlyphs reads the tile array directly, row y starting at
 * index y × tmapw; GlyphRows and DrawnText both read through RowGlyphs.
 */
#include "tests/unit/support/grid_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace glyphconsole;

namespace test_support {

// rows must not be empty, since the width comes from rows[0], and every row must be at least as
// long as the first, as each is read for tmapw characters.
std::shared_ptr<console::tilemap> GridFromText(const TextRows& rows) {
  auto grid =
      console::tilemap::Create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < grid->tmaph; ++y) {
    for (int x = 0; x < grid->tmapw; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      grid->SetTile(x, y, c == '0' ? 0 : static_cast<std::uint8_t>(c), 0, 0, console::Force);
    }
  }
  return grid;
}

TextRows GlyphRows(const console::tilemap& grid) {
  TextRows rows;
  for (int y = 0; y < grid.tmaph; ++y) rows.push_back(RowGlyphs(grid, 0, y, grid.tmapw));
  return rows;
}

std::string RowGlyphs(const console::tilemap& grid, int x, int y, int n) {
  std::string out;
  // Stops at the grid's right edge: with tmapw 10, x 8 and n 5, only columns 8 and 9 are read.
  const int end = std::min(grid.tmapw, x + n);
  for (int i = x; i < end; ++i) {
    out += static_cast<char>(grid.tmap[static_cast<std::size_t>(y) * grid.tmapw + i]);
  }
  return out;
}

std::string DrawnText(const console::tilemap& grid, int y, int x) {
  const std::string row = RowGlyphs(grid, x, y, grid.tmapw - x);
  // A row of all zeros makes find_last_not_of return npos, and npos + 1 wraps to 0, so the result
  // is "".
  return row.substr(0, row.find_last_not_of('\0') + 1);
}

std::string GlyphsOf(const display::text& s) {
  std::string out;
  for (const char16_t c : s) out += static_cast<char>(c & 0xFF);
  return out;
}

}  // namespace test_support
