#include "tests/real_window/x_window_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct XWindowPixels::Connection {
  struct Closer {
    void operator()(Display* d) const { XCloseDisplay(d); }
  };
  std::unique_ptr<Display, Closer> display{XOpenDisplay(nullptr)};

  // Depth first from `parent`, the first window named `title`.
  Window Find(Window parent, const std::string& title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display.get(), parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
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

std::vector<std::uint32_t> XWindowPixels::Read(int width, int height) {
  std::vector<std::uint32_t> out;
  Display* d = connection_->display.get();
  if (!d) return out;
  const Window window = connection_->Find(DefaultRootWindow(d), title_);
  if (!window) return out;
  XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
  XDestroyImage(image);
  return out;
}
