#include "frame.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/platform/platform.h>

#include "colors.h"
#include "controls.h"
#include "library.h"
#include "minecount.h"
#include "options.h"
#include "palettes.h"
#include "records_window.h"
#include "rules.h"
#include "screen.h"
#include "telling.h"
#include "touch.h"

namespace game {
namespace {

void DrawWhole(console::tilemap& grid, int x, int y) {
  grid.Draw(x, y, 0, 0, console::WholeGrid, console::WholeGrid);
}

// The windows over the board, of which one shows at a time.
enum class Window : std::uint8_t { None, Help, Records, Options };

// F1, S and O: each key shows its window in place of any other, or hides its
// own. Any number of hits of a key counts once, and every key is asked
// every frame, so that none keeps hits for a later one.
void WindowKeys() {
  auto& input = platform::Get();
  Window shown = HelpShown == 1      ? Window::Help
                 : RecordsShown == 1 ? Window::Records
                 : OptionsShown == 1 ? Window::Options
                                     : Window::None;
  const Window before = shown;
  for (const auto& [key, window] :
       {std::pair{HelpKey, Window::Help}, std::pair{RecordsKey, Window::Records},
        std::pair{OptionsKey, Window::Options}}) {
    if (input.KeyHits(key) > 0) shown = shown == window ? Window::None : window;
  }
  if (shown == before) return;
  HelpShown = shown == Window::Help ? 1 : 0;
  OptionsShown = shown == Window::Options ? 1 : 0;
  if ((shown == Window::Records) != (RecordsShown == 1)) ShowRecords(shown == Window::Records);
}

}  // namespace

void CreateGame() {
  BoardGrid = console::tilemap::Create(BoardSize, BoardSize);
  BoardGrid->Fill(0, 0, color::Clear, console::NoForce);
  CoverGrid = console::tilemap::Create(BoardSize, BoardSize);
  CoverBoard();
  BuildScreen();
  StartPalettes();
  StartOptions();
  NewRound(MineCount);
  TipList = MakeTips();
  StartRecords();
  StartTelling();
  StartTouch();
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
  const bool play = RoundLost == 0 && HelpShown == 0 && RecordsShown == 0 && OptionsShown == 0;
  const MouseAction action = TakeMouseAction(bx, by);
  if (on_board && play) {
    if (action == MouseAction::Uncover) {
      Uncover(bx, by);
    } else if (action == MouseAction::Flag) {
      MarkCell(bx, by);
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
  PaletteKeyFrame();
  WinTest();
  HoldClockIfLost();
  WriteClock();
  DrawWhole(*FrameGrid, 0, 0);

  if (input.KeyHits(RestartKey) > 0) NewRound(MineCount);
  // A round meant to need no guess that starts with a safe first click only
  // says so, once, where the win and loss are told.
  const std::int32_t now = input.Millisecs();
  if (NoGuessMissed) {
    NoGuessMissed = false;
    NoticeShown = 1;
    NoticeStart = now;
  }
  // It goes with its round, whatever time it has left.
  if (NoticeShown == 1 && (!RoundMissedNoGuess || static_cast<std::uint32_t>(now) -
                                                          static_cast<std::uint32_t>(NoticeStart) >=
                                                      static_cast<std::uint32_t>(NoticeTime))) {
    NoticeShown = 0;
  }
  if (NoticeShown == 1) DrawWhole(*NoticeBanner, BoardLeft, 1);
  const bool banner_on = FrameCount % (2 * BlinkFrames) < BlinkFrames;
  if (RoundLost == 1 && banner_on) DrawWhole(*LoseBanner, BoardLeft, 1);
  if (RoundWon == 1 && banner_on) DrawWhole(*WinBanner, BoardLeft, 1);
  DrawWhole(*BoardGrid, BoardLeft, BoardTop);
  DrawWhole(*CoverGrid, BoardLeft, BoardTop);
  DrawCursor(BoardLeft, BoardTop);

  WindowKeys();
  if (HelpShown == 1) DrawWhole(*HelpGrid, 10, 15);
  RecordsFrame();
  OptionsFrame();
  TellFrame();
  TouchFrame();
}

int StillFrames() {
  // The frame due next shows the notice.
  if (NoGuessMissed) return 0;
  // The next frame starts with FrameCount as it is now.
  int frames = (TipFrames - FrameCount % TipFrames) % TipFrames;
  // The banner's phase follows the count after the increment: it changes
  // when that count reaches a multiple of BlinkFrames.
  if (RoundLost == 1 || RoundWon == 1) {
    frames = std::min(frames, BlinkFrames - 1 - FrameCount % BlinkFrames);
  }
  return frames;
}

std::optional<std::int32_t> NextTimedChange() {
  std::optional<std::int32_t> next = NextClockChange();
  if (NoticeShown != 1) return next;
  const auto notice_end = static_cast<std::int32_t>(static_cast<std::uint32_t>(NoticeStart) +
                                                    static_cast<std::uint32_t>(NoticeTime));
  if (!next) return notice_end;
  // Which comes first, on a clock that wraps: the one nearer to now.
  const auto now = static_cast<std::uint32_t>(platform::Get().Millisecs());
  return static_cast<std::uint32_t>(notice_end) - now < static_cast<std::uint32_t>(*next) - now
             ? notice_end
             : *next;
}

}  // namespace game
