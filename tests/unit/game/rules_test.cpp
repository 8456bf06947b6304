// The rules through the mouse: the board a round starts with, uncovering,
// flags, and winning and losing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/rules.h"
#include "game/screen.h"
#include "tests/unit/game/game_fixture.h"

namespace game_test {
namespace {

TEST_F(GameTest, NewRoundPlacesMinesAndDigits) {
  EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), 64);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t g = Glyph(*game::BoardGrid, x, y);
      if (g == game::MineGlyph) continue;
      int n = 0;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
          if ((i || j) && x + i >= 0 && x + i < 32 && y + j >= 0 && y + j < 32)
            n += Glyph(*game::BoardGrid, x + i, y + j) == game::MineGlyph;
      EXPECT_EQ(g, n == 0 ? game::EmptyGlyph : '0' + n) << x << "," << y;
    }
  }
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);
}

TEST_F(GameTest, ClickOnMineLosesAtOnceAndShowsEveryMine) {
  Frame();
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, bx, by));
  screen_->SetTime(screen_->Millisecs() + 5000);
  Click(bx, by, kLeft);
  EXPECT_EQ(game::RoundLost, 1);
  EXPECT_EQ(OpenMines(), 64);
  EXPECT_EQ(ClockShown(), "--m --s    ");
  // Nothing else is taken while the round is lost.
  int sx, sy;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g != game::MineGlyph; }, sx, sy));
  Click(sx, sy, kLeft);
  Click(sx, sy, kRight);
  EXPECT_EQ(Glyph(*game::CoverGrid, sx, sy), game::EmptyGlyph);
}

TEST_F(GameTest, EmptyCellOpensItsAreaAndCountsEachCellOnce) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::EmptyGlyph; }, bx, by));
  // A flag inside the area is opened with it.
  Click(bx, by, kRight);
  ASSERT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
  Click(bx, by, kLeft);
  const int open = CountGlyph(*game::CoverGrid, game::OpenGlyph);
  EXPECT_GT(open, 1);
  EXPECT_EQ(game::RevealedCount, open);
  EXPECT_EQ(OpenMines(), 0);
  // Every open empty cell has all its neighbours open.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (Glyph(*game::CoverGrid, x, y) != game::OpenGlyph ||
          Glyph(*game::BoardGrid, x, y) != game::EmptyGlyph) {
        continue;
      }
      for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
          if (x + i >= 0 && x + i < 32 && y + j >= 0 && y + j < 32) {
            EXPECT_EQ(Glyph(*game::CoverGrid, x + i, y + j), game::OpenGlyph);
          }
        }
      }
    }
  }
  // A second click on an open cell changes nothing.
  Click(bx, by, kLeft);
  EXPECT_EQ(game::RevealedCount, open);
}

TEST_F(GameTest, RightClicksThatDoNothing) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  Click(bx, by, kLeft);
  Click(bx, by, kRight);  // already open
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::OpenGlyph);

  const auto cover_before = game::CoverGrid->tmap;
  screen_->MoveMouse(1, 1);  // the top band, outside the board
  screen_->Tap(kRight);
  Frame();
  screen_->HitKey(game::HelpKey);
  Frame();
  ASSERT_EQ(game::HelpShown, 1);
  Click(12, 14, kRight);  // under the help window
  Click(0, 0, kRight);    // anywhere on the board while help shows
  EXPECT_EQ(game::CoverGrid->tmap, cover_before);
}

TEST_F(GameTest, BothButtonsInOneFrameUncoverWithoutFlagging) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  PointAt(bx, by);
  screen_->Tap(kLeft);
  screen_->Tap(kRight);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::OpenGlyph);
  EXPECT_EQ(game::RevealedCount, 1);
}

TEST_F(GameTest, SlowClickOverSeveralFramesActsOnRelease) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  PointAt(bx, by);
  screen_->SetButton(kRight, true);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::EmptyGlyph);
  screen_->SetButton(kRight, false);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
}

// A fast player flags on the top row and is at the bottom before the next
// frame: the flag goes where the button came up.
TEST_F(GameTest, ReleaseActsOnItsOwnCellWhenThePointerMovedOn) {
  PointAt(4, 0);
  screen_->SetButton(kRight, true);
  Frame();
  screen_->SetButton(kRight, false);
  PointAt(4, 31);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 0), game::FlagGlyph);
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 31), game::EmptyGlyph);

  // A tap on a digit opens that cell alone, wherever the pointer is next.
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  PointAt(bx, by);
  screen_->Tap(kLeft);
  PointAt((bx + 16) % 32, (by + 16) % 32);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::OpenGlyph);
  EXPECT_EQ(game::RevealedCount, 1);
}

TEST_F(GameTest, LastFreeCellWinsAndAMineAfterwardsAlsoLoses) {
  game::MineCount = 1023;
  game::NewRound(game::MineCount);
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g != game::MineGlyph; }, bx, by));
  EXPECT_GE(Glyph(*game::BoardGrid, bx, by), '3');
  Click(bx, by, kLeft);
  EXPECT_EQ(game::RoundWon, 1);
  EXPECT_EQ(game::RoundLost, 0);

  int mx, my;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  // Run to the first frame of a blink period, so both banners are due.
  while (game::FrameCount % 80 != 79) Frame();
  Click(mx, my, kLeft);
  EXPECT_EQ(game::RoundWon, 1);
  EXPECT_EQ(game::RoundLost, 1);

  // The win banner is drawn over the lose banner.
  const int cell = CellPixels();
  std::vector<std::uint32_t> shown;
  for (int y = cell; y < 2 * cell; ++y)
    for (int x = 2 * cell; x < 34 * cell; ++x) shown.push_back(screen_->PixelAt(x, y));
  screen_->Clear();
  game::WinBanner->Draw(2, 1, 0, 0, -1, -1);
  std::vector<std::uint32_t> win;
  for (int y = cell; y < 2 * cell; ++y)
    for (int x = 2 * cell; x < 34 * cell; ++x) win.push_back(screen_->PixelAt(x, y));
  EXPECT_EQ(shown, win);
}

}  // namespace
}  // namespace game_test
