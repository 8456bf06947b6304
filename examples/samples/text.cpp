// Text: InsertString with colour codes, line breaks, the Keep colour and the
// grid's edge, which ends a text instead of wrapping it.
#include "samples.h"

namespace samples {
namespace {

using console::ColorCodes, console::PlainText, console::NoForce, console::LineBreaks,
    console::NoLineBreaks;

class Text : public Sample {
 public:
  Text() : Sample(u"Text", u"Text: InsertString") {}

 private:
  void Start(console::tilemap& a) override {
    a.InsertString(2, 2, u"One glyph per character, from a cell rightwards.", Ink, Paper, PlainText,
                   NoForce, NoLineBreaks);
    // With ColorCodes, "@n@" switches the foreground to colour n and "@@"
    // back to the call's own.
    a.InsertString(2, 4, u"Colour codes: @14@yellow@@, @41@red@@, @28@green@@ and back.", Ink,
                   Paper, ColorCodes, NoForce, NoLineBreaks);
    a.InsertString(2, 5, u"PlainText shows them: @14@yellow@@", Ink, Paper, PlainText, NoForce,
                   NoLineBreaks);
    // With LineBreaks, character 255 starts the next row at the start column.
    a.InsertString(2, 7, u"Line breaks:\xFF  character 255 starts\xFF  the next row", Ink, Paper,
                   PlainText, NoForce, LineBreaks);
    // A background of Keep (255) leaves each cell's own background.
    for (std::int32_t i = 0; i < 40; ++i) {
      a.SetTile(2 + i, 11, 0, Ink, static_cast<std::uint8_t>(16 + i), NoForce);
    }
    a.InsertString(3, 11, u"Keep as background shows the stripes", 0, console::Keep, PlainText,
                   NoForce, NoLineBreaks);
    // Text is never wrapped: the first glyph outside the grid ends it.
    a.InsertString(AreaW - 20, 13, u"This text runs off the right edge", Ink, Paper, PlainText,
                   NoForce, NoLineBreaks);
    a.InsertString(2, 15,
                   u"Numbers: " + display::DecText(1024) + u" = $" +
                       display::RightText(display::HexText(1024), 3) + u" = %" +
                       display::RightText(display::BinText(1024), 11),
                   Ink, Paper, PlainText, NoForce, NoLineBreaks);
    // UTF-8 text: each character as its glyph in code page 437's order.
    a.InsertString(2, 17, "UTF-8: box drawing, Greek, symbols", Ink, Paper, PlainText, NoForce,
                   NoLineBreaks);
    a.InsertString(2, 18, "╔═════╗ ┌─────┐ ╓─────╖ ╒═════╕", Ink, Paper, PlainText, NoForce,
                   NoLineBreaks);
    a.InsertString(2, 19, "║αβΓπΣ║ │σµτΦΘ│ ║Ωδ∞φε║ │±≥≤÷≈│", Ink, Paper, PlainText, NoForce,
                   NoLineBreaks);
    a.InsertString(2, 20, "╚═════╝ └─────┘ ╙─────╜ ╘═════╛", Ink, Paper, PlainText, NoForce,
                   NoLineBreaks);
  }
};

}  // namespace

std::unique_ptr<Sample> TextSample() { return std::make_unique<Text>(); }

}  // namespace samples
