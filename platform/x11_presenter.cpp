#include "internal/x11_presenter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace glyphconsole::platform {
namespace {

// The module's globals.
struct X11State {
  bool failed = false;                             // an X error arrived while the trap was set
  int (*previous_io_handler)(Display*) = nullptr;  // put back by ~EndOnLostServer
};
X11State x11_state;

int NoteError(Display* /*display*/, XErrorEvent* /*error*/) {
  x11_state.failed = true;
  return 0;
}

// While one lives, X errors on the connection are noted instead of ending
// the program (SDL's handler passes them on to Xlib's, which exits).
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    x11_state.failed = false;
    previous_ = XSetErrorHandler(NoteError);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Whether a request sent so far failed.
  bool Failed() {
    XSync(display_, False);
    return x11_state.failed;
  }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

// A channel's 8-bit values as the bits of the visual's mask for it,
// rounded to nearest, so that 255 fills the mask whatever its width.
std::array<std::uint32_t, 256> ChannelTable(unsigned long mask) {
  const auto m = static_cast<std::uint32_t>(mask);
  std::array<std::uint32_t, 256> table{};
  if (m == 0) return table;
  const int shift = std::countr_zero(m);
  const std::uint64_t top = (std::uint64_t{1} << std::popcount(m)) - 1;
  for (std::uint32_t c = 0; c < 256; ++c) {
    table[c] = static_cast<std::uint32_t>((c * top + 127) / 255) << shift;
  }
  return table;
}

struct ImageDeleter {
  void operator()(XImage* image) const {
    image->data = nullptr;  // the pixels are ours (a vector or the shared segment)
    XDestroyImage(image);
  }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

// An image whose pixels Xlib allocated (one read from the server).
struct ReadImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

// A System V shared memory segment attached to this process.
struct Segment {
  XShmSegmentInfo info{};
  bool attached_here = false;
  bool attached_there = false;  // the server attached it too
  Display* display = nullptr;
  ~Segment() {
    if (attached_there) XShmDetach(display, &info);
    if (attached_here) shmdt(info.shmaddr);
  }
};

}  // namespace

struct X11Presenter::Resources {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int width = 0;  // the image's size: the part of the window the picture covers
  int height = 0;
  int bytes_per_pixel = 0;
  bool straight = false;  // the canvas's own format: pixels are copied as they are
  std::array<std::uint32_t, 256> red{}, green{}, blue{};
  ImagePtr image;
  // The image's pixels when they go over the connection; 32-bit words, so
  // that the image can be written a pixel at a time.
  std::vector<std::uint32_t> buffer;
  std::unique_ptr<Segment> segment;
  std::vector<std::uint32_t> values;  // changed console pixels in the visual's format
  std::vector<std::uint32_t> scaled;  // the same scaled, for images of 16 or 24 bits

  Resources() = default;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;
  ~Resources() {
    image.reset();
    segment.reset();
    if (gc != nullptr) XFreeGC(display, gc);
  }

  // The pixel value for 0xRRGGBB.
  std::uint32_t Value(std::uint32_t rgb) const {
    return red[(rgb >> 16) & 0xFF] | green[(rgb >> 8) & 0xFF] | blue[rgb & 0xFF];
  }
  // Stores value at (x, y) of to, least significant byte first.
  void Store(XImage& to, int x, int y, std::uint32_t value) const {
    char* at = to.data + static_cast<std::ptrdiff_t>(y) * to.bytes_per_line +
               static_cast<std::ptrdiff_t>(x) * bytes_per_pixel;
    for (int i = 0; i < bytes_per_pixel; ++i) at[i] = static_cast<char>(value >> (8 * i));
  }

  // An image of w × h pixels in the visual's format, in shared memory where
  // that is proven to work. False when Xlib cannot make one.
  bool MakeImage(int w, int h) {
    image.reset();
    segment.reset();
    width = w;
    height = h;
    // Xlib picks the bits per pixel the server stores this depth in.
    image.reset(XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0));
    if (!image) return false;
    // Set before ShareMemory, whose proof writes pixels with Store.
    bytes_per_pixel = image->bits_per_pixel / 8;
    image->byte_order = LSBFirst;  // as Store writes; Xlib swaps for a server that differs
    if (!ShareMemory()) {
      const std::size_t bytes =
          static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(h);
      buffer.assign((bytes + 3) / 4, 0);
      image->data = reinterpret_cast<char*>(buffer.data());
    }
    return true;
  }

  // Shared memory for the image, kept only when a pattern written into it
  // comes back unchanged through the server: from another IPC namespace the
  // server finds other memory, or none, under the same id.
  bool ShareMemory() {
    if (XShmQueryExtension(display) == 0) return false;
    auto seg = std::make_unique<Segment>();
    seg->display = display;
    ImagePtr shared(XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                    &seg->info, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height)));
    if (!shared || shared->bits_per_pixel != image->bits_per_pixel ||
        shared->byte_order != LSBFirst) {
      return false;
    }
    const auto size =
        static_cast<std::size_t>(shared->bytes_per_line) * static_cast<std::size_t>(height);
    seg->info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (seg->info.shmid < 0) return false;
    void* address = shmat(seg->info.shmid, nullptr, 0);
    if (reinterpret_cast<std::intptr_t>(address) == -1) {
      shmctl(seg->info.shmid, IPC_RMID, nullptr);
      return false;
    }
    seg->info.shmaddr = static_cast<char*>(address);
    seg->attached_here = true;
    seg->info.readOnly = False;
    shared->data = seg->info.shmaddr;
    ErrorTrap trap(display);
    seg->attached_there = XShmAttach(display, &seg->info) != 0 && !trap.Failed();
    // Removed now, the segment goes once both sides have let it go.
    shmctl(seg->info.shmid, IPC_RMID, nullptr);
    if (!seg->attached_there || !Proven(*shared) || trap.Failed()) return false;
    image = std::move(shared);
    segment = std::move(seg);
    return true;
  }

  // A pattern written into the shared image's first row, put from there
  // into a pixmap by the server and read back over the connection.
  bool Proven(XImage& shared) {
    const int n = std::min(width, 256);
    const std::uint32_t mask = Value(0xFFFFFF);
    std::vector<std::uint32_t> pattern(static_cast<std::size_t>(n));
    std::uint32_t seed = 0x9E3779B9u;
    for (int x = 0; x < n; ++x) {
      seed = seed * 1664525u + 1013904223u;
      pattern[static_cast<std::size_t>(x)] = seed & mask;
      Store(shared, x, 0, seed & mask);
    }
    const Pixmap pixmap =
        XCreatePixmap(display, window, static_cast<unsigned>(n), 1, static_cast<unsigned>(depth));
    XShmPutImage(display, pixmap, gc, &shared, 0, 0, 0, 0, static_cast<unsigned>(n), 1, False);
    std::unique_ptr<XImage, ReadImageDeleter> back(
        XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(n), 1, AllPlanes, ZPixmap));
    XFreePixmap(display, pixmap);
    if (!back) return false;
    for (int x = 0; x < n; ++x) {
      if ((XGetPixel(back.get(), x, 0) & mask) != pattern[static_cast<std::size_t>(x)]) {
        return false;
      }
    }
    return true;
  }
};

X11Presenter::X11Presenter(std::unique_ptr<Resources> resources)
    : resources_(std::move(resources)) {}

X11Presenter::~X11Presenter() = default;

std::unique_ptr<X11Presenter> X11Presenter::Attach(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || width <= 0 || height <= 0 || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  auto r = std::make_unique<Resources>();
  r->display = info.info.x11.display;
  r->window = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(r->display, r->window, &attributes) == 0) return nullptr;
  r->visual = attributes.visual;
  r->depth = attributes.depth;
  if (r->visual == nullptr || r->visual->c_class != TrueColor) return nullptr;
  r->red = ChannelTable(r->visual->red_mask);
  r->green = ChannelTable(r->visual->green_mask);
  r->blue = ChannelTable(r->visual->blue_mask);
  XGCValues values{};
  values.foreground = 0;  // black in every TrueColor visual
  values.graphics_exposures = False;
  r->gc = XCreateGC(r->display, r->window, GCForeground | GCGraphicsExposures, &values);
  if (!r->MakeImage(width, height)) return nullptr;
  const int bits = r->image->bits_per_pixel;
  if (bits != 16 && bits != 24 && bits != 32) return nullptr;
  r->straight = bits == 32 && r->visual->red_mask == 0xFF0000 && r->visual->green_mask == 0xFF00 &&
                r->visual->blue_mask == 0xFF && std::endian::native == std::endian::little;
  return std::unique_ptr<X11Presenter>(new X11Presenter(std::move(r)));
}

bool X11Presenter::SharedMemory() const { return resources_->segment != nullptr; }

void X11Presenter::Convert(const std::vector<std::uint32_t>& pixels, const Rect& r,
                           const View& image_view) {
  Resources& res = *resources_;
  XImage& image = *res.image;
  const int cw = image_view.console_width;
  const std::uint32_t* source = pixels.data();
  if (!res.straight) {
    // Each console pixel is turned into the visual's format once, however
    // many times it is repeated.
    res.values.resize(pixels.size());
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(cw);
      for (int x = r.x; x < r.x + r.w; ++x) res.values[row + x] = res.Value(pixels[row + x]);
    }
    source = res.values.data();
  }
  if (res.bytes_per_pixel == 4) {
    ScaleInto(image_view, source, r, reinterpret_cast<std::uint32_t*>(image.data),
              image.bytes_per_line / 4);
    return;
  }
  res.scaled.resize(static_cast<std::size_t>(res.width) * static_cast<std::size_t>(res.height));
  ScaleInto(image_view, source, r, res.scaled.data(), res.width);
  const Rect out = ToWindow(image_view, r);
  for (int y = out.y; y < out.y + out.h; ++y) {
    const std::uint32_t* from = res.scaled.data() + static_cast<std::ptrdiff_t>(y) * res.width;
    for (int x = out.x; x < out.x + out.w; ++x) res.Store(image, x, y, from[x]);
  }
}

void X11Presenter::Show(const std::vector<std::uint32_t>& pixels, const std::vector<Rect>& changed,
                        const View& view) {
  Resources& res = *resources_;
  // The image covers the part of the window the picture shows in; the view
  // moved to the image's corner places the picture in it.
  const Rect whole{0, 0, view.console_width, view.console_height};
  const Rect picture = ToWindow(view, whole);
  if (picture.w > 0 && (picture.w != res.width || picture.h != res.height) &&
      !res.MakeImage(picture.w, picture.h)) {
    return;
  }
  View image_view = view;
  image_view.x -= picture.x;
  image_view.y -= picture.y;
  image_view.window_width = picture.w;
  image_view.window_height = picture.h;
  bool sent = false, all = false;
  for (const Rect& r : changed) {
    all = all || r == whole;
    const Rect out = ToWindow(image_view, r);
    if (out.w == 0) continue;
    Convert(pixels, r, image_view);
    sent = true;
    const auto w = static_cast<unsigned>(out.w), h = static_cast<unsigned>(out.h);
    const int to_x = out.x + picture.x, to_y = out.y + picture.y;
    if (res.segment) {
      XShmPutImage(res.display, res.window, res.gc, res.image.get(), out.x, out.y, to_x, to_y, w, h,
                   False);
    } else {
      XPutImage(res.display, res.window, res.gc, res.image.get(), out.x, out.y, to_x, to_y, w, h);
    }
  }
  if (all) {
    const Border border = BorderOf(view);
    for (int i = 0; i < border.count; ++i) {
      const Rect& b = border.rects[static_cast<std::size_t>(i)];
      XFillRectangle(res.display, res.window, res.gc, b.x, b.y, static_cast<unsigned>(b.w),
                     static_cast<unsigned>(b.h));
      sent = true;
    }
  }
  // The server must have read a shared image before it is written again;
  // either way the frame is on the screen once Show returns.
  if (sent) XSync(res.display, False);
}

namespace {

int ServerLost(Display* display) {
  const std::string line = std::string("Lost the connection to the X server of display ") +
                           DisplayString(display) + "\n";
  const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  static_cast<void>(written);
  _exit(255);
}

}  // namespace

EndOnLostServer::EndOnLostServer() {
  x11_state.previous_io_handler = XSetIOErrorHandler(ServerLost);
}

EndOnLostServer::~EndOnLostServer() { XSetIOErrorHandler(x11_state.previous_io_handler); }

}  // namespace glyphconsole::platform
