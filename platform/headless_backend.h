/// @file
/// A backend without a window: drawing is composed into the same framebuffer
/// as the real window's, the clock is simulated and input is scripted. Tests
/// drive a real program through it frame by frame.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace glyphconsole::platform {

/// Install one with platform::Install and keep a reference to drive it.
///
/// The Backend calls work as Backend describes them, with these differences:
/// OpenWindow throws WindowError for a size of 0 or below, and opens on the
/// simulated desktop (SetDesktop); Flip advances the simulated clock by the
/// pacer's 16 or 17 ms instead of sleeping, then runs the scripted actions
/// that are due (Schedule) and on_flip; MessageBox records "caption: text"
/// in Messages(); WaitInput takes no real time: it runs the scripted actions
/// due before its timeout one by one, moving the simulated clock to each,
/// until input arrives, and otherwise moves the clock to the timeout; with
/// no limit and nothing scheduled it returns false at once, as nothing could
/// ever come; IdleFrames sleeps in WaitInput, so it too takes no real time
/// and moves the simulated clock to the frame it wakes for. The mouse is put
/// at window pixels (MoveMouse) and read in the console's.
class HeadlessBackend : public Backend {
 public:
  /// A backend with no window yet, at simulated time 0, with no input.
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // The Backend calls, with the differences the class's comment tells.
  void OpenWindow(int width, int height, const std::string& title) override;
  void Flip() override;
  void SetFullscreen(bool on) override;
  bool Fullscreen() override { return fullscreen_; }

  int KeyHits(int code) override;
  int NextChar() override;
  void FlushInput() override;
  int MouseX() override;
  int MouseY() override;
  bool MouseOnBorder() override;
  bool MouseDown(int button) override;
  int ReleaseCount(int button) override;
  std::optional<Release> LastRelease(int button) override;
  bool CloseRequested() override;
  bool KeyHeld(int code) override;
  int Modifiers() override;
  std::optional<Event> PollEvent() override;
  bool WaitInput(int timeout_ms) override;
  int IdleFrames(int frames, std::optional<int> until_ms) override;

  void MessageBox(const std::string& caption, const std::string& text) override;
  int Millisecs() override { return now_; }

  /// The console pixel (x, y) as drawn so far, 0xRRGGBB; 0 outside the console.
  /// @param x the console pixel's column
  /// @param y the console pixel's row
  /// @return the pixel
  std::uint32_t PixelAt(int x, int y) const;
  /// Every console pixel as drawn so far, 0xRRGGBB, row by row.
  /// @return WindowWidth() × WindowHeight() pixels
  const std::vector<std::uint32_t>& Framebuffer() const { return Screen().Pixels(); }
  /// Writes the console's picture to a PNG file at path, as
  /// platform::SaveScreenshot does (atomically); false when it cannot.
  /// @param path the file's path
  /// @return true once written
  bool SaveScreenshot(const std::string& path) const;
  /// What the window shows as of the last flip: Shown().window_width ×
  /// window_height pixels, 0xRRGGBB, row by row; the console's picture
  /// scaled and centred, black around it.
  /// @return the window's pixels
  const std::vector<std::uint32_t>& WindowPixels() const { return window_pixels_; }

  /// The simulated desktop: the screen's size, that of its usable area (the
  /// screen less panels) and its scale factor.
  struct Desktop {
    int screen_width = 1920;   ///< what fullscreen covers: the screen's width
    int screen_height = 1080;  ///< and height
    int usable_width = 1920;   ///< the most a resizable window opens at: width
    int usable_height = 1080;  ///< and height
    int scale = 1;             ///< the desktop's scale factor
  };
  /// The desktop that later OpenWindow and SetFullscreen calls see.
  /// @param desktop the screen's and usable area's sizes and the scale factor
  void SetDesktop(const Desktop& desktop) { desktop_ = desktop; }
  /// The simulated desktop's usable area.
  /// @return the usable area SetDesktop set
  std::optional<Area> UsableArea() override {
    return Area{desktop_.usable_width, desktop_.usable_height};
  }
  /// Resizes the open window to width × height pixels, as a user or a window
  /// manager does (whatever the window mode; a tiling window manager gives
  /// less than the smallest size asked for); sizes below 1 count as 1.
  /// @param width the drawing area's new width in pixels
  /// @param height the drawing area's new height in pixels
  void SetWindowSize(int width, int height);
  /// The title OpenWindow was given.
  /// @return the title, in UTF-8
  const std::string& Title() const { return title_; }
  /// How many times Flip has run.
  /// @return the count
  int Flips() const { return flips_; }
  /// The message boxes shown, "caption: text" each, oldest first.
  /// @return the messages
  const std::vector<std::string>& Messages() const { return messages_; }
  /// What a screen reader would have said, oldest first: each announcement
  /// (Accessibility::Announce) as its text, and each move of the focus as
  /// SpokenFocus gives it; what the program told is read in Access().
  /// @return the lines
  const std::vector<std::string>& Said() const;
  /// Forgets what Said() holds.
  void ForgetSaid();
  /// The rectangles the last flip presented.
  /// @return the rectangles, in the console's pixels
  const std::vector<Rect>& Presented() const { return presented_; }
  /// Shows or hides the window; a hidden window presents nothing.
  /// @param shown true to show it, false to hide it
  void SetShown(bool shown) { shown_ = shown; }
  /// How many frames the compositor has composed (see Canvas::Compositions).
  /// @return the count
  int Compositions() const { return Screen().Compositions(); }

  // Scripted input, read by the next queries and queued as events as real
  // input would be.

  /// Adds `hits` presses of key `code` to its count alone, with no event.
  /// @param code the key's code
  /// @param hits how many presses
  void HitKey(int code, int hits = 1);
  /// Queues the typed character ch (a Text event when it is no control
  /// character).
  /// @param ch the character's code
  void TypeChar(int ch);
  /// Types each character of UTF-8 text, as TypeChar does.
  /// @param utf8 the text
  void TypeText(std::string_view utf8);
  /// A key as a person presses it: the modifier keys of `modifiers` (namespace
  /// mod; their left keys) go down, the key goes down, types ch when it is not
  /// 0, and everything comes up again.
  /// @param code the key's code
  /// @param ch the character it types, or 0
  /// @param modifiers the modifiers held meanwhile
  void PressKey(int code, int ch = 0, int modifiers = 0);
  /// Key `code` goes down and stays down; again while down, it repeats.
  /// @param code the key's code
  void HoldKey(int code);
  /// Key `code` comes up.
  /// @param code the key's code
  void ReleaseKey(int code);
  /// Puts the pointer at window pixel (x, y).
  /// @param x the window pixel's column
  /// @param y the window pixel's row
  void MoveMouse(int x, int y);
  /// Presses (down) or releases mouse button `button` (1 left, 2 right, 3 middle).
  /// @param button the button: 1, 2 or 3
  /// @param down true to press it, false to release it
  void SetButton(int button, bool down);
  /// Press and release between two frames, as a touchpad tap sends them.
  /// @param button the button: 1, 2 or 3
  void Tap(int button);
  /// A finger's click between two frames, as the page's backend sends one
  /// (Release::touch): a tap is button 1, a long press button 2.
  /// @param button the button: 1 or 2
  void TapFinger(int button);
  /// Turns the wheel at the pointer: dy steps away from the user (negative:
  /// toward), dx to the right.
  /// @param dx steps to the right
  /// @param dy steps away from the user
  void TurnWheel(int dx, int dy);
  /// The window gets (in) or loses the keyboard focus.
  /// @param in true when it gets the focus
  void SetFocus(bool in);
  /// The window reports a change of its own (x, y: Event's x and y).
  /// @param change what changed
  /// @param x the event's x
  /// @param y the event's y
  void ChangeWindow(WindowChange change, int x = 0, int y = 0);
  /// Asks the window to close, as its close button does.
  void RequestClose();
  /// Runs action when the simulated clock reaches at_ms: at the first Flip or
  /// WaitInput that gets there. Actions due at the same time run in the
  /// order they were scheduled.
  /// @param at_ms the simulated time to run it at
  /// @param action what to do, given this backend
  void Schedule(int at_ms, std::function<void(HeadlessBackend&)> action);
  /// Sets the simulated clock to ms milliseconds.
  /// @param ms the time
  void SetTime(int ms) { now_ = ms; }

  /// Runs after each Flip has presented: lets a test act between the frames
  /// of loops it does not control (the modal dialogs).
  std::function<void(HeadlessBackend&)> on_flip;

 private:
  std::string title_;
  int flips_ = 0;
  int now_ = 0;
  bool shown_ = true;
  bool fullscreen_ = false;
  Desktop desktop_;
  int restore_width_ = 0;  ///< the window's size before fullscreen
  int restore_height_ = 0;
  std::vector<Rect> presented_;
  void RunDue();
  std::vector<std::uint32_t> window_pixels_;
  /// The input queues and the pacer, kept out of this header so that it
  /// needs none of the library's internal headers.
  struct Internals;
  std::unique_ptr<Internals> internals_;
  std::vector<std::string> messages_;
  struct Heard;
  std::unique_ptr<Heard> said_;
};

}  // namespace glyphconsole::platform
