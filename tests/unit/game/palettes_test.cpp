// The colour-vision palettes: their line in the options file, the key that
// chooses them, and the game's own colours left as the palette image has
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include <glyphconsole/display/tileset.h>
#include "game/colors.h"
#include "game/controls.h"
#include "game/minecount.h"
#include "game/options.h"
#include "game/palette_tables.h"
#include "game/palettes.h"
#include "game/panel.h"
#include "tests/unit/game/game_fixture.h"

namespace game_test {
namespace {

using game::Palette;

constexpr Palette kAll[] = {Palette::Own, Palette::RedGreen, Palette::BlueYellow,
                            Palette::HighContrast};

TEST(OptionsFile, KeepsThePaletteOnALineOfItsOwnUnlessItIsTheGamesOwn) {
  EXPECT_EQ(game::FormatOptions({}, Palette::Own), game::FormatOptions({}));
  EXPECT_EQ(game::FormatOptions({}, Palette::HighContrast),
            "vornect options 1\nsafe-first-click off\nno-guess off\nquestion-marks off\n"
            "palette high-contrast\nend\n");
  for (const Palette palette : kAll) {
    const game::OptionSet some = {true, false, true};
    auto read = game::NextPalette(palette);
    EXPECT_EQ(game::ParseOptions(game::FormatOptions(some, palette), &read), some);
    EXPECT_EQ(read, palette) << game::PaletteWord(palette);
  }
  const char* refused[] = {
      "vornect options 1\npalette purple\nend\n",
      "vornect options 1\npalette on\nend\n",
      "vornect options 1\npalette\nend\n",
      "vornect options 1\npalette red-green\npalette own\nend\n",
      "vornect options 1\npalette  red-green\nend\n",
  };
  for (const char* bytes : refused) EXPECT_FALSE(game::ParseOptions(bytes)) << bytes;
}

class PalettesTest : public GameTest {
 protected:
  void TearDown() override {
    game::ResetOptions();
    game::ResetPalettes();
    GameTest::TearDown();
  }
  void Key(int code) {
    screen_->HitKey(code);
    Frame();
  }
  static std::uint32_t Rgb(display::PaletteRgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  // The colour `palette` gives entry `index` (the game's own where it sets none).
  static display::PaletteRgb Colour(const display::PaletteColors& own, Palette palette,
                                    std::uint8_t index) {
    namespace tables = game::palette_tables;
    const std::span<const tables::Entry> entries =
        palette == Palette::RedGreen       ? std::span<const tables::Entry>(tables::RedGreen)
        : palette == Palette::BlueYellow   ? std::span<const tables::Entry>(tables::BlueYellow)
        : palette == Palette::HighContrast ? std::span<const tables::Entry>(tables::HighContrast)
                                           : std::span<const tables::Entry>();
    for (const auto& e : entries) {
      if (e.index == index) return {e.r, e.g, e.b};
    }
    return own[index];
  }
};

// The game's own palette is the image's: the entries of the game's own
// beyond the image's roles show the colours those roles had.
TEST_F(PalettesTest, TheGamesOwnColoursAreThePaletteImagesAsBefore) {
  const display::PaletteColors shown = display::CurrentPalette();
  display::LoadPalette(display::UseDefaultPath);
  const display::PaletteColors image = display::CurrentPalette();
  namespace color = game::color;
  const struct {
    std::uint8_t now, before;
  } moved[] = {{color::Digits[2], 28},
               {color::Digits[6], color::Flag},
               {color::Digits[7], color::MineBackground},
               {color::Question, color::Flag},
               {color::Cursor, 14}};
  for (const auto& m : moved) EXPECT_EQ(shown[m.now], image[m.before]) << int{m.now};
  for (int k = 0; k < 256; ++k) {
    bool copy = false;
    for (const auto& m : moved) copy = copy || m.now == k;
    if (!copy) {
      EXPECT_EQ(shown[k], image[k]) << k;
    }
  }
}

// 5 in the options window: the next palette, on the whole frame of the key,
// kept in the options file for the next start; around to the game's own,
// exactly as it started.
TEST_F(PalettesTest, KeyFiveShowsTheNextPaletteAtOnceAndKeepsIt) {
  const display::PaletteColors own = display::CurrentPalette();
  const int cell = CellPixels();
  Key(game::PaletteKey);
  EXPECT_EQ(game::options_state.Colours, Palette::Own) << "the key acts only in the window";
  Key(game::OptionsKey);
  for (const Palette palette : {Palette::RedGreen, Palette::BlueYellow, Palette::HighContrast}) {
    Key(game::PaletteKey);
    EXPECT_EQ(game::options_state.Colours, palette);
    EXPECT_EQ(game::palettes_state.Shown, palette);
    const std::string line = game::OptionsLines()[6];
    EXPECT_EQ(line.size(), static_cast<std::size_t>(game::PanelColumns)) << line;
    EXPECT_TRUE(line.starts_with("5  Colours ") && line.ends_with(game::PaletteName(palette)))
        << line;
    // The frame round the board, drawn before the window, shows it too.
    EXPECT_EQ(screen_->PixelAt(cell / 2, 10 * cell), Rgb(Colour(own, palette, game::color::Frame)));
  }
  EXPECT_EQ(game::OptionsLines()[6], "5  Colours         high contrast");

  // The M prompt's digits are no key of the window's.
  screen_->on_flip = [step = 0](HeadlessBackend& s) mutable {
    if (step == 0) s.PressKey('5', '5');
    if (step == 1) s.PressKey(platform::key::Enter, 13);
    ++step;
  };
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  Frame();
  EXPECT_EQ(game::MineCount, 5);
  EXPECT_EQ(game::options_state.Colours, Palette::HighContrast);

  const auto file = data_home_.Path() / "vornect" / "options";
  const auto bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_TRUE(bytes().ends_with("palette high-contrast\nend\n")) << bytes();
  game::ResetOptions();
  game::StartProgram();
  EXPECT_EQ(game::palettes_state.Shown, Palette::HighContrast);
  EXPECT_EQ(display::PaletteColor(game::color::Open), (display::PaletteRgb{255, 255, 255}));

  Key(game::OptionsKey);
  Key(game::PaletteKey);
  EXPECT_EQ(game::options_state.Colours, Palette::Own);
  EXPECT_EQ(display::CurrentPalette(), own);
  EXPECT_EQ(bytes().find("palette"), std::string::npos) << bytes();
}

}  // namespace
}  // namespace game_test
