/*
 * Reads pixels of a window found by its title, resizes that window and paints the root window's
 * background, all over one Xlib connection opened at construction. The connection lives in
 * Connection behind the header's pointer, so Xlib's names stay out of the header. Each call looks
 * the window up again, depth first from the root, so a window that appears after the object is
 * made is still found. Without a server, each call returns an empty or zero result or does
 * nothing.
 */
#include "tests/real_window/x_window_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct XWindowPixels::Connection {
  struct Closer {
    void operator()(Display* d) const { XCloseDisplay(d); }
  };
  // Opened from $DISPLAY; null when no server answers, which each method checks before use, and
  // closed with the object.
  std::unique_ptr<Display, Closer> display{XOpenDisplay(nullptr)};

  // Depth first from `parent`, the first window named `title`.
  Window Find(Window parent, const std::string& title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display.get(), parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    // Stops at the first match; each child's own name is checked before its subtree is searched.
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(display.get(), children[i], &name) && name) {
        if (title == name) found = children[i];
        XFree(name);
      }
      if (!found) found = Find(children[i], title);
    }
    if (children) XFree(children);
    return found;
  }
};

XWindowPixels::XWindowPixels(std::string title)
    : title_(std::move(title)), connection_(std::make_unique<Connection>()) {}

XWindowPixels::~XWindowPixels() = default;

namespace {

// The 8-bit value of the channel under mask in pixel.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // Without this check, a zero mask would make the loop below look for a set bit forever.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  // Scales the field to 0..255, rounding to nearest: a 5-bit red under mask 0xF800 holding 16
  // gives shift 11, top 31, and (16 × 255 + 15) / 31 = 132.
  return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

}  // namespace

std::vector<std::uint32_t> XWindowPixels::Read(int width, int height) {
  std::vector<std::uint32_t> out;
  Display* d = connection_->display.get();
  if (!d) return out;
  const Window window = connection_->Find(DefaultRootWindow(d), title_);
  if (!window) return out;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return out;
  const Visual& v = *attributes.visual;
  XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      out.push_back(Channel(p, v.red_mask) << 16 | Channel(p, v.green_mask) << 8 |
                    Channel(p, v.blue_mask));
    }
  }
  XDestroyImage(image);
  return out;
}

bool XWindowPixels::Resize(int width, int height) {
  Display* d = connection_->display.get();
  const Window window = d ? connection_->Find(DefaultRootWindow(d), title_) : 0;
  if (!window) return false;
  XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Waits until the server has carried out the resize before returning true.
  XSync(d, False);
  return true;
}

void XWindowPixels::PaintBackground(std::uint32_t rgb) {
  Display* d = connection_->display.get();
  if (!d) return;
  XColor color{};
  // Multiplying by 257 spreads 8 bits over X's 16, so 0xFF becomes 0xFFFF.
  color.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
  color.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
  color.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
  XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &color);
  XSetWindowBackground(d, DefaultRootWindow(d), color.pixel);
  XClearWindow(d, DefaultRootWindow(d));
  // Waits until the server has cleared the screen, so a read that follows sees the new colour.
  XSync(d, False);
}

std::pair<int, int> XWindowPixels::ScreenSize() const {
  Display* d = connection_->display.get();
  if (!d) return {0, 0};
  return {DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}
