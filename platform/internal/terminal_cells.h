// What a text terminal shows of the console: the frame's cells as the
// drawing calls leave them (CellFrame), where they lie in the terminal
// (TermLayout) and the bytes that bring the terminal from the cells it shows
// to the frame's (CellWriter).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glyphconsole/platform/platform.h>

namespace glyphconsole::platform {

// One console cell as a terminal shows it: a character in a foreground
// colour on a background colour (0xRRGGBB). A space shows its background
// alone.
struct TermCell {
  char32_t ch = U' ';
  std::uint32_t fg = 0;
  std::uint32_t bg = 0;
  bool operator==(const TermCell&) const = default;
};

// Follows a canvas's drawing into cells. A glyph of the background sheet
// colours its cell's background and shows its own shape (the rest of the
// cell) in what the cell's background was; any other glyph sets the cell's
// character and foreground; a fill colours every cell whose middle it
// covers, as a space. Each call lands in the cell under its middle, which
// is where the console's grids put it. A line within one cell (an outline
// drawn in it) colours that cell's background; longer ones (scanlines) are
// not shown.
class CellFrame : public DrawObserver {
 public:
  // Takes the cells' size, background sheet and characters; the grid is
  // cut again for the console's size.
  void Describe(const CellLook& look);
  // A console of width × height pixels, all cells black.
  void Open(int width, int height);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const std::vector<TermCell>& Cells() const { return cells_; }
  const CellLook& Look() const { return look_; }

  void Cleared() override;
  void Glyph(const Sheet& sheet, int glyph, int x, int y, std::uint32_t color, int sx,
             int sy) override;
  void Filled(int x, int y, int w, int h, std::uint32_t color, int sx, int sy) override;
  void Lined(int x1, int y1, int x2, int y2, std::uint32_t color) override;

 private:
  // The cell under pixel (x, y), null outside the console.
  TermCell* At(long long x, long long y);

  CellLook look_;
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<TermCell> cells_;
};

// How a console cell is shown: as one terminal cell, or as two side by side
// (the character and a space in its background) so that it looks square.
enum class CellWidth : std::uint8_t { Single, Square };

// Where the console lies in a terminal of columns × rows.
struct TermLayout {
  int columns = 0;  // the terminal's
  int rows = 0;
  int left = 0;       // the terminal column of the console's first cell, from 0
  int top = 0;        // and its row
  int across = 1;     // terminal columns per console cell: 1 or 2
  bool fits = false;  // false: the terminal is too small for the console
  bool operator==(const TermLayout&) const = default;
};

// The console of console_columns × console_rows cells centred in a terminal
// of terminal_columns × terminal_rows: square cells where asked for and
// where the terminal is wide enough (`square`), single ones otherwise.
TermLayout LayoutIn(int console_columns, int console_rows, int terminal_columns, int terminal_rows,
                    bool square);

// The nearest colour of a 256-colour terminal's cube and grey ramp (16 to
// 255; the first 16 are left out, as each terminal sets them its own way).
int Nearest256(std::uint32_t rgb);

// Writes cells to a terminal: only those that differ from what it shows,
// with the cursor moves and colour codes skipped where they repeat, inside
// synchronized-output markers where the terminal has them.
class CellWriter {
 public:
  // 24-bit colour codes (true) or the nearest of 256.
  void SetDirectColor(bool on) {
    direct_ = on;
    Forget();
  }
  void SetSynchronized(bool on) { synchronized_ = on; }
  // What the terminal shows is unknown (a resize, a return from suspension,
  // a message over it): the next Write clears it and writes every cell.
  void Forget() { whole_ = true; }
  // Appends to out what brings the terminal from what it shows to `cells`
  // (columns to a row) placed as layout says; nothing when that is no
  // change.
  void Write(const std::vector<TermCell>& cells, int columns, const TermLayout& layout,
             std::string& out);

 private:
  void MoveTo(int x, int y, std::string& out);
  void Colors(const TermCell& cell, std::string& out);

  std::vector<TermCell> shown_;
  TermLayout shown_layout_;
  bool whole_ = true;
  bool direct_ = true;
  bool synchronized_ = false;
  // The cursor's terminal cell; -1 when unknown (after writing in the last
  // column, where terminals differ).
  int cursor_x_ = -1;
  int cursor_y_ = -1;
  // The colours in force, or known_ false when none is known.
  std::uint32_t fg_ = 0;
  std::uint32_t bg_ = 0;
  bool fg_known_ = false;
  bool bg_known_ = false;
};

// Appends the UTF-8 form of cp to out.
void AppendUtf8(char32_t cp, std::string& out);

}  // namespace glyphconsole::platform
