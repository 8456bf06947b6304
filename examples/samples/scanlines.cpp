// Scan lines: DrawScanlines blackens random pixel rows over the whole window,
// and a band of rows that drifts down, like an old monitor.
#include "samples.h"

namespace samples {
namespace {

class Scanlines : public Sample {
 public:
  Scanlines() : Sample(u"Scan lines", u"Scan lines: DrawScanlines") {}

 private:
  void Start(console::tilemap& a) override {
    Caption(a, 2, 2, u"Drawn after everything else, before the flip.");
    Caption(a, 2, 3, u"Space turns the effect on and off.");
    // Something bright for the lines to cross.
    a.SetTiles(4, 6, 50, 36, 0, 29, 29, console::NoForce);
    a.DrawWindow(u"A window under the lines", 10, 12, 38, 20);
  }

  void Frame(console::tilemap& a) override {
    if (platform::Get().KeyHits(platform::key::Space) > 0) on_ = !on_;
    DrawArea(a);
    if (on_) console::DrawScanlines();
  }

  bool on_ = true;
};

}  // namespace

std::unique_ptr<Sample> ScanlinesSample() { return std::make_unique<Scanlines>(); }

}  // namespace samples
