#include "internal/canvas_record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <semaphore>
#include <system_error>
#include <thread>

namespace glyphconsole::platform {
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
// in low..high - 1; first > last when there are none.
struct Steps {
  std::uint64_t first = 1;
  std::uint64_t last = 0;
};
Steps Inside(std::int32_t from, std::int32_t to, int low, int high) {
  const std::int64_t length = std::abs(std::int64_t{to} - from);
  const std::int64_t lo =
      from < to ? std::int64_t{low} - from : std::int64_t{from} - (std::int64_t{high} - 1);
  const std::int64_t hi =
      from < to ? std::int64_t{high} - 1 - from : std::int64_t{from} - std::int64_t{low};
  const std::int64_t first = std::max<std::int64_t>(lo, 0), last = std::min(hi, length);
  if (first > last) return {};
  return {static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last)};
}

bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Union(const Rect& a, const Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const Rect& r) { return static_cast<long long>(r.w) * r.h; }

// Windows of at least this many pixels share their whole compositions with
// a second thread; for smaller ones waking it costs more than it saves.
constexpr long long kSharedPixels = 1 << 20;

// A page runs on one thread, and leaves the thread code out.
#ifdef __EMSCRIPTEN__
constexpr bool kHelperThread = false;
#else
constexpr bool kHelperThread = true;
#endif

// More stale areas than this are composed as the whole window: each costs a
// test per recorded command.
constexpr std::size_t kMostStale = 32;

}  // namespace

// A thread that composes the odd bands while the caller composes the even
// ones: started and waited for through the two semaphores. A plain thread
// with a flag of its own rather than a jthread: not every standard library
// the library is built with has jthread (libc++ 13, the browser's).
struct CanvasRecord::Helper {
  explicit Helper(CanvasRecord& canvas)
      : thread([this, &canvas] {
          for (;;) {
            start.acquire();
            // Set before the release that woke it, so seen once woken.
            if (stop) return;
            canvas.ComposeBands(1, compare);
            done.release();
          }
        }) {}
  ~Helper() {
    stop = true;
    start.release();
    thread.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  std::binary_semaphore start{0};
  std::binary_semaphore done{0};
  bool compare = false;
  bool stop = false;
  std::thread thread;  // last: it starts once the rest exists
};

CanvasRecord::CanvasRecord() = default;
CanvasRecord::~CanvasRecord() = default;

void CanvasRecord::Open(int width, int height) {
  width_ = width;
  height_ = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  back_.assign(size, 0);
  front_.assign(size, 0);
  touched_.assign(static_cast<std::size_t>(height), Columns{});
  found_.assign(static_cast<std::size_t>(height), Columns{});
  // About 256 KB of pixels or less in each of back_ and front_ per band;
  // a power of two, so that glyph cells of one usually fall in one band.
  band_rows_ = 64;
  while (band_rows_ > 4 && band_rows_ * width > 65536) band_rows_ /= 2;
  touched_top_ = touched_bottom_ = 0;
  touched_whole_ = false;
  // Black is the composition of no drawing.
  mode_ = Mode::Idle;
  record_.clear();
  bounds_.clear();
  sheets_.clear();
  sheets_grew_ = false;
  known_ = true;
  index_ = 0;
  replaced_count_ = 0;
  shifts_ = 0;
  stale_.clear();
  stale_.reserve(kMostStale + 1);
  stale_area_ = 0;
  stale_whole_ = false;
  drew_ = false;
  whole_ = true;
  compositions_ = 0;
}

void CanvasRecord::Clear() {
  if (known_) {
    mode_ = Mode::Patch;
    index_ = 0;
    replaced_count_ = 0;
    shifts_ = 0;
    return;
  }
  // back_ holds drawing that no record describes: start again on black.
  std::fill(back_.begin(), back_.end(), 0);
  record_.clear();
  bounds_.clear();
  sheets_.clear();
  stale_.clear();
  stale_area_ = 0;
  stale_whole_ = false;
  touched_whole_ = true;
  drew_ = true;
  known_ = true;
  mode_ = Mode::Append;
}

void CanvasRecord::Store(const Command& command) {
  const Rect window{0, 0, width_, height_};
  switch (mode_) {
    case Mode::Patch: Patch(command); return;
    case Mode::Append:
      Hold(command.sheet);
      record_.push_back(command);
      bounds_.push_back(Bounds(command));
      break;
    case Mode::Idle:
      // A frame without Clear: over the last frame, composed in full first.
      Settle();
      known_ = false;
      mode_ = Mode::Loose;
      break;
    case Mode::Loose: break;
  }
  Raster(command, window);
  Touch(Bounds(command));
  drew_ = true;
}

// A command that differs from the record's at index_ while patching.
void CanvasRecord::Patch(const Command& command) {
  Hold(command.sheet);
  if (!stale_whole_ && Resync(command)) return;
  const Rect bounds = Bounds(command);
  if (index_ < record_.size()) {
    Stale(bounds_[index_]);
    if (replaced_end_ != index_) replaced_count_ = 0;
    if (replaced_count_ == replaced_.size()) {
      std::move(replaced_.begin() + 1, replaced_.end(), replaced_.begin());
      --replaced_count_;
    }
    replaced_[replaced_count_++] = record_[index_];
    replaced_end_ = index_ + 1;
    record_[index_] = command;
    bounds_[index_] = bounds;
  } else {
    record_.push_back(command);
    bounds_.push_back(bounds);
  }
  ++index_;
  Stale(bounds);
}

// Finds the command a little further on in the record, or among the ones
// just replaced, and brings the record in line: true when it then matches.
bool CanvasRecord::Resync(const Command& command) {
  const auto at = [](std::size_t i) { return static_cast<std::ptrdiff_t>(i); };
  for (std::size_t k = 1; k <= kLookAhead && index_ + k < record_.size(); ++k) {
    if (!(record_[index_ + k] == command)) continue;
    // The k commands before it are taken away.
    for (std::size_t j = index_; j < index_ + k; ++j) Stale(bounds_[j]);
    record_.erase(record_.begin() + at(index_), record_.begin() + at(index_ + k));
    bounds_.erase(bounds_.begin() + at(index_), bounds_.begin() + at(index_ + k));
    ++index_;
    if (++shifts_ > kMostShifts) stale_whole_ = true;
    return true;
  }
  if (replaced_end_ != index_) return false;
  for (std::size_t j = 0; j < replaced_count_; ++j) {
    if (!(replaced_[j] == command)) continue;
    // The commands that replaced replaced_[j] and those after it were put
    // in: those come back after them (already marked stale).
    const auto first = replaced_.begin() + at(j), last = replaced_.begin() + at(replaced_count_);
    record_.insert(record_.begin() + at(index_), first, last);
    bounds_.insert(bounds_.begin() + at(index_), static_cast<std::size_t>(last - first), Rect{});
    for (std::size_t i = index_; i < index_ + (replaced_count_ - j); ++i) {
      bounds_[i] = Bounds(record_[i]);
    }
    replaced_count_ = 0;
    ++index_;
    if (++shifts_ > kMostShifts) stale_whole_ = true;
    return true;
  }
  return false;
}

void CanvasRecord::Hold(const Sheet* sheet) {
  if (!sheet || std::any_of(sheets_.begin(), sheets_.end(),
                            [&](const auto& s) { return s.get() == sheet; })) {
    return;
  }
  sheets_.push_back(sheet->shared_from_this());
  sheets_grew_ = true;
}

// Ends a patched frame: the record's commands that it did not repeat are gone.
void CanvasRecord::Finish() {
  for (std::size_t i = index_; i < record_.size() && !stale_whole_; ++i) Stale(bounds_[i]);
  record_.resize(index_);
  bounds_.resize(index_);
  mode_ = Mode::Append;
  // Sheets that the patched commands no longer name are let go.
  if (sheets_grew_) {
    sheets_grew_ = false;
    sheets_.erase(std::remove_if(sheets_.begin(), sheets_.end(),
                                 [&](const auto& s) {
                                   return std::none_of(
                                       record_.begin(), record_.end(),
                                       [&](const Command& c) { return c.sheet == s.get(); });
                                 }),
                  sheets_.end());
  }
}

// Brings back_ up to date with the record, composing the stale areas again:
// each starts black, then every command that overlaps it is drawn in order,
// cut off at its edges, which gives exactly the pixels of a whole composition.
void CanvasRecord::Settle() {
  if (stale_whole_) {
    ComposeWhole(false);
    touched_whole_ = true;
    drew_ = true;
  } else if (!stale_.empty()) {
    Rect all = stale_.front();
    for (const Rect& r : stale_) {
      Fill(r.x, r.y, r.x + r.w, r.y + r.h, 0);
      Touch(r);
      all = Union(all, r);
    }
    for (std::size_t i = 0; i < record_.size(); ++i) {
      const Rect& b = bounds_[i];
      if (!Overlap(b, all)) continue;
      for (const Rect& r : stale_) {
        if (Overlap(b, r)) Raster(record_[i], r);
      }
    }
    drew_ = true;
  }
  stale_.clear();
  stale_area_ = 0;
  stale_whole_ = false;
}

// The window pixels a command may draw, empty when it draws none.
Rect CanvasRecord::Bounds(const Command& c) const {
  long long x0 = c.a, y0 = c.b, x1 = 0, y1 = 0;
  switch (c.kind) {
    case Kind::Fill:
      x1 = x0 + static_cast<long long>(c.c) * c.sx;
      y1 = y0 + static_cast<long long>(c.d) * c.sy;
      break;
    case Kind::Glyph:
      x1 = x0 + static_cast<long long>(c.sheet->GlyphWidth()) * c.sx;
      y1 = y0 + static_cast<long long>(c.sheet->GlyphHeight()) * c.sy;
      break;
    case Kind::Line:
      x0 = std::min(c.a, c.c);
      y0 = std::min(c.b, c.d);
      x1 = std::max(c.a, c.c) + 1LL;
      y1 = std::max(c.b, c.d) + 1LL;
      break;
  }
  const auto clip = [](long long v, int limit) {
    return static_cast<int>(std::clamp<long long>(v, 0, limit));
  };
  const int left = clip(x0, width_), top = clip(y0, height_);
  return {left, top, std::max(clip(x1, width_) - left, 0), std::max(clip(y1, height_) - top, 0)};
}

// Marks an area to compose again. One that adds nothing to an area already
// marked, or that joins one into a rectangle, merges with it. Past half the
// window, composing it whole costs no more. The area marked last is tried
// first and the one merged with goes last: a run of neighbouring calls that
// differ (a column of cells) merges at the first try.
void CanvasRecord::Stale(const Rect& r) {
  if (stale_whole_ || Empty(r)) return;
  bool merged = false;
  for (auto s = stale_.rbegin(); s != stale_.rend(); ++s) {
    const Rect u = Union(*s, r);
    if (u == *s) return;
    if (u == r || Area(u) <= Area(*s) + Area(r)) {
      stale_area_ += Area(u) - Area(*s);
      *s = u;
      std::iter_swap(s, stale_.rbegin());
      merged = true;
      break;
    }
  }
  if (!merged) {
    stale_.push_back(r);
    stale_area_ += Area(r);
  }
  if (stale_.size() > kMostStale || 2 * stale_area_ > Area({0, 0, width_, height_})) {
    stale_whole_ = true;
    stale_.clear();
    stale_area_ = 0;
  }
}

void CanvasRecord::Touch(const Rect& r) {
  if (touched_whole_ || Empty(r)) return;
  if (touched_top_ == touched_bottom_) {
    touched_top_ = r.y;
    touched_bottom_ = r.y + r.h;
  } else {
    touched_top_ = std::min(touched_top_, r.y);
    touched_bottom_ = std::max(touched_bottom_, r.y + r.h);
  }
  for (int y = r.y; y < r.y + r.h; ++y) {
    Columns& row = touched_[static_cast<std::size_t>(y)];
    if (row.x0 >= row.x1) {
      row = {r.x, r.x + r.w};
    } else {
      row.x0 = std::min(row.x0, r.x);
      row.x1 = std::max(row.x1, r.x + r.w);
    }
  }
}

const std::vector<std::uint32_t>& CanvasRecord::Pixels() {
  if (mode_ == Mode::Patch) Finish();
  Settle();
  return back_;
}

const std::vector<Rect>& CanvasRecord::Present(bool shown) {
  changed_.clear();
  if (mode_ == Mode::Patch) Finish();
  mode_ = Mode::Idle;
  if (shown && stale_whole_ && !whole_) {
    // Composed and compared band by band: the whole window is looked at
    // anyway, and this way each pixel is fetched from memory once.
    ComposeWhole(true);
    stale_whole_ = false;
    ++compositions_;
    drew_ = false;
    std::fill(touched_.begin(), touched_.end(), Columns{});
    touched_top_ = touched_bottom_ = 0;
    touched_whole_ = false;
    Gather(0, height_);
    return changed_;
  }
  if (shown) Settle();
  if (drew_) ++compositions_;
  drew_ = false;
  if (!shown) {
    // Composed when shown again, and presented whole.
    whole_ = true;
    return changed_;
  }
  if (whole_) {
    front_ = back_;
    changed_.push_back({0, 0, width_, height_});
    whole_ = false;
    std::fill(touched_.begin(), touched_.end(), Columns{});
    touched_top_ = touched_bottom_ = 0;
    touched_whole_ = false;
  } else {
    FindChanges();
  }
  return changed_;
}

// Composes the whole window from the record, band by band: each is filled
// black and drawn with the commands that overlap it, cut off at its edges,
// and, when comparing, compared with front_ while it is still in the cache.
void CanvasRecord::ComposeWhole(bool compare) {
  const int bands = (height_ + band_rows_ - 1) / band_rows_;
  const auto count = static_cast<std::size_t>(bands);
  band_start_.assign(count + 1, 0);
  const auto band_span = [&](const Rect& b) {
    return std::pair{b.y / band_rows_, (b.y + b.h - 1) / band_rows_};
  };
  for (const Rect& b : bounds_) {
    if (Empty(b)) continue;
    const auto [first, last] = band_span(b);
    for (int k = first; k <= last; ++k) ++band_start_[static_cast<std::size_t>(k) + 1];
  }
  for (std::size_t k = 0; k < count; ++k) band_start_[k + 1] += band_start_[k];
  band_items_.resize(band_start_[count]);
  band_fill_.assign(band_start_.begin(), band_start_.end() - 1);
  for (std::size_t i = 0; i < bounds_.size(); ++i) {
    if (Empty(bounds_[i])) continue;
    const auto [first, last] = band_span(bounds_[i]);
    for (int k = first; k <= last; ++k) {
      band_items_[band_fill_[static_cast<std::size_t>(k)]++] = record_[i];
    }
  }
  if (kHelperThread && !helper_ && !helper_failed_ &&
      Area({0, 0, width_, height_}) >= kSharedPixels) {
    try {
      helper_ = std::make_unique<Helper>(*this);
    } catch (const std::system_error&) {
      helper_failed_ = true;
    }
  }
  if (!helper_ || Area({0, 0, width_, height_}) < kSharedPixels) {
    for (int k = 0; k < bands; ++k) ComposeBand(k, compare);
    return;
  }
  // The bands are interleaved, so both halves hold the same mix of work.
  helper_->compare = compare;
  helper_->start.release();
  ComposeBands(0, compare);
  helper_->done.acquire();
}

// Every other band from `first`.
void CanvasRecord::ComposeBands(int first, bool compare) {
  const int bands = (height_ + band_rows_ - 1) / band_rows_;
  for (int k = first; k < bands; k += 2) ComposeBand(k, compare);
}

void CanvasRecord::ComposeBand(int band, bool compare) {
  const int top = band * band_rows_, bottom = std::min(top + band_rows_, height_);
  const Rect clip{0, top, width_, bottom - top};
  Fill(0, top, width_, bottom, 0);
  const auto k = static_cast<std::size_t>(band);
  for (std::size_t i = band_start_[k]; i < band_start_[k + 1]; ++i) {
    Raster(band_items_[i], clip);
  }
  if (!compare) return;
  for (int y = top; y < bottom; ++y) {
    found_[static_cast<std::size_t>(y)] = CompareRow(y, {0, width_});
  }
}

// Compares the columns of row y with what was presented, takes those that
// differ as presented and returns them (from the first to the last).
CanvasRecord::Columns CanvasRecord::CompareRow(int y, Columns columns) {
  const std::size_t w = static_cast<std::size_t>(width_);
  const std::uint32_t* b = back_.data() + static_cast<std::size_t>(y) * w;
  std::uint32_t* f = front_.data() + static_cast<std::size_t>(y) * w;
  if (columns.x0 >= columns.x1 ||
      std::memcmp(b + columns.x0, f + columns.x0,
                  static_cast<std::size_t>(columns.x1 - columns.x0) * sizeof(std::uint32_t)) == 0) {
    return {};
  }
  int x0 = columns.x0, x1 = columns.x1;
  while (b[x0] == f[x0]) ++x0;
  while (b[x1 - 1] == f[x1 - 1]) --x1;
  std::copy(b + x0, b + x1, f + x0);
  return {x0, x1};
}

// Rows that differ from what was presented, among the columns drawn since.
void CanvasRecord::FindChanges() {
  const int first = touched_whole_ ? 0 : touched_top_;
  const int last = touched_whole_ ? height_ : touched_bottom_;
  for (int y = first; y < last; ++y) {
    Columns& row = touched_[static_cast<std::size_t>(y)];
    found_[static_cast<std::size_t>(y)] = CompareRow(y, touched_whole_ ? Columns{0, width_} : row);
    row = {};
  }
  touched_top_ = touched_bottom_ = 0;
  touched_whole_ = false;
  Gather(first, last);
}

// The rows from first to last - 1 found changed, gathered into bands of
// consecutive rows, each as wide as its changed columns.
void CanvasRecord::Gather(int first, int last) {
  int top = -1, left = 0, right = 0;
  const auto close_band = [&](int bottom) {
    if (top >= 0) changed_.push_back({left, top, right - left, bottom - top});
    top = -1;
  };
  for (int y = first; y < last; ++y) {
    const Columns row = found_[static_cast<std::size_t>(y)];
    if (row.x0 >= row.x1) {
      close_band(y);
    } else if (top < 0) {
      top = y;
      left = row.x0;
      right = row.x1;
    } else {
      left = std::min(left, row.x0);
      right = std::max(right, row.x1);
    }
  }
  close_band(last);
}

void CanvasRecord::Fill(int x0, int y0, int x1, int y1, std::uint32_t color) {
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    auto row = back_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + x0, row + x1, color);
  }
}

// Draws a glyph that lies wholly inside the window, as Raster does, without
// cutting off anything: the runs are written row by row straight away.
void CanvasRecord::RasterInside(const Command& c, const Sheet& sheet, bool white,
                                const std::uint32_t* pixels) {
  const auto w = static_cast<std::size_t>(width_);
  const auto sx = static_cast<std::size_t>(c.sx);
  for (const Sheet::Span& s : sheet.Spans(c.c)) {
    std::uint32_t* row = back_.data() + static_cast<std::size_t>(c.b + s.row * c.sy) * w +
                         static_cast<std::size_t>(c.a) + static_cast<std::size_t>(s.x) * sx;
    if (white) {
      const std::size_t n = static_cast<std::size_t>(s.length) * sx;
      for (int r = 0; r < c.sy; ++r, row += w) std::fill_n(row, n, c.color);
      continue;
    }
    const std::uint32_t* src = pixels + static_cast<std::size_t>(s.row) * sheet.GlyphWidth() + s.x;
    for (int i = 0; i < s.length; ++i) {
      const std::uint32_t color = Multiply(src[i], c.color);
      std::uint32_t* at = row + static_cast<std::size_t>(i) * sx;
      for (int r = 0; r < c.sy; ++r, at += w) std::fill_n(at, sx, color);
    }
  }
}

// Draws a command into back_, cut off at the clip rectangle (inside the window).
void CanvasRecord::Raster(const Command& c, const Rect& clip_to) {
  const int cx0 = clip_to.x, cy0 = clip_to.y, cx1 = clip_to.x + clip_to.w,
            cy1 = clip_to.y + clip_to.h;
  const auto clip = [](long long v, int low, int high) {
    return static_cast<int>(std::clamp<long long>(v, low, high));
  };
  switch (c.kind) {
    case Kind::Fill: {
      const long long x1 = c.a + static_cast<long long>(c.c) * c.sx;
      const long long y1 = c.b + static_cast<long long>(c.d) * c.sy;
      Fill(clip(c.a, cx0, cx1), clip(c.b, cy0, cy1), clip(x1, cx0, cx1), clip(y1, cy0, cy1),
           c.color);
      break;
    }
    case Kind::Glyph: {
      const Sheet& sheet = *c.sheet;
      const bool white = sheet.White(c.c);
      const std::uint32_t* pixels = sheet.Pixels(c.c);
      if (c.sx > 0 && c.sy > 0 && c.a >= cx0 && c.b >= cy0 &&
          c.a + static_cast<long long>(sheet.GlyphWidth()) * c.sx <= cx1 &&
          c.b + static_cast<long long>(sheet.GlyphHeight()) * c.sy <= cy1) {
        RasterInside(c, sheet, white, pixels);
        break;
      }
      for (const Sheet::Span& s : sheet.Spans(c.c)) {
        const long long top = c.b + static_cast<long long>(s.row) * c.sy;
        const long long left = c.a + static_cast<long long>(s.x) * c.sx;
        const int y0 = clip(top, cy0, cy1), y1 = clip(top + c.sy, cy0, cy1);
        if (y0 >= y1) continue;
        if (white) {
          Fill(clip(left, cx0, cx1), y0,
               clip(left + static_cast<long long>(s.length) * c.sx, cx0, cx1), y1, c.color);
          continue;
        }
        const std::uint32_t* src =
            pixels + static_cast<std::size_t>(s.row) * sheet.GlyphWidth() + s.x;
        for (int i = 0; i < s.length; ++i) {
          const long long px = left + static_cast<long long>(i) * c.sx;
          Fill(clip(px, cx0, cx1), y0, clip(px + c.sx, cx0, cx1), y1, Multiply(src[i], c.color));
        }
      }
      break;
    }
    case Kind::Line: Line(c, clip_to); break;
  }
}

// The line is the one Bresenham's walk draws: the point k steps along the
// longer axis lies round-half-up(k × shorter ÷ longer) steps along the
// shorter one. Both coordinates only grow with k, so the steps whose pixel
// is inside the clip rectangle form one range, found by search before anything is
// walked: a line costs what it shows, however long it is. Lengths reach
// 2^32 - 1, so the arithmetic is unsigned 64-bit.
void CanvasRecord::Line(const Command& c, const Rect& clip) {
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
  const Steps xs = Inside(c.a, c.c, clip.x, clip.x + clip.w);
  const Steps ys = Inside(c.b, c.d, clip.y, clip.y + clip.h);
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

}  // namespace glyphconsole::platform
