// The game sleeping between frames that would draw nothing new, against the
// same game running every frame: over minutes of simulated time, with
// clicks and keys at moments all through a frame's span, every frame the
// sleeping game runs has the count, the time and the picture that frame has
// in the game that runs them all, and every frame it sleeps through shows
// nothing new there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "game/controls.h"
#include "game/frame.h"
#include "game/program.h"
#include "game/rules.h"
#include "tests/unit/game/game_fixture.h"

namespace game_test {
namespace {

// What a frame left on the screen.
struct Shown {
  int count;  // FrameCount after it
  int time;   // the clock as it started
  std::uint64_t picture;
};

std::uint64_t Hash(const std::vector<std::uint32_t>& pixels) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::uint32_t p : pixels) h = (h ^ p) * 1099511628211ull;
  return h;
}

using Action = std::function<void(HeadlessBackend&)>;

class IdleTest : public GameTest {
 protected:
  // The game from start-up to end_ms with the actions at their times,
  // sleeping between frames or running every frame.
  std::vector<Shown> Play(bool sleep, const std::vector<std::pair<int, Action>>& script,
                          int end_ms) {
    // The same start as the fixture's, records file and all.
    TearDown();
    for (const auto& entry : std::filesystem::directory_iterator(data_home_.Path())) {
      std::filesystem::remove_all(entry.path());
    }
    game::ResetControls();
    SetUp();
    for (const auto& [at, action] : script) screen_->Schedule(at, action);
    std::vector<Shown> frames;
    std::uint64_t picture = 0;
    while (screen_->Millisecs() < end_ms) {
      const int time = screen_->Millisecs();
      game::RunFrame();
      // Hashed only when the flip presented something: most frames repeat.
      if (frames.empty() || !screen_->Presented().empty()) picture = Hash(screen_->Framebuffer());
      frames.push_back({game::FrameCount, time, picture});
      if (sleep) game::IdleUntilChange();
    }
    return frames;
  }

  // A click at board cell (bx, by), the pointer moved there first.
  Action ClickAt(int bx, int by, int button) {
    return [this, bx, by, button](HeadlessBackend& b) {
      PointAt(bx, by);
      b.Tap(button);
    };
  }
  // A click on the first covered cell whose board glyph `test` accepts.
  Action ClickFirst(const std::function<bool(std::uint8_t)>& test, int button) {
    return [this, test, button](HeadlessBackend& b) {
      for (int by = 0; by < game::BoardSize; ++by) {
        for (int bx = 0; bx < game::BoardSize; ++bx) {
          if (test(Glyph(*game::BoardGrid, bx, by)) &&
              Glyph(*game::CoverGrid, bx, by) != game::OpenGlyph) {
            PointAt(bx, by);
            b.Tap(button);
            return;
          }
        }
      }
    };
  }
  static Action Key(int code) {
    return [code](HeadlessBackend& b) { b.HitKey(code); };
  }
};

TEST_F(IdleTest, SleepingShowsTheSameFramesAtTheSameTimes) {
  const auto digit = [](std::uint8_t g) { return g >= '1' && g <= '8'; };
  const auto mine = [](std::uint8_t g) { return g == game::MineGlyph; };
  std::vector<std::pair<int, Action>> script;
  // Clicks on digits (each opens one cell) and flags, at moments that fall
  // on every millisecond of a frame's span, while the clock runs.
  for (int i = 0; i < 40; ++i) {
    const int at = 2000 + 1733 * i + i % 17;
    if (i % 4 == 3) {
      script.emplace_back(at, ClickAt(i % 32, 31 - i % 32, kRight));
    } else {
      script.emplace_back(at, ClickFirst(digit, kLeft));
    }
  }
  // The help and the records windows over a running clock, a keyboard
  // cursor, then a lost round whose banner blinks, a new round and a won
  // one.
  script.emplace_back(75003, Key(game::HelpKey));
  script.emplace_back(83000, Key(game::HelpKey));
  script.emplace_back(90016, Key(game::RecordsKey));
  script.emplace_back(97500, Key(game::RecordsKey));
  script.emplace_back(101010, Key(platform::key::Down));
  script.emplace_back(110000, ClickFirst(mine, kLeft));
  script.emplace_back(140123, Key(game::RestartKey));
  script.emplace_back(150000, ClickFirst(digit, kLeft));
  script.emplace_back(150500, [](HeadlessBackend& b) {
    // Every other cell but the mines uncovered at once wins the round; a
    // key wakes the frame that counts it.
    for (int y = 0; y < game::BoardSize; ++y)
      for (int x = 0; x < game::BoardSize; ++x)
        if (Glyph(*game::BoardGrid, x, y) != game::MineGlyph) game::Uncover(x, y);
    b.HitKey(0);
  });
  constexpr int kEnd = 200000;

  const std::vector<Shown> every = Play(false, script, kEnd);
  std::map<int, const Shown*> by_count;
  for (const Shown& s : every) by_count[s.count] = &s;
  const std::vector<Shown> slept = Play(true, script, kEnd);

  // The script did what it says: the last round was won.
  EXPECT_EQ(game::RoundWon, 1);
  for (std::size_t i = 0; i < slept.size(); ++i) {
    const Shown& s = slept[i];
    ASSERT_TRUE(by_count.count(s.count)) << s.count;
    const Shown& e = *by_count[s.count];
    ASSERT_EQ(s.time, e.time) << "frame " << s.count;
    ASSERT_EQ(s.picture, e.picture) << "frame " << s.count << " at " << s.time;
    // The frames slept through before it showed what the one before it did.
    if (i == 0) continue;
    for (int c = slept[i - 1].count + 1; c < s.count; ++c) {
      ASSERT_EQ(by_count[c]->picture, slept[i - 1].picture)
          << "frame " << c << " was slept through but showed something new";
    }
  }
  // A few frames a second: the clock's, the banner's blinks and the input;
  // as few while the help window shows (from 75003 to 83000).
  EXPECT_LT(slept.size() * 10, every.size()) << slept.size() << " of " << every.size();
  const auto help_shown = [](const std::vector<Shown>& frames) {
    return std::count_if(frames.begin(), frames.end(),
                         [](const Shown& s) { return s.time >= 76000 && s.time < 83000; });
  };
  EXPECT_LT(help_shown(slept) * 10, help_shown(every))
      << help_shown(slept) << " of " << help_shown(every) << " with the help window open";
}

}  // namespace
}  // namespace game_test
