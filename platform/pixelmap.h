/// @file
/// Decoded images: 8-bit ARGB pixels from any PNG colour type and bit depth.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glyphconsole::platform {

/// A decoded image.
struct PixelMap {
  int width = 0;                    ///< in pixels
  int height = 0;                   ///< in pixels
  bool has_alpha = false;           ///< the file had an alpha channel or tRNS
  std::vector<std::uint32_t> argb;  ///< row by row, 0xAARRGGBB

  /// The pixel in column x, row y, both inside the image.
  /// @param x the column, 0 <= x < width
  /// @param y the row, 0 <= y < height
  /// @return the pixel, 0xAARRGGBB
  std::uint32_t Pixel(int x, int y) const {
    return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
};

/// Decodes a PNG file. Returns nothing for a missing, broken or oversized file.
/// Paths may use "\" as a separator.
/// @param path the file's path
/// @return the image, or nothing
std::optional<PixelMap> LoadPng(const std::string& path);
/// Decodes the size bytes of a PNG file at data; nothing when they are not one.
/// @param data the file's bytes
/// @param size how many bytes
/// @return the image, or nothing
std::optional<PixelMap> DecodePng(const std::uint8_t* data, std::size_t size);

/// The pixels encoded as an 8-bit RGB PNG file (alpha dropped).
/// @param image the pixels, width × height of them
/// @return the file's bytes; nothing for an image of no pixels or fewer
///   than its size says, or when memory runs out
std::optional<std::string> EncodePng(const PixelMap& image);
/// Writes the pixels as an RGB PNG (alpha dropped), atomically as
/// WriteFileAtomically does. False when it cannot.
/// @param image the pixels to write
/// @param path the file's path; "\" is accepted as a separator
/// @return true once written
bool SavePng(const PixelMap& image, const std::string& path);

}  // namespace glyphconsole::platform
