// Scan lines: DrawScanlines blackens random pixel rows over the whole window,
// and a band of rows that drifts down, like an old monitor.
#include "samples.h"

using namespace glyphconsole;

namespace samples {
namespace {

class Scanlines : public Sample {
 public:
  const char16_t* Name() const override { return u"Scan lines"; }

  void Start() override {
    area_ = NewArea(u"Scan lines: DrawScanlines");
    auto& a = *area_;
    a.InsertString(2, 2, u"Drawn after everything else, before the flip.", Ink, Paper,
                   console::PlainText, console::NoForce, console::NoLineBreaks);
    a.InsertString(2, 3, u"Space turns the effect on and off.", Ink, Paper, console::PlainText,
                   console::NoForce, console::NoLineBreaks);
    // Something bright for the lines to cross.
    a.SetTiles(4, 6, 50, 36, 0, 29, 29, console::NoForce);
    a.DrawWindow(u"A window under the lines", 10, 12, 38, 20);
  }

  void Frame() override {
    if (platform::Get().KeyHits(platform::key::Space) > 0) on_ = !on_;
    DrawArea(*area_);
    if (on_) console::DrawScanlines();
  }

 private:
  std::shared_ptr<console::tilemap> area_;
  bool on_ = true;
};

}  // namespace

std::unique_ptr<Sample> ScanlinesSample() { return std::make_unique<Scanlines>(); }

}  // namespace samples
