// The desktop services the console layer and the game run on: one window with
// 2D drawing, glyph sheets, polled keyboard and mouse, a message box and the
// millisecond clock. Two backends implement it: SDL2 for the real program and
// an in-memory one that tests drive frame by frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "pixelmap.h"
#include "sheet.h"
#include "view.h"

namespace platform {

// Key codes for KeyHits. Letters are their capitals' codes ('A' to 'Z'),
// digits their characters' ('0' to '9'), F1 to F12 are 112 to 123.
namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int F1 = 112;
inline constexpr int F11 = 122;
// Enter pressed while Alt is held; the press also counts as Enter.
inline constexpr int AltEnter = 255;
inline constexpr int Count = 256;  // codes are below this
}  // namespace key

// Mouse buttons: 1 left, 2 right, 3 middle.
inline constexpr int MouseButtons = 3;

// Where a button was let go, in the console's pixels (see MouseX), and when:
// `order` grows with every release of any button, so the later of two
// releases is known.
struct Release {
  int x = 0;
  int y = 0;
  std::uint64_t order = 0;
  bool on_border = false;  // let go in the window but outside the console's picture
};

// How OpenWindow opens the window.
enum class WindowMode {
  // Exactly the size asked for, which the user cannot change.
  Fixed,
  // The user may resize it, to no less than the size asked for; it opens at
  // the desktop's scale factor times that size where the desktop announces
  // one, as far as the screen's usable area allows.
  Resizable,
};

// Thrown when the window cannot be opened; carries the reason.
class WindowError : public std::runtime_error {
 public:
  // The error with the reason as its message.
  using std::runtime_error::runtime_error;
};

// The services the console layer draws and reads through. One is installed
// at a time (Install); the library reaches it through Get. A backend of
// one's own implements the virtual calls and opens Screen() in OpenWindow.
class Backend {
 public:
  virtual ~Backend() = default;

  // Window. OpenWindow opens a window for a console of width × height
  // pixels with the title, as the window mode says, or throws WindowError
  // with the reason; implementations open Screen() at that size. The
  // console keeps that size whatever the window's: drawing, WindowWidth,
  // WindowHeight and the mouse are in its pixels, and the window shows its
  // picture as Shown() says.
  virtual void OpenWindow(int width, int height, const std::string& title) = 0;
  // The console's width in pixels (0 before OpenWindow).
  int WindowWidth() const { return canvas_.Width(); }
  // The console's height in pixels (0 before OpenWindow).
  int WindowHeight() const { return canvas_.Height(); }
  // How the next OpenWindow opens the window: Fixed (the default, the
  // console's own size) or Resizable.
  void SetWindowMode(WindowMode mode) { mode_ = mode; }
  // The mode SetWindowMode set.
  WindowMode Mode() const { return mode_; }
  // Enters (on) or leaves desktop fullscreen: the window covers the screen
  // at the desktop's own video mode, and leaving gives it back its size.
  // Either shows the console as Shown() says.
  virtual void SetFullscreen(bool on) = 0;
  // Whether the window is fullscreen now.
  virtual bool Fullscreen() = 0;
  // How the console's picture lies in the window now: scaled by the largest
  // whole number that fits, centred, black around (see FitView).
  const View& Shown() const { return view_; }

  // Drawing, composed by both backends alike (see Canvas for the model).
  // Starts a frame on a black window.
  void Clear() { canvas_.Clear(); }
  // Sets the drawing colour, each channel 0..255; glyphs are multiplied by it.
  void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) { canvas_.SetColor(r, g, b); }
  // Sets the drawing scale: each glyph pixel and rectangle unit covers
  // sx × sy window pixels.
  void SetScale(int sx, int sy) { canvas_.SetScale(sx, sy); }
  // Cuts `pixels` into `glyphs` cells of glyph_width × glyph_height, applying
  // the mask colour to images without alpha and thresholding alpha at one
  // half. Null when the image holds fewer cells or a size is 0.
  std::shared_ptr<const Sheet> MakeSheet(const PixelMap& pixels, int glyph_width, int glyph_height,
                                         int glyphs) const {
    return Sheet::Cut(pixels, glyph_width, glyph_height, glyphs, mask_);
  }
  // Draws a glyph with its top-left pixel at (x, y), scaled by the current
  // scale, each pixel multiplied by the current colour.
  void DrawGlyph(const Sheet& sheet, int glyph, int x, int y) {
    canvas_.DrawGlyph(sheet, glyph, x, y);
  }
  // Fills w × h at (x, y); the size is multiplied by the current scale.
  void FillRect(int x, int y, int w, int h) { canvas_.FillRect(x, y, w, h); }
  // A line in window pixels, both end points included, unscaled.
  void DrawLine(int x1, int y1, int x2, int y2) { canvas_.DrawLine(x1, y1, x2, y2); }
  // Presents what changed since the last flip, paced to 60 frames per second
  // (it sleeps until the frame is due).
  virtual void Flip() = 0;
  // What has been drawn so far: 0xRRGGBB per pixel, row by row.
  std::vector<std::uint32_t> ReadPixels() const { return canvas_.Pixels(); }

  // Input, polled: what arrived is kept until it is asked for.
  // How many times key `code` (see namespace key) was pressed since the
  // last ask about it; asking resets the count.
  virtual int KeyHits(int code) = 0;
  // The next typed character from the queue, 0 when it is empty.
  virtual int NextChar() = 0;
  // Drops every pending key hit, typed character and button release; whether
  // a button is down stays as it is.
  virtual void FlushInput() = 0;
  // The pointer's column in the console's pixels: that of the console pixel
  // under it, whatever the window's size (may lie outside the console, on
  // the black border or outside the window while a button is held).
  virtual int MouseX() = 0;
  // The pointer's row in the console's pixels.
  virtual int MouseY() = 0;
  // Whether the pointer is in the window but outside the console's picture
  // (on the black border around it).
  virtual bool MouseOnBorder() = 0;
  // Whether mouse button `button` (1 left, 2 right, 3 middle) is down now.
  virtual bool MouseDown(int button) = 0;
  // How many times button `button` was released since the last ask;
  // asking resets it.
  virtual int ReleaseCount(int button) = 0;
  // The last of the releases that the latest ReleaseCount(button) reported,
  // with where and in which order it happened; none when it reported none.
  virtual std::optional<Release> LastRelease(int button) = 0;
  // Whether the window was asked to close; asking clears the request.
  virtual bool CloseRequested() = 0;

  // Shows text in a modal message box with a warning icon and the caption.
  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
  // The millisecond clock.
  virtual int Millisecs() = 0;

  // Mask colour for images without alpha: pixels of exactly this colour
  // become transparent when a sheet is made.
  void SetMaskColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    mask_ = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  // The mask colour, 0xRRGGBB.
  std::uint32_t MaskColor() const { return mask_; }

 protected:
  // Reading what was drawn composes what is pending, which changes no pixel
  // the frame draws, so it is allowed on a const backend.
  Canvas& Screen() const { return canvas_; }
  // The window's drawing area is now width × height pixels: the console is
  // fitted into it again, and presented whole when that moved it.
  void ShowIn(int width, int height) {
    const View view = FitView(canvas_.Width(), canvas_.Height(), width, height);
    if (view == view_) return;
    view_ = view;
    canvas_.PresentWhole();
  }

 private:
  mutable Canvas canvas_;
  std::uint32_t mask_ = 0;
  WindowMode mode_ = WindowMode::Fixed;
  View view_;
};

// The backend in use; one must have been installed.
Backend& Get();
// Makes backend the one in use, replacing (and destroying) the one before:
// MakeSdlBackend() for a real window, a HeadlessBackend for tests.
void Install(std::unique_ptr<Backend> backend);
// Whether a backend has been installed.
bool Installed();

}  // namespace platform
