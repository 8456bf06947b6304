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

#include "platform/pixelmap.h"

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

// Where a button was let go, in window pixels, and when: `order` grows with
// every release of any button, so the later of two releases is known.
struct Release {
  int x = 0;
  int y = 0;
  std::uint64_t order = 0;
};

// An image cut into equal frames, ready to draw. Backends subclass it.
class Sheet {
 public:
  Sheet(int frame_width, int frame_height, int frames)
      : frame_width_(frame_width), frame_height_(frame_height), frames_(frames) {}
  virtual ~Sheet() = default;
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  int FrameWidth() const { return frame_width_; }
  int FrameHeight() const { return frame_height_; }
  int Frames() const { return frames_; }

 private:
  int frame_width_;
  int frame_height_;
  int frames_;
};

// Thrown when the window cannot be opened; carries the reason.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Window and drawing. OpenWindow throws WindowError when it cannot open.
  virtual void OpenWindow(int width, int height, const std::string& title) = 0;
  virtual int WindowWidth() const = 0;
  virtual int WindowHeight() const = 0;
  virtual void Clear() = 0;
  virtual void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) = 0;
  virtual void SetScale(int sx, int sy) = 0;
  // Cuts `pixels` row by row into `frames` cells of the given size, applying
  // the mask colour to images without alpha and thresholding alpha at one
  // half. Returns null when the image holds fewer cells or a size is 0.
  virtual std::shared_ptr<Sheet> MakeSheet(const PixelMap& pixels, int frame_width,
                                           int frame_height, int frames) = 0;
  // Draws a frame with its top-left pixel at (x, y), scaled by the current
  // scale, each pixel multiplied by the current colour.
  virtual void DrawFrame(const Sheet& sheet, int frame, int x, int y) = 0;
  // Fills w × h at (x, y); the size is multiplied by the current scale.
  virtual void FillRect(int x, int y, int w, int h) = 0;
  // A line in window pixels, both end points included, unscaled.
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  // Presents the frame, paced to 60 frames per second.
  virtual void Flip() = 0;
  // What has been drawn since the last Clear, before the flip presents it:
  // 0xRRGGBB per pixel, row by row.
  virtual std::vector<std::uint32_t> ReadPixels() = 0;

  // Input. KeyHits and ReleaseCount reset what they report.
  virtual int KeyHits(int code) = 0;
  virtual int NextChar() = 0;  // 0 when the typed-character queue is empty
  // Drops pending key hits, typed characters and button releases; whether a
  // button is down stays as it is.
  virtual void FlushInput() = 0;
  virtual int MouseX() = 0;
  virtual int MouseY() = 0;
  virtual bool MouseDown(int button) = 0;
  virtual int ReleaseCount(int button) = 0;
  // The last of the releases that the latest ReleaseCount(button) reported;
  // none when it reported none.
  virtual std::optional<Release> LastRelease(int button) = 0;
  virtual bool CloseRequested() = 0;  // reading clears the request

  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
  virtual int Millisecs() = 0;

  // Mask colour for images without alpha: pixels of exactly this colour
  // become transparent when a sheet is made.
  void SetMaskColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    mask_ = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  std::uint32_t MaskColor() const { return mask_; }

 private:
  std::uint32_t mask_ = 0;
};

// The backend in use. Install replaces it (tests install a headless one).
Backend& Get();
void Install(std::unique_ptr<Backend> backend);
bool Installed();

}  // namespace platform
