// What the game shows around the board: the frame, tips, clock line,
// banners and the help window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/console/tilemap.h>

#include "library.h"

namespace game {

// The screen's grids, the tips and the help window's state.
// Each global below names a field of screen_state, so ResetScreen()
// returns them all to their start values.
struct ScreenState {
  std::shared_ptr<console::tilemap> FrameGrid;
  std::shared_ptr<console::tilemap> HelpGrid;
  std::shared_ptr<console::tilemap> LoseBanner;
  std::shared_ptr<console::tilemap> WinBanner;
  // Says that a round meant to need no guess starts with a safe first click
  // only; shown for NoticeTime from NoticeStart while NoticeShown is 1.
  std::shared_ptr<console::tilemap> NoticeBanner;
  std::int32_t NoticeStart = 0;
  std::int32_t NoticeShown = 0;
  std::vector<display::text> TipList;
  std::int32_t LastTip = -1;
  std::int32_t HelpShown = 0;
};
inline ScreenState screen_state;
inline std::shared_ptr<console::tilemap>& FrameGrid = screen_state.FrameGrid;
inline std::shared_ptr<console::tilemap>& HelpGrid = screen_state.HelpGrid;
inline std::shared_ptr<console::tilemap>& LoseBanner = screen_state.LoseBanner;
inline std::shared_ptr<console::tilemap>& WinBanner = screen_state.WinBanner;
inline std::shared_ptr<console::tilemap>& NoticeBanner = screen_state.NoticeBanner;
inline std::int32_t& NoticeStart = screen_state.NoticeStart;
inline std::int32_t& NoticeShown = screen_state.NoticeShown;
inline std::vector<display::text>& TipList = screen_state.TipList;
inline std::int32_t& LastTip = screen_state.LastTip;
inline std::int32_t& HelpShown = screen_state.HelpShown;
inline void ResetScreen() { screen_state = ScreenState{}; }

// The banners' texts.
inline constexpr const char* LoseText = "You lose! Press R to start again";
inline constexpr const char* WinText = "You win! Press R to start again.";
inline constexpr const char* NoticeText = "No guess-free board this round.";

// How long the notice banner shows, in milliseconds.
inline constexpr std::int32_t NoticeTime = 4000;

// Creates and fills the help window, the banners and the frame, in that order.
void BuildScreen();
// The eight tips, in their fixed order.
std::vector<display::text> MakeTips();
void ChooseTip();
void WriteClock();
// Sets `out` to the clock text for `elapsed` milliseconds ("--m --s" before
// the first uncovering), reusing its storage.
void ClockText(std::int32_t elapsed, display::text& out);

}  // namespace game
