// Accessibility: what a screen reader is told besides what is drawn. A grid
// of lamps whose cells carry labels, the cursor as the grid's focus and an
// announcement for each lamp switched; V speaks it all through
// speech-dispatcher on the desktop.
#include <glyphconsole/platform/speech.h>

#include <array>
#include <cstddef>
#include <string>

#include "samples.h"

namespace samples {
namespace {

constexpr int kColumns = 8;
constexpr int kRows = 4;
// Where the lamps lie in the area, in cells.
constexpr int kLeft = 4;
constexpr int kTop = 4;

class Accessibility : public Sample {
 public:
  Accessibility() : Sample(u"Accessibility", u"Accessibility: platform::Accessibility") {}

 private:
  void Start(console::tilemap& /*area*/) override {
    lit_ = {};
    x_ = y_ = 0;
    status_.clear();
    auto& access = platform::Get().Access();
    // The grid lies over the lamps' window cells; every cell has a label.
    access.SetGrid(AreaX + kLeft, AreaY + kTop, kColumns, kRows, "Lamps");
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) access.SetCellLabel(x, y, "dark");
    }
  }

  void Frame(console::tilemap& a) override {
    auto& input = platform::Get();
    auto& access = input.Access();
    x_ = (x_ + input.KeyHits(platform::key::Right) - input.KeyHits(platform::key::Left) +
          kColumns * 8) %
         kColumns;
    y_ = (y_ + input.KeyHits(platform::key::Down) - input.KeyHits(platform::key::Up) + kRows * 8) %
         kRows;
    access.SetFocus(x_, y_);
    if (input.KeyHits(platform::key::Space) > 0) {
      bool& lamp = lit_[Index(x_, y_)];
      lamp = !lamp;
      access.SetCellLabel(x_, y_, lamp ? "lit" : "dark");
      int count = 0;
      for (const bool l : lit_) count += l ? 1 : 0;
      // Everything lit interrupts; a single lamp waits its turn.
      if (count == kColumns * kRows) {
        access.Announce("Every lamp is lit!", platform::Urgency::Assertive);
      } else {
        access.Announce(std::string(lamp ? "Lamp lit, " : "Lamp dark, ") + std::to_string(count) +
                        " lit");
      }
    }
    if (input.KeyHits('V') > 0) {
      if (platform::Speaking(input)) {
        platform::StopSpeech(input);
        status_ = u"Speech off.";
      } else {
        const std::string why = platform::StartSpeech(input);
        status_ = display::FromBytes(why.empty() ? "Speech on." : why);
      }
    }
    ClearArea(a);
    Caption(a, 1, 2, u"Arrows move, Space switches a lamp, V speaks.");
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        const bool on = lit_[Index(x, y)];
        const bool here = x == x_ && y == y_;
        a.SetTile(kLeft + x, kTop + y, on ? 'O' : '.', on ? Accent : Ink, here ? Green : Paper,
                  console::NoForce);
      }
    }
    a.DrawLabel(status_, 1, kTop + kRows + 2, AreaW - 2, 3);
    DrawArea(a);
  }

  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * kColumns + static_cast<std::size_t>(x);
  }

  std::array<bool, std::size_t{kColumns} * kRows> lit_{};
  int x_ = 0;
  int y_ = 0;
  display::text status_;
};

}  // namespace

std::unique_ptr<Sample> AccessibilitySample() { return std::make_unique<Accessibility>(); }

}  // namespace samples
