#include "platform/input_state.h"

#include <utility>

namespace platform {

void InputState::Hit(int code, int hits) {
  if (code >= 0 && code < key::Count) hits_[code] += hits;
}

void InputState::Button(int button, bool down) {
  if (!ValidButton(button)) return;
  if (down_[button] && !down) {
    ++releases_[button];
    last_release_[button] = Release{x_, y_, ++release_order_};
  }
  down_[button] = down;
}

int InputState::TakeHits(int code) {
  if (code < 0 || code >= key::Count) return 0;
  return std::exchange(hits_[code], 0);
}

int InputState::TakeChar() {
  if (chars_.empty()) return 0;
  const int ch = chars_.front();
  chars_.pop_front();
  return ch;
}

void InputState::Flush() {
  hits_.fill(0);
  chars_.clear();
  releases_.fill(0);
}

bool InputState::Down(int button) const { return ValidButton(button) && down_[button]; }

int InputState::TakeReleases(int button) {
  if (!ValidButton(button)) return 0;
  const int count = std::exchange(releases_[button], 0);
  taken_release_[button] = count > 0 ? std::optional(last_release_[button]) : std::nullopt;
  return count;
}

std::optional<Release> InputState::TakenRelease(int button, const View& view) const {
  if (!ValidButton(button) || !taken_release_[button]) return std::nullopt;
  Release r = *taken_release_[button];
  const ConsolePoint p = ToConsole(view, r.x, r.y);
  r.x = p.x;
  r.y = p.y;
  r.on_border = p.on_border;
  return r;
}

bool InputState::TakeClose() { return std::exchange(close_, false); }

}  // namespace platform
