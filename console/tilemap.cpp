#include <glyphconsole/console/tilemap.h>

#include <algorithm>
#include <optional>

#include <glyphconsole/display/strings.h>
#include <glyphconsole/display/unicode.h>

namespace glyphconsole::console {
namespace {

// Index of (x, y) inside one plane, or nothing outside the grid. Coordinates
// arrive as 64-bit so that offsets added by callers never wrap.
std::optional<std::size_t> CellIndex(const tilemap& m, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= m.tmapw || y >= m.tmaph) return std::nullopt;
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(m.tmapw) +
         static_cast<std::size_t>(x);
}

std::size_t PlaneSize(const tilemap& m) {
  if (m.tmapw <= 0 || m.tmaph <= 0) return 0;
  return static_cast<std::size_t>(m.tmapw) * static_cast<std::size_t>(m.tmaph);
}

// Keep means "leave this plane alone" unless the write is forced; wider
// values are compared whole and stored as their low 8 bits.
void Store(std::uint8_t& cell, std::int32_t value, std::int32_t force) {
  if (value != Keep || force != 0) cell = static_cast<std::uint8_t>(value);
}

bool Put(tilemap& m, std::int64_t x, std::int64_t y, std::uint8_t glyph, std::uint8_t fg,
         std::uint8_t bg, std::int32_t force) {
  const auto idx = CellIndex(m, x, y);
  if (!idx) return false;
  const std::size_t plane = PlaneSize(m);
  Store(m.tmap[*idx], glyph, force);
  Store(m.tmap[plane + *idx], fg, force);
  Store(m.tmap[2 * plane + *idx], bg, force);
  return true;
}

void Grab(const tilemap& m, std::int64_t x, std::int64_t y, std::uint8_t& glyph, std::uint8_t& fg,
          std::uint8_t& bg) {
  const auto idx = CellIndex(m, x, y);
  if (!idx) return;
  const std::size_t plane = PlaneSize(m);
  glyph = m.tmap[*idx];
  fg = m.tmap[plane + *idx];
  bg = m.tmap[2 * plane + *idx];
}

bool Separate(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t dx,
              std::int64_t dy) {
  return (dx > x && dx - x > w) || (x > dx && x - dx > w) || (dy > y && dy - y > h) ||
         (y > dy && y - dy > h);
}

// Offsets first..end - 1 of a copy.
struct Range {
  std::int64_t first = 0;
  std::int64_t end = 0;
};

// The offsets 0..length - 1 whose cell start + offset lies inside 0..size - 1.
Range Clip(std::int64_t start, std::int64_t length, std::int64_t size) {
  return {std::max<std::int64_t>(0, -start), std::min(length, size - start)};
}

struct Cell {
  std::uint8_t glyph = 0;
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
};

// What a copy's walk holds at each offset (i, j) of its w × h rectangle
// from (x, y) in src. The walk goes down each column, column after column,
// reading into three values that start at 0 and that a cell outside src
// leaves as they were: each offset holds the last cell inside src at or
// before it in that order. Cells inside src form one rectangle of offsets,
// so that cell is found without walking.
class LastRead {
 public:
  LastRead(const tilemap& src, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
      : src_(src), x_(x), y_(y), cols_(Clip(x, w, src.tmapw)), rows_(Clip(y, h, src.tmaph)) {}
  Cell At(std::int64_t i, std::int64_t j) const {
    std::int64_t col = i, row = std::min(j, rows_.end - 1);
    if (i >= cols_.end || j < rows_.first) {
      // The last cell of the previous column that reads any.
      col = std::min(i, cols_.end) - 1;
      row = rows_.end - 1;
    }
    Cell c;
    if (col >= cols_.first && rows_.first < rows_.end) {
      Grab(src_, x_ + col, y_ + row, c.glyph, c.fg, c.bg);
    }
    return c;
  }

 private:
  const tilemap& src_;
  std::int64_t x_, y_;
  Range cols_, rows_;
};

}  // namespace

std::shared_ptr<tilemap> tilemap::Create(std::int32_t w, std::int32_t h) {
  // A negative size would make the plane arithmetic meaningless; it holds no cells.
  const std::int32_t width = std::max(w, 0), height = std::max(h, 0);
  return std::make_shared<tilemap>(
      tilemap{.tmapw = width,
              .tmaph = height,
              .tmap = std::vector<std::uint8_t>(
                  static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0),
              .tplist = {},
              .transparentcolor = DefaultTransparentColor});
}

std::int32_t tilemap::CopyRect(tilemap& src, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, tilemap& dst, std::int32_t dx, std::int32_t dy,
                               std::int32_t force) {
  // Only the offsets whose destination cell is inside dst are walked.
  const Range cols = Clip(dx, w, dst.tmapw), rows = Clip(dy, h, dst.tmaph);
  if (cols.first >= cols.end || rows.first >= rows.end) return 0;
  const LastRead read{src, x, y, w, h};
  if (&src == &dst && !Separate(x, y, w, h, dx, dy)) {
    // Overlapping rectangles in one grid go through a blank snapshot of the
    // cells that will be written, so that no cell is read after it has been
    // written; a 255 that the snapshot kept out arrives as its 0.
    auto tmp = Create(static_cast<std::int32_t>(cols.end - cols.first),
                      static_cast<std::int32_t>(rows.end - rows.first));
    for (std::int64_t i = cols.first; i < cols.end; ++i) {
      for (std::int64_t j = rows.first; j < rows.end; ++j) {
        const Cell c = read.At(i, j);
        Put(*tmp, i - cols.first, j - rows.first, c.glyph, c.fg, c.bg, force);
      }
    }
    std::uint8_t glyph = 0, fg = 0, bg = 0;
    for (std::int64_t i = cols.first; i < cols.end; ++i) {
      for (std::int64_t j = rows.first; j < rows.end; ++j) {
        Grab(*tmp, i - cols.first, j - rows.first, glyph, fg, bg);
        Put(dst, dx + i, dy + j, glyph, fg, bg, force);
      }
    }
    return 0;
  }
  for (std::int64_t i = cols.first; i < cols.end; ++i) {
    for (std::int64_t j = rows.first; j < rows.end; ++j) {
      const Cell c = read.At(i, j);
      Put(dst, dx + i, dy + j, c.glyph, c.fg, c.bg, force);
    }
  }
  return 0;
}

std::int32_t tilemap::InsertCharTable(std::int32_t x, std::int32_t y) {
  for (int i = 0; i < 256; ++i) {
    Put(*this, std::int64_t{x} + i % 16, std::int64_t{y} + i / 16, static_cast<std::uint8_t>(i),
        Keep, Keep, NoForce);
  }
  return 0;
}

std::int32_t tilemap::InsertColorTable(std::int32_t x, std::int32_t y) {
  for (int i = 0; i < 256; ++i) {
    Put(*this, std::int64_t{x} + i % 16, std::int64_t{y} + i / 16, 0, Keep,
        static_cast<std::uint8_t>(i), NoForce);
  }
  return 0;
}

std::int32_t tilemap::InsertMapImage(tilemap& src, std::int32_t x, std::int32_t y,
                                     std::int32_t force) {
  return CopyRect(src, 0, 0, src.tmapw, src.tmaph, *this, x, y, force);
}

std::int32_t tilemap::Fill(std::int32_t glyph, std::int32_t fg, std::int32_t bg,
                           std::int32_t force) {
  if (glyph == Keep && fg == Keep && bg == Keep && force == 0) return 0;
  const std::size_t plane = PlaneSize(*this);
  for (std::size_t k = 0; k < plane; ++k) {
    Store(tmap[k], glyph, force);
    Store(tmap[plane + k], fg, force);
    Store(tmap[2 * plane + k], bg, force);
  }
  return 1;
}

std::int32_t tilemap::FillColor(std::int32_t fg, std::int32_t bg, std::int32_t force) {
  if (fg == Keep && bg == Keep && force == 0) return 0;
  const std::size_t plane = PlaneSize(*this);
  for (std::size_t k = 0; k < plane; ++k) {
    Store(tmap[plane + k], fg, force);
    Store(tmap[2 * plane + k], bg, force);
  }
  return 1;
}

std::shared_ptr<tilemap> tilemap::Copy() const {
  auto m = std::make_shared<tilemap>(tilemap{.drawtime = drawtime,
                                             .tmapw = tmapw,
                                             .tmaph = tmaph,
                                             .tmap = tmap,
                                             .tplist = {},
                                             .transparentcolor = transparentcolor});
  // Particles are the grid's own: the copy gets copies of them.
  for (const auto& p : tplist) m->tplist.push_back(std::make_shared<tparticle>(*p));
  return m;
}

std::int32_t tilemap::GrabTile(std::int32_t x, std::int32_t y, std::uint8_t& glyph,
                               std::uint8_t& fg, std::uint8_t& bg) const {
  Grab(*this, x, y, glyph, fg, bg);
  return 0;
}

std::int32_t tilemap::GrabTileInt(std::int32_t x, std::int32_t y, std::int32_t& glyph,
                                  std::int32_t& fg, std::int32_t& bg) const {
  if (!CellIndex(*this, x, y)) return 0;
  std::uint8_t g = 0, f = 0, b = 0;
  Grab(*this, x, y, g, f, b);
  glyph = g;
  fg = f;
  bg = b;
  return 0;
}

std::int32_t tilemap::SetTile(std::int32_t x, std::int32_t y, std::uint8_t glyph, std::uint8_t fg,
                              std::uint8_t bg, std::int32_t force) {
  return Put(*this, x, y, glyph, fg, bg, force) ? 1 : 0;
}

std::int32_t tilemap::SetTiles(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               std::uint8_t glyph, std::uint8_t fg, std::uint8_t bg,
                               std::int32_t force) {
  // Cells outside the grid would be dropped one by one; clipping first gives
  // the same cells without walking a huge rectangle.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, tmapw);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, tmaph);
  for (std::int64_t i = x0; i < x1; ++i) {
    for (std::int64_t j = y0; j < y1; ++j) Put(*this, i, j, glyph, fg, bg, force);
  }
  return 0;
}

std::int32_t tilemap::SetColors(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                std::uint8_t fg, std::uint8_t bg, std::int32_t force) {
  if (fg == Keep && bg == Keep && force == 0) return 0;
  const std::size_t plane = PlaneSize(*this);
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, tmapw);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, tmaph);
  for (std::int64_t i = x0; i < x1; ++i) {
    for (std::int64_t j = y0; j < y1; ++j) {
      const std::size_t idx = *CellIndex(*this, i, j);
      Store(tmap[plane + idx], fg, force);
      Store(tmap[2 * plane + idx], bg, force);
    }
  }
  return 0;
}

namespace {

// The text functions' loop over any source of characters: next(ch) gives
// the next one and returns false at the end.
template <typename Next>
void WriteText(tilemap& m, std::int32_t x, std::int32_t y, Next next, std::uint8_t fg,
               std::uint8_t bg, std::int32_t colorcodes, std::int32_t force,
               std::int32_t linebreaks) {
  std::int64_t col = x;
  std::int64_t row = y;
  std::uint8_t f = fg;
  bool in_code = false;
  // Digits are kept until a glyph is written, so "@1@@2@" reads as 12.
  text digits;
  char16_t ch = 0;
  while (next(ch)) {
    if (ch == u'@' && colorcodes != 0) {
      in_code = !in_code;
      if (in_code) f = fg;
    } else if (ch == 255 && linebreaks != 0) {
      col = x;
      ++row;
    } else if (in_code && colorcodes != 0) {
      digits += ch;
      f = static_cast<std::uint8_t>(display::TextToInt(digits));
    } else {
      digits.clear();
      if (!Put(m, col, row, static_cast<std::uint8_t>(ch & 0xFF), f, bg, force)) return;
      ++col;
    }
  }
}

}  // namespace

std::int32_t tilemap::InsertString(std::int32_t x, std::int32_t y, const text& s, std::uint8_t fg,
                                   std::uint8_t bg, std::int32_t colorcodes, std::int32_t force,
                                   std::int32_t linebreaks) {
  auto it = s.begin();
  const auto next = [&it, &s](char16_t& ch) {
    if (it == s.end()) return false;
    ch = *it++;
    return true;
  };
  WriteText(*this, x, y, next, fg, bg, colorcodes, force, linebreaks);
  return 0;
}

std::int32_t tilemap::InsertString(std::int32_t x, std::int32_t y, std::string_view utf8,
                                   std::uint8_t fg, std::uint8_t bg, std::int32_t colorcodes,
                                   std::int32_t force, std::int32_t linebreaks) {
  // Decoded as it is written, so a text drawn every frame costs no copy.
  display::Utf8Reader in(utf8);
  const auto next = [&in](char16_t& ch) {
    if (in.AtEnd()) return false;
    ch = display::GlyphOf(in.Next());
    return true;
  };
  WriteText(*this, x, y, next, fg, bg, colorcodes, force, linebreaks);
  return 0;
}

}  // namespace glyphconsole::console
