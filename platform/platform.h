// The desktop services the console layer and the game run on: one window with
// 2D drawing, glyph sheets, polled keyboard and mouse, a message box and the
// millisecond clock. Two backends implement it: SDL2 for the real program and
// an in-memory one that tests drive frame by frame.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "pixelmap.h"
#include "sheet.h"

namespace platform {

// Key codes as the game and the dialogs query them.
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
inline constexpr int Count = 256;
}  // namespace key

// Mouse buttons: 1 left, 2 right, 3 middle.
inline constexpr int MouseButtons = 3;

// Thrown when the window cannot be opened; carries the reason.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Window. OpenWindow opens a window of width × height pixels with the
  // title, or throws WindowError with the reason; implementations open
  // Screen() at that size.
  virtual void OpenWindow(int width, int height, const std::string& title) = 0;
  int WindowWidth() const { return canvas_.Width(); }
  int WindowHeight() const { return canvas_.Height(); }

  // Drawing, composed by both backends alike (see Canvas for the model).
  void Clear() { canvas_.Clear(); }
  void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) { canvas_.SetColor(r, g, b); }
  void SetScale(int sx, int sy) { canvas_.SetScale(sx, sy); }
  // Cuts `pixels` into `frames` cells of frame_width × frame_height, applying
  // the mask colour to images without alpha and thresholding alpha at one
  // half. Null when the image holds fewer cells or a size is 0.
  std::shared_ptr<const Sheet> MakeSheet(const PixelMap& pixels, int frame_width,
                                         int frame_height, int frames) const {
    return Sheet::Cut(pixels, frame_width, frame_height, frames, mask_);
  }
  // Draws a frame with its top-left pixel at (x, y), scaled by the current
  // scale, each pixel multiplied by the current colour.
  void DrawFrame(const Sheet& sheet, int frame, int x, int y) { canvas_.DrawFrame(sheet, frame, x, y); }
  // Fills w × h at (x, y); the size is multiplied by the current scale.
  void FillRect(int x, int y, int w, int h) { canvas_.FillRect(x, y, w, h); }
  // A line in window pixels, both end points included, unscaled.
  void DrawLine(int x1, int y1, int x2, int y2) { canvas_.DrawLine(x1, y1, x2, y2); }
  // Presents what changed since the last flip, paced to 60 frames per second.
  virtual void Flip() = 0;
  // What has been drawn so far: 0xRRGGBB per pixel, row by row.
  std::vector<std::uint32_t> ReadPixels() const { return canvas_.Pixels(); }

  // Input. KeyHits and ReleaseCount reset what they report.
  virtual int KeyHits(int code) = 0;
  virtual int NextChar() = 0;  // 0 when the typed-character queue is empty
  virtual void FlushInput() = 0;
  virtual int MouseX() = 0;
  virtual int MouseY() = 0;
  virtual bool MouseDown(int button) = 0;
  virtual int ReleaseCount(int button) = 0;
  virtual bool CloseRequested() = 0;  // reading clears the request

  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
  virtual int Millisecs() = 0;

  // Mask colour for images without alpha: pixels of exactly this colour
  // become transparent when a sheet is made.
  void SetMaskColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    mask_ = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  std::uint32_t MaskColor() const { return mask_; }

 protected:
  // Reading what was drawn composes what is pending, which changes no pixel
  // the frame draws, so it is allowed on a const backend.
  Canvas& Screen() const { return canvas_; }

 private:
  mutable Canvas canvas_;
  std::uint32_t mask_ = 0;
};

// The backend in use. Install replaces it (tests install a headless one).
Backend& Get();
void Install(std::unique_ptr<Backend> backend);
bool Installed();

}  // namespace platform
