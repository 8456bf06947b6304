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

#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/pixelmap.h>

namespace glyphconsole::display {

// The console's settings as they were when it was made, put back when it
// goes unless Keep() was called: an opening that is refused, at whatever
// step, leaves the console that is open exactly as it was.
class SettingsRollback {
 public:
  SettingsRollback() : saved_(settings_state) {}
  ~SettingsRollback() {
    // Moving gives nothing back that could fail.
    if (!kept_) settings_state = std::move(saved_);
  }
  SettingsRollback(const SettingsRollback&) = delete;
  SettingsRollback& operator=(const SettingsRollback&) = delete;
  // The opening succeeded: what it set stays.
  void Keep() { kept_ = true; }

 private:
  SettingsState saved_;
  bool kept_ = false;
};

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
