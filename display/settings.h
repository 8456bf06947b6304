// The console layer's configuration, and bringing the console up: the
// settings file, the glyph sheets and palette, and the window.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "strings.h"
#include "../platform/platform.h"

namespace display {

// A fault in the data files. The program's entry turns it into the message
// on stderr and exit status -1; it never opens a window.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::int32_t ConsoleColumns = 96;
inline std::int32_t ConsoleRows = 32;
inline std::int32_t ConsoleScale = 1;
inline text TilesetPath = u"data\\image\\curses.png";
inline text PalettePath = u"data\\image\\pallet.png";
inline text ConsoleTitle = u"Quillomar";
inline std::int32_t SettingsLoaded = 0;
inline std::int32_t WindowWidth = 0;
inline std::int32_t WindowHeight = 0;
inline std::uint8_t GlyphWidth = 0;
inline std::uint8_t GlyphHeight = 0;
inline std::shared_ptr<const platform::Sheet> TilesetFg;
inline std::shared_ptr<const platform::Sheet> TilesetBg;
inline std::vector<std::uint8_t> Palette;  // 768 bytes once InitConsole ran
inline std::vector<text> OkLabels;
inline std::vector<text> YesNoLabels;

// The platform's application title: the window caption and the caption of
// message boxes.
inline text AppTitle = u"Quillomar";

void InitConsole();
void ReadDisplaySettings(const text& path);
void OpenConsole(const text& path, const text& title);

}  // namespace display
