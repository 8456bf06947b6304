// Gadgets drawn into grids up to 64 × 64 cells, mostly labels so that the
// word wrap meets every width, height and text (character 255 included), at
// any position.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/widgets/gadget.h>
#include "fuzz_support.h"

using namespace glyphconsole;

namespace {

std::int32_t Coordinate(FuzzedDataProvider& in, std::int32_t lo, std::int32_t hi) {
  if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeIntegral<std::int32_t>();
  return in.ConsumeIntegralInRange<std::int32_t>(lo, hi);
}

// Few distinct characters, so words, spaces and line breaks all turn up.
display::text Title(const std::vector<std::uint8_t>& bytes) {
  static constexpr char16_t kAlphabet[] = {u'a', u'b', u' ', u' ', 255, u'-', u'x', 0x263A};
  display::text s;
  for (const std::uint8_t b : bytes)
    s.push_back((b & 0x80) != 0 ? kAlphabet[b & 7] : static_cast<char16_t>(b));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto gw = in.ConsumeIntegralInRange<std::int32_t>(1, 64);
  const auto gh = in.ConsumeIntegralInRange<std::int32_t>(1, 64);
  auto g = std::make_shared<widgets::gadget>();
  const auto kind = in.ConsumeIntegralInRange<std::int32_t>(0, 7);
  g->kind = kind < 5 ? widgets::gadget::LABEL : kind - 5;
  g->x = Coordinate(in, -8, gw + 8);
  g->y = Coordinate(in, -8, gh + 8);
  g->w = Coordinate(in, -2, 80);
  g->h = Coordinate(in, -2, 80);
  g->TextColor = in.ConsumeIntegral<std::uint8_t>();
  g->bgcolor = in.ConsumeIntegral<std::uint8_t>();
  if (in.ConsumeBool()) {
    // A child puts the parent's offset through the same arithmetic.
    widgets::gadget::CreateLabel(u"child label", Coordinate(in, -4, 8), Coordinate(in, -4, 8),
                                 Coordinate(in, -2, 20), Coordinate(in, -2, 4), g);
  }
  g->title = Title(in.ConsumeRemainingBytes<std::uint8_t>());

  auto grid = console::tilemap::Create(gw, gh);
  grid->Fill(1, 2, 3, 1);
  g->draw(*grid, 0, 0);
  fuzz::Check(grid->tmap.size() == static_cast<std::size_t>(gw) * gh * 3);

  // Drawing writes the same cells every time.
  const std::vector<std::uint8_t> once = grid->tmap;
  g->draw(*grid, 0, 0);
  fuzz::Check(grid->tmap == once);

  // A label without children writes nothing above its first row.
  if (g->kind == widgets::gadget::LABEL && g->child.empty()) {
    const std::size_t plane = static_cast<std::size_t>(gw) * gh;
    for (std::int64_t row = 0; row < std::min<std::int64_t>(g->y, gh); ++row) {
      for (std::int64_t col = 0; col < gw; ++col) {
        const std::size_t i = static_cast<std::size_t>(row * gw + col);
        fuzz::Check(grid->tmap[i] == 1 && grid->tmap[plane + i] == 2 &&
                    grid->tmap[2 * plane + i] == 3);
      }
    }
  }
  return 0;
}
