// Tables: every glyph of the sheets and every colour of the palette.
#include "samples.h"

namespace samples {
namespace {

class Tables : public Sample {
 public:
  Tables() : Sample(u"Tables", u"Tables: InsertCharTable and InsertColorTable") {}

 private:
  void Start(console::tilemap& a) override {
    Caption(a, 2, 2, u"Glyph i at (i mod 16, i / 16)");
    a.InsertCharTable(2, 4);  // keeps the colours already there
    Caption(a, 34, 2, u"Colour i as a background");
    a.InsertColorTable(34, 4);
    Caption(a, 2, 22, u"The last cell of each table holds 255, which");
    Caption(a, 2, 23, u"a write without Force keeps as it was.");
    // Brightness picks a readable ink for a colour.
    for (int k = 0; k < 16; ++k) {
      const auto colour = static_cast<std::uint8_t>(k * 16 + 10);
      const std::uint8_t ink = display::PaletteBrightness(colour) > 127 ? 16 : 0;
      Caption(a, 2 + 3 * k, 26, display::RightText(display::DecText(colour), 3), ink, colour);
    }
  }
};

}  // namespace

std::unique_ptr<Sample> TablesSample() { return std::make_unique<Tables>(); }

}  // namespace samples
