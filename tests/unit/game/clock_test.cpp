// The round's clock: its text and what a restart shows.
#include <gtest/gtest.h>

#include <cstdint>

#include <glyphconsole/display/strings.h>
#include "game/frame.h"
#include "game/rules.h"
#include "game/screen.h"
#include "tests/unit/game/game_fixture.h"

using namespace glyphconsole;

namespace game_test {
namespace {

TEST_F(GameTest, RestartShowsOldClockForOneFrameAndNewBoard) {
  int bx, by;
  ASSERT_TRUE(Find([](std::uint8_t g) { return g >= '1' && g <= '8'; }, bx, by));
  Click(bx, by, kLeft);
  screen_->SetTime(screen_->Millisecs() + 75500);
  screen_->HitKey(game::RestartKey);
  Frame();
  // 75500 ms shows as 1m 15s, with the half second dropped. The first frame after the restart
  // still shows that old time, while the board is already all covered: 1024 empty cells is 32 by
  // 32.
  EXPECT_EQ(ClockShown().substr(0, 7), "1m 15s ");
  EXPECT_EQ(CountGlyph(*game::CoverGrid, game::EmptyGlyph), 1024);
  Frame();
  EXPECT_EQ(ClockShown(), "--m --s    ");
}

TEST(ClockText, MinutesAndSeconds) {
  const struct {
    std::int32_t ms;
    const char16_t* text;
  } cases[] = {
      {-1, u"--m --s    "},     {0, u"--m --s    "},       {1, u"0m 0s    "},
      {75500, u"1m 15s    "},   {3599999, u"59m 59s    "}, {3600000, u"60m 0s    "},
      {3723000, u"62m 3s    "},
  };
  display::text out;  // one buffer for all, as the frame reuses it
  for (const auto& c : cases) {
    game::ClockText(c.ms, out);
    EXPECT_EQ(out, c.text) << c.ms;
  }
}

}  // namespace
}  // namespace game_test
