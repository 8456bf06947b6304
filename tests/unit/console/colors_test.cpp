/*
 * Checks that the console's named colour constants match the default palette and that NearestColor
 * turns an RGB triple back into a palette index. The NamedColors fixture installs a headless
 * backend, resets the display settings and opens a 2x2 console before each test, then calls
 * ResetConsole after it. Its saved_ member is built before the constructor body changes any
 * setting, and it is destroyed only after ResetConsole has run. The palette is held as three
 * planes of 256 entries each, and PaletteRgb reads one index back out of them.
 */
#include <glyphconsole/console/colors.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include "tests/unit/support/saved_state.h"

using namespace glyphconsole;

namespace glyphconsole::console {
namespace {

using Rgb = std::array<int, 3>;

Rgb PaletteRgb(int k) {
  const auto& p = display::Palette;
  // Red sits at k, green at 256 + k and blue at 512 + k, so the palette spans 768 entries.
  return {p[k], p[256 + k], p[512 + k]};
}

class NamedColors : public testing::Test {
 protected:
  NamedColors() {
    platform::Install(std::make_unique<platform::HeadlessBackend>());
    display::ResetSettings();
    display::OpenConsole(display::ConsoleSettings{.columns = 2, .rows = 2});
  }
  ~NamedColors() override { ResetConsole(); }

  test_support::SavedState<display::settings_state> saved_;
};

TEST_F(NamedColors, NameTheDefaultPalettesColoursAndAreTheirOwnNearest) {
  struct Named {
    std::uint8_t index;
    Rgb rgb;
  };
  const std::vector<Named> names = {
      {color::Snow, {240, 240, 236}},  {color::Slate, {40, 50, 68}},
      {color::Graphite, {84, 84, 88}}, {color::Olive, {128, 128, 0}},
      {color::DarkBlue, {0, 0, 128}},  {color::Cream, {250, 240, 216}},
      {color::Teal, {0, 128, 128}},    {color::Silver, {192, 192, 192}},
      {color::Beige, {234, 229, 216}}, {color::Orange, {226, 78, 20}},
      {color::Lemon, {255, 255, 0}},   {color::Navy, {28, 44, 120}},
      {color::Magenta, {255, 0, 255}}, {color::Yellow, {255, 216, 40}},
      {color::Wine, {128, 24, 56}},    {color::Black, {0, 0, 0}},
      {color::Steel, {84, 98, 128}},   {color::Crimson, {176, 22, 30}},
      {color::Green, {30, 132, 60}},   {color::Sky, {176, 212, 236}},
      {color::Red, {206, 36, 36}},     {color::Indigo, {30, 36, 128}},
      {color::Blue, {32, 88, 216}},    {color::Gold, {255, 220, 64}},
      {color::White, {255, 255, 255}},
  };
  for (const auto& [index, rgb] : names) {
    SCOPED_TRACE(int{index});
    EXPECT_EQ(PaletteRgb(index), rgb);
    // The exact RGB of each name must map back to that name's own index and not to some other
    // entry.
    EXPECT_EQ(NearestColor(static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                           static_cast<std::uint8_t>(rgb[2])),
              index);
  }
  EXPECT_EQ(PaletteRgb(color::Transparent), (Rgb{0, 0, 0}));
}

TEST_F(NamedColors, NearestSkipsKeepAndTheTransparentColour) {
  EXPECT_EQ(NearestColor(200, 40, 40), color::Red);
  EXPECT_EQ(NearestColor(10, 10, 10), 232);  // the darkest grey of the ramp
  display::Palette[255] = 1;                 // colour 255, Keep, is never the answer
  display::Palette[511] = 2;
  display::Palette[767] = 3;
  // The exact match now at entry 255 is passed over, and Black, the nearest remaining entry, is
  // returned.
  EXPECT_EQ(NearestColor(1, 2, 3), color::Black);
  EXPECT_EQ(NearestColor(0, 0, 0), color::Black);
  // Once Black is the default transparent colour, a query that lands on Black answers Transparent
  // instead.
  DefaultTransparentColor = color::Black;
  EXPECT_EQ(NearestColor(0, 0, 0), color::Transparent);
}

TEST(NearestColor, IsZeroBeforeAPaletteIsLoaded) {
  test_support::SavedState<display::settings_state> saved;
  display::Palette.clear();
  // With an empty palette there is nothing to compare against, and the answer is index 0.
  EXPECT_EQ(NearestColor(255, 255, 255), 0);
}

}  // namespace
}  // namespace glyphconsole::console
