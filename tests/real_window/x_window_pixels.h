// Reads a window's pixels back from the X server, apart from the tests so
// that Xlib's macros stay out of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class XWindowPixels {
 public:
  // Connects to $DISPLAY; reads the window whose name is `title`.
  explicit XWindowPixels(std::string title);
  ~XWindowPixels();
  XWindowPixels(const XWindowPixels&) = delete;
  XWindowPixels& operator=(const XWindowPixels&) = delete;

  // The top-left width × height pixels of the window as the server holds
  // them, 0xRRGGBB row by row (channels of other widths than 8 bits scaled
  // to 8); empty when there is no such window.
  std::vector<std::uint32_t> Read(int width, int height);
  // Resizes the window as a window manager would; false when there is none.
  bool Resize(int width, int height);
  // Paints the screen's background in 0xRRGGBB, so that pixels no window
  // paints show it.
  void PaintBackground(std::uint32_t rgb);
  // The screen's width and height in pixels; 0 and 0 without a server.
  std::pair<int, int> ScreenSize() const;

 private:
  struct Connection;
  std::string title_;
  std::unique_ptr<Connection> connection_;
};
