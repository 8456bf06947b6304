/*
 * Finds the loaded palette's entry nearest an RGB value by squared distance, reading reds, greens
 * and blues from three 256-byte runs.
 */
#include <glyphconsole/console/colors.h>

#include <cstddef>
#include <cstdint>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>

namespace glyphconsole::console {

std::uint8_t NearestColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto& palette = display::Palette;
  if (palette.size() < 768) return 0;
  std::uint8_t best = 0;
  std::int32_t best_distance = -1;
  // Stopping at 254 leaves out 255 (Keep); the strict less-than keeps the lowest index when
  // distances tie, e.g. two entries both at distance 0.
  for (std::size_t k = 0; k < 255; ++k) {
    if (k == DefaultTransparentColor) continue;
    const std::int32_t dr = palette[k] - r;
    const std::int32_t dg = palette[256 + k] - g;
    const std::int32_t db = palette[512 + k] - b;
    const std::int32_t distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = static_cast<std::uint8_t>(k);
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace glyphconsole::console
