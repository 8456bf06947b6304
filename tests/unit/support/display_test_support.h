// Helpers for the display set-up tests: a scratch directory, PNG files
// written from pixel lists, and the message of a fatal error.
#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/pixelmap.h>
#include "tests/scratch_dir.h"

using namespace glyphconsole;

namespace display_test {

// A pixel map whose pixel (x, y) is colour(x, y), as 0xAARRGGBB.
inline platform::PixelMap MakeImage(int w, int h,
                                    const std::function<std::uint32_t(int, int)>& colour) {
  platform::PixelMap image;
  image.width = w;
  image.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.argb.push_back(colour(x, y));
  return image;
}

// Writes an 8-bit RGBA PNG (the project's own writer stores RGB only).
inline bool WriteRgbaPng(const std::string& path, const platform::PixelMap& image) {
  std::vector<std::uint8_t> rgba;
  for (const std::uint32_t p : image.argb) {
    rgba.push_back(static_cast<std::uint8_t>(p >> 16));
    rgba.push_back(static_cast<std::uint8_t>(p >> 8));
    rgba.push_back(static_cast<std::uint8_t>(p));
    rgba.push_back(static_cast<std::uint8_t>(p >> 24));
  }
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(image.width);
  out.height = static_cast<png_uint_32>(image.height);
  out.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&out, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
  png_image_free(&out);
  return ok;
}

// The message of the FatalError that `action` throws, or "" when none.
inline std::string FatalMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const display::FatalError& e) {
    return e.what();
  }
  return "";
}

inline display::text U(const std::string& bytes) { return display::FromBytes(bytes); }

}  // namespace display_test
