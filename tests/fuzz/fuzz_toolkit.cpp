// The toolkit on small random grids: field of view by both rules from any
// origin and radius, a Dijkstra map, a path and a walk downhill, with the
// checks that hold whatever the grid holds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <glyphconsole/toolkit.h>
#include "fuzz_support.h"

using namespace glyphconsole::toolkit;

namespace {

Point AnyPoint(FuzzedDataProvider& in, int w, int h) {
  // Each coordinate runs up to two cells past each edge, so origins, goals and starts also fall
  // off the grid; with w = 3, x lies in -2..4.
  return {in.ConsumeIntegralInRange(-2, w + 1), in.ConsumeIntegralInRange(-2, h + 1)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int w = in.ConsumeIntegralInRange(1, 40);
  const int h = in.ConsumeIntegralInRange(1, 40);
  Grid<bool> map(w, h);
  Grid<int> cost(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Costs -1 and 0 both give a false cell in map; only costs above zero give true, and the
      // path checks below expect only such cells.
      const auto c = in.ConsumeIntegralInRange<int>(-1, 4);
      cost(x, y) = c;
      map(x, y) = c > 0;
    }
  }
  const Point origin = AnyPoint(in, w, h);
  const int radius = in.ConsumeIntegralInRange(-1, 50);
  const bool light_walls = in.ConsumeBool();
  for (const FovRule rule : {FovRule::Symmetric, FovRule::Permissive}) {
    const Grid<bool> seen = FieldOfView(map, origin, radius, rule, light_walls);
    fuzz::Check(seen.Width() == w && seen.Height() == h);
    // Radius -1 and 0 are drawn too, yet an origin on the grid must still be seen by both rules.
    if (map.Contains(origin.x, origin.y)) fuzz::Check(seen(origin.x, origin.y));
  }
  const int cardinal = in.ConsumeIntegralInRange(1, 5);
  const int diagonal = in.ConsumeIntegralInRange(0, 7);
  const Point goals[] = {AnyPoint(in, w, h), AnyPoint(in, w, h)};
  const Grid<int> d = DijkstraMap(cost, goals, cardinal, diagonal);
  const Point from = AnyPoint(in, w, h);
  const std::vector<Point> down = Downhill(d, from, diagonal);
  // A start off the grid begins at Unreachable, so each step of the walk must sit strictly lower
  // than the one before; the walk can therefore never revisit a cell.
  int last = d.Contains(from.x, from.y) ? d(from.x, from.y) : Unreachable;
  for (const Point p : down) {
    fuzz::Check(d.Contains(p.x, p.y) && d(p.x, p.y) < last);
    last = d(p.x, p.y);
  }
  const Point to = goals[0];
  const std::vector<Point> path = FindPath(cost, from, to, cardinal, diagonal);
  Point at = from;
  for (const Point p : path) {
    fuzz::Check(cost.Contains(p.x, p.y) && cost(p.x, p.y) > 0);
    // Steps begin next to from and move at most one cell on each axis.
    fuzz::Check(std::abs(p.x - at.x) <= 1 && std::abs(p.y - at.y) <= 1);
    at = p;
  }
  if (!path.empty()) fuzz::Check(path.back() == to);
  return 0;
}
