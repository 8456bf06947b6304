// What the game tells a screen reader and speech: the board's labels and
// focus, each move's result, the banners, the windows, the T key and the M
// prompt; and the same spoken through speech-dispatcher with option 4.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <glyphconsole/platform/speech.h>
#include "game/controls.h"
#include "game/minecount.h"
#include "game/options.h"
#include "game/telling.h"
#include "tests/unit/game/game_fixture.h"
#include "tests/unit/support/ssip_server.h"

namespace game_test {
namespace {

namespace key = platform::key;

class TellingTest : public GameTest {
 protected:
  void SetUp() override {
    game::ResetControls();
    game::ResetOptions();
    GameTest::SetUp();
  }
  void TearDown() override {
    GameTest::TearDown();
    game::ResetControls();
    game::ResetOptions();
  }
  const platform::Accessibility& Told() const { return screen_->Access(); }

  // The label the player would give cell (x, y) from what the grids hold.
  static std::string Seen(int x, int y) {
    const std::uint8_t cover = Glyph(*game::CoverGrid, x, y), board = Glyph(*game::BoardGrid, x, y);
    if (cover == game::FlagGlyph) return "flag";
    if (cover == game::QuestionGlyph) return "question mark";
    if (cover != game::OpenGlyph) return "covered";
    if (board == game::MineGlyph) return "mine";
    if (board == game::EmptyGlyph) return "empty";
    return std::string(1, static_cast<char>(board));
  }
  void ExpectBoardTold() {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(Told().CellLabel(x, y), Seen(x, y)) << x << "," << y;
  }

  void Key(int code, int ch = 0) {
    screen_->PressKey(code, ch);
    Frame();
  }
  // Moves the cursor to (x, y) with the arrows, one frame.
  void MoveTo(int x, int y) {
    for (; game::CursorX != x || game::CursorY != y;) {
      const int dx = x - game::CursorX, dy = y - game::CursorY;
      for (int i = 0; i < std::abs(dx); ++i) screen_->PressKey(dx > 0 ? key::Right : key::Left);
      for (int i = 0; i < std::abs(dy); ++i) screen_->PressKey(dy > 0 ? key::Down : key::Up);
      Frame();
    }
  }
  // What was said since the last call.
  std::vector<std::string> Said() {
    auto said = screen_->Said();
    screen_->ForgetSaid();
    return said;
  }
};

TEST_F(TellingTest, ARoundByKeyboardIsToldCellByCell) {
  EXPECT_EQ(Told().Grid().columns, 32);
  EXPECT_EQ(Told().Grid().x, game::BoardLeft);
  EXPECT_EQ(Told().Grid().y, game::BoardTop);
  EXPECT_EQ(Told().ScreenLabel(), "Vornect, 64 mines");
  ExpectBoardTold();
  Said();

  // The cursor is the focus, and each move says where it is.
  Key(key::Right);
  EXPECT_EQ(Said(), std::vector<std::string>{"covered, column 2, row 1"});
  EXPECT_EQ(Told().FocusColumn(), 1);

  int ex = 0, ey = 0, mx = 0, my = 0;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::EmptyGlyph; }, ex, ey));
  ASSERT_TRUE(Find([](std::uint8_t g) { return g == game::MineGlyph; }, mx, my));
  MoveTo(ex, ey);
  Said();
  Key(key::Space);
  ExpectBoardTold();
  EXPECT_EQ(Said(),
            std::vector<std::string>{std::to_string(game::RevealedCount) + " cells uncovered"});

  // Flags, with the count that is left; T tells the time and what is left.
  MoveTo(mx, my);
  Said();
  Key('F');
  Key('F');
  screen_->SetTime(screen_->Millisecs() + 61000);
  Key(game::TellKey);
  const std::string left = std::to_string(32 * 32 - 64 - game::RevealedCount);
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Flag placed, 63 left",
                        "Flag removed, 64 left",
                        "1 minute 1 second, " + left + " cells to uncover, 64 mines not flagged.",
                    }));

  // A loss is said at once, with the banner's words, and shows every mine.
  Key(key::Enter);
  ExpectBoardTold();
  EXPECT_EQ(Told().CellLabel(mx, my), "mine");
  EXPECT_EQ(Said(), std::vector<std::string>{game::LoseText});
  Key(game::RestartKey);
  EXPECT_EQ(Said(), std::vector<std::string>{"New round, 64 mines"});
  ExpectBoardTold();
}

TEST_F(TellingTest, WindowsAndThePromptAreTold) {
  Said();
  const struct {
    int key;
    const char* starts;
  } windows[] = {
      {game::HelpKey, "Help. Left click to show a tile."},
      {game::RecordsKey, "RECORDS"},
      {game::OptionsKey,
       "OPTIONS. 1 Safe first click off. 2 No guessing needed off. 3 Question "
       "marks off. 4 Speak off. 5 Colours game's own. Press 1 to 4 to turn an option on or "
       "off."},
  };
  for (const auto& w : windows) {
    Key(w.key);
    Key(w.key);
    const auto said = Said();
    ASSERT_EQ(said.size(), 2U) << w.starts;
    EXPECT_TRUE(said[0].starts_with(w.starts)) << said[0];
    EXPECT_EQ(said[1], "Board");
  }
  Key(game::OptionsKey);
  Key('3');
  Key(game::OptionsKey);
  EXPECT_EQ(Said()[1], "Question marks on");

  // The M prompt, and what was typed that could not be taken as it was.
  screen_->on_flip = [step = 0](HeadlessBackend& s) mutable {
    if (step == 0) s.TypeText("5000");
    if (step++ == 1) s.PressKey(key::Enter, key::Enter);
  };
  Key(game::MineKey, 'm');
  screen_->on_flip = nullptr;
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Number of mines: type digits, then Enter.",
                        "5000 is not a number from 1 to 1023: 1023 mines.",
                        "New round, 1023 mines",
                    }));
  EXPECT_EQ(Told().ScreenLabel(), "Vornect, 1023 mines");
}

// Option 4 speaks through speech-dispatcher (here a stand-in for it,
// reached through the real libspeechd): a round by keyboard, in order.
TEST_F(TellingTest, SpeechSpeaksARoundInOrder) {
  test_files::ScratchDir dir;
  test_support::SsipServer server((dir.Path() / "speechd.sock").string());
  // A mine away from the cursor's first cell, so that the cursor moves.
  int mx = 1, my = 0;
  while (Glyph(*game::BoardGrid, mx, my) != game::MineGlyph) {
    mx = mx == 31 ? 1 : mx + 1;
    my += mx == 1 ? 1 : 0;
  }
  Key(game::OptionsKey);
  Key('4');
  EXPECT_TRUE(platform::Speaking(*screen_));
  EXPECT_TRUE(game::OptionOn(game::Speak));
  Key(game::OptionsKey);
  MoveTo(mx, my);
  Key('F');
  Key(key::Space);
  const std::vector<std::string> spoken = server.Spoken(5);
  ASSERT_GE(spoken.size(), 5U);
  EXPECT_EQ(spoken[0], "message: Speak on");
  EXPECT_EQ(spoken[1], "message: Board");
  const std::string cell = "column " + std::to_string(mx + 1) + ", row " + std::to_string(my + 1);
  EXPECT_EQ(spoken[spoken.size() - 3], "text: covered, " + cell);
  EXPECT_EQ(spoken[spoken.size() - 2], "message: Flag placed, 63 left");
  EXPECT_EQ(spoken.back(), std::string("important: ") + game::LoseText);

  // Kept with the options: the next start speaks at once.
  platform::StopSpeech(*screen_);
  game::ResetOptions();
  game::StartProgram();
  EXPECT_TRUE(platform::Speaking(*screen_));
}

TEST_F(TellingTest, WithoutSpeechDispatcherTheOptionSaysSoAndPlayGoesOn) {
  test_files::ScratchDir dir;
  setenv("SPEECHD_ADDRESS", ("unix_socket:" + (dir.Path() / "none").string()).c_str(), 1);
  Key(game::OptionsKey);
  Key('4');
  unsetenv("SPEECHD_ADDRESS");
  EXPECT_FALSE(platform::Speaking(*screen_));
  std::string all;
  for (const auto& line : game::OptionsLines()) all += line + " ";
  EXPECT_NE(all.find("4  Speak                  on"), std::string::npos) << all;
  EXPECT_NE(all.find("No speech-dispatcher is running"), std::string::npos) << all;
  Key(game::OptionsKey);
  Key(key::Right);
  Key(key::Enter);
  EXPECT_GT(game::RoundLost + game::RevealedCount, 0);
}

}  // namespace
}  // namespace game_test
