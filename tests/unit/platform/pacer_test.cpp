/*
 * Checks the frame pacer's waits: sixty frames from any start add up to exactly one second, a
 * frame that starts past its due time restarts the schedule from that moment rather than hurrying
 * to catch up, and a start near the top of the int range still yields an ordinary wait.
 */
#include <gtest/gtest.h>

#include "platform/internal/pacer.h"

using namespace glyphconsole;

namespace {

TEST(Pacer, SixtyFramesTakeExactlyOneSecond) {
  platform::Pacer pacer;
  int now = 5000;
  pacer.Start(now);
  int sixteen = 0, seventeen = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const int wait = pacer.Advance(now);
    (wait == 16 ? sixteen : seventeen) += 1;
    now += wait;
  }
  // The waits mix 16 and 17 ms so that 20 × 16 + 40 × 17 = 1000.
  EXPECT_EQ(now, 6000);
  EXPECT_EQ(sixteen, 20);
  EXPECT_EQ(seventeen, 40);
}

TEST(Pacer, LateFrameRestartsScheduleInsteadOfCatchingUp) {
  platform::Pacer pacer;
  pacer.Start(0);
  EXPECT_EQ(pacer.Advance(100), 0);  // due at 16, already past
  // The schedule counts from 100 now; the spread milliseconds go on.
  EXPECT_EQ(pacer.Advance(100), 17);
  EXPECT_EQ(pacer.Advance(110), 24);
}

TEST(Pacer, WorksAcrossClockWrapAround) {
  platform::Pacer pacer;
  int now = 2147483647 - 5;
  pacer.Start(now);
  const int wait = pacer.Advance(now);
  EXPECT_EQ(wait, 16);
}

}  // namespace
