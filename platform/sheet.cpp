/*
 * Cuts a glyph sheet image into cells and works out, for each glyph, its pixels with alpha forced
 * to 0 or 255, its opaque horizontal runs, and whether it is all white. All glyphs' runs share one
 * vector, and span_start_ marks where each glyph's runs begin.
 */
#include <glyphconsole/platform/sheet.h>

namespace glyphconsole::platform {

std::shared_ptr<const Sheet> Sheet::Cut(const PixelMap& image, int glyph_width, int glyph_height,
                                        int glyphs, std::uint32_t mask) {
  if (glyph_width <= 0 || glyph_height <= 0 || glyphs <= 0) return nullptr;
  const int per_row = image.width / glyph_width;
  const int rows = image.height / glyph_height;
  // The product is widened to avoid overflow. For example, 16 cells to a row and 16 rows give 256
  // cells.
  if (per_row <= 0 || static_cast<long long>(per_row) * rows < glyphs) return nullptr;

  std::shared_ptr<Sheet> sheet(new Sheet(glyph_width, glyph_height, glyphs));
  sheet->pixels_.reserve(static_cast<std::size_t>(glyphs) * glyph_width * glyph_height);
  sheet->span_start_.reserve(static_cast<std::size_t>(glyphs) + 1);
  sheet->white_.reserve(static_cast<std::size_t>(glyphs));
  for (int k = 0; k < glyphs; ++k) {
    sheet->span_start_.push_back(sheet->spans_.size());
    bool white = true;
    const int left = (k % per_row) * glyph_width;
    const int top = (k / per_row) * glyph_height;
    for (int y = 0; y < glyph_height; ++y) {
      int run_start = -1;
      // Going one step past the last column treats that column as transparent, which closes a run
      // touching the right edge.
      for (int x = 0; x <= glyph_width; ++x) {
        bool opaque = false;
        if (x < glyph_width) {
          const std::uint32_t p = image.Pixel(left + x, top + y);
          const std::uint32_t rgb = p & 0xFFFFFFu;
          // The mask's top byte is ignored.
          opaque = image.has_alpha ? (p >> 24) >= 128 : rgb != (mask & 0xFFFFFFu);
          sheet->pixels_.push_back(opaque ? (0xFF000000u | rgb) : rgb);
          if (opaque && rgb != 0xFFFFFFu) white = false;
        }
        if (opaque && run_start < 0) run_start = x;
        if (!opaque && run_start >= 0) {
          sheet->spans_.push_back({y, run_start, x - run_start});
          run_start = -1;
        }
      }
    }
    sheet->white_.push_back(white ? 1 : 0);
  }
  // This final offset lets Spans(k) read span_start_[k + 1] for the last glyph.
  sheet->span_start_.push_back(sheet->spans_.size());
  return sheet;
}

}  // namespace glyphconsole::platform
