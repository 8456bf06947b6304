// Text written into a grid with colour codes and line breaks, at any
// position of grids up to 64 × 64 cells; the bytes also as UTF-8.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/display/unicode.h>
#include "fuzz_support.h"

using namespace glyphconsole;

namespace {

std::int32_t Position(FuzzedDataProvider& in, std::int32_t size) {
  if (in.ConsumeBool()) return in.ConsumeIntegral<std::int32_t>();
  return in.ConsumeIntegralInRange<std::int32_t>(-4, size + 4);
}

// Bytes as characters; with `wide` two bytes make one 16-bit character.
display::text Text(const std::vector<std::uint8_t>& bytes, bool wide) {
  display::text s;
  if (wide) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      s.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  } else {
    s.assign(bytes.begin(), bytes.end());
  }
  return s;
}

std::uint8_t Cell(const console::tilemap& m, int plane, int x, int y) {
  return m.tmap[static_cast<std::size_t>(plane) * m.tmapw * m.tmaph +
                static_cast<std::size_t>(y) * m.tmapw + x];
}

}  // namespace

// Text only ever goes right of and below its start.
void CheckUntouchedBefore(const console::tilemap& grid, std::int32_t x, std::int32_t y) {
  for (int cy = 0; cy < grid.tmaph; ++cy) {
    for (int cx = 0; cx < grid.tmapw; ++cx) {
      if (cx >= x && cy >= y) continue;
      fuzz::Check(Cell(grid, 0, cx, cy) == 7 && Cell(grid, 1, cx, cy) == 8 &&
                  Cell(grid, 2, cx, cy) == 9);
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto w = in.ConsumeIntegralInRange<std::int32_t>(1, 64);
  const auto h = in.ConsumeIntegralInRange<std::int32_t>(1, 64);
  const std::int32_t x = Position(in, w);
  const std::int32_t y = Position(in, h);
  const auto fg = in.ConsumeIntegral<std::uint8_t>();
  const auto bg = in.ConsumeIntegral<std::uint8_t>();
  const auto colorcodes = in.ConsumeIntegralInRange<std::int32_t>(-1, 1);
  const auto force = in.ConsumeIntegralInRange<std::int32_t>(-1, 1);
  const auto linebreaks = in.ConsumeIntegralInRange<std::int32_t>(-1, 1);
  const bool wide = in.ConsumeBool();
  const std::vector<std::uint8_t> bytes = in.ConsumeRemainingBytes<std::uint8_t>();
  const display::text s = Text(bytes, wide);

  auto grid = console::tilemap::Create(w, h);
  grid->Fill(7, 8, 9, 1);
  grid->InsertString(x, y, s, fg, bg, colorcodes, force, linebreaks);
  fuzz::Check(grid->tmap.size() == static_cast<std::size_t>(w) * h * 3);

  CheckUntouchedBefore(*grid, x, y);

  // Plain forced text is the row of its characters' low bytes.
  if (colorcodes == 0 && linebreaks == 0 && force != 0 && y >= 0 && y < h && x >= 0) {
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(s.size()) && x + i < w; ++i) {
      const int cx = static_cast<int>(x + i);
      fuzz::Check(Cell(*grid, 0, cx, y) == (s[static_cast<std::size_t>(i)] & 0xFF) &&
                  Cell(*grid, 1, cx, y) == fg && Cell(*grid, 2, cx, y) == bg);
    }
  }

  // The bytes as UTF-8 draw what their glyph text draws.
  const std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto from_utf8 = console::tilemap::Create(w, h);
  from_utf8->Fill(7, 8, 9, 1);
  from_utf8->InsertString(x, y, utf8, fg, bg, colorcodes, force, linebreaks);
  CheckUntouchedBefore(*from_utf8, x, y);
  grid->Fill(7, 8, 9, 1);
  grid->InsertString(x, y, display::GlyphText(utf8), fg, bg, colorcodes, force, linebreaks);
  fuzz::Check(from_utf8->tmap == grid->tmap);
  return 0;
}
