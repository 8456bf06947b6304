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
  // The message as text, kept as its bytes (see ToBytes).
  explicit FatalError(const text& message) : std::runtime_error(ToBytes(message)) {}
};

// The title to give OpenConsole for the one the settings file sets.
inline constexpr char16_t UseDefaultTitle[] = u"?USE_DEFAULT";

// The configuration, as the settings file sets it ("width", "height",
// "scale", "tileset", "pallet", "title") and OpenConsole completes it.
inline std::int32_t ConsoleColumns = 96;  // console width in cells
inline std::int32_t ConsoleRows = 32;     // console height in cells
inline std::int32_t ConsoleScale = 1;     // window pixels per glyph pixel, across and down
inline text TilesetPath = u"data\\image\\curses.png";  // the sheets' name, see LoadTileset
inline text PalettePath = u"data\\image\\pallet.png";  // the palette image
inline text ConsoleTitle = u"Quillomar";  // the title that "?USE_DEFAULT" stands for
inline std::int32_t SettingsLoaded = 0;   // 1 once a settings file was read to its end
inline std::int32_t WindowWidth = 0;      // window width in pixels, set by OpenConsole
inline std::int32_t WindowHeight = 0;     // window height in pixels, set by OpenConsole
inline std::uint8_t GlyphWidth = 0;       // glyph width in sheet pixels, set by LoadTileset
inline std::uint8_t GlyphHeight = 0;      // glyph height in sheet pixels, set by LoadTileset
// The glyphs' foreground and background shapes, frame k being glyph k; set
// by LoadTileset.
inline std::shared_ptr<const platform::Sheet> TilesetFg;
inline std::shared_ptr<const platform::Sheet> TilesetBg;
// Red of colour k at k, green at 256 + k, blue at 512 + k; 768 zero bytes
// once InitConsole ran, filled by LoadPalette.
inline std::vector<std::uint8_t> Palette;
inline std::vector<text> OkLabels;     // MessageOk's button: "Ok"
inline std::vector<text> YesNoLabels;  // ConfirmYesNo's buttons: "Yes", "No"

// The platform's application title: the window caption and the caption of
// message boxes.
inline text AppTitle = u"Quillomar";

// Prepares the console layer once (the tokenizer, Palette, the button
// labels); later calls do nothing. Call it before anything else.
void InitConsole();
// Reads the settings file at path into the configuration above: one
// keyword and one argument a line, "//" comments, lines under 4 characters
// skipped, keywords in any case. Throws FatalError naming the line for an
// unknown keyword or a wrong number of arguments, or when the file cannot
// be read.
void ReadDisplaySettings(const text& path);
// Brings the console up on the backend in use (platform::Install first):
// reads the settings at path (or keeps those read before when there is no
// such file), loads the glyph sheets and the palette, and opens a window of
// ConsoleColumns × GlyphWidth × ConsoleScale by ConsoleRows × GlyphHeight ×
// ConsoleScale pixels titled title ("?USE_DEFAULT" for ConsoleTitle).
// Throws FatalError with the message for any fault; nothing opens then.
void OpenConsole(const text& path, const text& title);

}  // namespace display
