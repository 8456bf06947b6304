// Shared set-up for tests that draw: a headless backend with synthetic glyph
// sheets and a palette whose every colour is distinct and not black.
#pragma once

#include <cstdint>

#include <glyphconsole/platform/headless_backend.h>

using namespace glyphconsole;

namespace test_support {

// Glyph 0 is blank (its background shape fills the cell). Every other glyph's
// foreground shape is the top half of the cell and its background shape the
// bottom half, so a painted cell shows its foreground colour above its
// background colour.
platform::HeadlessBackend& UseHeadless(int columns = 36, int rows = 36, int glyph_width = 8,
                                       int glyph_height = 8, int scale = 1);

// The colour that palette entry n shows as, 0xRRGGBB.
std::uint32_t PaletteRgb(int n);

}  // namespace test_support
