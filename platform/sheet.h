// An image cut into equal frames (the glyphs of a glyph sheet), with what
// each frame covers worked out once, so drawing a frame only writes pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pixelmap.h"

namespace platform {

// Made only by Cut, so it is always held by a shared pointer that a
// canvas can share while a frame that draws it may still be compared.
class Sheet : public std::enable_shared_from_this<Sheet> {
 public:
  // A horizontal run of opaque pixels in a frame, in frame pixels.
  struct Span {
    std::int32_t row;     // row in the frame
    std::int32_t x;       // first column
    std::int32_t length;  // number of pixels
  };

  // Cuts `image` row by row from the top left into `frames` cells of
  // frame_width × frame_height pixels, (image width / frame_width) to a row.
  // A pixel is opaque when its alpha is at least one half, or, in an image
  // without alpha, when its colour is not `mask` (0xRRGGBB). Null when a size
  // is 0 or below or the image holds fewer than `frames` cells.
  static std::shared_ptr<const Sheet> Cut(const PixelMap& image, int frame_width,
                                          int frame_height, int frames, std::uint32_t mask);

  // A frame's width in pixels.
  int FrameWidth() const { return frame_width_; }
  // A frame's height in pixels.
  int FrameHeight() const { return frame_height_; }
  // How many frames the sheet holds.
  int Frames() const { return frames_; }

  // The opaque runs of frame k (0 <= k < Frames()), row by row.
  std::span<const Span> Spans(int k) const {
    return {spans_.data() + span_start_[k], spans_.data() + span_start_[k + 1]};
  }
  // Whether every opaque pixel of frame k is white, so that it draws as the
  // drawing colour itself (the glyph sheets are).
  bool White(int k) const { return white_[k] != 0; }
  // Frame k's pixels, row by row, 0xAARRGGBB with alpha 0 or 255.
  const std::uint32_t* Pixels(int k) const {
    return pixels_.data() + static_cast<std::size_t>(k) * frame_width_ * frame_height_;
  }

  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

 private:
  Sheet(int frame_width, int frame_height, int frames)
      : frame_width_(frame_width), frame_height_(frame_height), frames_(frames) {}

  int frame_width_;
  int frame_height_;
  int frames_;
  std::vector<std::uint32_t> pixels_;
  std::vector<Span> spans_;
  std::vector<std::size_t> span_start_;  // Frames() + 1 offsets into spans_
  std::vector<std::uint8_t> white_;
};

}  // namespace platform
