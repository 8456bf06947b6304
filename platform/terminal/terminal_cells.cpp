/*
 * Turns the console's drawing into a grid of terminal cells and writes the grid as escape
 * sequences. CellFrame maps pixel positions onto cells of the look's size, and Glyph, Filled and
 * Lined each mark the cell under the middle of what is drawn. LayoutIn places the grid in the
 * terminal, one or two columns per cell. CellWriter writes only the cells that look different from
 * what it last wrote, tracking the cursor and colours it believes the terminal has.
 */
#include "../internal/terminal_cells.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace glyphconsole::platform {
namespace {

// A character a terminal may be given: control characters (C0, DEL, C1)
// would act rather than show, and 0 stands for an empty glyph.
char32_t Printable(char32_t ch) {
  // Controls, DEL, surrogates and values past U+10FFFF become a space, so AppendUtf8 is given a
  // valid scalar value from here.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) {
    return U' ';
  }
  return ch;
}

void AppendNumber(long long n, std::string& out) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  out.append(digits.data(), end);
}

// The 256-colour cube's levels per channel.
constexpr std::array<int, 6> kCube = {0, 95, 135, 175, 215, 255};

// The strict comparison lets the lower level win a tie: 115 is 20 from both 95 and 135 and gives
// index 1.
int NearestLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCube[static_cast<std::size_t>(i)] - v) <
        std::abs(kCube[static_cast<std::size_t>(best)] - v)) {
      best = i;
    }
  }
  return best;
}

int Square(int v) { return v * v; }

// Whether a terminal shows the two cells alike: a space shows no foreground.
bool LookAlike(const TermCell& a, const TermCell& b) {
  return a.ch == b.ch && a.bg == b.bg && (a.ch == U' ' || a.fg == b.fg);
}

}  // namespace

void AppendUtf8(char32_t cp, std::string& out) {
  const auto c = static_cast<std::uint32_t>(cp);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Sizes below 1 are raised so that Open and At never divide by zero; reopening at the same pixel
// size recounts columns and rows for the new cell size and clears the cells.
void CellFrame::Describe(const CellLook& look) {
  look_ = look;
  look_.width = std::max(look_.width, 1);
  look_.height = std::max(look_.height, 1);
  Open(width_, height_);
}

void CellFrame::Open(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  columns_ = width_ / look_.width;
  rows_ = height_ / look_.height;
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), TermCell{});
}

void CellFrame::Cleared() { std::fill(cells_.begin(), cells_.end(), TermCell{}); }

// Negatives are tested first because division truncates toward zero and would put x = -5 in column
// 0.
TermCell* CellFrame::At(long long x, long long y) {
  if (x < 0 || y < 0) return nullptr;
  const long long column = x / look_.width, row = y / look_.height;
  if (column >= columns_ || row >= rows_) return nullptr;
  return &cells_[static_cast<std::size_t>(row * columns_ + column)];
}

void CellFrame::Glyph(const Sheet& sheet, int glyph, int x, int y, std::uint32_t color, int sx,
                      int sy) {
  if (glyph < 0 || glyph >= sheet.Glyphs()) return;
  // The cell under the glyph's middle: an 8-pixel glyph at x = 16 with sx = 1 is looked up at 20,
  // which is column 2 of 8-pixel cells.
  TermCell* cell = At(x + static_cast<long long>(sheet.GlyphWidth()) * sx / 2,
                      y + static_cast<long long>(sheet.GlyphHeight()) * sy / 2);
  if (!cell) return;
  const auto index = static_cast<std::size_t>(glyph);
  const char32_t ch = index < look_.characters.size() ? Printable(look_.characters[index]) : U'?';
  // On the background sheet, color becomes the cell's background and the character takes the old
  // background colour; other sheets change only the character and the foreground.
  if (&sheet == look_.background.get()) {
    // The glyph's own shape is what the background glyph leaves uncovered.
    *cell = {ch, cell->bg, color};
  } else {
    cell->ch = ch;
    cell->fg = color;
  }
}

void CellFrame::Filled(int x, int y, int w, int h, std::uint32_t color, int sx, int sy) {
  const long long x0 = x, y0 = y;
  const long long x1 = x0 + static_cast<long long>(w) * sx;
  const long long y1 = y0 + static_cast<long long>(h) * sy;
  // The cells whose middle pixel lies inside.
  const auto first = [](long long from, int size) {
    // A ceiling division for the first cell whose middle reaches from: size 8 and from 10 give (10
    // - 4 + 7) / 8 = 1, whose middle is 12, while cell 0's middle 4 lies outside. A zero or
    // negative size fills nothing.
    return std::max<long long>(0, (from - size / 2 + size - 1) / size);
  };
  const long long c0 = first(x0, look_.width), r0 = first(y0, look_.height);
  for (long long r = r0; r < rows_ && r * look_.height + look_.height / 2 < y1; ++r) {
    for (long long c = c0; c < columns_ && c * look_.width + look_.width / 2 < x1; ++c) {
      cells_[static_cast<std::size_t>(r * columns_ + c)] = {U' ', color, color};
    }
  }
}

void CellFrame::Lined(int x1, int y1, int x2, int y2, std::uint32_t color) {
  TermCell* cell = At(x1, y1);
  if (cell && cell == At(x2, y2)) cell->bg = color;
}

TermLayout LayoutIn(int console_columns, int console_rows, int terminal_columns, int terminal_rows,
                    bool square) {
  TermLayout layout{.columns = terminal_columns, .rows = terminal_rows};
  // Example: an 80x25 console in a 200x50 terminal with square set gets across 2, width 160, left
  // 20 and top 12; when it does not fit, left and top keep their defaults.
  layout.across = square && terminal_columns >= 2LL * console_columns ? 2 : 1;
  const long long width = static_cast<long long>(console_columns) * layout.across;
  layout.fits = width <= terminal_columns && console_rows <= terminal_rows;
  if (layout.fits) {
    layout.left = static_cast<int>((terminal_columns - width) / 2);
    layout.top = (terminal_rows - console_rows) / 2;
  }
  return layout;
}

int Nearest256(std::uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  const int cr = NearestLevel(r), cg = NearestLevel(g), cb = NearestLevel(b);
  const auto level = [](int i) { return kCube[static_cast<std::size_t>(i)]; };
  const int cube_distance = Square(level(cr) - r) + Square(level(cg) - g) + Square(level(cb) - b);
  // The grey ramp: 8, 18, ..., 238.
  const int grey = std::clamp(((r + g + b) / 3 - 3) / 10, 0, 23);
  const int v = 8 + 10 * grey;
  const int grey_distance = Square(v - r) + Square(v - g) + Square(v - b);
  // Whichever of the nearest cube colour and the nearest of the 24 greys is closer wins, and the
  // cube wins a tie: 0x808080 is 147 from cube 135,135,135 but 0 from grey 128, giving 232 + 12 =
  // 244.
  if (grey_distance < cube_distance) return 232 + grey;
  return 16 + 36 * cr + 6 * cg + cb;
}

void CellWriter::MoveTo(int x, int y, std::string& out) {
  if (x == cursor_x_ && y == cursor_y_) return;
  // A cursor_x_ of -1 means the position is unknown and forces an absolute move. Counts and
  // columns of 1 are the defaults and are left out: going from column 5 to 9 writes ESC [ 4 C, and
  // going to row 3, column 0 writes ESC [ 4 H.
  if (y == cursor_y_ && cursor_x_ >= 0 && x > cursor_x_) {
    // Forward on the row: "ESC [ n C" is shorter than a position.
    out += "\x1b[";
    if (x - cursor_x_ > 1) AppendNumber(x - cursor_x_, out);
    out += 'C';
  } else {
    out += "\x1b[";
    AppendNumber(y + 1, out);
    if (x > 0) {
      out += ';';
      AppendNumber(x + 1, out);
    }
    out += 'H';
  }
  cursor_x_ = x;
  cursor_y_ = y;
}

// Writes one SGR sequence holding only the colours that changed: a foreground of 0xFF8000 alone in
// direct colour gives ESC [ 38;2;255;128;0 m; otherwise it uses ;5; and the Nearest256 index.
void CellWriter::Colors(const TermCell& cell, std::string& out) {
  // A space shows no foreground: its colour is left as it is.
  const bool set_fg = cell.ch != U' ' && (!fg_known_ || fg_ != cell.fg);
  const bool set_bg = !bg_known_ || bg_ != cell.bg;
  if (!set_fg && !set_bg) return;
  out += "\x1b[";
  const auto color = [this, &out](int base, std::uint32_t rgb) {
    AppendNumber(base, out);
    if (direct_) {
      out += ";2;";
      AppendNumber(rgb >> 16 & 0xFF, out);
      out += ';';
      AppendNumber(rgb >> 8 & 0xFF, out);
      out += ';';
      AppendNumber(rgb & 0xFF, out);
    } else {
      out += ";5;";
      AppendNumber(Nearest256(rgb), out);
    }
  };
  if (set_fg) {
    color(38, cell.fg);
    fg_ = cell.fg;
    fg_known_ = true;
  }
  if (set_bg) {
    if (set_fg) out += ';';
    color(48, cell.bg);
    bg_ = cell.bg;
    bg_known_ = true;
  }
  out += 'm';
}

void CellWriter::Write(const std::vector<TermCell>& cells, int columns, const TermLayout& layout,
                       std::string& out) {
  if (!layout.fits || columns <= 0) return;
  const std::size_t start = out.size();
  // A new layout, a new size or a set whole_ forces a full redraw. The reset and clear change the
  // colours and the cursor, so what was known of them is dropped, and shown_ becomes this frame.
  // Otherwise shown_ is updated only where LookAlike finds a change.
  if (layout != shown_layout_ || shown_.size() != cells.size()) whole_ = true;
  const bool whole = whole_;
  if (whole) {
    // Around the console the terminal keeps its own background.
    out += "\x1b[0m\x1b[2J";
    fg_known_ = bg_known_ = false;
    cursor_x_ = cursor_y_ = -1;
    shown_ = cells;
    shown_layout_ = layout;
    whole_ = false;
  }
  const int rows = static_cast<int>(cells.size()) / columns;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                            static_cast<std::size_t>(c);
      const TermCell& cell = cells[i];
      if (!whole) {
        if (LookAlike(shown_[i], cell)) continue;
        shown_[i] = cell;
      }
      MoveTo(layout.left + c * layout.across, layout.top + r, out);
      Colors(cell, out);
      AppendUtf8(cell.ch, out);
      if (layout.across == 2) out += ' ';
      // The character, and for square cells its padding space, moved the terminal's cursor by
      // across, so an adjacent changed cell needs no move.
      cursor_x_ += layout.across;
      // Terminals differ on where the cursor is after the last column.
      if (cursor_x_ >= layout.columns) cursor_x_ = cursor_y_ = -1;
    }
  }
  // Markers are added only around output actually written, so an unchanged frame leaves out as it
  // was.
  if (synchronized_ && out.size() > start) {
    out.insert(start, "\x1b[?2026h");
    out += "\x1b[?2026l";
  }
}

}  // namespace glyphconsole::platform
