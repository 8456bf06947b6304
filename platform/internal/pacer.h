// Frame pacing at 60 frames per second on a millisecond clock: 16 ms frames,
// with the 40 ms left over spread so that 60 frames take exactly 1000 ms.
#pragma once

namespace glyphconsole::platform {

class Pacer {
 public:
  // Starts the schedule: the next frame is due one period after `now`.
  void Start(int now);
  // Called at each flip with the current time; returns how many milliseconds
  // to sleep before presenting. When the due time has passed already, the
  // schedule restarts from `now` instead of catching up.
  int Advance(int now);

 private:
  static constexpr int kPeriod = 1000 / 60;
  static constexpr int kRemainder = 1000 - kPeriod * 60;
  int next_ = 0;
  int carry_ = 0;
};

}  // namespace glyphconsole::platform
