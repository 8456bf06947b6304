/// @file
/// An image cut into equal cells, the glyphs of a glyph sheet, with what each
/// glyph covers worked out once, so drawing a glyph only writes pixels.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pixelmap.h"

namespace glyphconsole::platform {

/// Made only by Cut, so it is always held by a shared pointer that a
/// canvas can share while a frame of drawing that uses it may still be compared.
class Sheet : public std::enable_shared_from_this<Sheet> {
 public:
  /// A horizontal run of opaque pixels in a glyph, in sheet pixels.
  struct Span {
    std::int32_t row;     ///< row in the glyph
    std::int32_t x;       ///< first column
    std::int32_t length;  ///< number of pixels
  };

  /// Cuts `image` row by row from the top left into `glyphs` cells of
  /// glyph_width × glyph_height pixels, (image width / glyph_width) to a row.
  /// A pixel is opaque when its alpha is at least one half, or, in an image
  /// without alpha, when its colour is not `mask` (0xRRGGBB). Null when a size
  /// is 0 or below or the image holds fewer than `glyphs` cells.
  /// @param image the sheet's image
  /// @param glyph_width a glyph's width in pixels
  /// @param glyph_height a glyph's height in pixels
  /// @param glyphs how many glyphs to cut
  /// @param mask the colour that is transparent in an image without alpha
  /// @return the sheet, or null
  static std::shared_ptr<const Sheet> Cut(const PixelMap& image, int glyph_width, int glyph_height,
                                          int glyphs, std::uint32_t mask);

  /// A glyph's width in sheet pixels.
  /// @return the width
  int GlyphWidth() const { return glyph_width_; }
  /// A glyph's height in sheet pixels.
  /// @return the height
  int GlyphHeight() const { return glyph_height_; }
  /// How many glyphs the sheet holds.
  /// @return the count
  int Glyphs() const { return glyphs_; }

  /// The opaque runs of glyph k (0 <= k < Glyphs()), row by row.
  /// @param k the glyph
  /// @return its runs
  std::span<const Span> Spans(int k) const {
    return {spans_.data() + span_start_[k], spans_.data() + span_start_[k + 1]};
  }
  /// Whether every opaque pixel of glyph k is white, so that it draws as the
  /// drawing colour itself (the glyph sheets are).
  /// @param k the glyph
  /// @return true when white
  bool White(int k) const { return white_[k] != 0; }
  /// Glyph k's pixels, row by row, 0xAARRGGBB with alpha 0 or 255.
  /// @param k the glyph
  /// @return GlyphWidth() × GlyphHeight() pixels
  const std::uint32_t* Pixels(int k) const {
    return pixels_.data() + static_cast<std::size_t>(k) * glyph_width_ * glyph_height_;
  }

  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

 private:
  Sheet(int glyph_width, int glyph_height, int glyphs)
      : glyph_width_(glyph_width), glyph_height_(glyph_height), glyphs_(glyphs) {}

  int glyph_width_;
  int glyph_height_;
  int glyphs_;
  std::vector<std::uint32_t> pixels_;
  std::vector<Span> spans_;
  std::vector<std::size_t> span_start_;  ///< Glyphs() + 1 offsets into spans_
  std::vector<std::uint8_t> white_;
};

}  // namespace glyphconsole::platform
