#include <glyphconsole/display/mouse.h>

#include <optional>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/platform.h>

namespace glyphconsole::display {
namespace {

// Pixel to cell, truncating toward zero like the pointer's own division.
// Before a tileset is loaded (or with a scale of 0) there is no cell size,
// and every pixel counts as cell 0 rather than dividing by zero. On the
// black border around a scaled picture the division rounds down instead,
// so that the border next to the first column or row is outside the
// console too (column or row -1), not in it.
std::int32_t CellOf(int pixel, int glyph, int scale, bool on_border) {
  if (glyph == 0 || scale == 0) return 0;
  const std::int64_t size = std::int64_t{glyph} * scale;
  if (on_border && pixel < 0 && size > 0)
    return static_cast<std::int32_t>((pixel - size + 1) / size);
  return pixel / glyph / scale;
}

// Down now, or released since the last call. A press and release that both
// fall between two calls (a touchpad tap) still count as a release. Returns
// where the button was let go when the backend knows it.
std::optional<platform::Release> UpdateButton(platform::Backend& backend, int button,
                                              std::int32_t& down, std::int32_t& released) {
  const std::int32_t before = down;
  down = backend.MouseDown(button) ? 1 : 0;
  const bool edge = before > down;
  const bool tapped = backend.ReleaseCount(button) > 0;
  released = (edge || tapped) ? 1 : 0;
  if (released == 0) return std::nullopt;
  return backend.LastRelease(button);
}

// Only input at a pointer position has a cell; the rest keep the -1 the
// backend gave them.
std::optional<platform::Event> WithCell(std::optional<platform::Event> event) {
  using platform::EventType;
  if (event && (event->type == EventType::ButtonDown || event->type == EventType::ButtonUp ||
                event->type == EventType::Motion || event->type == EventType::Wheel)) {
    event->cell_x = CellOf(event->x, GlyphWidth, ConsoleScale, event->on_border);
    event->cell_y = CellOf(event->y, GlyphHeight, ConsoleScale, event->on_border);
  }
  return event;
}

}  // namespace

void UpdateMouse() {
  platform::Backend& backend = platform::Get();
  int x = backend.MouseX();
  int y = backend.MouseY();
  bool on_border = backend.MouseOnBorder();
  const std::optional<platform::Release> releases[] = {
      UpdateButton(backend, 1, MouseLeftDown, MouseLeftReleased),
      UpdateButton(backend, 2, MouseRightDown, MouseRightReleased),
      UpdateButton(backend, 3, MouseMiddleDown, MouseMiddleReleased),
  };
  // A click acts where the button was let go, even if the pointer has moved
  // on since: the last release when several came.
  std::optional<platform::Release> last;
  for (const auto& r : releases) {
    if (r && (!last || r->order > last->order)) last = r;
  }
  if (last) {
    x = last->x;
    y = last->y;
    on_border = last->on_border;
  }
  MouseTouched = last && last->touch ? 1 : 0;
  MouseCellX = CellOf(x, GlyphWidth, ConsoleScale, on_border);
  MouseCellY = CellOf(y, GlyphHeight, ConsoleScale, on_border);
}

int MouseInCells(int x, int y, int w, int h) {
  // In 64 bits, so a rectangle reaching past the integer range still tests.
  const long long cx = MouseCellX, cy = MouseCellY;
  return (x <= cx && cx < static_cast<long long>(x) + w && y <= cy &&
          cy < static_cast<long long>(y) + h)
             ? 1
             : 0;
}

std::optional<platform::Event> PollEvent() { return WithCell(platform::Get().PollEvent()); }

std::optional<platform::Event> WaitEvent(int timeout_ms) {
  return WithCell(platform::Get().WaitEvent(timeout_ms));
}

}  // namespace glyphconsole::display
