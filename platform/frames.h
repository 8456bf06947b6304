// Cutting an image into equal frames, as both backends make their sheets.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pixelmap.h"

namespace platform {

// Frame k is cell k of the image read row by row from the top left, with
// (width / frame_width) cells per row. The result holds the frames one after
// the other, each row-major, as 0xAARRGGBB with alpha either 0 or 255: an
// image without alpha loses the pixels of the mask colour (0xRRGGBB), and an
// alpha below one half becomes 0. Nothing when a size is 0 or below or the
// image holds fewer than `frames` cells.
std::optional<std::vector<std::uint32_t>> CutFrames(const PixelMap& image, int frame_width,
                                                   int frame_height, int frames,
                                                   std::uint32_t mask);

}  // namespace platform
