// PNG files through the palette and glyph sheet loaders on the headless
// backend: the file is both the palette and the two sheets. Each load ends in
// its result or a FatalError.
#include <cstddef>
#include <cstdint>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/display/tileset.h>
#include "fuzz_support.h"

using namespace glyphconsole;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallHeadless();
  display::InitConsole();
  fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& dir = fuzz::Scratch();
  const display::text palette = display::FromBytes(dir.Write("pallet.png", data, size));
  try {
    display::LoadPalette(palette);
  } catch (const display::FatalError&) {
  }
  fuzz::Check(display::Palette.size() == 768);

  dir.Write("glyphs_fg.png", data, size);
  dir.Write("glyphs_bg.png", data, size);
  try {
    display::LoadTileset(display::FromBytes(dir.File("glyphs.png")));
    fuzz::Check(display::TilesetFg && display::TilesetBg);
    fuzz::Check(display::GlyphWidth > 0 && display::GlyphHeight > 0);
    fuzz::Check(display::TilesetFg->Glyphs() == 256 && display::TilesetBg->Glyphs() == 256);
  } catch (const display::FatalError&) {
    fuzz::Check(!display::TilesetFg && !display::TilesetBg);
  }
  display::TilesetFg.reset();
  display::TilesetBg.reset();
  return 0;
}
