#include "internal/pacer.h"

#include <algorithm>
#include <cstdint>

namespace glyphconsole::platform {
namespace {

// The clock may wrap around, so distances are taken in 32-bit modular
// arithmetic: positive when `later` is after `earlier`.
int Distance(int earlier, int later) {
  return static_cast<int>(static_cast<unsigned>(later) - static_cast<unsigned>(earlier));
}

// A day of frames: a sleep stays far below the clock's half range, where
// modular distances would turn negative.
constexpr int kLongestIdle = 60 * 60 * 60 * 24;

}  // namespace

void Pacer::Start(int now) {
  next_ = now;
  carry_ = 0;
}

int Pacer::Advance(int now) {
  next_ = static_cast<int>(static_cast<unsigned>(next_) + kPeriod);
  carry_ += kRemainder;
  if (carry_ >= 60) {
    carry_ -= 60;
    next_ = static_cast<int>(static_cast<unsigned>(next_) + 1);
  }
  const int ahead = Distance(now, next_);
  if (ahead < 0) {
    next_ = now;
    return 0;
  }
  return ahead;
}

// Advance adds 16 ms and 40 sixtieths per frame, so n frames add
// (1000 n + carry) / 60 whole milliseconds.
int Pacer::DueAfter(int frames) const {
  const std::int64_t ms = (std::int64_t{1000} * frames + carry_) / 60;
  return static_cast<int>(static_cast<unsigned>(next_) + static_cast<unsigned>(ms));
}

int Pacer::FramesUntil(int time) const {
  const std::int64_t ahead = Distance(next_, time);
  if (ahead <= 0) return 0;
  // The least n with (1000 n + carry) / 60 >= ahead.
  return static_cast<int>((60 * ahead - carry_ + 999) / 1000);
}

int Pacer::Idle(Backend& backend, int frames, std::optional<int> until_ms) {
  int skip = std::min(frames, kLongestIdle);
  if (until_ms) skip = std::min(skip, FramesUntil(*until_ms));
  // Input that came since the last wait (during the frame or the flip's
  // sleep) is for the frame due now.
  if (skip <= 0 || backend.WaitInput(0)) return 0;
  int wake = DueAfter(skip);
  for (int left = Distance(backend.Millisecs(), wake); left > 0;
       left = Distance(backend.Millisecs(), wake)) {
    if (!backend.WaitInput(left)) continue;
    // The frame that reads it is the one a loop that runs every frame would
    // have read it in: the first due at or after it came. More input on the
    // way is for that frame too.
    skip = std::min(skip, FramesUntil(backend.Millisecs()));
    wake = DueAfter(skip);
    for (left = Distance(backend.Millisecs(), wake); left > 0;
         left = Distance(backend.Millisecs(), wake)) {
      backend.WaitInput(left);
    }
    break;
  }
  carry_ = static_cast<int>((carry_ + std::int64_t{kRemainder} * skip) % 60);
  next_ = wake;
  return skip;
}

}  // namespace glyphconsole::platform
