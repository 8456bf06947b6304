// Buttons: gadgets of kind BUTTON, found under the mouse with MouseInCells
// and pressed with a left click.
#include "samples.h"

namespace samples {
namespace {

using widgets::gadget;

class Buttons : public Sample {
 public:
  Buttons() : Sample(u"Buttons", u"Buttons: gadget::BUTTON") {}

 private:
  void Start(console::tilemap& /*area*/) override {
    panel_ = gadget::CreateWindow(u"Click a button", 2, 2, 40, 12, nullptr);
    buttons_.clear();
    const char16_t* captions[] = {u"[ Red ]", u"[ Green ]", u"[ Yellow ]"};
    for (std::int32_t i = 0; i < 3; ++i) {
      // No function makes a button: a gadget is made and its kind set.
      auto button = gadget::CreateLabel(captions[i], 3, 3 + 3 * i, 12, 1, panel_);
      button->kind = gadget::BUTTON;
      buttons_.push_back(button);
    }
    clicked_ = u"none yet";
  }

  void Frame(console::tilemap& a) override {
    const std::uint8_t colours[] = {Red, Green, Accent};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      auto& b = *buttons_[i];
      // A child's cells are relative to its parent: add both positions.
      const bool over = display::MouseInCells(AreaX + panel_->x + b.x, AreaY + panel_->y + b.y,
                                              static_cast<std::int32_t>(b.title.size()), 1) != 0;
      b.TextColor = over ? colours[i] : Ink;
      if (over && display::MouseLeftReleased != 0) clicked_ = b.title;
    }
    // Gadgets write cells, so the grid is written afresh when they change.
    ClearArea(a);
    panel_->draw(a, 0, 0);
    Caption(a, 2, 15, u"Clicked: " + clicked_, Accent, console::Keep);
    DrawArea(a);
  }

  std::shared_ptr<gadget> panel_;
  std::vector<std::shared_ptr<gadget>> buttons_;
  display::text clicked_;
};

}  // namespace

std::unique_ptr<Sample> ButtonsSample() { return std::make_unique<Buttons>(); }

}  // namespace samples
