// Flood fill: a left click fills the region under the mouse pointer, its
// corners included; a right click fills only through edges and paints the
// region's border as well.
#include "samples.h"

namespace samples {
namespace {

constexpr std::int32_t MapX = 2;  // where the map lies in the sample area
constexpr std::int32_t MapY = 5;
constexpr std::int32_t MapW = 54;
constexpr std::int32_t MapH = 40;

class FloodFill : public Sample {
 public:
  FloodFill() : Sample(u"Flood fill", u"Flood fill: FloodFill and the mouse") {}

 private:
  void Start(console::tilemap& a) override {
    Caption(a, 2, 2, u"Left click: EightWay fill.  Right click: FourWay with");
    Caption(a, 2, 3, u"PaintBorder.  Space: new walls.");
    NewMap();
  }

  void Frame(console::tilemap& a) override {
    if (platform::Get().KeyHits(platform::key::Space) > 0) NewMap();
    // The mouse cell is a window cell; the map's cell is relative to it.
    const std::int32_t x = display::MouseCellX - AreaX - MapX;
    const std::int32_t y = display::MouseCellY - AreaY - MapY;
    if (display::MouseInCells(AreaX + MapX, AreaY + MapY, MapW, MapH) != 0) {
      const auto colour = static_cast<std::uint8_t>(platform::Rand(40, 51));
      // The map is compared and painted in place.
      if (display::MouseLeftReleased != 0) {
        map_->FloodFill(*map_, x, y, 0, colour, colour, console::EightWay, console::RegionOnly,
                        console::NoForce);
      } else if (display::MouseRightReleased != 0) {
        map_->FloodFill(*map_, x, y, 0, colour, colour, console::FourWay, console::PaintBorder,
                        console::NoForce);
      }
    }
    DrawArea(a);
    map_->Draw(AreaX + MapX, AreaY + MapY, 0, 0, console::WholeGrid, console::WholeGrid);
  }

  // Walls of glyph 0 in grey on an empty floor, in random strokes.
  void NewMap() {
    map_ = console::tilemap::Create(MapW, MapH);
    map_->Fill(0, 1, 1, console::NoForce);
    for (int i = 0; i < 70; ++i) {
      const bool across = platform::Rand(0, 1) == 0;
      map_->SetTiles(platform::Rand(0, MapW - 1), platform::Rand(0, MapH - 1),
                     across ? platform::Rand(3, 14) : 1, across ? 1 : platform::Rand(3, 10), 0, 22,
                     22, console::NoForce);
    }
  }

  std::shared_ptr<console::tilemap> map_;
};

}  // namespace

std::unique_ptr<Sample> FloodFillSample() { return std::make_unique<FloodFill>(); }

}  // namespace samples
