#include "platform/headless_backend.h"

namespace platform {

void HeadlessBackend::OpenWindow(int width, int height, const std::string& title) {
  if (width <= 0 || height <= 0) throw WindowError("window size must be positive");
  title_ = title;
  Screen().Open(width, height);
  pacer_.Start(now_);
}

void HeadlessBackend::Flip() {
  // The frame's own work takes no simulated time: the clock moves by the
  // pacer's sleep alone, 16 or 17 ms a frame.
  presented_ = Screen().Present(shown_);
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
  if (x < 0 || y < 0 || x >= WindowWidth() || y >= WindowHeight()) return 0;
  return Framebuffer()[static_cast<std::size_t>(y) * static_cast<std::size_t>(WindowWidth()) +
                       static_cast<std::size_t>(x)];
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
  PixelMap image;
  image.width = WindowWidth();
  image.height = WindowHeight();
  image.argb = Framebuffer();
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
