// Playing on a touch screen, in a web page: the bar of controls that gives
// a phone the keys (a new round, the mine count, help, records, options)
// and the flag-mode switch, shown as the option stands. Elsewhere nothing:
// a finger's clicks themselves are read with the mouse's (controls.h).
#pragma once

#include <cstdint>

namespace game {

// The touch module's state.
// Each global below names a field of touch_state, so ResetTouch() returns
// them all to their start values.
struct TouchState {
  // How long a finger's press is held to flag, in milliseconds; 0: the
  // page's own time.
  std::int32_t LongPressTime = 0;
  bool SwitchShown = false;  // flag mode as the bar's switch shows it
};
inline TouchState touch_state;
inline std::int32_t& LongPressTime = touch_state.LongPressTime;
inline void ResetTouch() { touch_state = TouchState{}; }

// Puts the controls in the page's bar; once, after the console is open.
void StartTouch();
// The flag-mode switch shown as the option now stands; every frame.
void TouchFrame();

}  // namespace game
