/*
 * Reads the backend's console pixels at its window size, encodes them as PNG and writes the file
 * atomically, turning each failure into an error code; the path-only overload uses the installed
 * backend.
 */
#include <glyphconsole/platform/platform.h>

#include <optional>
#include <string>
#include <system_error>

#include <glyphconsole/platform/files.h>
#include <glyphconsole/platform/pixelmap.h>

namespace glyphconsole::platform {

std::error_code SaveScreenshot(const Backend& backend, const std::string& path) {
  PixelMap image;
  image.width = backend.WindowWidth();
  image.height = backend.WindowHeight();
  // Checked here so that a missing window gives invalid_argument, not the encoding failure that
  // EncodePng would report for a zero size.
  if (image.width <= 0 || image.height <= 0)
    return std::make_error_code(std::errc::invalid_argument);
  image.argb = backend.ReadPixels();
  const std::optional<std::string> png = EncodePng(image);
  if (!png) return std::make_error_code(std::errc::not_enough_memory);
  return WriteFileAtomically(NativePath(path), *png);
}

std::error_code SaveScreenshot(const std::string& path) { return SaveScreenshot(Get(), path); }

}  // namespace glyphconsole::platform
