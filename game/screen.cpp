/*
 * Builds the tilemaps shown around the board and writes text onto them. BuildScreen creates the
 * 16x8 help window, three 32x1 banners and a 36x36 frame. Parts of the frame are set to the clear
 * colour so the board and the text rows show through. ChooseTip and WriteClock later write onto
 * the frame's top rows, so BuildScreen must run before them. ChooseTip also needs TipList filled,
 * as from MakeTips.
 */
#include "screen.h"

#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/random.h>

#include "colors.h"
#include "library.h"
#include "rules.h"

namespace game {
namespace {

using display::text;
using display::ToText;

// Screen texts take character 255 as a line break and "@" as a plain glyph.
void Write(console::tilemap& grid, int x, int y, const text& s, std::uint8_t fg, std::uint8_t bg) {
  grid.InsertString(x, y, s, fg, bg, console::PlainText, console::NoForce, console::LineBreaks);
}

std::shared_ptr<console::tilemap> Banner(const char* message) {
  auto banner = console::tilemap::Create(32, 1);
  banner->Fill(0, color::Text, color::Panel, console::NoForce);
  Write(*banner, 0, 0, ToText(message), color::Text, color::Panel);
  return banner;
}

// Each half is padded to 32 columns and joined by the 255 line break, so a tip covers both of the
// frame's top text rows whatever its length.
text Tip(const char* first, const char* second = "") {
  return display::PadRightText(ToText(first), 32) + char16_t{255} +
         display::PadRightText(ToText(second), 32);
}

}  // namespace

void BuildScreen() {
  HelpGrid = console::tilemap::Create(16, 8);
  HelpGrid->Fill(0, color::Text, color::Panel, console::NoForce);
  // Each string is exactly the grid's 16 columns, so sentences break mid-word across rows; the
  // nullptr row is skipped and keeps the fill.
  const char* help[] = {"    ==HELP==    ", nullptr,
                        "Left click to sh", "ow a tile. Right",
                        "click to flag it", "Lose by clicking",
                        "a mine. To win, ", "reveal all else."};
  for (int row = 0; row < 8; ++row) {
    if (help[row]) Write(*HelpGrid, 0, row, ToText(help[row]), color::Text, color::Panel);
  }

  LoseBanner = Banner(LoseText);
  WinBanner = Banner(WinText);
  NoticeBanner = Banner(NoticeText);

  FrameGrid = console::tilemap::Create(36, 36);
  FrameGrid->Fill(0, color::Text, color::Frame, console::NoForce);
  // The whole frame is filled first, then the 32x32 board area at (2, 3) and the top three text
  // rows are cleared; reversing the order would cover them again.
  FrameGrid->SetTiles(2, 3, 32, 32, 0, color::Clear, color::Clear, console::NoForce);
  FrameGrid->SetTiles(0, 0, 36, 3, 0, color::Clear, color::Clear, console::NoForce);
  Write(*FrameGrid, 2, 2, ToText("Time elapsed: "), color::Text, color::Clear);
}

std::vector<text> MakeTips() {
  return {
      Tip("Start a new round by pressing R."),
      Tip("Set the number of stars with M. "),
      Tip("Flag where you think a mine is  ", "by right clicking there.        "),
      Tip("*Vornect was written in Quandrix", "by Tarvelmont.                  "),
      Tip("Did you know? *Vornect is just a", "blatant ripoff of Quiltermoss.  "),
      Tip("Win by uncovering everything    ", "that's not a star.              "),
      Tip("You lose if you reveal a star.  "),
      Tip("You can do it, I believe in you!"),
  };
}

void ChooseTip() {
  const int last = static_cast<int>(TipList.size()) - 1;
  int i;
  // Draws again until the tip differs from the last one; with a single tip (last is 0) the loop
  // ends at once.
  do {
    i = platform::Rand(0, last);
  } while (i == LastTip && last > 0);
  LastTip = i;
  Write(*FrameGrid, 2, 0, TipList[static_cast<std::size_t>(i)], color::Tip, color::Clear);
}

void ClockText(std::int32_t elapsed, text& out) {
  // Below 1 covers the -1 that UpdateClock sets before the first uncovering.
  if (elapsed < 1) {
    out = u"--m --s    ";
    return;
  }
  // For example, 125000 ms gives 125 s and "2m 5s    "; seconds are not zero-padded, and the
  // trailing spaces cover a longer earlier text.
  const std::int32_t seconds = elapsed / 1000;
  out = display::DecText(seconds / 60);
  out += u"m ";
  out += display::DecText(seconds % 60);
  out += u"s    ";
}

void WriteClock() {
  // Written every frame: the text's storage is kept, so this allocates nothing.
  static text clock;
  ClockText(ElapsedTime, clock);
  Write(*FrameGrid, 16, 2, clock, color::Text, color::Clear);
}

}  // namespace game
