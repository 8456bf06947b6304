// The library's own: glyph sheets and palettes from files, from images in
// memory and from the defaults built into the library, loaded alike, and the
// end of opening the console that the settings file and the settings from
// code share, so that each source gives the same results and messages.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/pixelmap.h>

namespace glyphconsole::display {

// An image, or nothing when it could not be had, with the name that
// messages give it.
struct NamedImage {
  std::optional<platform::PixelMap> image;
  text name;
};

// The PNG file at path, named by its path.
NamedImage ImageFile(const text& path);
// A copy of image, or nothing when its size does not match its pixels.
NamedImage ImageInMemory(const platform::PixelMap& image, const text& name);
// The PNG bytes of data decoded, or nothing when they are not one.
NamedImage ImageBytes(std::span<const std::uint8_t> data, const text& name);

// What LoadTileset and LoadPalette do once the images are at hand.
void LoadTilesetImages(const NamedImage& fg, const NamedImage& bg);
void LoadPaletteImage(const NamedImage& palette);

// Checks the console size and scale, runs load_tileset and load_palette,
// works out the window's size and opens it titled caption. `source` names
// where the settings came from in messages. With fit_screen, ConsoleScale
// becomes the largest that fits the backend's usable area.
void FinishOpening(const text& source, const text& caption,
                   const std::function<void()>& load_tileset,
                   const std::function<void()>& load_palette, bool fit_screen = false);

// The default assets' PNG files, as the build embedded them
// (data/image/curses_fg.png, curses_bg.png and pallet.png).
std::span<const std::uint8_t> DefaultForegroundSheet();
std::span<const std::uint8_t> DefaultBackgroundSheet();
std::span<const std::uint8_t> DefaultPalette();

}  // namespace glyphconsole::display
