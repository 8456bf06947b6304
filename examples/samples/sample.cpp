// What the samples share: the base every sample derives from, and Caption.
#include "samples.h"

namespace samples {

void Caption(console::tilemap& grid, std::int32_t x, std::int32_t y, const display::text& s,
             std::uint8_t ink, std::uint8_t paper) {
  grid.InsertString(x, y, s, ink, paper, console::PlainText, console::NoForce,
                    console::NoLineBreaks);
}

void Sample::Choose() {
  // A new grid rather than the old one cleared: particles and their blink
  // clock start again too.
  area_ = console::tilemap::Create(AreaW, AreaH);
  ClearArea(*area_);
  Start(*area_);
}

void Sample::Show() { Frame(*area_); }

void Sample::Start(console::tilemap& /*area*/) {}

void Sample::Frame(console::tilemap& area) { DrawArea(area); }

void Sample::ClearArea(console::tilemap& area) const {
  // Force, so that cells a sample set to 255 (Keep) are written too.
  area.Fill(0, Ink, Paper, console::Force);
  Caption(area, 1, 0, heading_, Accent);
}

void Sample::DrawArea(console::tilemap& area) {
  area.Draw(AreaX, AreaY, 0, 0, console::WholeGrid, console::WholeGrid);
}

}  // namespace samples
