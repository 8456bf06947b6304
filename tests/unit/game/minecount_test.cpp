// The mine count: the text typed into its prompt, and how the prompt shares
// frames and input with the board.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "game/minecount.h"
#include "game/rules.h"
#include "tests/unit/game/game_fixture.h"

namespace game_test {
namespace {

TEST(MineCountText, ClampedAndConverted) {
  const struct {
    const char16_t* typed;
    std::int32_t mines;
  } cases[] = {{u"", 1},      {u"abc", 1},  {u"0", 1},   {u"5000", 1023},
               {u"12ab", 12}, {u"$10", 16}, {u"%11", 3}, {u"+12", 12}};
  for (const auto& c : cases) EXPECT_EQ(game::MinesFromText(c.typed), c.mines);
}

// Types the text into the prompt one character per frame, then Enter.
class PromptScript {
 public:
  PromptScript(HeadlessBackend& screen, std::u16string text) : text_(std::move(text)) {
    screen.on_flip = [this](HeadlessBackend& s) { Step(s); };
  }
  int frames = 0;

 private:
  void Step(HeadlessBackend& s) {
    ++frames;
    if (pos_ < text_.size()) {
      s.TypeChar(text_[pos_++]);
    } else if (!done_) {
      done_ = true;
      s.PressKey(13, 13);
    }
  }
  std::u16string text_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

TEST_F(GameTest, MineKeyPromptsAndStartsRound) {
  const struct {
    const char16_t* typed;
    std::int32_t mines;
  } cases[] = {{u"", 1},    {u"0", 1},    {u"5000", 1023}, {u"12ab", 12}, {u"$10", 16},
               {u"%11", 3}, {u"+12", 12}, {u"-7", 7},      {u"1 0", 10}};
  for (const auto& c : cases) {
    PromptScript script(*screen_, c.typed);
    screen_->PressKey(game::MineKey, 'm');  // its character must not be typed
    Frame();
    screen_->on_flip = nullptr;
    EXPECT_EQ(game::MineCount, c.mines);
    EXPECT_EQ(CountGlyph(*game::BoardGrid, game::MineGlyph), c.mines);
  }
}

TEST_F(GameTest, PromptBackspaceAndLostKeys) {
  screen_->on_flip = [step = 0](HeadlessBackend& s) mutable {
    switch (step++) {
      case 0:
        s.TypeChar('9');
        s.TypeChar('9');
        break;  // one character per frame
      case 2: s.PressKey(8, 8); break;
      case 3:
        s.HitKey(game::RestartKey);
        s.HitKey(game::HelpKey);
        break;
      case 4: s.TypeChar('7'); break;
      case 5: s.PressKey(13, 13); break;
      default: break;
    }
  };
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  EXPECT_EQ(game::MineCount, 97);
  Frame();
  EXPECT_EQ(game::HelpShown, 0);
}

TEST_F(GameTest, ClickAndMineKeyInOneFrameApplyTheClickFirst) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  int revealed_in_prompt = -1;
  screen_->on_flip = [&](HeadlessBackend& s) {
    if (revealed_in_prompt >= 0) return;  // the game's own flip after the prompt
    revealed_in_prompt = game::RevealedCount;
    s.TypeChar('5');
    s.PressKey(13, 13);
  };
  PointAt(bx, by);
  screen_->Tap(kLeft);
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  EXPECT_EQ(revealed_in_prompt, 1);
  EXPECT_EQ(game::MineCount, 5);
  EXPECT_EQ(game::RevealedCount, 0);
}

// Clicks on the board while the prompt is open belong to the prompt, which
// ignores the mouse: the new round starts untouched, whether the button was
// tapped or held and let go over several of the prompt's frames.
TEST_F(GameTest, ClicksMadeInThePromptDoNotReachTheNextRound) {
  screen_->on_flip = [step = 0, this](HeadlessBackend& s) mutable {
    switch (step++) {
      case 0: s.TypeChar('1'); break;
      case 1:
        PointAt(3, 3);
        s.Tap(kLeft);
        s.Tap(kRight);
        break;
      case 2:
        PointAt(6, 6);
        s.SetButton(kLeft, true);
        break;
      case 4:
        s.SetButton(kLeft, false);
        s.Tap(kRight);
        break;
      case 5: s.PressKey(13, 13); break;
      default: break;
    }
  };
  screen_->PressKey(game::MineKey, 'm');
  Frame();
  screen_->on_flip = nullptr;
  ASSERT_EQ(game::MineCount, 1);
  Frame();
  Frame();
  EXPECT_EQ(game::RevealedCount, 0);
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);
  EXPECT_EQ(game::RoundLost + game::RoundWon, 0);
}

}  // namespace
}  // namespace game_test
