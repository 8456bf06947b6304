/// @file
/// The mouse in console cells, with one release edge per button per frame:
/// call UpdateMouse once a frame, then read the globals, which hold still
/// until the next call. Or read the input as events, each with the cell
/// under the pointer (PollEvent, WaitEvent).
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 2
#error "the display layer is above the layer being built"
#endif

#include <cstdint>
#include <optional>

#include "../platform/platform.h"

namespace glyphconsole::display {

/// The mouse as UpdateMouse left it.
/// Each global below names a field of mouse_state, so ResetMouse()
/// returns them all to their start values.
struct MouseState {
  std::int32_t MouseCellX = 0;           ///< window cell column under the pointer, unclamped
  std::int32_t MouseCellY = 0;           ///< window cell row under the pointer
  std::int32_t MouseLeftDown = 0;        ///< 1 while the left button is down
  std::int32_t MouseRightDown = 0;       ///< 1 while the right button is down
  std::int32_t MouseMiddleDown = 0;      ///< 1 while the middle button is down
  std::int32_t MouseLeftReleased = 0;    ///< 1 for the one update after the left button came up
  std::int32_t MouseRightReleased = 0;   ///< the same for the right button
  std::int32_t MouseMiddleReleased = 0;  ///< the same for the middle button
  /// 1 when the release the cell was taken from was a finger's on a touch
  /// screen (platform::Release::touch), else 0
  std::int32_t MouseTouched = 0;
};
/// The mouse as UpdateMouse left it, the module's one state; the globals below name its fields.
inline MouseState mouse_state;
/// @{
/// The field of mouse_state of the same name, by the name programs use.
inline std::int32_t& MouseCellX = mouse_state.MouseCellX;
inline std::int32_t& MouseCellY = mouse_state.MouseCellY;
inline std::int32_t& MouseLeftDown = mouse_state.MouseLeftDown;
inline std::int32_t& MouseRightDown = mouse_state.MouseRightDown;
inline std::int32_t& MouseMiddleDown = mouse_state.MouseMiddleDown;
inline std::int32_t& MouseLeftReleased = mouse_state.MouseLeftReleased;
inline std::int32_t& MouseRightReleased = mouse_state.MouseRightReleased;
inline std::int32_t& MouseMiddleReleased = mouse_state.MouseMiddleReleased;
inline std::int32_t& MouseTouched = mouse_state.MouseTouched;
/// @}
/// Returns every field of mouse_state to its start value.
inline void ResetMouse() { mouse_state = MouseState{}; }

/// Reads the pointer and the buttons into the globals above: the console
/// pixel under the pointer divided by the glyph size and the scale (whatever
/// the window's size; on the black border around a scaled picture the cell
/// is outside the console), the buttons' states and their release edges.
/// Needs an open console.
void UpdateMouse();
/// 1 when the cell of the last UpdateMouse lies in the w × h cells whose
/// top-left cell is (x, y), else 0 (always 0 for w or h of 0 or below).
/// @param x the rectangle's left column
/// @param y the rectangle's top row
/// @param w its width in cells
/// @param h its height in cells
/// @return 1 or 0
int MouseInCells(int x, int y, int w, int h);

/// The backend's oldest queued event (platform::Backend::PollEvent), the
/// same in every field but one: a button, motion or wheel event has cell_x
/// and cell_y set to the cell under its pointer position as UpdateMouse
/// reckons cells (the other events keep -1). None when the queue is empty.
/// @return the event, or none
std::optional<platform::Event> PollEvent();
/// platform::Backend::WaitEvent with the cell set as PollEvent sets it, and
/// no other difference: waits up to timeout_ms milliseconds
/// (platform::WaitForever: no limit) for an event, using no processor time
/// meanwhile; none when the time ran out.
/// @param timeout_ms the longest wait in milliseconds, or platform::WaitForever
/// @return the event, or none
std::optional<platform::Event> WaitEvent(int timeout_ms);

}  // namespace glyphconsole::display
