#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include "tests/unit/support/saved_state.h"
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace glyphconsole::display {
namespace {

// 8 × 8 glyphs drawn at scale 2: a cell is 16 window pixels square.
class DisplayMouse : public testing::Test {
 protected:
  DisplayMouse() : backend_(test_support::UseHeadless(36, 36, 8, 8, 2)) { ResetMouse(); }
  std::pair<int, int> CellAt(int x, int y) {
    backend_.MoveMouse(x, y);
    UpdateMouse();
    return {MouseCellX, MouseCellY};
  }

  test_support::SavedState<display::settings_state> saved_;
  platform::HeadlessBackend& backend_;
};

TEST_F(DisplayMouse, PixelsBecomeCellsTruncatingTowardZero) {
  using P = std::pair<int, int>;
  const std::vector<std::pair<P, P>> cases = {
      {{0, 0}, {0, 0}},
      {{15, 15}, {0, 0}},
      {{16, 0}, {1, 0}},
      {{35, 20}, {2, 1}},
      {{-1, -15}, {0, 0}},
      {{-16, -17}, {-1, -1}},
      {{36 * 16, 40 * 16}, {36, 40}},  // right of and below the window: not clamped
  };
  for (const auto& [pixel, cell] : cases) {
    SCOPED_TRACE(testing::Message() << pixel.first << ", " << pixel.second);
    EXPECT_EQ(CellAt(pixel.first, pixel.second), cell);
  }
}

TEST_F(DisplayMouse, NoCellSizeGivesCellZero) {
  GlyphWidth = 0;
  ConsoleScale = 0;
  EXPECT_EQ(CellAt(100, 100), (std::pair<int, int>{0, 0}));
}

TEST_F(DisplayMouse, ReleaseIsRaisedForOneUpdateOnly) {
  backend_.SetButton(1, true);
  for (int frame = 0; frame < 4; ++frame) {
    UpdateMouse();
    EXPECT_EQ(MouseLeftDown, 1);
    EXPECT_EQ(MouseLeftReleased, 0);
  }
  backend_.SetButton(1, false);
  UpdateMouse();
  EXPECT_EQ(MouseLeftDown, 0);
  EXPECT_EQ(MouseLeftReleased, 1);
  UpdateMouse();
  EXPECT_EQ(MouseLeftReleased, 0);
}

TEST_F(DisplayMouse, ButtonsAreTrackedApart) {
  backend_.SetButton(2, true);
  backend_.SetButton(3, true);
  UpdateMouse();
  EXPECT_EQ(MouseRightDown, 1);
  EXPECT_EQ(MouseMiddleDown, 1);
  EXPECT_EQ(MouseLeftDown, 0);
  backend_.SetButton(3, false);
  UpdateMouse();
  EXPECT_EQ(MouseMiddleReleased, 1);
  EXPECT_EQ(MouseRightReleased, 0);
  EXPECT_EQ(MouseLeftReleased, 0);
  backend_.SetButton(2, false);
  UpdateMouse();
  EXPECT_EQ(MouseRightReleased, 1);
  EXPECT_EQ(MouseMiddleReleased, 0);
}

TEST_F(DisplayMouse, TapBetweenUpdatesCountsAsRelease) {
  UpdateMouse();
  backend_.Tap(1);
  UpdateMouse();
  EXPECT_EQ(MouseLeftDown, 0);
  EXPECT_EQ(MouseLeftReleased, 1);
  UpdateMouse();
  EXPECT_EQ(MouseLeftReleased, 0);

  // Let go and pressed again between two frames: still one release.
  backend_.SetButton(2, true);
  UpdateMouse();
  backend_.SetButton(2, false);
  backend_.SetButton(2, true);
  UpdateMouse();
  EXPECT_EQ(MouseRightDown, 1);
  EXPECT_EQ(MouseRightReleased, 1);
  UpdateMouse();
  EXPECT_EQ(MouseRightReleased, 0);
}

// A fast player lets go and moves on before the next frame: the click
// belongs to the cell where the button came up, not to where the pointer is
// by then. Cells are 16 pixels: (40, 8) is cell (2, 0), (40, 500) is (2, 31).
TEST_F(DisplayMouse, ReleaseActsWhereTheButtonWasLetGo) {
  using Cell = std::pair<int, int>;
  struct Case {
    std::string name;
    std::function<void(platform::HeadlessBackend&)> between_frames;
    Cell want;
  };
  const std::vector<Case> cases = {
      {"held, released, moved on",
       [](auto& b) {
         b.SetButton(2, false);
         b.MoveMouse(40, 500);
       },
       {2, 0}},
      {"tapped and moved on",
       [](auto& b) {
         b.SetButton(2, false);
         b.Tap(1);
         b.MoveMouse(40, 500);
       },
       {2, 0}},
      {"moved while held, released there",
       [](auto& b) {
         b.MoveMouse(200, 100);
         b.SetButton(2, false);
         b.MoveMouse(40, 500);
       },
       {12, 6}},
      {"two buttons let go in two places: the later counts",
       [](auto& b) {
         b.SetButton(2, false);
         b.MoveMouse(200, 100);
         b.Tap(1);
         b.MoveMouse(40, 500);
       },
       {12, 6}},
      {"moved while held, no release: the pointer's cell",
       [](auto& b) { b.MoveMouse(40, 500); },
       {2, 31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend_.MoveMouse(40, 8);
    backend_.SetButton(2, true);
    UpdateMouse();
    c.between_frames(backend_);
    UpdateMouse();
    EXPECT_EQ((Cell{MouseCellX, MouseCellY}), c.want);
    // The next frame without a release follows the pointer again.
    UpdateMouse();
    EXPECT_EQ((Cell{MouseCellX, MouseCellY}), (Cell{2, 31}));
    EXPECT_EQ(MouseLeftReleased + MouseRightReleased, 0);
    backend_.SetButton(2, false);
    UpdateMouse();
  }
}

// The 576-pixel console in a window of 1800 × 1300 is shown twice its size
// at (324, 74): a cell is 32 window pixels. Clicks in the corner cells land
// on them; clicks on the black border just beside them are outside.
TEST_F(DisplayMouse, ScaledWindowClicksLandOnTheirCellsAndTheBorderIsOutside) {
  backend_.SetWindowSize(1800, 1300);
  ASSERT_EQ(backend_.Shown().scale, 2);
  using P = std::pair<int, int>;
  const int left = 324, top = 74, right = left + 1152, bottom = top + 1152;
  const std::vector<std::pair<P, P>> cases = {
      {{left, top}, {0, 0}},
      {{left + 31, top + 31}, {0, 0}},
      {{right - 1, top}, {35, 0}},
      {{left, bottom - 1}, {0, 35}},
      {{right - 1, bottom - 1}, {35, 35}},
      {{left - 1, top}, {-1, 0}},  // beside the first column: -1, not 0
      {{left, top - 1}, {0, -1}},
      {{0, 0}, {-11, -3}},
      {{right, bottom - 1}, {36, 35}},
      {{right - 1, bottom}, {35, 36}},
      {{1799, 1299}, {46, 38}},
  };
  for (const auto& [pixel, cell] : cases) {
    SCOPED_TRACE(testing::Message() << pixel.first << ", " << pixel.second);
    backend_.MoveMouse(pixel.first, pixel.second);
    backend_.Tap(1);
    backend_.MoveMouse(900, 650);  // moved on before the frame
    UpdateMouse();
    EXPECT_EQ(MouseLeftReleased, 1);
    EXPECT_EQ((P{MouseCellX, MouseCellY}), cell);
    EXPECT_EQ(CellAt(pixel.first, pixel.second), cell);
    // The queued release is in the same cell.
    std::optional<platform::Event> up;
    while (auto e = PollEvent()) {
      if (e->type == platform::EventType::ButtonUp) up = e;
    }
    ASSERT_TRUE(up);
    EXPECT_EQ((P{up->cell_x, up->cell_y}), cell);
  }
  // Outside the window (a held button) the division truncates as before.
  backend_.SetWindowSize(576, 576);
  EXPECT_EQ(CellAt(-1, -15), (P{0, 0}));
}

TEST_F(DisplayMouse, InCellsTestsTheHalfOpenRectangle) {
  CellAt(35, 20);  // cell (2, 1)
  struct Case {
    int x, y, w, h, want;
  };
  const std::vector<Case> cases = {
      {2, 1, 1, 1, 1}, {0, 0, 3, 2, 1},  {0, 0, 2, 2, 0},  {0, 0, 3, 1, 0},
      {2, 1, 0, 1, 0}, {2, 1, 1, -1, 0}, {3, 1, -5, 5, 0}, {0, 0, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    EXPECT_EQ(MouseInCells(c.x, c.y, c.w, c.h), c.want);
  }
  CellAt(0, 0);
  EXPECT_EQ(MouseInCells(0, 0, 1, 1), 1);
}

}  // namespace
}  // namespace glyphconsole::display
