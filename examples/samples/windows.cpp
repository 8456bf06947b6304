// Windows and labels: gadgets written into a grid, a window with child
// labels, the DrawWindow and DrawLabel shortcuts, word wrap and hiding.
#include "samples.h"

namespace samples {
namespace {

using widgets::gadget;

constexpr const char16_t* Story =
    u"Labels wrap their text at spaces to the width they are given; a word longer "
    u"than a row is cut with a hyphen: incomprehensibilities.";

class Windows : public Sample {
 public:
  Windows() : Sample(u"Windows", u"Windows and labels: gadget") {}

 private:
  void Start(console::tilemap& /*area*/) override {
    // A window whose children are placed relative to it.
    window_ = gadget::CreateWindow(u"A window with children", 2, 2, 30, 12, nullptr);
    gadget::CreateLabel(u"A label on one row", 2, 2, 26, 1, window_);
    auto wrapped = gadget::CreateLabel(Story, 2, 4, 26, 6, window_);
    wrapped->TextColor = Accent;
    hidden_ = gadget::CreateLabel(u"Space hides this label", 2, 10, 26, 1, window_);
    hidden_->TextColor = Red;
  }

  void Frame(console::tilemap& a) override {
    if (platform::Get().KeyHits(platform::key::Space) > 0) hidden_->hidden = !hidden_->hidden;
    // Gadgets write cells, so the grid is written afresh when they change.
    ClearArea(a);
    window_->draw(a, 0, 0);
    // The shortcuts make a gadget and draw it at once.
    a.DrawWindow(u"Height 1", 34, 2, 20, 1);
    a.DrawWindow(u"", 34, 4, 20, 4);
    a.DrawLabel(u"No title: corners and sides only", 35, 5, 18, 2);
    a.DrawWindow(u"Word wrap at width 12", 2, 16, 26, 14);
    a.DrawLabel(Story, 3, 17, 12, 12);
    a.DrawWindow(u"Width 20, line breaks", 30, 16, 26, 14);
    a.DrawLabel(u"First row\xFFSecond row, which is longer and wraps\xFFThird", 31, 17, 20, 12);
    DrawArea(a);
  }

  std::shared_ptr<gadget> window_;
  std::shared_ptr<gadget> hidden_;
};

}  // namespace

std::unique_ptr<Sample> WindowsSample() { return std::make_unique<Windows>(); }

}  // namespace samples
