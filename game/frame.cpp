#include "frame.h"

#include <algorithm>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/platform/platform.h>

#include "colors.h"
#include "controls.h"
#include "library.h"
#include "minecount.h"
#include "records_window.h"
#include "rules.h"
#include "screen.h"

namespace game {
namespace {

void DrawWhole(console::tilemap& grid, int x, int y) {
  grid.Draw(x, y, 0, 0, console::WholeGrid, console::WholeGrid);
}

}  // namespace

void CreateGame() {
  BoardGrid = console::tilemap::Create(BoardSize, BoardSize);
  BoardGrid->Fill(0, 0, color::Clear, console::NoForce);
  CoverGrid = console::tilemap::Create(BoardSize, BoardSize);
  CoverBoard();
  BuildScreen();
  NewRound(MineCount);
  TipList = MakeTips();
  StartRecords();
}

void Frame() {
  auto& input = platform::Get();
  if (FrameCount % TipFrames == 0) ChooseTip();
  ++FrameCount;

  display::UpdateMouse();
  const int bx = display::MouseCellX - BoardLeft;
  const int by = display::MouseCellY - BoardTop;

  UpdateClock();

  const bool on_board = bx >= 0 && bx < BoardSize && by >= 0 && by < BoardSize;
  const bool play = RoundLost == 0 && HelpShown == 0 && RecordsShown == 0;
  const MouseAction action = TakeMouseAction(bx, by);
  if (on_board && play) {
    if (action == MouseAction::Uncover) {
      Uncover(bx, by);
    } else if (action == MouseAction::Flag) {
      ToggleFlag(bx, by);
    } else if (action == MouseAction::Chord) {
      Chord(bx, by);
    }
  }
  // Both keys are asked every frame, so that neither keeps hits for a later
  // one; any number of hits toggles once, as for the help. Alt+Enter also
  // counts as Enter: its hit is taken here so that it uncovers nothing.
  const bool f11 = input.KeyHits(FullscreenKey) > 0;
  const bool alt_enter = input.KeyHits(platform::key::AltEnter) > 0;
  if (alt_enter) input.KeyHits(platform::key::Enter);
  if (f11 || alt_enter) input.SetFullscreen(!input.Fullscreen());
  KeyboardPlay(play);

  MineCountKey();
  WinTest();
  HoldClockIfLost();
  WriteClock();
  DrawWhole(*FrameGrid, 0, 0);

  if (input.KeyHits(RestartKey) > 0) NewRound(MineCount);
  const bool banner_on = FrameCount % (2 * BlinkFrames) < BlinkFrames;
  if (RoundLost == 1 && banner_on) DrawWhole(*LoseBanner, BoardLeft, 1);
  if (RoundWon == 1 && banner_on) DrawWhole(*WinBanner, BoardLeft, 1);
  DrawWhole(*BoardGrid, BoardLeft, BoardTop);
  DrawWhole(*CoverGrid, BoardLeft, BoardTop);
  DrawCursor(BoardLeft, BoardTop);

  if (input.KeyHits(HelpKey) > 0) HelpShown = !HelpShown;
  if (HelpShown == 1) DrawWhole(*HelpGrid, 10, 15);
  RecordsFrame();
}

int StillFrames() {
  // The next frame starts with FrameCount as it is now.
  int frames = (TipFrames - FrameCount % TipFrames) % TipFrames;
  // The banner's phase follows the count after the increment: it changes
  // when that count reaches a multiple of BlinkFrames.
  if (RoundLost == 1 || RoundWon == 1) {
    frames = std::min(frames, BlinkFrames - 1 - FrameCount % BlinkFrames);
  }
  return frames;
}

}  // namespace game
