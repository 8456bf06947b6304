// Sleeping through still frames (IdleFrames) on the headless backend's
// simulated clock, against a loop that runs every frame: it wakes for the
// frame that loop would have run at that moment, and the schedule goes on
// from there as if every frame had run.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <glyphconsole/platform/headless_backend.h>

namespace glyphconsole::platform {
namespace {

// When each frame starts in a loop that runs every frame, the window opened
// at time 0.
std::vector<int> FrameTimes(int count) {
  HeadlessBackend b;
  b.OpenWindow(4, 4, "every frame");
  std::vector<int> times;
  for (int i = 0; i < count; ++i) {
    times.push_back(b.Millisecs());
    b.Flip();
  }
  return times;
}

// The first frame after frame 0 that starts at or after `time`.
int FirstFrameFrom(const std::vector<int>& times, int time) {
  int n = 1;
  while (times[n] < time) ++n;
  return n;
}

// A window opened at time 0 whose first frame has flipped, as a program is
// when it asks to sleep.
struct AfterFirstFrame {
  AfterFirstFrame() {
    b.OpenWindow(4, 4, "idle");
    b.Flip();
  }
  HeadlessBackend b;
};

// Input at any moment ends the sleep at the frame that would have read it,
// and the frames after it keep the schedule.
TEST(IdleFrames, InputWakesTheFrameThatWouldHaveReadIt) {
  const std::vector<int> times = FrameTimes(20);
  for (int at = 1; at <= 200; ++at) {
    SCOPED_TRACE(at);
    AfterFirstFrame run;
    run.b.Schedule(at, [](HeadlessBackend& b) { b.HitKey('X'); });
    const int frame = 1 + run.b.IdleFrames(IdleForever, std::nullopt);
    EXPECT_EQ(frame, FirstFrameFrom(times, at));
    EXPECT_EQ(run.b.Millisecs(), times[frame]);
    EXPECT_EQ(run.b.KeyHits('X'), 1);
    run.b.Flip();
    EXPECT_EQ(run.b.Millisecs(), times[frame + 1]);
  }
}

// Without input it wakes for the frame the count or the time names,
// whichever comes first.
TEST(IdleFrames, WakesAfterTheFramesOrAtTheTimeGiven) {
  const std::vector<int> times = FrameTimes(100);
  for (int frames = 0; frames < 80; ++frames) {
    AfterFirstFrame run;
    EXPECT_EQ(run.b.IdleFrames(frames, std::nullopt), frames);
    EXPECT_EQ(run.b.Millisecs(), times[1 + frames]) << frames;
  }
  for (int until = -20; until <= 1300; until += 7) {
    AfterFirstFrame run;
    const int frame = 1 + run.b.IdleFrames(IdleForever, until);
    EXPECT_EQ(frame, FirstFrameFrom(times, until)) << until;
    EXPECT_EQ(run.b.IdleFrames(40, until), 0) << "the frame due now shows the change";
    run.b.Flip();
    EXPECT_EQ(run.b.Millisecs(), times[frame + 1]) << until;
  }
}

// Input that came before the sleep (during the frame) is for the next
// frame, which runs at once.
TEST(IdleFrames, InputAlreadyArrivedSleepsNoFrame) {
  AfterFirstFrame run;
  const int now = run.b.Millisecs();
  run.b.MoveMouse(3, 2);
  EXPECT_EQ(run.b.IdleFrames(IdleForever, std::nullopt), 0);
  EXPECT_EQ(run.b.Millisecs(), now);
}

}  // namespace
}  // namespace glyphconsole::platform
