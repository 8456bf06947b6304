// Opening the console from settings given by the program, apart from the
// settings file so that a program that opens from a file does not carry the
// built-in defaults.
#include <string>
#include <variant>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tileset.h>

#include "internal/console_sources.h"

namespace glyphconsole::display {
namespace {

// Overloaded lambdas for std::visit.
template <typename... F>
struct Visitor : F... {
  using F::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang 14).
template <typename... F>
Visitor(F...) -> Visitor<F...>;

}  // namespace

void OpenConsole(const ConsoleSettings& settings) {
  InitConsole();
  ConsoleColumns = settings.columns;
  ConsoleRows = settings.rows;
  // A scale worked out at opening replaces the one given, once the glyph
  // size is known.
  ConsoleScale = settings.fit_screen ? 1 : settings.scale;
  ConsoleTitle = FromBytes(settings.title);
  // Paths are kept as the settings file keeps them, its bytes one character
  // each, so that the same bytes name the same file.
  if (const auto* path = std::get_if<std::string>(&settings.tileset)) {
    TilesetPath = FromBytes(*path);
  }
  if (const auto* path = std::get_if<std::string>(&settings.palette)) {
    PalettePath = FromBytes(*path);
  }

  const auto load_tileset = [&settings] {
    std::visit(
        Visitor{
            [](const DefaultAssets&) {
              LoadTilesetImages(
                  ImageBytes(DefaultForegroundSheet(), u"(default foreground glyph sheet)"),
                  ImageBytes(DefaultBackgroundSheet(), u"(default background glyph sheet)"));
            },
            [](const std::string&) { LoadTileset(TilesetPath); },
            [](const SheetImages& images) { LoadTileset(images.foreground, images.background); }},
        settings.tileset);
  };
  const auto load_palette = [&settings] {
    std::visit(Visitor{[](const DefaultAssets&) {
                         LoadPaletteImage(ImageBytes(DefaultPalette(), u"(default palette)"));
                       },
                       [](const std::string&) { LoadPalette(PalettePath); },
                       [](const platform::PixelMap& image) { LoadPalette(image); }},
               settings.palette);
  };
  if (settings.window) platform::Get().SetWindowMode(*settings.window);
  FinishOpening(u"the console settings", ConsoleTitle, load_tileset, load_palette,
                settings.fit_screen);
}

}  // namespace glyphconsole::display
