// What the game shows around the board: the frame, tips, clock line,
// banners and the help window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/console/tilemap.h>

namespace game {

inline std::shared_ptr<console::tilemap> FrameGrid;
inline std::shared_ptr<console::tilemap> HelpGrid;
inline std::shared_ptr<console::tilemap> LoseBanner;
inline std::shared_ptr<console::tilemap> WinBanner;
inline std::vector<display::text> TipList;
inline std::int32_t LastTip = -1;
inline std::int32_t HelpShown = 0;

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
