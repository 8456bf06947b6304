#include "internal/pacer.h"

namespace glyphconsole::platform {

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
  // The clock may wrap around, so the distance is taken in 32-bit modular
  // arithmetic.
  const int ahead = static_cast<int>(static_cast<unsigned>(next_) - static_cast<unsigned>(now));
  if (ahead < 0) {
    next_ = now;
    return 0;
  }
  return ahead;
}

}  // namespace glyphconsole::platform
