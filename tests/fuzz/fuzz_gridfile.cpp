// Grid files, "QLTR" and "QLTM", read from a seekable stream, from a stream
// that cannot tell its size, and from a file. A grid that reads back must
// hold its cells and survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/strings.h>
#include "fuzz_support.h"

using namespace glyphconsole;

namespace {

// Hands out the bytes and nothing else: no seeking, so the reader cannot
// learn the size in advance.
class OneWayBuffer : public std::streambuf {
 public:
  OneWayBuffer(const std::uint8_t* data, std::size_t size) {
    char* p = const_cast<char*>(reinterpret_cast<const char*>(data));
    setg(p, p, p + size);
  }
};

void CheckGrid(const std::shared_ptr<console::tilemap>& grid) {
  if (!grid) return;
  fuzz::Check(grid->tmapw > 0 && grid->tmaph > 0);
  fuzz::Check(grid->tmap.size() ==
              static_cast<std::size_t>(grid->tmapw) * static_cast<std::size_t>(grid->tmaph) * 3);
  fuzz::Check(grid->drawtime == 0 && grid->transparentcolor == 9 && grid->tplist.empty());

  std::stringstream round_trip;
  grid->WriteRLE(round_trip);
  fuzz::Check(round_trip.str().size() == 16 + static_cast<std::size_t>(grid->rlesize()) + 3);
  const auto again = console::tilemap::Read(round_trip);
  fuzz::Check(again && again->tmapw == grid->tmapw && again->tmaph == grid->tmaph &&
              again->tmap == grid->tmap);
}

// What a read ends in: a grid, null, or the stream's read error.
struct Outcome {
  std::shared_ptr<console::tilemap> grid;
  bool stream_error = false;
  bool SameAs(const Outcome& o) const {
    return stream_error == o.stream_error && !grid == !o.grid &&
           (!grid || grid->tmap == o.grid->tmap);
  }
};

template <typename ReadFn>
Outcome TryRead(ReadFn read) {
  try {
    return Outcome{read(), false};
  } catch (const console::StreamError&) {
    return Outcome{nullptr, true};
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Outcome seekable = TryRead([&] {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    return console::tilemap::Read(in);
  });
  CheckGrid(seekable.grid);

  // A reader that cannot seek learns only by reading on what a seekable one
  // decides from the size up front; both arrive at the same outcome.
  const Outcome one_way = TryRead([&] {
    OneWayBuffer buffer(data, size);
    std::istream in(&buffer);
    return console::tilemap::Read(in);
  });
  fuzz::Check(seekable.SameAs(one_way));

  const display::text path = display::FromBytes(fuzz::Scratch().Write("grid.qlt", data, size));
  fuzz::Check(seekable.SameAs(TryRead([&] { return console::tilemap::Read(path); })));
  return 0;
}
