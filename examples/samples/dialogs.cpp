// Dialogs: the modal pop-up, Yes/No, the message box and the text prompt.
// Each runs its own frame loop until answered and then returns here.
#include "samples.h"

namespace samples {
namespace {

class Dialogs : public Sample {
 public:
  Dialogs() : Sample(u"Dialogs", u"Dialogs: popup, ConfirmYesNo, MessageOk, PromptInput") {}

 private:
  void Start(console::tilemap& /*area*/) override { answer_ = u"none yet"; }

  void Frame(console::tilemap& a) override {
    auto& screen = platform::Get();
    if (screen.KeyHits('P') > 0) {
      const std::vector<display::text> buttons = {u"Left", u"Middle", u"Right"};
      const std::int32_t k =
          widgets::gadget::popup(u"gadget::popup",
                                 u"Arrow keys, Tab or A/D choose a button; Enter takes it, Escape "
                                 u"takes the last one.",
                                 buttons);
      answer_ = u"popup returned " + display::DecText(k);
    } else if (screen.KeyHits('Y') > 0) {
      const std::int32_t k = widgets::ConfirmYesNo(u"ConfirmYesNo", u"Is this a question?");
      answer_ = k == 0 ? u"ConfirmYesNo: Yes (0)" : u"ConfirmYesNo: No (1)";
    } else if (screen.KeyHits('O') > 0) {
      widgets::MessageOk(u"MessageOk", u"A message with one button.");
      answer_ = u"MessageOk returned";
    } else if (screen.KeyHits('T') > 0) {
      const display::text typed = widgets::PromptInput(u"Your name: ", 0, Accent);
      answer_ = u"PromptInput returned '" + typed + u"'";
    }
    // The answer changes the picture, so the grid is written afresh.
    ClearArea(a);
    a.DrawLabel(
        u"P: a pop-up with three buttons\xFFY: Yes or No\xFFO: a message box\xFF"
        u"T: a text prompt",
        2, 2, 50, 6);
    Caption(a, 2, 8, u"Last answer: " + answer_, Accent);
    DrawArea(a);
  }

  display::text answer_;
};

}  // namespace

std::unique_ptr<Sample> DialogsSample() { return std::make_unique<Dialogs>(); }

}  // namespace samples
