// Palette colours changed from code while the console is open.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/console/colors.h>
#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tileset.h>
#include <glyphconsole/platform/headless_backend.h>
#include "tests/unit/support/saved_state.h"

using namespace glyphconsole;

namespace glyphconsole::display {
namespace {

namespace color = console::color;

std::uint32_t Rgb(const PaletteRgb& c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The default console, 4 × 2 cells, showing a grid whose cells keep their
// colour numbers from frame to frame: text in Cream on Navy and a cell all
// Red (a plain block, painted by another path than a glyph's).
class PaletteFromCode : public testing::Test {
 protected:
  PaletteFromCode() {
    ResetSettings();
    auto owned = std::make_unique<platform::HeadlessBackend>();
    backend_ = owned.get();
    platform::Install(std::move(owned));
    OpenConsole({.columns = 4, .rows = 2, .scale = 1});
    grid_->Fill('#', color::Cream, color::Navy, console::Force);
    grid_->SetTile(3, 1, 'A', color::Red, color::Red, console::Force);
  }

  // Draws the grid and flips; returns what the window shows then.
  std::vector<std::uint32_t> Frame() {
    backend_->Clear();
    grid_->Draw(0, 0, 0, 0, console::WholeGrid, console::WholeGrid);
    backend_->Flip();
    EXPECT_EQ(backend_->WindowPixels(), backend_->Framebuffer());
    return backend_->WindowPixels();
  }

  test_support::SavedState<settings_state> saved_;
  platform::HeadlessBackend* backend_ = nullptr;
  std::shared_ptr<console::tilemap> grid_ = console::tilemap::Create(4, 2);
};

TEST_F(PaletteFromCode, TheNextFrameShowsTheNewColourWhereverItIsDrawnAndNothingElseChanges) {
  struct Case {
    const char* what;
    void (*change)();
    std::uint8_t index;  // the colour changed
    PaletteRgb now;      // to this
  };
  const std::vector<Case> cases = {
      {"one colour, a glyph's ink",
       [] { SetPaletteColor(color::Cream, 1, 2, 3); },
       color::Cream,
       {1, 2, 3}},
      {"one colour, a plain block",
       [] { SetPaletteColor(color::Red, 40, 40, 90); },
       color::Red,
       {40, 40, 90}},
      {"the whole palette, a glyph's background",
       [] {
         PaletteColors colors = CurrentPalette();
         colors[color::Navy] = {0, 0, 255};
         SetPalette(colors);
       },
       color::Navy,
       {0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t was = Rgb(PaletteColor(c.index));
    const std::vector<std::uint32_t> before = Frame();
    const int compositions = backend_->Compositions();
    c.change();
    EXPECT_EQ(PaletteColor(c.index), c.now);
    const std::vector<std::uint32_t> after = Frame();
    EXPECT_GT(backend_->Compositions(), compositions);

    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i] == was) {
        EXPECT_EQ(after[i], Rgb(c.now)) << "pixel " << i;
        ++changed;
      } else {
        EXPECT_EQ(after[i], before[i]) << "pixel " << i;
      }
    }
    EXPECT_GT(changed, 0);
    // Nothing changes again until something does.
    EXPECT_EQ(Frame(), after);
  }
}

TEST_F(PaletteFromCode, NearestColorAndBrightnessReadThePaletteAsItIsNow) {
  const std::uint8_t own = 200;
  ASSERT_NE(console::NearestColor(40, 40, 90), own);
  SetPaletteColor(own, 40, 40, 90);
  EXPECT_EQ(console::NearestColor(40, 40, 90), own);
  EXPECT_EQ(PaletteBrightness(own), (40 + 40 + 90) / 3);

  // Loading a palette image again replaces the colours set from code.
  OpenConsole({.columns = 4, .rows = 2, .scale = 1});
  EXPECT_NE(PaletteColor(own), (PaletteRgb{40, 40, 90}));
}

TEST(PaletteBeforeTheConsole, AColourSetBeforeTheLayerIsPreparedIsKept) {
  test_support::SavedState<settings_state> saved;
  ResetSettings();
  EXPECT_EQ(PaletteColor(7), PaletteRgb{});
  SetPaletteColor(7, 9, 8, 7);
  InitConsole();
  EXPECT_EQ(PaletteColor(7), (PaletteRgb{9, 8, 7}));
  EXPECT_EQ(CurrentPalette()[6], PaletteRgb{});
}

}  // namespace
}  // namespace glyphconsole::display
