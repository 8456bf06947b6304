#include "platform/pacer.h"

namespace platform {

void FramePacer::Start(int now) {
  next_ = now;
  carry_ = 0;
}

int FramePacer::Advance(int now) {
  next_ += kPeriod;
  carry_ += kRemainder;
  if (carry_ >= 60) {
    carry_ -= 60;
    next_ += 1;
  }
  if (next_ < now) {
    next_ = now;
    return 0;
  }
  return next_ - now;
}

}  // namespace platform
