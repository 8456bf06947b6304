// The canvas put into an SDL window on X11 by us rather than through SDL's
// window surface, and the end of the program when the X server goes away.
//
// SDL's window surface knows only the common visuals (a 30-bit screen has
// none it can use), hands its pixels over shared memory on trust (from
// another IPC namespace the server reads some other process's memory), and
// leaves what lies beyond the surface unpainted. Here the pixels are turned
// into any TrueColor visual's format, shared memory is used only once a
// pattern written into it has been read back through the server, and the
// part of the window around the (scaled) picture is painted black.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/platform/canvas.h>
#include <glyphconsole/platform/view.h>

namespace glyphconsole::platform {

class X11Presenter {
 public:
  // A presenter for the window, on SDL's connection to the server, with an
  // image of width × height pixels to begin with (Show makes it anew for a
  // picture of another size). Null when the window is not on X11 or its visual is not
  // TrueColor with 16, 24 or 32 bits per pixel; SDL then presents.
  static std::unique_ptr<X11Presenter> Attach(SDL_Window* window, int width, int height);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Puts the `changed` rectangles of `pixels` (the canvas, 0xRRGGBB row by
  // row) into the window as `view` shows the canvas: scaled, in its place,
  // cut at the window's edges. When one of them is the whole canvas, the
  // border around the picture is painted black too.
  void Show(const std::vector<std::uint32_t>& pixels, const std::vector<Rect>& changed,
            const View& view);

  // Whether the pixels reach the server through shared memory (proven to be
  // the server's at Attach) rather than over the connection.
  bool SharedMemory() const;

 private:
  struct Resources;
  explicit X11Presenter(std::unique_ptr<Resources> resources);
  // Writes the console pixels r into the image, scaled as image_view says.
  void Convert(const std::vector<std::uint32_t>& pixels, const Rect& r, const View& image_view);

  std::unique_ptr<Resources> resources_;
};

// While one lives, a lost connection to the X server (on any connection of
// the process) ends the program at once: one line on standard error and
// exit status 255, with no destructor or exit handler run, since they would
// use the dead connection again.
class EndOnLostServer {
 public:
  // Installs the handler; the one before it is put back on destruction.
  EndOnLostServer();
  ~EndOnLostServer();
  EndOnLostServer(const EndOnLostServer&) = delete;
  EndOnLostServer& operator=(const EndOnLostServer&) = delete;
};

}  // namespace glyphconsole::platform
