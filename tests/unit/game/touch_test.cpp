// A finger's clicks on the board: taps, long presses, chords by tap, flag
// mode; and flag mode kept in the options file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/controls.h"
#include "game/options.h"
#include "game/rules.h"
#include "tests/unit/game/game_fixture.h"

using namespace glyphconsole;

namespace game_test {
namespace {

class TouchTest : public OptionsGameTest {
 protected:
  // A finger's tap (button 1) or long press (button 2) on a board cell.
  void Finger(int bx, int by, int button) {
    PointAt(bx, by);
    screen_->TapFinger(button);
    Frame();
  }
  std::uint8_t Cover(int x, int y) { return Glyph(*game::CoverGrid, x, y); }
  // A covered cell with no mine, and one with a mine.
  void Cells(int& sx, int& sy, int& mx, int& my) {
    ASSERT_TRUE(Find([](std::uint8_t g) { return g != game::MineGlyph; }, sx, sy));
    ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  }
};

TEST_F(TouchTest, TapsUncoverAndLongPressesFlagOrTheOtherWayInFlagMode) {
  struct Case {
    bool flag_mode;
    int button;
    std::uint8_t cover;  // what the mine's cell shows after it
  };
  for (const Case c : {Case{false, kLeft, game::OpenGlyph}, Case{false, kRight, game::FlagGlyph},
                       Case{true, kLeft, game::FlagGlyph}, Case{true, kRight, game::OpenGlyph}}) {
    game::NewRound(game::MineCount);
    if (game::OptionOn(game::FlagMode) != c.flag_mode) screen_->HitKey(game::FlagModeKey);
    Frame();
    ASSERT_EQ(game::OptionOn(game::FlagMode), c.flag_mode);
    int sx = 0, sy = 0, mx = 0, my = 0;
    Cells(sx, sy, mx, my);
    Finger(mx, my, c.button);
    EXPECT_EQ(Cover(mx, my), c.cover) << "flag mode " << c.flag_mode << ", button " << c.button;
    EXPECT_EQ(game::RoundLost, c.cover == game::OpenGlyph ? 1 : 0);
  }
  // The mouse's buttons are not swapped by flag mode.
  game::NewRound(game::MineCount);
  int sx = 0, sy = 0, mx = 0, my = 0;
  Cells(sx, sy, mx, my);
  Click(mx, my, kRight);
  EXPECT_EQ(Cover(mx, my), game::FlagGlyph);
}

TEST_F(TouchTest, ATapOnAnUncoveredDigitChordsWhereALeftClickDoesNot) {
  game::MineCount = 200;
  game::NewRound(200);
  // A digit with a mine and a safe cell around it, its mines flagged.
  int dx = -1, dy = -1;
  for (int y = 1; y < 31 && dx < 0; ++y) {
    for (int x = 1; x < 31 && dx < 0; ++x) {
      const std::uint8_t g = Glyph(*game::BoardGrid, x, y);
      if (g < '1' || g > '8') continue;
      bool safe_neighbour = false;
      for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx)
          safe_neighbour |=
              Glyph(*game::BoardGrid, nx, ny) != game::MineGlyph && (nx != x || ny != y);
      if (safe_neighbour) dx = x, dy = y;
    }
  }
  ASSERT_GE(dx, 0);
  Finger(dx, dy, kLeft);
  ASSERT_EQ(Cover(dx, dy), game::OpenGlyph);
  for (int ny = dy - 1; ny <= dy + 1; ++ny)
    for (int nx = dx - 1; nx <= dx + 1; ++nx)
      if (Glyph(*game::BoardGrid, nx, ny) == game::MineGlyph) Finger(nx, ny, kRight);
  const int before = game::RevealedCount;
  Click(dx, dy, kLeft);
  EXPECT_EQ(game::RevealedCount, before) << "a mouse's left click on a digit does nothing";
  Finger(dx, dy, kLeft);
  EXPECT_GT(game::RevealedCount, before) << "a finger's tap on it chords";
  EXPECT_EQ(game::RoundLost, 0);
}

TEST_F(TouchTest, FlagModeIsKeptInTheOptionsFileOnlyWhenOn) {
  const game::OptionSet flags = {false, false, false, true};
  EXPECT_EQ(game::ParseOptions(game::FormatOptions(flags)), flags);
  EXPECT_EQ(game::FormatOptions({true, false, true, false}),
            "vornect options 1\nsafe-first-click on\nno-guess off\nquestion-marks on\nend\n");
  screen_->HitKey(game::FlagModeKey, 3);
  Frame();
  EXPECT_TRUE(game::OptionOn(game::FlagMode)) << "any number of hits in a frame switches once";
  game::ResetOptions();
  game::StartProgram();
  EXPECT_TRUE(game::OptionOn(game::FlagMode)) << "kept across a restart";
}

TEST_F(TouchTest, AFingerTurnsAnOptionOnByTappingItsLineAndTheWindowSaysSo) {
  screen_->HitKey(game::OptionsKey);
  Frame();
  ASSERT_EQ(game::OptionsShown, 1);
  Click(3, 4, kLeft);  // the question marks' line (the window's line 4) by mouse
  EXPECT_FALSE(game::OptionOn(game::QuestionMarks));
  Finger(3, 4, kLeft);
  EXPECT_TRUE(game::OptionOn(game::QuestionMarks));
  std::string all;
  for (const std::string& line : game::OptionsLines()) all += line + "\n";
  EXPECT_NE(all.find("Tap an option"), std::string::npos) << all;
}

}  // namespace
}  // namespace game_test
