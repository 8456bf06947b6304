/*
 * Checks how tileset sheets and palettes are loaded into the display globals, using a headless
 * backend. The fixture writes pairs of _fg and _bg PNG sheets into a scratch directory, with each
 * glyph cell painted a colour that encodes its index. After LoadTileset reads them, each glyph is
 * drawn at pixel (0, 0) to see which cell it was cut from. DisplayPalette writes palette images
 * whose pixel k has a colour derived from k, then checks the planar Palette array after
 * LoadPalette. Fatal errors are captured through FatalMessage and compared as exact text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tileset.h>
#include <glyphconsole/platform/pixelmap.h>
#include "tests/unit/support/display_test_support.h"
#include "tests/unit/support/saved_state.h"
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace glyphconsole::display {
namespace {

using display_test::FatalMessage;
using display_test::U;

class DisplayTileset : public testing::Test {
 protected:
  // backend_ is a reference to the headless backend that UseHeadless installs, so every draw and
  // pixel read in these tests goes through that one backend.
  DisplayTileset() : backend_(test_support::UseHeadless()) {}

  // A sheet whose glyph cell k is filled with CellColour(k, background), on
  // cells of w × h pixels laid out 16 to a row.
  static std::uint32_t CellColour(int k, bool background) {
    // The red byte tells the background sheet from the foreground one, and k + 1 keeps every cell
    // from being pure black, which the loader would mask out. For k = 255 the 0x100 spills into
    // the green byte, which still leaves it distinct.
    return 0xFF000000u | (background ? 0x800000u : 0x400000u) | static_cast<std::uint32_t>(k + 1);
  }
  void WriteSheets(const std::string& base, int sheet_w, int sheet_h, int cell_w, int cell_h) {
    for (const bool bg : {false, true}) {
      const auto image = display_test::MakeImage(sheet_w, sheet_h, [&](int x, int y) {
        // The cell index is its row times the number of cells per row, plus its column. For
        // example, with a 256-wide sheet of 16-pixel cells there are 16 per row, so glyph 17
        // starts at pixel (16, 4) when cells are 4 high.
        const int k = (y / cell_h) * (sheet_w / cell_w) + x / cell_w;
        return CellColour(k, bg);
      });
      // Only the sheet pair name_fg.png and name_bg.png is written, and LoadTileset derives both
      // from the one base name it is given.
      ASSERT_TRUE(platform::SavePng(image, dir_.File(base + (bg ? "_bg.png" : "_fg.png"))));
    }
  }
  // What glyph k of a sheet paints at its top-left pixel, drawn in white.
  std::uint32_t TopLeftOf(const platform::Sheet& sheet, int k) {
    // Clearing first and drawing at scale 1 makes pixel (0, 0) come from this glyph alone. Callers
    // mask the result and CellColour to the low 24 bits, because PixelAt is compared as plain RGB.
    backend_.Clear();
    backend_.SetScale(1, 1);
    backend_.SetColor(255, 255, 255);
    backend_.DrawGlyph(sheet, k, 0, 0);
    return backend_.PixelAt(0, 0);
  }

  // Declared first, so it is constructed before, and destroyed after, the scratch directory and
  // the backend reference.
  test_support::SavedState<display::settings_state> saved_;
  test_files::ScratchDir dir_;
  platform::HeadlessBackend& backend_;
};

TEST_F(DisplayTileset, BaseNameLosesExtensionOnlyInLastPart) {
  const std::vector<std::pair<text, text>> cases = {
      {u"data\\image\\curses.png", u"data/image/curses"},
      {u"fonts\\big", u"fonts/big"},
      {u"my.dir/font", u"my.dir/font"},
      {u"a.b.c", u"a.b"},
      {u"plain", u"plain"},
  };
  // The cases show that backslashes become slashes and that only a dot in the last path part
  // starts an extension: "my.dir/font" keeps its dot, and "a.b.c" loses only ".c".
  for (const auto& [path, base] : cases) EXPECT_EQ(TilesetBase(path), base) << ToBytes(path);
}

TEST_F(DisplayTileset, GlyphsAreCutRowByRowFromTheForegroundSize) {
  WriteSheets("font", 128, 128, 8, 8);
  LoadTileset(U(dir_.File("font.png")));
  // The glyph size is the foreground sheet's size divided by 16: 128 / 16 = 8 here, and 256 / 16 =
  // 16 by 64 / 16 = 4 for the wide sheet.
  EXPECT_EQ(GlyphWidth, 8);
  EXPECT_EQ(GlyphHeight, 8);
  // Glyph 65 is the cell whose top left pixel is (8, 32).
  EXPECT_EQ(TopLeftOf(*TilesetFg, 65) & 0xFFFFFFu, CellColour(65, false) & 0xFFFFFFu);
  EXPECT_EQ(TopLeftOf(*TilesetBg, 65) & 0xFFFFFFu, CellColour(65, true) & 0xFFFFFFu);
  EXPECT_EQ(TopLeftOf(*TilesetFg, 255) & 0xFFFFFFu, CellColour(255, false) & 0xFFFFFFu);

  WriteSheets("wide", 256, 64, 16, 4);
  // The base name is given without ".png" here, and the sheets still load.
  LoadTileset(U(dir_.File("wide")));
  EXPECT_EQ(GlyphWidth, 16);
  EXPECT_EQ(GlyphHeight, 4);
  EXPECT_EQ(TopLeftOf(*TilesetFg, 17) & 0xFFFFFFu, CellColour(17, false) & 0xFFFFFFu);
}

TEST_F(DisplayTileset, BlackIsTransparentUnlessTheSheetHasAlpha) {
  const auto image = display_test::MakeImage(128, 128, [](int x, int y) {
    return (x % 8 == 0 && y % 8 == 0) ? 0xFF000000u : 0xFF00FF00u;
  });
  ASSERT_TRUE(platform::SavePng(image, dir_.File("m_fg.png")));
  // The foreground goes through SavePng and the background through WriteRgbaPng with an alpha
  // channel. Only the sheet without alpha has black made transparent.
  ASSERT_TRUE(display_test::WriteRgbaPng(dir_.File("m_bg.png"), image));
  LoadTileset(U(dir_.File("m.png")));

  const auto drawn = [&](const platform::Sheet& sheet, int x) {
    // Filling the cell blue first makes a masked pixel show as blue rather than as whatever the
    // previous draw left.
    backend_.SetColor(0, 0, 255);
    backend_.FillRect(0, 0, 16, 16);
    backend_.SetColor(255, 255, 255);
    backend_.DrawGlyph(sheet, 0, 0, 0);
    return backend_.PixelAt(x, 0);
  };
  EXPECT_EQ(drawn(*TilesetFg, 0), 0x0000FFu);  // masked: the blue shows
  EXPECT_EQ(drawn(*TilesetFg, 1), 0x00FF00u);
  EXPECT_EQ(drawn(*TilesetBg, 0), 0x000000u);  // opaque black from its alpha
}

TEST_F(DisplayTileset, DefaultLiteralTakesTheStoredPathWithBackslashes) {
  WriteSheets("font", 128, 128, 8, 8);
  std::string stored = dir_.File("font.png");
  std::replace(stored.begin(), stored.end(), '/', '\\');
  TilesetPath = U(stored);
  // The "?USE_DEAFULT" literal makes LoadTileset use TilesetPath, stored here with backslashes. A
  // glyph width of 8 shows that the sheet behind that path was read.
  LoadTileset(u"?USE_DEAFULT");
  EXPECT_EQ(GlyphWidth, 8);
}

TEST_F(DisplayTileset, UnusableSheetsAreFatal) {
  const std::string base = dir_.File("t");
  const auto solid = [](int w, int h) {
    return display_test::MakeImage(w, h, [](int, int) { return 0xFFFFFFFFu; });
  };
  struct Case {
    std::string name;
    int fg_w, fg_h, bg_w, bg_h;  // 0: no file
    std::string want;
  };
  // The arithmetic behind each case. An 8-wide foreground gives glyphs 0 pixels wide. A 120-high
  // background gives 15 rows of 16 cells, which is 240 cells. 4096 / 16 = 256 is one pixel too
  // wide. A missing foreground is the only case with the shorter message.
  const std::vector<Case> cases = {
      {"no foreground", 0, 0, 128, 128, "Failed to load " + base + "_fg.png"},
      {"foreground under 16 pixels", 8, 128, 128, 128,
       "Failed to load tileset image " + base + "_fg.png"},
      {"no background", 128, 128, 0, 0, "Failed to load tileset image " + base + "_bg.png"},
      {"background under 256 cells", 128, 128, 128, 120,
       "Failed to load tileset image " + base + "_bg.png"},
      {"glyphs wider than 255 pixels", 4096, 16, 4096, 16,
       "Failed to load tileset image " + base + "_fg.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Files from the previous case are removed first, so each case sees only the sheets it writes.
    std::filesystem::remove(base + "_fg.png");
    std::filesystem::remove(base + "_bg.png");
    if (c.fg_w > 0) {
      ASSERT_TRUE(platform::SavePng(solid(c.fg_w, c.fg_h), base + "_fg.png"));
    }
    if (c.bg_w > 0) {
      ASSERT_TRUE(platform::SavePng(solid(c.bg_w, c.bg_h), base + "_bg.png"));
    }
    EXPECT_EQ(FatalMessage([&] { LoadTileset(U(base + ".png")); }), c.want);
  }
}

class DisplayPalette : public DisplayTileset {
 protected:
  static std::uint32_t Colour(int k) {
    // Red is k, green is 255 - k and blue is k ^ 0x55, so each of the 256 indices has its own
    // triple and every channel fits in a byte.
    return 0xFF000000u | (static_cast<std::uint32_t>(k) << 16) |
           (static_cast<std::uint32_t>(255 - k) << 8) | static_cast<std::uint32_t>(k ^ 0x55);
  }
  std::string WritePalette(int w, int h) {
    const auto image =
        display_test::MakeImage(w, h, [w](int x, int y) { return Colour(y * w + x); });
    std::string path = dir_.File("pallet.png");
    EXPECT_TRUE(platform::SavePng(image, path));
    return path;
  }
  static bool Holds(int k) {
    const std::uint32_t c = Colour(k);
    // Palette is planar: reds in 0..255, greens in 256..511 and blues in 512..767, all indexed by
    // colour number.
    return Palette[k] == ((c >> 16) & 0xFF) && Palette[256 + k] == ((c >> 8) & 0xFF) &&
           Palette[512 + k] == (c & 0xFF);
  }
};

TEST_F(DisplayPalette, PixelsFillColoursRowByRow) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{16, 16}, {256, 1}, {1, 256}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    // Zeroing before each shape means a colour left by the previous shape cannot make Holds pass.
    Palette.assign(768, 0);
    LoadPalette(U(WritePalette(w, h)));
    for (int k = 0; k < 256; ++k) ASSERT_TRUE(Holds(k)) << k;
  }
}

TEST_F(DisplayPalette, SmallImageLeavesTheRestAlone) {
  Palette.assign(768, 7);
  // An 8 by 2 image supplies only colours 0 to 15. The entries checked below belong to colour 16
  // and beyond, so they keep the 7.
  LoadPalette(U(WritePalette(8, 2)));
  for (int k = 0; k < 16; ++k) EXPECT_TRUE(Holds(k)) << k;
  EXPECT_EQ(Palette[16], 7);
  EXPECT_EQ(Palette[256 + 255], 7);
  EXPECT_EQ(Palette[512 + 16], 7);
}

TEST_F(DisplayPalette, TransparentPixelStillGivesItsColour) {
  const auto image =
      display_test::MakeImage(2, 1, [](int x, int) { return x == 0 ? 0x00123456u : 0x80ABCDEFu; });
  const std::string path = dir_.File("alpha.png");
  ASSERT_TRUE(display_test::WriteRgbaPng(path, image));
  LoadPalette(U(path));
  // Pixel 0 has alpha 0 and pixel 1 has alpha 0x80. Both still give their RGB bytes, so the
  // palette ignores alpha.
  EXPECT_EQ((std::vector<int>{Palette[0], Palette[256], Palette[512]}),
            (std::vector<int>{0x12, 0x34, 0x56}));
  EXPECT_EQ((std::vector<int>{Palette[1], Palette[257], Palette[513]}),
            (std::vector<int>{0xAB, 0xCD, 0xEF}));
}

TEST_F(DisplayPalette, FaultsAreFatalAndShowThePathAsGiven) {
  std::string stored = WritePalette(17, 16);
  std::replace(stored.begin(), stored.end(), '/', '\\');
  PalettePath = U(stored);
  // 17 by 16 is 272 pixels, more than 256. Both messages show the path exactly as it was given,
  // backslashes included.
  EXPECT_EQ(FatalMessage([] { LoadPalette(u"?USE_DEAFULT"); }),
            "Too many colors in pallet " + stored + ", 256 is the proper amount.");
  EXPECT_EQ(FatalMessage([] { LoadPalette(u"data\\image\\none.png"); }),
            "Failed to load data\\image\\none.png");
}

TEST_F(DisplayPalette, ColourAndBrightness) {
  Palette.assign(768, 0);
  Palette[3] = 255;
  Palette[4] = 255;
  Palette[256 + 4] = 255;
  Palette[512 + 4] = 254;
  // Brightness is the mean of the three channels, rounded down. Colour 3 is (255, 0, 0), giving
  // 255 / 3 = 85. Colour 4 is (255, 255, 254), giving 764 / 3 = 254.
  EXPECT_EQ(PaletteBrightness(3), 85);
  EXPECT_EQ(PaletteBrightness(4), 254);
  EXPECT_EQ(PaletteBrightness(0), 0);

  // SetPaletteColor makes that palette entry the backend's fill colour, which the following
  // FillRect shows.
  SetPaletteColor(4);
  backend_.SetScale(1, 1);
  backend_.FillRect(0, 0, 1, 1);
  EXPECT_EQ(backend_.PixelAt(0, 0), 0xFFFFFEu);
  SetPaletteColor(3);
  backend_.FillRect(0, 0, 1, 1);
  EXPECT_EQ(backend_.PixelAt(0, 0), 0xFF0000u);
}

}  // namespace
}  // namespace glyphconsole::display
