#include "platform/headless_backend.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/frames.h"

namespace platform {
namespace {

class HeadlessSheet : public Sheet {
 public:
  HeadlessSheet(int w, int h, int frames, std::vector<std::uint32_t> pixels)
      : Sheet(w, h, frames), pixels(std::move(pixels)) {}
  std::vector<std::uint32_t> pixels;
};

// Colour multiply rounded to nearest, as the real window's renderer does.
std::uint32_t Multiply(std::uint32_t channel, std::uint32_t tint) {
  return (channel * tint + 127) / 255;
}

}  // namespace

void HeadlessBackend::OpenWindow(int width, int height, const std::string& title) {
  if (width <= 0 || height <= 0) throw WindowError("window size must be positive");
  width_ = width;
  height_ = height;
  title_ = title;
  framebuffer_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  pacer_.Start(now_);
}

void HeadlessBackend::Clear() { std::fill(framebuffer_.begin(), framebuffer_.end(), 0); }

void HeadlessBackend::SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  r_ = r;
  g_ = g;
  b_ = b;
}

void HeadlessBackend::SetScale(int sx, int sy) {
  scale_x_ = sx;
  scale_y_ = sy;
}

std::shared_ptr<Sheet> HeadlessBackend::MakeSheet(const PixelMap& pixels, int frame_width,
                                                  int frame_height, int frames) {
  auto cut = CutFrames(pixels, frame_width, frame_height, frames, MaskColor());
  if (!cut) return nullptr;
  return std::make_shared<HeadlessSheet>(frame_width, frame_height, frames, std::move(*cut));
}

void HeadlessBackend::Plot(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  framebuffer_[static_cast<std::size_t>(y) * width_ + x] =
      (std::uint32_t{r_} << 16) | (std::uint32_t{g_} << 8) | b_;
}

void HeadlessBackend::DrawFrame(const Sheet& sheet, int frame, int x, int y) {
  const auto& s = static_cast<const HeadlessSheet&>(sheet);
  if (frame < 0 || frame >= s.Frames()) return;
  const int fw = s.FrameWidth();
  const int fh = s.FrameHeight();
  const std::uint32_t* src = s.pixels.data() + static_cast<std::size_t>(frame) * fw * fh;
  for (int py = 0; py < fh; ++py) {
    for (int px = 0; px < fw; ++px) {
      const std::uint32_t p = src[py * fw + px];
      if ((p >> 24) == 0) continue;
      const std::uint32_t out = (Multiply((p >> 16) & 0xFF, r_) << 16) |
                                (Multiply((p >> 8) & 0xFF, g_) << 8) |
                                Multiply(p & 0xFF, b_);
      for (int dy = 0; dy < scale_y_; ++dy) {
        const int wy = y + py * scale_y_ + dy;
        if (wy < 0 || wy >= height_) continue;
        for (int dx = 0; dx < scale_x_; ++dx) {
          const int wx = x + px * scale_x_ + dx;
          if (wx < 0 || wx >= width_) continue;
          framebuffer_[static_cast<std::size_t>(wy) * width_ + wx] = out;
        }
      }
    }
  }
}

void HeadlessBackend::FillRect(int x, int y, int w, int h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w * scale_x_, width_), y1 = std::min(y + h * scale_y_, height_);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) Plot(px, py);
}

void HeadlessBackend::DrawLine(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void HeadlessBackend::Flip() {
  // The frame's own work takes no simulated time: the clock moves by the
  // pacer's sleep alone, 16 or 17 ms a frame.
  now_ += pacer_.Advance(now_);
  ++flips_;
  if (on_flip) on_flip(*this);
}

int HeadlessBackend::KeyHits(int code) { return input_.TakeHits(code); }

int HeadlessBackend::NextChar() { return input_.TakeChar(); }

void HeadlessBackend::FlushInput() { input_.Flush(); }

bool HeadlessBackend::MouseDown(int button) { return input_.Down(button); }

int HeadlessBackend::ReleaseCount(int button) { return input_.TakeReleases(button); }

bool HeadlessBackend::CloseRequested() { return input_.TakeClose(); }

void HeadlessBackend::MessageBox(const std::string& caption, const std::string& text) {
  messages_.push_back(caption + ": " + text);
}

std::uint32_t HeadlessBackend::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return framebuffer_[static_cast<std::size_t>(y) * width_ + x];
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
  PixelMap image;
  image.width = width_;
  image.height = height_;
  image.argb = framebuffer_;
  return SavePng(image, path);
}

void HeadlessBackend::HitKey(int code, int hits) { input_.Hit(code, hits); }

void HeadlessBackend::TypeChar(int ch) { input_.Type(ch); }

void HeadlessBackend::PressKey(int code, int ch) {
  HitKey(code);
  if (ch != 0) TypeChar(ch);
}

void HeadlessBackend::MoveMouse(int x, int y) { input_.Move(x, y); }

void HeadlessBackend::SetButton(int button, bool down) { input_.Button(button, down); }

void HeadlessBackend::Tap(int button) {
  SetButton(button, true);
  SetButton(button, false);
}

}  // namespace platform
