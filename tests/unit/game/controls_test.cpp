// Keyboard play and chords.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glyphconsole/display/settings.h>
#include "game/colors.h"
#include "game/controls.h"
#include "game/minecount.h"
#include "game/rules.h"
#include "tests/unit/game/game_fixture.h"

using namespace glyphconsole;

namespace game_test {
namespace {

namespace key = platform::key;

// Keyboard play and chords, on a board whose mines the test reads.
class ControlsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game::ResetControls();
  }
  void TearDown() override {
    game::ResetControls();
    GameTest::TearDown();
  }

  static std::uint32_t PaletteRgb(int n) {
    const auto& p = display::Palette;
    return (std::uint32_t{p[n]} << 16) | (std::uint32_t{p[256 + n]} << 8) | p[512 + n];
  }
  bool Mine(int x, int y) { return Glyph(*game::BoardGrid, x, y) == game::MineGlyph; }
  bool Open(int x, int y) { return Glyph(*game::CoverGrid, x, y) == game::OpenGlyph; }

  // The keys that take the cursor from where it is to (x, y), in one frame.
  void MoveCursorTo(int x, int y) {
    for (int dx = x - game::CursorX; dx != 0; dx -= dx > 0 ? 1 : -1) {
      screen_->PressKey(dx > 0 ? key::Right : key::Keypad4);
    }
    for (int dy = y - game::CursorY; dy != 0; dy -= dy > 0 ? 1 : -1) {
      screen_->PressKey(dy > 0 ? key::Keypad2 : key::Up);
    }
    Frame();
  }

  // The neighbours of (x, y) on the board.
  template <typename Each>
  void Neighbours(int x, int y, Each each) {
    for (int nx = x - 1; nx <= x + 1; ++nx)
      for (int ny = y - 1; ny <= y + 1; ++ny)
        if ((nx != x || ny != y) && nx >= 0 && ny >= 0 && nx < 32 && ny < 32) each(nx, ny);
  }

  // An uncovered digit with at least one covered neighbour that holds no
  // mine; opened by a click.
  bool OpenDigitWithSafeNeighbour(int& dx, int& dy) {
    for (dy = 1; dy < 31; ++dy) {
      for (dx = 1; dx < 31; ++dx) {
        const std::uint8_t g = Glyph(*game::BoardGrid, dx, dy);
        if (g < '1' || g > '8' || Open(dx, dy)) continue;
        int safe = 0;
        Neighbours(dx, dy, [&](int x, int y) { safe += !Mine(x, y) && !Open(x, y); });
        if (safe == 0) continue;
        Click(dx, dy, kLeft);
        return Open(dx, dy);
      }
    }
    return false;
  }

  void FlagMinesAround(int x, int y) {
    Neighbours(x, y, [&](int nx, int ny) {
      if (Mine(nx, ny) && Glyph(*game::CoverGrid, nx, ny) != game::FlagGlyph) {
        Click(nx, ny, kRight);
      }
    });
  }

  bool NeighboursOpenSafely(int x, int y) {
    bool all = game::RoundLost == 0;
    Neighbours(x, y, [&](int nx, int ny) { all = all && (Mine(nx, ny) || Open(nx, ny)); });
    return all;
  }
};

TEST_F(ControlsTest, TheKeyboardAloneWinsARound) {
  game::MineCount = 1;
  game::NewRound(1);
  int mx = 0, my = 0;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  // A cell two away from the mine in each direction opens all but the mine.
  const int x = mx < 16 ? mx + 2 : mx - 2, y = my < 16 ? my + 2 : my - 2;

  // Before a movement key, the keys that act on the cursor do nothing.
  screen_->PressKey(key::Space);
  screen_->PressKey(key::Enter, 13);
  screen_->PressKey(game::FlagKey, 'f');
  Frame();
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);

  MoveCursorTo(x, y);
  EXPECT_EQ(game::CursorShown, 1);
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(x, y));
  screen_->PressKey(key::Space);
  Frame();
  EXPECT_EQ(game::RoundWon, 1);
  EXPECT_EQ(game::RevealedCount, 1023);
}

TEST_F(ControlsTest, TheCursorShowsOnlyFromAMovementKeyToTheNextClick) {
  Frame();
  const std::vector<std::uint32_t> plain = screen_->Framebuffer();
  screen_->PressKey(key::Keypad3);  // down and right, to cell (1, 1)
  Frame();
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(1, 1));
  const int cell = CellPixels();
  const int left = (game::BoardLeft + 1) * cell, top = (game::BoardTop + 1) * cell;
  EXPECT_EQ(screen_->PixelAt(left, top), PaletteRgb(game::color::Cursor));
  EXPECT_EQ(screen_->PixelAt(left + cell - 1, top + cell / 2), PaletteRgb(game::color::Cursor));
  EXPECT_NE(screen_->Framebuffer(), plain);

  // Clamped at the board's edge.
  for (int n = 0; n < 40; ++n) screen_->PressKey(key::Left);
  Frame();
  EXPECT_EQ(game::CursorX, 0);

  // A click hides it, and it moves on from the clicked cell.
  Click(7, 9, kRight);
  Click(7, 9, kRight);
  EXPECT_EQ(game::CursorShown, 0);
  EXPECT_EQ(screen_->Framebuffer(), plain);
  screen_->PressKey(key::Down);
  Frame();
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(7, 10));
}

TEST_F(ControlsTest, FAndEnterFlagAndUncoverAtTheCursor) {
  MoveCursorTo(4, 4);
  screen_->PressKey(game::FlagKey, 'f');
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 4), game::FlagGlyph);
  screen_->PressKey(game::FlagKey, 'f');
  Frame();
  EXPECT_EQ(Glyph(*game::CoverGrid, 4, 4), game::EmptyGlyph);
  // Alt+Enter toggles fullscreen and uncovers nothing.
  screen_->PressKey(key::Enter, 13, platform::mod::Alt);
  Frame();
  EXPECT_TRUE(screen_->Fullscreen());
  EXPECT_FALSE(Open(4, 4));
  screen_->PressKey(key::KeypadEnter, 13);
  Frame();
  EXPECT_TRUE(Open(4, 4));
}

TEST_F(ControlsTest, EachChordOpensTheNeighboursOfASatisfiedDigit) {
  // Space at the cursor, a middle click, and both buttons down together
  // released one after the other.
  const std::vector<std::function<void(int, int)>> chords = {
      [&](int x, int y) {
        MoveCursorTo(x, y);
        screen_->PressKey(key::Space);
        Frame();
      },
      [&](int x, int y) { Click(x, y, kMiddle); },
      [&](int x, int y) {
        PointAt(x, y);
        screen_->SetButton(kRight, true);
        screen_->SetButton(kLeft, true);
        Frame();
        screen_->SetButton(kLeft, false);
        Frame();
        screen_->SetButton(kRight, false);
        Frame();
      },
  };
  for (std::size_t n = 0; n < chords.size(); ++n) {
    int x = 0, y = 0;
    ASSERT_TRUE(OpenDigitWithSafeNeighbour(x, y)) << n;
    const int revealed = game::RevealedCount;
    // Not satisfied yet: nothing happens.
    chords[n](x, y);
    EXPECT_EQ(game::RevealedCount, revealed) << n;
    FlagMinesAround(x, y);
    chords[n](x, y);
    EXPECT_TRUE(NeighboursOpenSafely(x, y)) << n;
    EXPECT_GT(game::RevealedCount, revealed) << n;
    // No flag came or went with the chord's second release.
    Neighbours(x, y, [&](int nx, int ny) {
      EXPECT_EQ(Glyph(*game::CoverGrid, nx, ny) == game::FlagGlyph, Mine(nx, ny)) << n;
    });
  }
  // On a covered cell a chord does nothing.
  int cx = 0, cy = 0;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, cx, cy));
  while (Open(cx, cy) || Mine(cx, cy)) cx = (cx + 1) % 32;
  const int revealed = game::RevealedCount;
  Click(cx, cy, kMiddle);
  EXPECT_EQ(game::RevealedCount, revealed);
  EXPECT_FALSE(Open(cx, cy));
}

TEST_F(ControlsTest, AChordOverAWrongFlagLoses) {
  int x = 0, y = 0;
  ASSERT_TRUE(OpenDigitWithSafeNeighbour(x, y));
  // As many flags as the digit counts, on its safe cells first.
  int flags = Glyph(*game::BoardGrid, x, y) - '0';
  Neighbours(x, y, [&](int nx, int ny) {
    if (flags > 0 && !Mine(nx, ny) && !Open(nx, ny)) {
      Click(nx, ny, kRight);
      --flags;
    }
  });
  Neighbours(x, y, [&](int nx, int ny) {
    if (flags > 0 && Mine(nx, ny)) {
      Click(nx, ny, kRight);
      --flags;
    }
  });
  Click(x, y, kMiddle);
  EXPECT_EQ(game::RoundLost, 1);
  EXPECT_EQ(OpenMines(), game::MineCount);
}

TEST_F(ControlsTest, TheCursorKeysDoNothingWhileThePromptReadsKeys) {
  MoveCursorTo(5, 5);
  screen_->on_flip = [step = 0](HeadlessBackend& s) mutable {
    switch (step++) {
      case 0: s.PressKey(key::Down); break;
      case 1: s.PressKey(key::Space, ' '); break;
      case 2: s.PressKey('5', '5'); break;
      case 3: s.PressKey(key::Enter, 13); break;
      default: break;
    }
  };
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  Frame();
  EXPECT_EQ(game::MineCount, 5);
  EXPECT_EQ(std::make_pair(game::CursorX, game::CursorY), std::make_pair(5, 5));
  EXPECT_EQ(game::RevealedCount, 0);
}

}  // namespace
}  // namespace game_test
