// Copies: CopyRect between and within grids, InsertMapImage of a whole grid,
// with and without Force, and Copy of a grid.
#include "samples.h"

namespace samples {
namespace {

using console::Force, console::NoForce, console::Keep;

class Copies : public Sample {
 public:
  Copies() : Sample(u"Copies", u"Copies: CopyRect, InsertMapImage, Copy") {}

 private:
  void Start(console::tilemap& a) override {
    // A 7 x 5 stamp: a red frame around a hole of Keep cells.
    auto stamp = console::tilemap::Create(7, 5);
    stamp->Fill(0, Red, Red, NoForce);
    stamp->SetTiles(1, 1, 5, 3, Keep, Keep, Keep, Force);
    stamp->SetTile(3, 2, '*', Accent, Keep, Force);
    // A striped backdrop, so that what a copy keeps shows.
    a.SetTiles(2, 3, 54, 7, 176, 22, Paper, NoForce);

    Caption(a, 2, 2, u"NoForce: the hole keeps");
    Caption(a, 32, 2, u"Force: the hole is 255");
    a.InsertMapImage(*stamp, 4, 4, NoForce);
    a.InsertMapImage(*stamp, 32, 4, Force);

    Caption(a, 2, 12, u"CopyRect of the stamp's left half, three times:");
    for (std::int32_t i = 0; i < 3; ++i) {
      console::tilemap::CopyRect(*stamp, 0, 0, 4, 5, a, 4 + 6 * i, 14, NoForce);
    }

    Caption(a, 2, 21, u"CopyRect within one grid, overlapping:");
    Caption(a, 4, 23, u"ABCDEFGHIJ", Accent, 1);
    console::tilemap::CopyRect(a, 4, 23, 10, 1, a, 4, 24, NoForce);
    console::tilemap::CopyRect(a, 4, 24, 10, 1, a, 7, 24, NoForce);

    Caption(a, 2, 27, u"Copy makes an independent grid; the copy is recoloured:");
    auto copy = stamp->Copy();
    copy->FillColor(Green, Green, NoForce);
    a.InsertMapImage(*stamp, 4, 29, NoForce);
    a.InsertMapImage(*copy, 14, 29, NoForce);
  }
};

}  // namespace

std::unique_ptr<Sample> CopiesSample() { return std::make_unique<Copies>(); }

}  // namespace samples
