// Field of view and paths: '@' walks a map of rooms and pillars with the
// arrow keys or a click; what it sees is lit, by either rule (Tab), and the
// cheapest path to the cell under the pointer is drawn as the pointer moves.
#include "samples.h"

namespace samples {
namespace {

constexpr std::int32_t MapX = 2;  // where the map lies in the sample area
constexpr std::int32_t MapY = 5;
constexpr int MapW = 54;
constexpr int MapH = 40;
constexpr int Radius = 12;

constexpr std::uint8_t Wall = '#';
constexpr std::uint8_t Floor = 250;  // a centred dot
constexpr std::uint8_t Dim = 22;     // grey, for what is remembered but not seen

class Fov : public Sample {
 public:
  Fov() : Sample(u"Field of view", u"Field of view and paths: the toolkit") {}

 private:
  void Start(console::tilemap& a) override {
    Caption(a, 2, 2, u"Arrows or a click: walk.  Tab: the other rule.");
    NewMap();
    Look();
  }

  void Frame(console::tilemap& a) override {
    auto& input = platform::Get();
    const int keys[][3] = {{platform::key::Left, -1, 0},
                           {platform::key::Right, 1, 0},
                           {platform::key::Up, 0, -1},
                           {platform::key::Down, 0, 1}};
    for (const auto& k : keys) {
      if (input.KeyHits(k[0]) > 0) Walk({at_.x + k[1], at_.y + k[2]});
    }
    if (input.KeyHits(platform::key::Tab) > 0) {
      rule_ = rule_ == toolkit::FovRule::Symmetric ? toolkit::FovRule::Permissive
                                                   : toolkit::FovRule::Symmetric;
      Look();
    }
    // The pointer's map cell; the path is found again only when it or '@'
    // moved.
    const toolkit::Point pointer{display::MouseCellX - AreaX - MapX,
                                 display::MouseCellY - AreaY - MapY};
    const bool on_map = display::MouseInCells(AreaX + MapX, AreaY + MapY, MapW, MapH) != 0;
    if (on_map && display::MouseLeftReleased != 0 && !path_.empty()) Walk(pointer);
    if (!on_map) {
      path_.clear();
      target_ = {-1, -1};
    } else if (!(pointer == target_)) {
      target_ = pointer;
      path_ = toolkit::FindPath(cost_, at_, target_);
    }
    Paint(a);
    DrawArea(a);
  }

  // Moves '@' to cell to when it is floor; a cell further than one step
  // away is walked to at once along the path.
  void Walk(toolkit::Point to) {
    if (!floor_.Contains(to.x, to.y) || !floor_(to.x, to.y)) return;
    at_ = to;
    target_ = {-1, -1};  // the path starts somewhere else now
    Look();
  }

  void Look() {
    toolkit::FieldOfView(floor_, at_, seen_, Radius, rule_);
    for (int y = 0; y < MapH; ++y) {
      for (int x = 0; x < MapW; ++x) known_(x, y) = known_(x, y) || seen_(x, y);
    }
  }

  void Paint(console::tilemap& a) {
    Caption(a, 2, 3,
            rule_ == toolkit::FovRule::Symmetric ? u"Rule: Symmetric  " : u"Rule: Permissive ",
            Accent);
    for (int y = 0; y < MapH; ++y) {
      for (int x = 0; x < MapW; ++x) {
        const std::uint8_t glyph = floor_(x, y) ? Floor : Wall;
        const std::uint8_t ink = seen_(x, y) ? (floor_(x, y) ? Ink : Accent) : Dim;
        a.SetTiles(MapX + x, MapY + y, 1, 1, known_(x, y) ? glyph : 0, ink, 1, console::Force);
      }
    }
    for (const toolkit::Point p : path_) {
      a.SetTiles(MapX + p.x, MapY + p.y, 1, 1, '*', Green, 1, console::Force);
    }
    a.SetTiles(MapX + at_.x, MapY + at_.y, 1, 1, '@', Accent, 1, console::Force);
  }

  // Rooms of random walls, a ring of pillars and a wall round the edge.
  void NewMap() {
    floor_ = toolkit::Grid<bool>(MapW, MapH, true);
    for (int x = 0; x < MapW; ++x) floor_(x, 0) = floor_(x, MapH - 1) = false;
    for (int y = 0; y < MapH; ++y) floor_(0, y) = floor_(MapW - 1, y) = false;
    for (int i = 0; i < 30; ++i) {
      const bool across = platform::Rand(0, 1) == 0;
      const int x = platform::Rand(2, MapW - 3), y = platform::Rand(2, MapH - 3);
      const int length = platform::Rand(4, 12);
      for (int k = 0; k < length; ++k) {
        const int wx = across ? x + k : x, wy = across ? y : y + k;
        if (floor_.Contains(wx, wy)) floor_(wx, wy) = false;
      }
    }
    for (int y = 4; y < MapH - 4; y += 4) {
      for (int x = 4; x < MapW - 4; x += 6) floor_(x, y) = false;
    }
    at_ = {MapW / 2, MapH / 2};
    floor_(at_.x, at_.y) = true;
    cost_ = toolkit::Grid<int>(MapW, MapH);
    for (int y = 0; y < MapH; ++y) {
      for (int x = 0; x < MapW; ++x) cost_(x, y) = floor_(x, y) ? 1 : 0;
    }
    known_ = toolkit::Grid<bool>(MapW, MapH);
    seen_ = toolkit::Grid<bool>(MapW, MapH);
  }

  toolkit::Grid<bool> floor_;
  toolkit::Grid<int> cost_;
  toolkit::Grid<bool> known_;  // seen at some time
  toolkit::Grid<bool> seen_;   // seen now
  toolkit::Point at_;
  toolkit::Point target_{-1, -1};
  std::vector<toolkit::Point> path_;
  toolkit::FovRule rule_ = toolkit::FovRule::Symmetric;
};

}  // namespace

std::unique_ptr<Sample> FovSample() { return std::make_unique<Fov>(); }

}  // namespace samples
