#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// A glyph pixel's channel multiplied by the drawing colour's, rounded to
// nearest, so that white takes the drawing colour exactly.
std::uint32_t Multiply(std::uint32_t pixel, std::uint32_t color) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t c = (pixel >> shift) & 0xFF, t = (color >> shift) & 0xFF;
    out |= ((c * t + 127) / 255) << shift;
  }
  return out;
}

// How far apart two coordinates are; up to 2^32 - 1.
std::uint64_t Distance(std::int32_t from, std::int32_t to) {
  return static_cast<std::uint64_t>(std::abs(std::int64_t{to} - from));
}

// The steps from `from` towards `to`, one pixel each, whose coordinate lies
// in 0..limit - 1; first > last when there are none.
struct Steps {
  std::uint64_t first = 1;
  std::uint64_t last = 0;
};
Steps Inside(std::int32_t from, std::int32_t to, int limit) {
  const std::int64_t length = std::abs(std::int64_t{to} - from);
  const std::int64_t lo = from < to ? -std::int64_t{from} : std::int64_t{from} - (limit - 1);
  const std::int64_t hi = from < to ? std::int64_t{limit} - 1 - from : std::int64_t{from};
  const std::int64_t first = std::max<std::int64_t>(lo, 0), last = std::min(hi, length);
  if (first > last) return {};
  return {static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last)};
}

}  // namespace

void Canvas::Record::Reset(bool clear) {
  cleared = clear;
  commands.clear();
  sheets.clear();
}

void Canvas::Open(int width, int height) {
  width_ = width;
  height_ = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  back_.assign(size, 0);
  front_.assign(size, 0);
  current_.Reset(false);
  previous_.Reset(false);
  synced_ = true;
  composed_ = 0;
  repeating_ = false;
  repeated_ = 0;
  whole_ = true;
  compositions_ = 0;
}

void Canvas::Clear() {
  current_.Reset(true);
  repeated_ = 0;
  repeating_ = synced_ && previous_.cleared;
  // back_ holds drawing that no frame will keep: start this one on black.
  if (!synced_) {
    std::fill(back_.begin(), back_.end(), 0);
    composed_ = 0;
  }
}

void Canvas::Store(const Command& command) {
  Diverge();
  if (command.sheet && std::none_of(current_.sheets.begin(), current_.sheets.end(),
                                    [&](const auto& s) { return s.get() == command.sheet; })) {
    current_.sheets.push_back(command.sheet->shared_from_this());
  }
  current_.commands.push_back(command);
}

void Canvas::Diverge() {
  if (!repeating_) return;
  repeating_ = false;
  const auto end = previous_.commands.begin() + static_cast<std::ptrdiff_t>(repeated_);
  current_.commands.assign(previous_.commands.begin(), end);
  current_.sheets = previous_.sheets;
}

const std::vector<std::uint32_t>& Canvas::Pixels() {
  if (!synced_ || current_.cleared || !current_.commands.empty()) Compose();
  return back_;
}

void Canvas::Compose() {
  Diverge();
  if (synced_) {
    synced_ = false;
    composed_ = 0;
    if (current_.cleared) std::fill(back_.begin(), back_.end(), 0);
  }
  for (; composed_ < current_.commands.size(); ++composed_) Raster(current_.commands[composed_]);
}

const std::vector<Rect>& Canvas::Present(bool shown) {
  changed_.clear();
  if (!shown && current_.cleared) {
    // Left for the next frame to replace with its Clear, or to draw over.
    whole_ = true;
    return changed_;
  }
  const bool unchanged =
      synced_ && (current_.cleared ? repeating_ && repeated_ == previous_.commands.size()
                                   : current_.commands.empty());
  if (!unchanged) {
    Compose();
    ++compositions_;
    std::swap(current_, previous_);
    synced_ = true;
  }
  current_.Reset(false);
  repeating_ = false;
  if (!shown) {
    whole_ = true;
  } else if (whole_) {
    front_ = back_;
    changed_.push_back({0, 0, width_, height_});
    whole_ = false;
  } else if (!unchanged) {
    FindChanges();
  }
  return changed_;
}

// Rows that differ from what was presented, gathered into bands of
// consecutive rows, each as wide as its changed columns.
void Canvas::FindChanges() {
  const std::size_t w = static_cast<std::size_t>(width_);
  int top = -1, left = 0, right = 0;
  const auto close_band = [&](int bottom) {
    if (top >= 0) changed_.push_back({left, top, right - left, bottom - top});
    top = -1;
  };
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* b = back_.data() + static_cast<std::size_t>(y) * w;
    std::uint32_t* f = front_.data() + static_cast<std::size_t>(y) * w;
    if (std::memcmp(b, f, w * sizeof(std::uint32_t)) == 0) {
      close_band(y);
      continue;
    }
    int x0 = 0, x1 = width_;
    while (b[x0] == f[x0]) ++x0;
    while (b[x1 - 1] == f[x1 - 1]) --x1;
    std::copy(b + x0, b + x1, f + x0);
    if (top < 0) {
      top = y;
      left = x0;
      right = x1;
    } else {
      left = std::min(left, x0);
      right = std::max(right, x1);
    }
  }
  close_band(height_);
}

void Canvas::Fill(int x0, int y0, int x1, int y1, std::uint32_t color) {
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    auto row = back_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + x0, row + x1, color);
  }
}

void Canvas::Raster(const Command& c) {
  const auto clip = [](long long v, int limit) {
    return static_cast<int>(std::clamp<long long>(v, 0, limit));
  };
  switch (c.kind) {
    case Kind::Fill: {
      const long long x1 = c.a + static_cast<long long>(c.c) * c.sx;
      const long long y1 = c.b + static_cast<long long>(c.d) * c.sy;
      Fill(clip(c.a, width_), clip(c.b, height_), clip(x1, width_), clip(y1, height_), c.color);
      break;
    }
    case Kind::Glyph: {
      const Sheet& sheet = *c.sheet;
      const bool white = sheet.White(c.c);
      const std::uint32_t* pixels = sheet.Pixels(c.c);
      for (const Sheet::Span& s : sheet.Spans(c.c)) {
        const long long top = c.b + static_cast<long long>(s.row) * c.sy;
        const long long left = c.a + static_cast<long long>(s.x) * c.sx;
        const int y0 = clip(top, height_), y1 = clip(top + c.sy, height_);
        if (white) {
          Fill(clip(left, width_), y0, clip(left + static_cast<long long>(s.length) * c.sx, width_),
               y1, c.color);
          continue;
        }
        const std::uint32_t* src =
            pixels + static_cast<std::size_t>(s.row) * sheet.GlyphWidth() + s.x;
        for (int i = 0; i < s.length; ++i) {
          const long long px = left + static_cast<long long>(i) * c.sx;
          Fill(clip(px, width_), y0, clip(px + c.sx, width_), y1, Multiply(src[i], c.color));
        }
      }
      break;
    }
    case Kind::Line: Line(c); break;
  }
}

// The line is the one Bresenham's walk draws: the point k steps along the
// longer axis lies round-half-up(k × shorter ÷ longer) steps along the
// shorter one. Both coordinates only grow with k, so the steps whose pixel
// is inside the window form one range, found by search before anything is
// walked: a line costs what it shows, however long it is. Lengths reach
// 2^32 - 1, so the arithmetic is unsigned 64-bit.
void Canvas::Line(const Command& c) {
  const std::uint64_t dx = Distance(c.a, c.c), dy = Distance(c.b, c.d);
  const bool x_major = dx >= dy;
  const std::uint64_t major = std::max(dx, dy), minor = std::min(dx, dy);
  const auto across = [&](std::uint64_t k) {
    if (major == 0) return std::uint64_t{0};
    const std::uint64_t p = minor * k;  // below 2^64: both factors are below 2^32
    const std::uint64_t r = p % major;
    return p / major + (r >= major - r ? 1 : 0);
  };
  // The first step whose offset across is at least m (major + 1 if none).
  const auto first_across = [&](std::uint64_t m) {
    std::uint64_t lo = 0, hi = major + 1;
    while (lo < hi) {
      const std::uint64_t mid = lo + (hi - lo) / 2;
      if (across(mid) >= m) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  };
  const Steps xs = Inside(c.a, c.c, width_), ys = Inside(c.b, c.d, height_);
  if (xs.first > xs.last || ys.first > ys.last) return;
  const Steps along = x_major ? xs : ys, side = x_major ? ys : xs;
  const std::uint64_t first = std::max(along.first, first_across(side.first));
  const std::uint64_t last = std::min(along.last, first_across(side.last + 1) - 1);
  const std::int64_t step_x = c.a < c.c ? 1 : -1, step_y = c.b < c.d ? 1 : -1;
  for (std::uint64_t k = first; k <= last; ++k) {
    const auto u = static_cast<std::int64_t>(k), v = static_cast<std::int64_t>(across(k));
    const std::int64_t x = c.a + step_x * (x_major ? u : v);
    const std::int64_t y = c.b + step_y * (x_major ? v : u);
    back_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = c.color;
  }
}

}  // namespace platform
