/*
 * Cuts an image into equal cells and packs their pixels into one buffer, each pixel made fully
 * opaque or fully transparent, from the alpha channel or, lacking one, from the mask colour.
 */
#include "platform/frames.h"

namespace platform {

std::optional<std::vector<std::uint32_t>> CutFrames(const PixelMap& image, int frame_width,
                                                   int frame_height, int frames,
                                                   std::uint32_t mask) {
  if (frame_width <= 0 || frame_height <= 0 || frames <= 0) return std::nullopt;
  const int per_row = image.width / frame_width;
  const int rows = image.height / frame_height;
  // Partial cells are dropped: a 100x40 image with 32x16 frames has 3 per row and 2 rows, so 6
  // frames at most.
  if (per_row <= 0 || static_cast<long long>(per_row) * rows < frames) return std::nullopt;

  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(frames) * frame_width * frame_height);
  for (int k = 0; k < frames; ++k) {
    const int left = (k % per_row) * frame_width;
    const int top = (k / per_row) * frame_height;
    for (int y = 0; y < frame_height; ++y) {
      for (int x = 0; x < frame_width; ++x) {
        const std::uint32_t p = image.Pixel(left + x, top + y);
        const std::uint32_t rgb = p & 0xFFFFFFu;
        bool opaque;
        if (image.has_alpha) {
          opaque = (p >> 24) >= 128;
        } else {
          opaque = rgb != (mask & 0xFFFFFFu);
        }
        out.push_back(opaque ? (0xFF000000u | rgb) : rgb);
      }
    }
  }
  return out;
}

}  // namespace platform
