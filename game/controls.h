// Playing without the left and right click alone: a cursor moved over the
// board by the keyboard, and chords that open the neighbours of a digit
// whose mines are all flagged.
#pragma once

#include <cstdint>

#include <glyphconsole/platform/platform.h>

#include "library.h"

namespace game {

// What the mouse's buttons did in a frame.
enum class MouseAction : std::uint8_t { None, Uncover, Flag, Chord };

// The keyboard cursor and the state of a two-button chord.
// Each global below names a field of controls_state, so ResetControls()
// returns them all to their start values.
struct ControlsState {
  std::int32_t CursorX = 0;  // the cursor's board cell
  std::int32_t CursorY = 0;
  std::int32_t CursorShown = 0;  // 1 from a movement key until the next click
  // 1 once the left and right buttons were down together: the first release
  // then chords and the other's release does nothing; 2 after that chord.
  std::int32_t ButtonPair = 0;
};
inline ControlsState controls_state;
inline std::int32_t& CursorX = controls_state.CursorX;
inline std::int32_t& CursorY = controls_state.CursorY;
inline std::int32_t& CursorShown = controls_state.CursorShown;
inline std::int32_t& ButtonPair = controls_state.ButtonPair;
inline void ResetControls() { controls_state = ControlsState{}; }

inline constexpr int FlagKey = 'F';

// The buttons' action this frame, from display::UpdateMouse's globals: a
// middle release chords, as does a release while the other of left and
// right is down (or both released after being down together); otherwise a
// left release uncovers and a right one flags. A finger's tap or long press
// (display::MouseTouched) on an uncovered cell chords, and in flag mode a
// tap flags and a long press uncovers. A click hides the cursor and puts it
// on the cell (bx, by) clicked.
MouseAction TakeMouseAction(std::int32_t bx, std::int32_t by);
// The keys: arrows and the keypad's digits move the cursor and show it;
// while it shows and `play` allows, Space uncovers the cell under it (or
// chords on an uncovered digit), Enter uncovers and F marks it as a right
// click does.
void KeyboardPlay(bool play);
// The cursor's highlight over the board at window cell (left, top), when
// it shows.
void DrawCursor(int left, int top);

}  // namespace game
