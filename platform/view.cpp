/*
 * Maps a console's fixed-size picture onto a window of any size. FitView chooses a whole-number
 * scale and a centred offset, and every other conversion takes the View it returns. ToConsole
 * turns window pixels into console pixels, and ToWindow does the reverse for rectangles, clipped
 * to the window. BorderOf uses ToWindow to find the black strips, and ScaleInto uses it to decide
 * what to write. OpeningScale and ScaleFromXResources pick a starting factor from desktop
 * settings.
 */
#include <glyphconsole/platform/view.h>

#include <algorithm>
#include <cstring>

namespace glyphconsole::platform {
namespace {

// Division rounding toward minus infinity, for positions left of or above
// the picture.
int FloorDiv(int a, int b) {
  const int q = a / b;
  // Plain division truncates toward zero. FloorDiv(-1, 3) gives q 0 and a nonzero remainder with
  // opposite signs, so it returns -1. Without this, a window pixel just left of the picture would
  // map to console column 0.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

View FitView(int console_width, int console_height, int window_width, int window_height) {
  View v;
  v.console_width = console_width;
  v.console_height = console_height;
  v.window_width = window_width;
  v.window_height = window_height;
  // This also avoids dividing by a zero console size below.
  if (console_width <= 0 || console_height <= 0 || window_width <= 0 || window_height <= 0) {
    return v;
  }
  // For a 320×200 console in a 1000×700 window, the candidates are 3, 3, 24 and 21, so the scale
  // is 3. It gives x = (1000-960)/2 = 20 and y = 50. A window narrower than the console gives 0,
  // which max raises to 1, so x goes negative.
  v.scale =
      std::max(1, std::min({window_width / console_width, window_height / console_height,
                            MaxPictureWidth / console_width, MaxPictureHeight / console_height}));
  // In 64 bits: a console of nearly the integer range times the scale.
  v.x = static_cast<int>((std::int64_t{window_width} - std::int64_t{console_width} * v.scale) / 2);
  v.y =
      static_cast<int>((std::int64_t{window_height} - std::int64_t{console_height} * v.scale) / 2);
  return v;
}

ConsolePoint ToConsole(const View& view, int window_x, int window_y) {
  ConsolePoint p;
  // With x 20 and scale 3, window column 19 gives FloorDiv(-1, 3) = -1, which lies outside the
  // console.
  p.x = FloorDiv(window_x - view.x, view.scale);
  p.y = FloorDiv(window_y - view.y, view.scale);
  const bool in_window = window_x >= 0 && window_y >= 0 && window_x < view.window_width &&
                         window_y < view.window_height;
  const bool in_console =
      p.x >= 0 && p.y >= 0 && p.x < view.console_width && p.y < view.console_height;
  // A pixel outside the window is never on the border, even though it is outside the console too.
  p.on_border = in_window && !in_console;
  return p;
}

Rect ToWindow(const View& view, const Rect& r) {
  const std::int64_t k = view.scale;
  // The ends are exclusive. The products are taken in 64 bits because r may reach beyond the
  // console.
  const std::int64_t x0 = std::max<std::int64_t>(0, view.x + r.x * k);
  const std::int64_t y0 = std::max<std::int64_t>(0, view.y + r.y * k);
  const std::int64_t x1 =
      std::min<std::int64_t>(view.window_width, view.x + (r.x + std::int64_t{r.w}) * k);
  const std::int64_t y1 =
      std::min<std::int64_t>(view.window_height, view.y + (r.y + std::int64_t{r.h}) * k);
  if (x1 <= x0 || y1 <= y0) return Rect{};
  return Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
              static_cast<int>(y1 - y0)};
}

Border BorderOf(const View& view) {
  Border b;
  // A view made from nonpositive sizes clips this to nothing, so the whole window becomes one
  // border rectangle.
  const Rect picture = ToWindow(view, {0, 0, view.console_width, view.console_height});
  const auto add = [&b](int x, int y, int w, int h) {
    if (w > 0 && h > 0) b.rects[static_cast<std::size_t>(b.count++)] = Rect{x, y, w, h};
  };
  if (picture.w == 0) {
    add(0, 0, view.window_width, view.window_height);
    return b;
  }
  const int bottom = picture.y + picture.h, right = picture.x + picture.w;
  // The top and bottom strips span the full width, and the sides span only the picture's rows, so
  // no strips overlap. Strips of zero size are skipped, keeping count at four or below.
  add(0, 0, view.window_width, picture.y);
  add(0, bottom, view.window_width, view.window_height - bottom);
  add(0, picture.y, picture.x, picture.h);
  add(right, picture.y, view.window_width - right, picture.h);
  return b;
}

void ScaleInto(const View& view, const std::uint32_t* console, const Rect& r, std::uint32_t* window,
               std::ptrdiff_t pitch) {
  const Rect out = ToWindow(view, r);
  if (out.w == 0) return;
  const int k = view.scale;
  // The console pixels whose copies reach the window, and where the first
  // copy of the first one lands (left of the window when it is cut).
  const int sx0 = FloorDiv(out.x - view.x, k), sx1 = FloorDiv(out.x + out.w - 1 - view.x, k) + 1;
  const int sy0 = FloorDiv(out.y - view.y, k), sy1 = FloorDiv(out.y + out.h - 1 - view.y, k) + 1;
  const int left = out.x, right = out.x + out.w, bottom = out.y + out.h;
  const auto row_bytes = static_cast<std::size_t>(out.w) * sizeof(std::uint32_t);
  // wy can lie above out.y when the first row is cut, so top clamps it.
  int wy = view.y + sy0 * k;
  for (int sy = sy0; sy < sy1; ++sy, wy += k) {
    const std::uint32_t* from = console + static_cast<std::ptrdiff_t>(sy) * view.console_width;
    const int top = std::max(wy, out.y), end = std::min(wy + k, bottom);
    std::uint32_t* first = window + static_cast<std::ptrdiff_t>(top) * pitch;
    // At scale 1 no pixel repeats, so the whole row is one copy.
    if (k == 1) {
      std::memcpy(first + left, from + sx0, row_bytes);
    } else {
      int wx = view.x + sx0 * k;
      for (int sx = sx0; sx < sx1; ++sx, wx += k) {
        // The first and last console pixels may be cut, so the fill is clamped to [left, right).
        std::fill(first + std::max(wx, left), first + std::min(wx + k, right), from[sx]);
      }
    }
    // The other rows of this console row repeat the first filled one, so per-pixel work happens
    // once per console row.
    for (int y = top + 1; y < end; ++y) {
      std::memcpy(window + static_cast<std::ptrdiff_t>(y) * pitch + left, first + left, row_bytes);
    }
  }
}

int OpeningScale(int console_width, int console_height, int desktop_scale, int usable_width,
                 int usable_height) {
  // For a 640×360 console, desktop factor 3 and 1600×900 usable, 3 fails at 1920 wide but 2 fits,
  // so 2 is returned.
  int scale = std::max(1, desktop_scale);
  const auto fits = [&](int s) {
    return (usable_width <= 0 || std::int64_t{console_width} * s <= usable_width) &&
           (usable_height <= 0 || std::int64_t{console_height} * s <= usable_height);
  };
  while (scale > 1 && !fits(scale)) --scale;
  return scale;
}

int ScaleFromXResources(const char* resources) {
  if (resources == nullptr) return 1;
  static constexpr char kName[] = "Xft.dpi:";
  // A factor beyond this is no desktop's; it keeps the sizes worked out
  // from it far from overflowing.
  constexpr int kMaxScale = 16;
  for (const char* line = resources; *line != '\0';) {
    const char* end = std::strchr(line, '\n');
    if (end == nullptr) end = line + std::strlen(line);
    if (std::strncmp(line, kName, sizeof kName - 1) == 0) {
      const char* p = line + sizeof kName - 1;
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      int dpi = 0;
      bool digits = false;
      // The loop stops once dpi passes 1536, so it cannot overflow. The clamp then gives 16.
      for (; p < end && *p >= '0' && *p <= '9' && dpi <= 96 * kMaxScale; ++p) {
        dpi = dpi * 10 + (*p - '0');
        digits = true;
      }
      // A matching line with no digits is passed over, and the search continues.
      if (digits) return std::clamp(dpi / 96, 1, kMaxScale);
    }
    // A final line without a newline ends the loop here.
    line = *end == '\0' ? end : end + 1;
  }
  return 1;
}

}  // namespace glyphconsole::platform
