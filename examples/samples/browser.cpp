/*
 * Runs the samples program's frame: a menu grid on the left lists the samples, and a key press
 * switches which one is shown. The constructor fills the list and then calls Choose(0), so chosen_
 * indexes a sample from the start. Choose resets what the screen reader is told, restarts the
 * sample's area and rewrites the menu. The menu is rewritten only when the choice or the status
 * changes, while Frame draws it and the chosen sample every frame.
 */
#include <iostream>
#include <string>
#include <system_error>

#include "samples.h"

namespace samples {

Browser::Browser() : menu_(console::tilemap::Create(AreaX, display::ConsoleRows)) {
  // The order of this list sets the keys: by Key, the eleventh sample is A and the twelfth is B.
  samples_.push_back(TextSample());
  samples_.push_back(TablesSample());
  samples_.push_back(CopiesSample());
  samples_.push_back(ParticlesSample());
  samples_.push_back(ScanlinesSample());
  samples_.push_back(FloodFillSample());
  samples_.push_back(WindowsSample());
  samples_.push_back(ButtonsSample());
  samples_.push_back(DialogsSample());
  samples_.push_back(GridFileSample());
  samples_.push_back(AccessibilitySample());
  samples_.push_back(FovSample());
  Choose(0);
}

void Browser::Choose(int k) {
  chosen_ = k;
  auto& access = platform::Get().Access();
  // This is cleared before the sample's Choose, so that a grid the new sample sets in Start, as
  // Accessibility does, is the one kept.
  access.SetGrid(0, 0, 0, 0, "");
  access.SetScreenLabel("glyphconsole samples: " +
                        display::ToBytes(samples_[static_cast<std::size_t>(k)]->Name()));
  samples_[static_cast<std::size_t>(k)]->Choose();
  DrawMenu();
}

void Browser::DrawMenu() {
  menu_->Fill(0, Ink, 1, console::NoForce);
  Caption(*menu_, 1, 0, u"glyphconsole", Accent, 1);
  Caption(*menu_, 1, 1, u"samples", Accent, 1);
  for (int k = 0; k < Count(); ++k) {
    // Entries are two rows apart starting at row 3, so entry 11 lands on row 25.
    const std::int32_t row = 3 + 2 * k;
    const auto key = static_cast<char16_t>(Key(k));
    const display::text entry =
        display::text(1, key) + u"  " + samples_[static_cast<std::size_t>(k)]->Name();
    const bool chosen = k == chosen_;
    menu_->SetTiles(0, row, AreaX - 1, 1, 0, Ink, chosen ? Green : 1, console::NoForce);
    Caption(*menu_, 1, row, entry, chosen ? Accent : Ink, console::Keep);
  }
  menu_->DrawLabel(
      u"Press a sample's key to choose it, F12 to save a screenshot. Close the "
      u"window to quit.",
      1, display::ConsoleRows - 10, AreaX - 2, 5);
  if (!status_.empty()) menu_->DrawLabel(status_, 1, display::ConsoleRows - 4, AreaX - 2, 3);
}

void Browser::SaveScreenshot() {
  const std::error_code error = platform::SaveScreenshot(ScreenshotName);
  const std::string said = error ? "Screenshot not saved: " + error.message()
                                 : std::string("Saved ") + ScreenshotName + " beside the program";
  status_ = display::FromBytes(said);
  std::cout << said << '\n';
  DrawMenu();
}

void Browser::Frame() {
  for (int k = 0; k < Count(); ++k) {
    // If several keys are hit in one frame, the highest k wins, because each Choose restarts its
    // sample.
    if (platform::Get().KeyHits(Key(k)) > 0) Choose(k);
  }
  const bool screenshot = platform::Get().KeyHits(platform::key::F12) > 0;
  display::UpdateMouse();
  menu_->Draw(0, 0, 0, 0, console::WholeGrid, console::WholeGrid);
  samples_[static_cast<std::size_t>(chosen_)]->Show();
  // Once the frame is drawn, so that the picture is this frame's; the menu
  // says so from the next one.
  if (screenshot) SaveScreenshot();
}

}  // namespace samples
