// A backend without a window: drawing is composed into the same framebuffer
// as the real window's, the clock is simulated and input is scripted. Tests
// drive the real game through it frame by frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void OpenWindow(int width, int height, const std::string& title) override;
  void Flip() override;

  int KeyHits(int code) override;
  int NextChar() override;
  void FlushInput() override;
  int MouseX() override;
  int MouseY() override;
  bool MouseDown(int button) override;
  int ReleaseCount(int button) override;
  bool CloseRequested() override;

  void MessageBox(const std::string& caption, const std::string& text) override;
  int Millisecs() override { return now_; }

  // What the window shows: 0xRRGGBB per pixel, row by row.
  std::uint32_t PixelAt(int x, int y) const;
  const std::vector<std::uint32_t>& Framebuffer() const { return Screen().Pixels(); }
  bool SaveScreenshot(const std::string& path) const;
  const std::string& Title() const { return title_; }
  int Flips() const { return flips_; }
  const std::vector<std::string>& Messages() const { return messages_; }
  // The rectangles the last flip presented, and whether the window is shown
  // (a hidden window presents nothing).
  const std::vector<Rect>& Presented() const { return presented_; }
  void SetShown(bool shown) { shown_ = shown; }
  int Compositions() const { return Screen().Compositions(); }

  // Scripted input.
  void HitKey(int code, int hits = 1);
  void TypeChar(int ch);
  // A key as a person presses it: a hit, and its character when it types one.
  void PressKey(int code, int ch = 0);
  void MoveMouse(int x, int y);
  void SetButton(int button, bool down);
  // Press and release between two frames, as a touchpad tap sends them.
  void Tap(int button);
  void RequestClose();
  void SetTime(int ms) { now_ = ms; }

  // Runs after each Flip has presented: lets a test act between the frames
  // of loops it does not control (the modal dialogs).
  std::function<void(HeadlessBackend&)> on_flip;

 private:
  std::string title_;
  int flips_ = 0;
  int now_ = 0;
  bool shown_ = true;
  std::vector<Rect> presented_;
  // The input queues and the pacer, kept out of this header so that it
  // needs none of the library's internal headers.
  struct Internals;
  std::unique_ptr<Internals> internals_;
  std::vector<std::string> messages_;
};

}  // namespace platform
