// A backend without a window: drawing goes to an in-memory framebuffer with
// the same drawing model as the real window, the clock is simulated and input
// is scripted. Tests drive the real game through it frame by frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/pacer.h"
#include "platform/platform.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;

  void OpenWindow(int width, int height, const std::string& title) override;
  int WindowWidth() const override { return width_; }
  int WindowHeight() const override { return height_; }
  void Clear() override;
  void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
  void SetScale(int sx, int sy) override;
  std::shared_ptr<Sheet> MakeSheet(const PixelMap& pixels, int frame_width, int frame_height,
                                   int frames) override;
  void DrawFrame(const Sheet& sheet, int frame, int x, int y) override;
  void FillRect(int x, int y, int w, int h) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  void Flip() override;
  std::vector<std::uint32_t> ReadPixels() override { return framebuffer_; }

  int KeyHits(int code) override;
  int NextChar() override;
  void FlushInput() override;
  int MouseX() override { return input_.X(); }
  int MouseY() override { return input_.Y(); }
  bool MouseDown(int button) override;
  int ReleaseCount(int button) override;
  std::optional<Release> LastRelease(int button) override { return input_.TakenRelease(button); }
  bool CloseRequested() override;

  void MessageBox(const std::string& caption, const std::string& text) override;
  int Millisecs() override { return now_; }

  // What the window shows: 0xRRGGBB per pixel, row by row.
  std::uint32_t PixelAt(int x, int y) const;
  const std::vector<std::uint32_t>& Framebuffer() const { return framebuffer_; }
  bool SaveScreenshot(const std::string& path) const;
  const std::string& Title() const { return title_; }
  int Flips() const { return flips_; }
  const std::vector<std::string>& Messages() const { return messages_; }

  // Scripted input.
  void HitKey(int code, int hits = 1);
  void TypeChar(int ch);
  // A key as a person presses it: a hit, and its character when it types one.
  void PressKey(int code, int ch = 0);
  void MoveMouse(int x, int y);
  void SetButton(int button, bool down);
  // Press and release between two frames, as a touchpad tap sends them.
  void Tap(int button);
  void RequestClose() { input_.RequestClose(); }
  void SetTime(int ms) { now_ = ms; }

  // Runs after each Flip has presented: lets a test act between the frames
  // of loops it does not control (the modal dialogs).
  std::function<void(HeadlessBackend&)> on_flip;

 private:
  void Plot(int x, int y);

  int width_ = 0;
  int height_ = 0;
  std::string title_;
  std::vector<std::uint32_t> framebuffer_;
  std::uint8_t r_ = 255, g_ = 255, b_ = 255;
  int scale_x_ = 1, scale_y_ = 1;
  int flips_ = 0;
  int now_ = 0;
  FramePacer pacer_;

  InputState input_;
  std::vector<std::string> messages_;
};

}  // namespace platform
