// Frame pacing at 60 frames per second on a millisecond clock: 16 ms frames,
// with the 40 ms left over spread so that 60 frames take exactly 1000 ms.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <optional>

#include <glyphconsole/platform/platform.h>

namespace glyphconsole::platform {

class Pacer {
 public:
  // Starts the schedule: the next frame is due one period after `now`.
  void Start(int now);
  // Called at each flip with the current time; returns how many milliseconds
  // to sleep before presenting. When the due time has passed already, the
  // schedule restarts from `now` instead of catching up.
  int Advance(int now);
  // Backend::IdleFrames on the schedule, called after a flip: sleeps in
  // backend.WaitInput until the frame due after `frames` more (at most), the
  // first due at or after until_ms, or the first due at or after input came;
  // moves the schedule past the frames slept through and returns how many.
  int Idle(Backend& backend, int frames, std::optional<int> until_ms);

 private:
  static constexpr int kPeriod = 1000 / 60;
  static constexpr int kRemainder = 1000 - kPeriod * 60;
  // The time the frame `frames` after the next one is due.
  int DueAfter(int frames) const;
  // How many frames after the next one the first due at or after `time` is.
  int FramesUntil(int time) const;
  int next_ = 0;
  int carry_ = 0;
};

}  // namespace glyphconsole::platform
