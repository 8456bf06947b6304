/*
 * Turns mouse buttons and keys into board actions, and draws the keyboard cursor. TakeMouseAction
 * reads the globals that display::UpdateMouse sets. It keeps ButtonPair from frame to frame, so
 * pressing two buttons together chords only once. KeyboardPlay moves the shared CursorX and
 * CursorY and acts through Uncover, Chord and MarkCell. A click hides the cursor that the keys
 * show, and DrawCursor outlines it in pixels over the drawn board.
 */
#include "controls.h"

#include <algorithm>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/tileset.h>

#include "colors.h"
#include "library.h"
#include "options.h"
#include "rules.h"

namespace game {
namespace {

namespace key = platform::key;

// Each movement key and the step it takes: the arrows and the keypad's
// eight directions.
struct Step {
  int code;
  int dx;
  int dy;
};
constexpr Step kSteps[] = {
    {key::Left, -1, 0},     {key::Right, 1, 0},    {key::Up, 0, -1},      {key::Down, 0, 1},
    {key::Keypad4, -1, 0},  {key::Keypad6, 1, 0},  {key::Keypad8, 0, -1}, {key::Keypad2, 0, 1},
    {key::Keypad7, -1, -1}, {key::Keypad9, 1, -1}, {key::Keypad1, -1, 1}, {key::Keypad3, 1, 1},
};

}  // namespace

MouseAction TakeMouseAction(std::int32_t bx, std::int32_t by) {
  const bool left = display::MouseLeftReleased == 1, right = display::MouseRightReleased == 1;
  const bool middle = display::MouseMiddleReleased == 1;
  MouseAction action = MouseAction::None;
  if (left || right) {
    // A value of 2 means the pair's chord has already happened, so the second button's release
    // does nothing.
    if (ButtonPair == 2) {
      action = MouseAction::None;
    } else if (ButtonPair == 1 || (left && display::MouseRightDown == 1) ||
               (right && display::MouseLeftDown == 1)) {
      action = MouseAction::Chord;
      ButtonPair = 2;
    } else {
      action = left ? MouseAction::Uncover : MouseAction::Flag;
    }
  }
  // A middle release chords, whatever left and right did.
  if (middle) action = MouseAction::Chord;
  const bool on_board = bx >= 0 && bx < BoardSize && by >= 0 && by < BoardSize;
  if (display::MouseTouched == 1 && on_board &&
      (action == MouseAction::Uncover || action == MouseAction::Flag)) {
    // A finger has no middle button: its tap on an uncovered cell chords.
    // In flag mode its taps flag and its long presses uncover.
    std::uint8_t glyph = 0, fg = 0, bg = 0;
    CoverGrid->GrabTile(bx, by, glyph, fg, bg);
    if (glyph == OpenGlyph) {
      action = MouseAction::Chord;
    } else if (OptionOn(FlagMode)) {
      action = action == MouseAction::Uncover ? MouseAction::Flag : MouseAction::Uncover;
    }
  }
  // This is set after the release checks, so a pair first seen down this frame chords on a later
  // release.
  if (display::MouseLeftDown == 1 && display::MouseRightDown == 1 && ButtonPair == 0) {
    ButtonPair = 1;
  }
  // A new pair can start only once both buttons are up; releasing just one of the two leaves
  // ButtonPair at 2.
  if (display::MouseLeftDown == 0 && display::MouseRightDown == 0) ButtonPair = 0;

  if (left || right || middle) {
    CursorShown = 0;
    if (on_board) {
      CursorX = bx;
      CursorY = by;
    }
  }
  return action;
}

void KeyboardPlay(bool play) {
  auto& input = platform::Get();
  for (const Step& step : kSteps) {
    const int hits = input.KeyHits(step.code);
    if (hits == 0) continue;
    CursorShown = 1;
    // Each hit is one step, clamped to the board: CursorX 30 with three Right hits gives 33, which
    // clamps to 31.
    CursorX = std::clamp(CursorX + step.dx * hits, 0, BoardSize - 1);
    CursorY = std::clamp(CursorY + step.dy * hits, 0, BoardSize - 1);
  }
  // All three keys are read before the early return, so hits made while the cursor is hidden or
  // play is off are used up rather than kept.
  const bool space = input.KeyHits(key::Space) > 0;
  const bool enter = input.KeyHits(key::Enter) > 0;
  const bool flag = input.KeyHits(FlagKey) > 0;
  if (CursorShown == 0 || !play) return;
  std::uint8_t glyph = 0, fg = 0, bg = 0;
  CoverGrid->GrabTile(CursorX, CursorY, glyph, fg, bg);
  // Space chords on an uncovered cell and uncovers a covered one, as Enter does.
  if (space && glyph == OpenGlyph) {
    Chord(CursorX, CursorY);
  } else if (space || enter) {
    Uncover(CursorX, CursorY);
  } else if (flag) {
    MarkCell(CursorX, CursorY);
  }
}

void DrawCursor(int left, int top) {
  if (CursorShown == 0) return;
  const int cw = display::GlyphWidth * display::ConsoleScale;
  const int ch = display::GlyphHeight * display::ConsoleScale;
  const int x = (left + CursorX) * cw, y = (top + CursorY) * ch;
  // Two pixels wide inside the cell, so the neighbours stay as they are.
  display::SetPaletteColor(color::Cursor);
  auto& screen = platform::Get();
  for (int i = 0; i < 2; ++i) {
    screen.DrawLine(x + i, y + i, x + cw - 1 - i, y + i);
    screen.DrawLine(x + i, y + ch - 1 - i, x + cw - 1 - i, y + ch - 1 - i);
    screen.DrawLine(x + i, y + i, x + i, y + ch - 1 - i);
    screen.DrawLine(x + cw - 1 - i, y + i, x + cw - 1 - i, y + ch - 1 - i);
  }
}

}  // namespace game
