// What both backends keep of the keyboard and mouse between two queries.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform.h"

namespace platform {

class InputState {
 public:
  // Recording, as input arrives.
  void Hit(int code, int hits = 1);
  void Type(int ch) { chars_.push_back(ch); }
  // Positions are in window pixels.
  void Move(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // A release counts even when the press came in the same frame, and is
  // kept with the pointer position of the moment.
  void Button(int button, bool down);
  void RequestClose() { close_ = true; }

  // Queries; those that report counts or requests also reset them.
  int TakeHits(int code);
  int TakeChar();
  void Flush();
  int X() const { return x_; }
  int Y() const { return y_; }
  bool Down(int button) const;
  int TakeReleases(int button);
  // The last release that the latest TakeReleases(button) counted, in the
  // console pixels of the view.
  std::optional<Release> TakenRelease(int button, const View& view) const;
  bool TakeClose();

 private:
  static bool ValidButton(int button) { return button >= 1 && button <= MouseButtons; }

  std::array<int, key::Count> hits_{};
  std::deque<int> chars_;
  int x_ = 0;
  int y_ = 0;
  std::array<bool, MouseButtons + 1> down_{};
  std::array<int, MouseButtons + 1> releases_{};
  std::array<Release, MouseButtons + 1> last_release_{};
  std::array<std::optional<Release>, MouseButtons + 1> taken_release_{};
  std::uint64_t release_order_ = 0;
  bool close_ = false;
};

}  // namespace platform
