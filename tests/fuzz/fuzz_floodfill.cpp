// The flood fill on small grids of few distinct cells, into the same grid or
// another one of any small size, with every flag and a start cell inside or
// outside the grid.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include "fuzz_support.h"

using namespace glyphconsole;

namespace {

std::shared_ptr<console::tilemap> Grid(FuzzedDataProvider& in) {
  const auto w = in.ConsumeIntegralInRange<std::int32_t>(1, 16);
  const auto h = in.ConsumeIntegralInRange<std::int32_t>(1, 16);
  auto grid = console::tilemap::Create(w, h);
  // Two values per plane make regions large and borders common.
  for (auto& cell : grid->tmap) cell = in.ConsumeBool() ? 255 : 0;
  return grid;
}

std::int32_t Start(FuzzedDataProvider& in, std::int32_t size) {
  if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeIntegral<std::int32_t>();
  return in.ConsumeIntegralInRange<std::int32_t>(-2, size + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  auto grid = Grid(in);
  const bool self = in.ConsumeBool();
  auto target = self ? grid : Grid(in);
  const std::int32_t x = Start(in, grid->tmapw);
  const std::int32_t y = Start(in, grid->tmaph);
  const auto glyph = in.ConsumeIntegral<std::uint8_t>();
  const auto fg = in.ConsumeIntegral<std::uint8_t>();
  const auto bg = in.ConsumeIntegral<std::uint8_t>();
  const std::int32_t diagonal =
      in.ConsumeBool() ? in.ConsumeIntegral<std::int32_t>() : in.ConsumeIntegralInRange(-1, 2);
  const auto paintall = in.ConsumeIntegralInRange<std::int32_t>(-1, 1);
  const auto force = in.ConsumeIntegralInRange<std::int32_t>(-1, 1);

  const std::vector<std::uint8_t> compared = grid->tmap;
  const std::int32_t count =
      grid->FloodFill(*target, x, y, glyph, fg, bg, diagonal, paintall, force);

  const std::size_t plane = static_cast<std::size_t>(grid->tmapw) * grid->tmaph;
  fuzz::Check(count >= 0 && static_cast<std::size_t>(count) <= plane);
  fuzz::Check(grid->tmap.size() == plane * 3);
  if (diagonal < 0) fuzz::Check(count == 0);
  if (!self) {
    // The compared grid is only read, and every cell counted matches the
    // seed, so no more cells can be counted than there are matching ones.
    fuzz::Check(grid->tmap == compared);
    std::uint8_t sg = 0, sf = 0, sb = 0;
    grid->GrabTile(x, y, sg, sf, sb);
    std::size_t matching = 0;
    for (std::size_t i = 0; i < plane; ++i)
      matching += compared[i] == sg && compared[plane + i] == sf && compared[2 * plane + i] == sb;
    fuzz::Check(static_cast<std::size_t>(count) <= matching);
  }
  return 0;
}
