/// @file
/// The console layer's configuration, and bringing the console up: the
/// settings file, the glyph sheets and palette, and the window.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "../platform/pixelmap.h"
#include "../platform/platform.h"
#include "strings.h"

namespace glyphconsole::display {

/// A fault in the console's data or configuration: a settings file, glyph
/// sheet or palette that cannot be read or used, or a window that cannot
/// open. what() is the message, ready to show; OpenConsole opens no window
/// when it throws one. A program usually prints it and ends.
class FatalError : public std::runtime_error {
 public:
  /// The error with the message, in UTF-8.
  using std::runtime_error::runtime_error;
  /// The message as text, kept as its bytes (see ToBytes).
  /// @param message the message
  explicit FatalError(const text& message) : std::runtime_error(ToBytes(message)) {}
};

/// The title to give OpenConsole for the one the settings file sets.
inline constexpr char16_t UseDefaultTitle[] = u"?USE_DEFAULT";
/// The path to give LoadTileset or LoadPalette for the one the settings set
/// (TilesetPath, PalettePath). Mind the spelling, "DEAFULT", unlike the
/// title's: the loaders have always taken this text, and callers pass it.
inline constexpr char16_t UseDefaultPath[] = u"?USE_DEAFULT";

/// The console's configuration, glyph sheets, palette and button labels.
/// Each global below names a field of settings_state, so ResetSettings()
/// returns them all to their start values.
struct SettingsState {
  /// The configuration, as the settings file sets it ("width", "height",
  /// "scale", "tileset", "pallet", "title") and OpenConsole completes it.
  std::int32_t ConsoleColumns = 96;  ///< console width in cells
  std::int32_t ConsoleRows = 32;     ///< console height in cells
  std::int32_t ConsoleScale = 1;     ///< window pixels per glyph pixel, across and down
  text TilesetPath = u"data\\image\\curses.png";  ///< the sheets' name, see LoadTileset
  text PalettePath = u"data\\image\\pallet.png";  ///< the palette image
  text ConsoleTitle = u"Quillomar";               ///< the title that "?USE_DEFAULT" stands for
  std::int32_t SettingsLoaded = 0;                ///< 1 once a settings file was read to its end
  std::int32_t WindowWidth = 0;                   ///< window width in pixels, set by OpenConsole
  std::int32_t WindowHeight = 0;                  ///< window height in pixels, set by OpenConsole
  std::uint8_t GlyphWidth = 0;   ///< glyph width in sheet pixels, set by LoadTileset
  std::uint8_t GlyphHeight = 0;  ///< glyph height in sheet pixels, set by LoadTileset
  /// The glyphs' foreground and background shapes, glyph k of each being
  /// character k; set by LoadTileset.
  std::shared_ptr<const platform::Sheet> TilesetFg;
  std::shared_ptr<const platform::Sheet> TilesetBg;  ///< the background shapes (see TilesetFg)
  /// Red of colour k at k, green at 256 + k, blue at 512 + k; 768 zero bytes
  /// once InitConsole ran, filled by LoadPalette.
  std::vector<std::uint8_t> Palette;
  std::vector<text> OkLabels;     ///< MessageOk's button: "Ok"
  std::vector<text> YesNoLabels;  ///< ConfirmYesNo's buttons: "Yes", "No"

  /// The platform's application title: the window caption and the caption of
  /// message boxes.
  text AppTitle = u"Quillomar";
  bool initialised = false;  ///< InitConsole has run
};
/// The console's configuration, glyph sheets, palette and labels, the module's one state; the
/// globals below name its fields.
inline SettingsState settings_state;
/// @{
/// The field of settings_state of the same name, by the name programs use.
inline std::int32_t& ConsoleColumns = settings_state.ConsoleColumns;
inline std::int32_t& ConsoleRows = settings_state.ConsoleRows;
inline std::int32_t& ConsoleScale = settings_state.ConsoleScale;
inline text& TilesetPath = settings_state.TilesetPath;
inline text& PalettePath = settings_state.PalettePath;
inline text& ConsoleTitle = settings_state.ConsoleTitle;
inline std::int32_t& SettingsLoaded = settings_state.SettingsLoaded;
inline std::int32_t& WindowWidth = settings_state.WindowWidth;
inline std::int32_t& WindowHeight = settings_state.WindowHeight;
inline std::uint8_t& GlyphWidth = settings_state.GlyphWidth;
inline std::uint8_t& GlyphHeight = settings_state.GlyphHeight;
inline std::shared_ptr<const platform::Sheet>& TilesetFg = settings_state.TilesetFg;
inline std::shared_ptr<const platform::Sheet>& TilesetBg = settings_state.TilesetBg;
inline std::vector<std::uint8_t>& Palette = settings_state.Palette;
inline std::vector<text>& OkLabels = settings_state.OkLabels;
inline std::vector<text>& YesNoLabels = settings_state.YesNoLabels;
inline text& AppTitle = settings_state.AppTitle;
/// @}
/// Returns every field of settings_state to its start value.
inline void ResetSettings() { settings_state = SettingsState{}; }

/// Prepares the console layer once (the tokenizer, Palette, the button
/// labels); later calls do nothing. ReadDisplaySettings, OpenConsole and the
/// dialogs call it themselves; call it first to use Palette or the labels
/// before any of them.
void InitConsole();
/// Reads the settings file at path into the configuration above: one
/// keyword and one argument a line, "//" comments, lines under 4 characters
/// skipped, keywords in any case. Throws FatalError naming the line for an
/// unknown keyword, a wrong number of arguments or a line longer than 65535
/// characters, and "Failed to read <path>" when the file cannot be read.
/// Sets SettingsLoaded to 1 once the whole file was read.
/// @param path the settings file's path
void ReadDisplaySettings(const text& path);
/// Brings the console up on the backend in use (platform::Install first):
/// reads the settings file at path, loads the glyph sheets and the palette
/// (TilesetPath, PalettePath), and opens a window of ConsoleColumns ×
/// GlyphWidth × ConsoleScale by ConsoleRows × GlyphHeight × ConsoleScale
/// pixels titled title (UseDefaultTitle for ConsoleTitle). When path names
/// no file, the settings an earlier settings file gave are kept; when none
/// was read yet (SettingsLoaded is 0), it throws FatalError "Failed to read
/// <path>". Throws FatalError with the message for any other fault too;
/// nothing opens then.
/// @param path the settings file's path
/// @param title the window's title, or UseDefaultTitle
void OpenConsole(const text& path, const text& title);

/// The library's default glyph sheets (8 × 8 pixel glyphs in code page 437's
/// order) and 256-colour palette, which the library carries built in so that
/// they need no path. The devel component also installs them as files, in
/// the directory that the CMake package's glyphconsole_DATA_DIR and the
/// pkg-config variable pkgdatadir name (`<prefix>/share/glyphconsole`:
/// curses_fg.png, curses_bg.png and pallet.png).
struct DefaultAssets {};
/// The built-in defaults, to give as a ConsoleSettings tileset or palette.
inline constexpr DefaultAssets Defaults{};

/// Glyph sheets as images: each 16 × 16 glyphs in rows, foreground the
/// glyphs' shapes and background the rest of their cells (see LoadTileset).
struct SheetImages {
  platform::PixelMap foreground;  ///< the glyphs' shapes
  platform::PixelMap background;  ///< the rest of their cells
};

/// The console's configuration given by the program instead of a settings
/// file: each field stands for the settings file's keyword named in its
/// comment and starts with that keyword's start value, so settings that give
/// the same values open the same console. Texts are taken as they are, as
/// the file's quoted arguments are. Write it with designated initialisers:
///   display::OpenConsole({.columns = 40, .rows = 12, .scale = 2, .title = "Hi"});
///
/// How big the console looks comes of two whole numbers that multiply. The
/// console's scale (scale, or the one fit_screen works out) makes its own
/// picture: columns × glyph width × scale by rows × glyph height × scale
/// pixels, in which it draws and the mouse is read, whatever the window.
/// A window that is resizable or fullscreen then shows that picture at the
/// largest whole multiple that fits the window, centred, black around
/// (platform::Backend::Shown). On a 1920 × 1080 screen, 80 × 45 cells of
/// 8 × 8 glyphs are 640 × 360 pixels at scale 1, which fullscreen shows 3×
/// and fills the screen; at scale 2 they are 1280 × 720, which fits only
/// 1×, so fullscreen leaves a black border of 320 pixels left and right and
/// 180 above and below. A program that may go fullscreen or be resized is
/// best left at scale 1 for the window to enlarge; scale and fit_screen suit
/// a window of fixed size.
struct ConsoleSettings {
  std::int32_t columns = 96;  ///< "width": console width in cells, above 0
  std::int32_t rows = 32;     ///< "height": console height in cells, above 0
  std::int32_t scale = 1;     ///< "scale": window pixels per glyph pixel, above 0
  /// Instead of scale, the largest whole scale at which the console fits the
  /// usable area of the screen (platform::Backend::UsableArea), worked out
  /// once at opening; 1 when even that does not fit or the backend cannot
  /// tell the area. It has no settings-file keyword.
  bool fit_screen = false;
  /// How the window opens (platform::Backend::SetWindowMode, which this sets
  /// when given): Fixed at the console's size, or Resizable. None leaves the
  /// backend's mode as it is (Fixed unless the program set another). It has
  /// no settings-file keyword.
  std::optional<platform::WindowMode> window = std::nullopt;
  /// "tileset": Defaults, a path named as the settings file names it (the
  /// sheets `<base>_fg.png` and `<base>_bg.png` beside it; see LoadTileset), or
  /// the images themselves.
  std::variant<DefaultAssets, std::string, SheetImages> tileset = Defaults;
  /// "pallet": Defaults, the path of a palette image, or the image itself.
  std::variant<DefaultAssets, std::string, platform::PixelMap> palette = Defaults;
  /// "title": the window title, in UTF-8.
  std::string title = "Quillomar";
};

/// Brings the console up from settings as OpenConsole(path, title) does from
/// a file whose lines give the same values: ConsoleColumns, ConsoleRows,
/// ConsoleScale and ConsoleTitle take them (TilesetPath and PalettePath too
/// when they are paths; SettingsLoaded is left as it is), the glyph sheets
/// and palette are loaded and the window opens titled settings.title, in
/// settings.window's mode when given. With settings.fit_screen, ConsoleScale
/// is the scale worked out once the glyph size is known, and settings.scale
/// is not used.
/// Throws FatalError with the message that file would give: "Invalid
/// console width 0 in the console settings" for a size or scale below 1,
/// "Failed to load <file>" and "Failed to load tileset image <file>" for
/// sheets, "Failed to load <file>" and "Too many colors in pallet <file>,
/// 256 is the proper amount." for the palette (images in memory named as
/// LoadTileset and LoadPalette name them), and "Failed to open a window of
/// <w> x <h> pixels" (with ": " and the reason when the backend refuses it)
/// for a window too large. Nothing opens then. The faults of a file's form
/// (an unknown keyword, a wrong number of arguments, a file that cannot be
/// read) have no counterpart: the compiler refuses their like.
/// @param settings the console's configuration
void OpenConsole(const ConsoleSettings& settings);

}  // namespace glyphconsole::display
