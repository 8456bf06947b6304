#include <glyphconsole/widgets/gadget.h>

#include <algorithm>

#include <glyphconsole/display/unicode.h>

#include "../console/internal/wrap.h"

namespace glyphconsole::widgets {
namespace {

constexpr char16_t kLineBreak = 255;

using console::Keep;
using console::LineBreaks;
using console::NoForce;
using console::PlainText;
using console::Wrap32;

std::int64_t Length(const text& s) { return static_cast<std::int64_t>(s.size()); }

// A run of cells in one column, clipped to the grid first so that a huge
// gadget costs no more than the grid it lands in.
void Column(console::tilemap& grid, std::int32_t col, std::int64_t top, std::int64_t bottom,
            std::uint8_t glyph, std::uint8_t fg, std::uint8_t bg) {
  top = std::max<std::int64_t>(top, 0);
  bottom = std::min<std::int64_t>(bottom, std::int64_t{grid.tmaph} - 1);
  for (std::int64_t row = top; row <= bottom; ++row)
    grid.SetTile(col, static_cast<std::int32_t>(row), glyph, fg, bg, NoForce);
}

std::shared_ptr<gadget> Make(std::int32_t kind, const text& title, std::int32_t x, std::int32_t y,
                             std::int32_t w, std::int32_t h,
                             const std::shared_ptr<gadget>& parent) {
  auto g = std::make_shared<gadget>();
  g->kind = kind;
  g->title = title;
  g->x = x;
  g->y = y;
  g->w = w;
  g->h = h;
  if (parent) parent->child.push_back(g);
  return g;
}

}  // namespace

std::shared_ptr<gadget> gadget::CreateWindow(const text& title, std::int32_t x, std::int32_t y,
                                             std::int32_t w, std::int32_t h,
                                             const std::shared_ptr<gadget>& parent) {
  return Make(WINDOW, title, x, y, w, h, parent);
}

std::shared_ptr<gadget> gadget::CreateLabel(const text& title, std::int32_t x, std::int32_t y,
                                            std::int32_t w, std::int32_t h,
                                            const std::shared_ptr<gadget>& parent) {
  return Make(LABEL, title, x, y, w, h, parent);
}

std::shared_ptr<gadget> gadget::CreateWindow(std::string_view title, std::int32_t x, std::int32_t y,
                                             std::int32_t w, std::int32_t h,
                                             const std::shared_ptr<gadget>& parent) {
  return Make(WINDOW, display::GlyphText(title), x, y, w, h, parent);
}

std::shared_ptr<gadget> gadget::CreateLabel(std::string_view title, std::int32_t x, std::int32_t y,
                                            std::int32_t w, std::int32_t h,
                                            const std::shared_ptr<gadget>& parent) {
  return Make(LABEL, display::GlyphText(title), x, y, w, h, parent);
}

std::int32_t gadget::draw(console::tilemap& grid, std::int32_t ox, std::int32_t oy) {
  const std::int32_t a = Wrap32(std::int64_t{x} + ox);
  const std::int32_t b = Wrap32(std::int64_t{y} + oy);
  if (hidden != 0) return 0;

  if (kind == WINDOW) DrawBorder(grid, a, b);
  if (!title.empty()) {
    if (kind == WINDOW) {
      DrawWindowTitle(grid, a, b);
    } else if (kind == LABEL) {
      if (Length(title) <= w && title.find(kLineBreak) == text::npos) {
        grid.InsertString(a, b, title, TextColor, bgcolor, PlainText, NoForce, LineBreaks);
      } else {
        DrawWrapped(grid, a, b);
      }
    } else if (kind == BUTTON) {
      grid.InsertString(a, b, title, TextColor, Keep, PlainText, NoForce, LineBreaks);
    }
  }

  for (const auto& c : child) {
    if (c) c->draw(grid, a, b);
  }
  return 0;
}

void gadget::DrawBorder(console::tilemap& grid, std::int32_t a, std::int32_t b) const {
  const std::int32_t right = Wrap32(std::int64_t{a} + w - 1);
  if (h == 1) {
    grid.SetTile(a, b, 91, bordercolor, bgcolor, NoForce);
    grid.SetTile(right, b, 93, bordercolor, bgcolor, NoForce);
    return;
  }
  const std::int32_t bottom = Wrap32(std::int64_t{b} + h - 1);
  grid.SetTile(a, b, 214, bordercolor, bgcolor, NoForce);
  grid.SetTile(right, b, 183, bordercolor, bgcolor, NoForce);
  grid.SetTile(a, bottom, 211, bordercolor, bgcolor, NoForce);
  grid.SetTile(right, bottom, 189, bordercolor, bgcolor, NoForce);
  if (h > 2) {
    const std::int64_t first = std::int64_t{b} + 1;
    const std::int64_t last = std::int64_t{b} + h - 2;
    Column(grid, a, first, last, 186, bordercolor, bgcolor);
    Column(grid, right, first, last, 186, bordercolor, bgcolor);
  }
}

void gadget::DrawWindowTitle(console::tilemap& grid, std::int32_t a, std::int32_t b) const {
  if (w > 2 && b >= 0 && b < grid.tmaph) {
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{a} + 1, 0);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t{a} + w - 2, grid.tmapw - 1);
    if (from <= to) {
      grid.SetTiles(static_cast<std::int32_t>(from), b, static_cast<std::int32_t>(to - from + 1), 1,
                    0, bordercolor, bordercolor, NoForce);
    }
  }
  if (w > 4) {
    grid.InsertString(Wrap32(std::int64_t{a} + 2), b,
                      title.substr(0, static_cast<std::size_t>(w - 4)), TextColor, Keep, PlainText,
                      NoForce, LineBreaks);
  }
}

// The label's word wrap. The scan runs over the title with " h" appended,
// which closes the last word; row r is written at b + r. A height of 0 or
// less draws nothing, and the scan stops once its rows fall below the grid,
// since nothing after that point could reach a cell.
void gadget::DrawWrapped(console::tilemap& grid, std::int32_t a, std::int32_t b) const {
  const std::int64_t width = w;
  const text t = title + u" h";
  const std::size_t n = t.size();
  std::size_t i = 0;
  std::int64_t r = 0;
  text line;
  text word;

  const auto emit = [&] {
    const std::int64_t row = std::int64_t{b} + r;
    if (row >= 0 && row < grid.tmaph)
      grid.InsertString(a, static_cast<std::int32_t>(row), line, TextColor, bgcolor, PlainText,
                        NoForce, LineBreaks);
    ++r;
    line.clear();
  };

  while (r < h && i < n && std::int64_t{b} + r < grid.tmaph) {
    const char16_t ch = t[i];
    const bool last = i + 1 == n;
    const bool newline = ch == kLineBreak;
    if (ch != u' ' && !newline && !last) {
      word += ch;
      ++i;
      continue;
    }

    if (Length(word) > width) {
      // A row too narrow for any letter of the word is "-" and leaves the
      // word whole, so the scan repeats itself row after row: rows far above
      // the grid are passed over at once rather than one by one.
      if (line.empty() && width <= 1 && std::int64_t{b} + r < 0) {
        r = std::min<std::int64_t>(-std::int64_t{b}, h);
        continue;
      }
      // Cut the word at the end of this row and take the same break again
      // with the rest of it.
      if (!line.empty()) line += u' ';
      const std::int64_t k = width - Length(line) - 1;
      if (k > 0) {
        line.append(word, 0, static_cast<std::size_t>(k));
        word.erase(0, static_cast<std::size_t>(k));
      }
      line += u'-';
      emit();
      continue;
    }

    if (Length(line) + Length(word) + 1 >= width || last || newline) {
      if (newline) {
        line += u' ';
        line += word;
      }
      emit();
    }
    if (last || newline) {
      if (!newline) word += ch;
      if (!line.empty()) line += u' ';
      if (last) {
        if (Length(line) + Length(word) <= width) {
          line += word;
        } else {
          emit();
          line = word;
        }
      }
      word.clear();
    }
    if (!line.empty()) line += u' ';
    line += word;
    word.clear();
    ++i;
  }
}

std::shared_ptr<gadget> gadget::DrawnInto(console::tilemap& grid, std::shared_ptr<gadget> g) {
  g->draw(grid, 0, 0);
  return g;
}

}  // namespace glyphconsole::widgets
