// Tables: every glyph of the sheets and every colour of the palette.
#include "samples.h"

using namespace glyphconsole;

namespace samples {
namespace {

class Tables : public Sample {
 public:
  const char16_t* Name() const override { return u"Tables"; }

  void Start() override {
    area_ = NewArea(u"Tables: InsertCharTable and InsertColorTable");
    auto& a = *area_;
    a.InsertString(2, 2, u"Glyph i at (i mod 16, i / 16)", Ink, Paper, console::PlainText,
                   console::NoForce, console::NoLineBreaks);
    a.InsertCharTable(2, 4);  // keeps the colours already there
    a.InsertString(34, 2, u"Colour i as a background", Ink, Paper, console::PlainText,
                   console::NoForce, console::NoLineBreaks);
    a.InsertColorTable(34, 4);
    a.InsertString(2, 22, u"The last cell of each table holds 255, which", Ink, Paper,
                   console::PlainText, console::NoForce, console::NoLineBreaks);
    a.InsertString(2, 23, u"a write without Force keeps as it was.", Ink, Paper, console::PlainText,
                   console::NoForce, console::NoLineBreaks);
    // Brightness picks a readable ink for a colour.
    for (int k = 0; k < 16; ++k) {
      const auto colour = static_cast<std::uint8_t>(k * 16 + 10);
      const std::uint8_t ink = display::PaletteBrightness(colour) > 127 ? 16 : 0;
      a.InsertString(2 + 3 * k, 26, display::RightText(display::DecText(colour), 3), ink, colour,
                     console::PlainText, console::NoForce, console::NoLineBreaks);
    }
  }

  void Frame() override { DrawArea(*area_); }

 private:
  std::shared_ptr<console::tilemap> area_;
};

}  // namespace

std::unique_ptr<Sample> TablesSample() { return std::make_unique<Tables>(); }

}  // namespace samples
