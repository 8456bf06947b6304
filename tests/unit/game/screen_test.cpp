// What the window shows around the board: the tips, the banners, help,
// fullscreen, and screenshots of finished rounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/frame.h"
#include "game/rules.h"
#include "game/screen.h"
#include "tests/unit/game/game_fixture.h"

using namespace glyphconsole;

namespace game_test {
namespace {

TEST_F(GameTest, FirstFrameShowsTipCoveredBoardAndIdleClock) {
  Frame();
  EXPECT_GE(game::LastTip, 0);
  EXPECT_EQ(test_support::RowGlyphs(*game::FrameGrid, 2, 0, 32),
            test_support::GlyphsOf(game::TipList[game::LastTip].substr(0, 32)));
  EXPECT_EQ(test_support::RowGlyphs(*game::FrameGrid, 2, 2, 14), "Time elapsed: ");
  EXPECT_EQ(ClockShown(), "--m --s    ");
}

TEST_F(GameTest, BannersBlinkFortyFramesOnAndFortyOff) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, bx, by));
  Click(bx, by, kLeft);
  ASSERT_EQ(game::RoundLost, 1);
  const int cell = CellPixels();
  // Column 2 of row 1 holds the banner's "Y" while it shows, and the blank
  // padding of a tip's second line otherwise; the banner's background is
  // painted, the tip's is not.
  const auto banner_bg = [&] { return screen_->PixelAt(2 * cell, cell + cell - 1) != 0; };
  for (int i = 0; i < 200; ++i) {
    Frame();
    EXPECT_EQ(banner_bg(), game::FrameCount % 80 < 40) << game::FrameCount;
  }
}

TEST_F(GameTest, TipsChangeEvery512FramesNeverRepeating) {
  int last = -1;
  bool seen[8] = {};
  for (int n = 0; n < 64; ++n) {
    game::FrameCount = n * 512;
    Frame();
    EXPECT_NE(game::LastTip, last);
    last = game::LastTip;
    seen[last] = true;
    EXPECT_EQ(test_support::RowGlyphs(*game::FrameGrid, 2, 1, 32),
              test_support::GlyphsOf(game::TipList[last].substr(33, 32)));
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(GameTest, HelpToggledByF1) {
  screen_->HitKey(game::HelpKey);
  Frame();
  EXPECT_EQ(game::HelpShown, 1);
  screen_->HitKey(game::HelpKey, 2);  // any number of hits acts once
  Frame();
  EXPECT_EQ(game::HelpShown, 0);
}

// On a 3840 × 2160 screen the 576-pixel window goes fullscreen at three
// times its size, centred at (1056, 216), and clicks still land on the
// board cell under the pointer.
TEST_F(GameTest, F11AndAltEnterToggleFullscreenAndClicksFollow) {
  EXPECT_EQ(screen_->Mode(), platform::WindowMode::Resizable);
  screen_->SetDesktop({3840, 2160, 3840, 2100, 1});
  Frame();
  screen_->HitKey(game::FullscreenKey);
  Frame();
  ASSERT_TRUE(screen_->Fullscreen());
  EXPECT_EQ(screen_->Shown().scale, 3);
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, bx, by));
  const int cell = CellPixels() * 3;
  screen_->MoveMouse(1056 + (bx + game::BoardLeft) * cell + 1, 216 + (by + game::BoardTop) * cell);
  screen_->Tap(kRight);
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, bx, by), game::FlagGlyph);
  // Both keys in one frame toggle once; Alt+Enter alone toggles back.
  screen_->HitKey(game::FullscreenKey);
  screen_->HitKey(platform::key::AltEnter);
  Frame();
  EXPECT_FALSE(screen_->Fullscreen());
  screen_->HitKey(platform::key::AltEnter);
  Frame();
  EXPECT_TRUE(screen_->Fullscreen());
  EXPECT_EQ(display::WindowWidth, 576);
}

TEST_F(GameTest, ScreenshotsOfWonAndLostBoards) {
  const auto dir = std::filesystem::path(BUILD_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  // A lost round after some play.
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::EmptyGlyph; }, bx, by));
  Click(bx, by, kLeft);
  int fx, fy;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, fx, fy));
  Click(fx, fy, kRight);
  for (int y = 0, flags = 0; y < 32 && flags < 6; ++y)
    for (int x = 0; x < 32 && flags < 6; ++x)
      if (Glyph(*game::BoardGrid, x, y) == game::MineGlyph &&
          Glyph(*game::CoverGrid, x, y) == game::EmptyGlyph && (x + y) % 3 == 0) {
        Click(x, y, kRight);
        ++flags;
      }
  int mx, my;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  while (game::FrameCount % 80 != 79) Frame();
  Click(mx, my, kLeft);
  EXPECT_TRUE(screen_->SaveScreenshot((dir / "lost.png").string()));

  game::MineCount = 40;
  screen_->HitKey(game::RestartKey);
  Frame();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Glyph(*game::BoardGrid, x, y) != game::MineGlyph &&
          Glyph(*game::CoverGrid, x, y) != game::OpenGlyph)
        Click(x, y, kLeft);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x * 7 + y) % 5 == 0 && Glyph(*game::CoverGrid, x, y) == game::EmptyGlyph)
        Click(x, y, kRight);
  ASSERT_EQ(game::RoundWon, 1);
  while (game::FrameCount % 80 != 79) Frame();
  Frame();
  EXPECT_TRUE(screen_->SaveScreenshot((dir / "won.png").string()));
}

}  // namespace
}  // namespace game_test
