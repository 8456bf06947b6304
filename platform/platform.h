/// @file
/// The desktop services the console layer and its programs run on: one
/// window with 2D drawing, glyph sheets, keyboard and mouse (polled counters
/// and an event queue), a message box and the millisecond clock. Three
/// backends implement it: SDL2 for a real window, the page's canvas in a web
/// browser (web/web_backend.h) and an in-memory one that tests drive frame by
/// frame.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "accessibility.h"
#include "canvas.h"
#include "pixelmap.h"
#include "sheet.h"
#include "view.h"

namespace glyphconsole::platform {

/// Key codes for KeyHits, KeyHeld and key events. They follow the Windows
/// virtual-key numbering: letters are their capitals' codes ('A' to 'Z'),
/// digits their characters' ('0' to '9'), F1 to F24 are 112 to 135. A key on
/// the left or right (Shift, Ctrl, Alt) has a code of its own and also counts
/// as the plain one: a press of LeftShift is a hit of LeftShift and of Shift,
/// and either Shift held makes Shift held. The keypad's Enter counts as Enter
/// in the same way. Punctuation keys are named after what they type on a US
/// layout; on other layouts a key that types something else has no code.
namespace key {
/// @{
/// The code of the key its name says.
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int KeypadEnter = 14;  ///< unused in the Windows numbering
inline constexpr int Shift = 16;
inline constexpr int Ctrl = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Print = 44;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int LeftSuper = 91;  ///< the Windows or Command key
inline constexpr int RightSuper = 92;
inline constexpr int Menu = 93;
/// The keypad's digits, whether Num Lock is on or not; Keypad0 + n for digit n.
inline constexpr int Keypad0 = 96;
inline constexpr int Keypad1 = 97;
inline constexpr int Keypad2 = 98;
inline constexpr int Keypad3 = 99;
inline constexpr int Keypad4 = 100;
inline constexpr int Keypad5 = 101;
inline constexpr int Keypad6 = 102;
inline constexpr int Keypad7 = 103;
inline constexpr int Keypad8 = 104;
inline constexpr int Keypad9 = 105;
inline constexpr int KeypadMultiply = 106;
inline constexpr int KeypadAdd = 107;
inline constexpr int KeypadSubtract = 109;
inline constexpr int KeypadDecimal = 110;
inline constexpr int KeypadDivide = 111;
/// F1 + n - 1 for Fn, n from 1 to 24.
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
inline constexpr int F6 = 117;
inline constexpr int F7 = 118;
inline constexpr int F8 = 119;
inline constexpr int F9 = 120;
inline constexpr int F10 = 121;
inline constexpr int F11 = 122;
inline constexpr int F12 = 123;
inline constexpr int F13 = 124;
inline constexpr int F14 = 125;
inline constexpr int F15 = 126;
inline constexpr int F16 = 127;
inline constexpr int F17 = 128;
inline constexpr int F18 = 129;
inline constexpr int F19 = 130;
inline constexpr int F20 = 131;
inline constexpr int F21 = 132;
inline constexpr int F22 = 133;
inline constexpr int F23 = 134;
inline constexpr int F24 = 135;
inline constexpr int NumLock = 144;
inline constexpr int ScrollLock = 145;
inline constexpr int LeftShift = 160;
inline constexpr int RightShift = 161;
inline constexpr int LeftCtrl = 162;
inline constexpr int RightCtrl = 163;
inline constexpr int LeftAlt = 164;
inline constexpr int RightAlt = 165;      ///< AltGr on layouts that have it
inline constexpr int Semicolon = 186;     ///< `;`
inline constexpr int Equals = 187;        ///< `=`
inline constexpr int Comma = 188;         ///< `,`
inline constexpr int Minus = 189;         ///< `-`
inline constexpr int Period = 190;        ///< `.`
inline constexpr int Slash = 191;         ///< `/`
inline constexpr int Grave = 192;         ///< `` ` ``
inline constexpr int LeftBracket = 219;   ///< `[`
inline constexpr int Backslash = 220;     ///< backslash
inline constexpr int RightBracket = 221;  ///< `]`
inline constexpr int Apostrophe = 222;    ///< `'`
/// Enter (or the keypad's Enter) pressed while Alt is held: counted by
/// KeyHits, and queued as a KeyDown event of its own (repeating as Enter
/// does, with no KeyUp) just after Enter's. The press also counts and is
/// queued as Enter.
inline constexpr int AltEnter = 255;
/// The first of eight codes that no keyboard key has (OnScreen1 + n - 1 for
/// the nth), for controls on the screen to press as keys: a page's touch
/// controls (web/web_backend.h).
inline constexpr int OnScreen1 = 232;
/// @}
inline constexpr int Count = 256;  ///< codes are below this
}  // namespace key

/// The modifiers held, as Modifiers() and Event::modifiers report them: an OR
/// of these flags, either key of a pair setting its flag.
namespace mod {
inline constexpr int Shift = 1;  ///< either Shift
inline constexpr int Ctrl = 2;   ///< either Ctrl
inline constexpr int Alt = 4;    ///< either Alt (AltGr is RightAlt)
inline constexpr int Super = 8;  ///< either Windows or Command key
}  // namespace mod

/// Mouse buttons: 1 left, 2 right, 3 middle.
inline constexpr int MouseButtons = 3;

/// Where a button was let go, in the console's pixels (see MouseX), and when:
/// `order` grows with every release of any button, so the later of two
/// releases is known.
struct Release {
  int x = 0;                ///< the console pixel's column
  int y = 0;                ///< the console pixel's row
  std::uint64_t order = 0;  ///< grows with each release of any button
  bool on_border = false;   ///< let go in the window but outside the console's picture
  bool touch = false;       ///< a finger's click on a touch screen, not a mouse button's
};

/// A size in pixels.
struct Area {
  int width = 0;   ///< pixels across
  int height = 0;  ///< pixels down
};

/// How OpenWindow opens the window.
enum class WindowMode {
  /// Exactly the size asked for, which the user cannot change.
  Fixed,
  /// The user may resize it, to no less than the size asked for; it opens at
  /// the desktop's scale factor times that size where the desktop announces
  /// one, as far as the screen's usable area allows.
  Resizable,
};

/// What an Event tells of.
enum class EventType : std::uint8_t {
  KeyDown,     ///< a key went down, or repeats while held (Event::repeat)
  KeyUp,       ///< a key came up
  Text,        ///< a character was typed (Event::code is its Unicode code point)
  ButtonDown,  ///< a mouse button went down
  ButtonUp,    ///< a mouse button came up
  Motion,      ///< the pointer moved
  Wheel,       ///< the wheel turned (Event::wheel_x, Event::wheel_y)
  FocusIn,     ///< the window got the keyboard focus
  FocusOut,    ///< the window lost it; every held key counts as up from now
  Close,       ///< the window was asked to close (CloseRequested reports it too)
  Window,      ///< the window itself changed (Event::window)
};

/// What a Window event reports.
enum class WindowChange : std::uint8_t {
  None,       ///< not a Window event
  Shown,      ///< mapped on the screen
  Hidden,     ///< unmapped
  Exposed,    ///< the screen lost some of its pixels (the next Flip presents it whole)
  Moved,      ///< moved; Event::x and Event::y are its new position on the screen
  Resized,    ///< resized; Event::x and Event::y are its new width and height
  Minimized,  ///< iconified
  Maximized,  ///< maximized
  Restored,   ///< back from minimized or maximized
  Entered,    ///< the pointer came into it
  Left,       ///< the pointer left it
};

/// One piece of input, as the event queue keeps it (see Backend::PollEvent).
struct Event {
  EventType type = EventType::KeyDown;  ///< what it tells of
  /// KeyDown and KeyUp: the key's code (see namespace key; a left or right
  /// key gives its own code, not the plain one; keys without a code are not
  /// queued).
  /// Text: the Unicode code point typed. ButtonDown and ButtonUp: the button
  /// (1 left, 2 right, 3 middle).
  int code = 0;
  /// KeyDown: whether it is the auto-repeat of a held key rather than a press.
  bool repeat = false;
  /// The modifiers held just after it happened (namespace mod).
  int modifiers = 0;
  /// Buttons, Motion and Wheel: the pointer in the console's pixels, as
  /// MouseX and MouseY give it. Window events Moved and Resized: the new
  /// position or size.
  int x = 0;
  int y = 0;  ///< the row, as x is the column
  /// Buttons, Motion and Wheel: the pointer is on the black border around a
  /// scaled picture, outside the console.
  bool on_border = false;
  /// ButtonDown and ButtonUp: a finger's click on a touch screen, not a
  /// mouse button's.
  bool touch = false;
  /// Buttons, Motion and Wheel read through display::PollEvent or
  /// display::WaitEvent: the console cell under (x, y), as display::UpdateMouse
  /// reckons cells (outside the console, -1 among others, on the border).
  /// -1 for every other event, and for every event taken from the backend
  /// directly, which knows no cells.
  int cell_x = -1;
  int cell_y = -1;  ///< the cell's row, as cell_x is its column
  /// Wheel: steps turned, positive away from the user (y) and to the right
  /// (x); a turn of one notch is 1.
  int wheel_x = 0;
  int wheel_y = 0;  ///< steps away from the user, as wheel_x is to the right
  /// Window: what changed.
  WindowChange window = WindowChange::None;
  /// Millisecs() when the backend took it.
  int time = 0;
  /// Equal when all fields are.
  /// @return true when all fields are equal
  bool operator==(const Event&) const = default;
};

/// How many events the queue holds: once full, each new event drops the
/// oldest, so a program that never reads the queue costs no more memory.
inline constexpr int EventCapacity = 1024;
/// A timeout for WaitInput and WaitEvent: wait as long as it takes.
inline constexpr int WaitForever = -1;
/// A number of frames for IdleFrames: every frame until input comes.
inline constexpr int IdleForever = std::numeric_limits<int>::max();

/// Thrown when the window cannot be opened; carries the reason.
class WindowError : public std::runtime_error {
 public:
  /// The error with the reason as its message.
  using std::runtime_error::runtime_error;
};

/// How a console's cells are drawn, for a backend that shows cells rather
/// than pixels (the terminal's, see Backend::DescribeCells): a cell's size,
/// the sheet drawn in the cells' background colours and the character each
/// glyph stands for.
struct CellLook {
  int width = 8;   ///< a cell's width in console pixels (glyph width × scale)
  int height = 8;  ///< a cell's height in console pixels
  /// The sheet whose glyphs fill what the glyph leaves of a cell, drawn in
  /// the cell's background colour; null when there is none.
  std::shared_ptr<const Sheet> background;
  /// The Unicode character each glyph of the sheets stands for (0 for an
  /// empty glyph); glyphs from 256 on show as "?".
  std::array<char32_t, 256> characters{};
};

/// The services the console layer draws and reads through. One is installed
/// at a time (Install); the library reaches it through Get. A backend of
/// one's own implements the virtual calls and opens Screen() in OpenWindow.
class Backend {
 public:
  virtual ~Backend() = default;

  // The window.

  /// Opens a window for a console of width × height pixels with the title,
  /// as the window mode says, or throws WindowError with the reason;
  /// implementations open Screen() at that size. The
  /// console keeps that size whatever the window's: drawing, WindowWidth,
  /// WindowHeight and the mouse are in its pixels, and the window shows its
  /// picture as Shown() says.
  /// @param width the console's width in pixels, above 0
  /// @param height the console's height in pixels, above 0
  /// @param title the window's title, in UTF-8
  virtual void OpenWindow(int width, int height, const std::string& title) = 0;
  /// The console's width in pixels (0 before OpenWindow).
  /// @return the width
  int WindowWidth() const { return canvas_.Width(); }
  /// The console's height in pixels (0 before OpenWindow).
  /// @return the height
  int WindowHeight() const { return canvas_.Height(); }
  /// How the next OpenWindow opens the window: Fixed (the default, the
  /// console's own size) or Resizable.
  /// @param mode the mode of the windows opened from now on
  void SetWindowMode(WindowMode mode) { mode_ = mode; }
  /// The mode SetWindowMode set.
  /// @return the mode
  WindowMode Mode() const { return mode_; }
  /// The usable area of the screen the next window opens on (the screen less
  /// its panels), in pixels; none when the backend cannot tell, as a backend
  /// of one's own that does not override this.
  /// @return the area, or none
  virtual std::optional<Area> UsableArea() { return std::nullopt; }
  /// Enters (on) or leaves desktop fullscreen: the window covers the screen
  /// at the desktop's own video mode, and leaving gives it back its size.
  /// Either shows the console as Shown() says.
  /// @param on true to enter fullscreen, false to leave it
  virtual void SetFullscreen(bool on) = 0;
  /// Whether the window is fullscreen now.
  /// @return true when fullscreen
  virtual bool Fullscreen() = 0;
  /// Tells a backend that shows cells rather than pixels how the console's
  /// cells are drawn; display::OpenConsole does, before OpenWindow. Backends
  /// of pixels ignore it.
  /// @param look the cells' size, background sheet and characters
  virtual void DescribeCells([[maybe_unused]] const CellLook& look) {}
  /// Whether the console is shown in a text terminal, as cells of
  /// characters (MakeTerminalBackend), rather than as pixels.
  /// @return true in a terminal
  virtual bool InTerminal() const { return false; }
  /// How the console's picture lies in the window now: scaled by the largest
  /// whole number that fits, centred, black around (see FitView).
  /// @return the view, as FitView gives it for the window's size now
  const View& Shown() const { return view_; }

  // Drawing, composed by both backends alike (see Canvas for the model).

  /// Starts a frame on a black window.
  void Clear() { canvas_.Clear(); }
  /// Sets the drawing colour, each channel 0..255; glyphs are multiplied by it.
  /// @param r red
  /// @param g green
  /// @param b blue
  void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) { canvas_.SetColor(r, g, b); }
  /// Sets the drawing scale: each glyph pixel and rectangle unit covers
  /// sx × sy window pixels.
  /// @param sx window pixels across per glyph pixel
  /// @param sy window pixels down per glyph pixel
  void SetScale(int sx, int sy) { canvas_.SetScale(sx, sy); }
  /// Cuts `pixels` into `glyphs` cells of glyph_width × glyph_height, applying
  /// the mask colour to images without alpha and thresholding alpha at one
  /// half. Null when the image holds fewer cells or a size is 0.
  /// @param pixels the sheet's image, glyphs in rows from the top left
  /// @param glyph_width a glyph's width in pixels
  /// @param glyph_height a glyph's height in pixels
  /// @param glyphs how many glyphs to cut
  /// @return the sheet, or null
  std::shared_ptr<const Sheet> MakeSheet(const PixelMap& pixels, int glyph_width, int glyph_height,
                                         int glyphs) const {
    return Sheet::Cut(pixels, glyph_width, glyph_height, glyphs, mask_);
  }
  /// Draws a glyph with its top-left pixel at (x, y), scaled by the current
  /// scale, each pixel multiplied by the current colour.
  /// @param sheet the sheet the glyph is taken from
  /// @param glyph the glyph's number in the sheet
  /// @param x the window column of its left edge
  /// @param y the window row of its top edge
  void DrawGlyph(const Sheet& sheet, int glyph, int x, int y) {
    canvas_.DrawGlyph(sheet, glyph, x, y);
  }
  /// Fills w × h at (x, y); the size is multiplied by the current scale.
  /// @param x the window column of the left edge
  /// @param y the window row of the top edge
  /// @param w the width, in units of the scale
  /// @param h the height, in units of the scale
  void FillRect(int x, int y, int w, int h) { canvas_.FillRect(x, y, w, h); }
  /// A line in window pixels, both end points included, unscaled.
  /// @param x1 the first end's column
  /// @param y1 the first end's row
  /// @param x2 the other end's column
  /// @param y2 the other end's row
  void DrawLine(int x1, int y1, int x2, int y2) { canvas_.DrawLine(x1, y1, x2, y2); }
  /// Presents what changed since the last flip, paced to 60 frames per second
  /// (it sleeps until the frame is due).
  virtual void Flip() = 0;
  /// What has been drawn so far: 0xRRGGBB per pixel, row by row.
  /// @return WindowWidth() × WindowHeight() pixels
  std::vector<std::uint32_t> ReadPixels() const { return canvas_.Pixels(); }

  // Input, polled: what arrived is kept until it is asked for.

  /// How many times key `code` (see namespace key) was pressed since the
  /// last ask about it; asking resets the count.
  /// @param code the key's code
  /// @return the presses since the last ask
  virtual int KeyHits(int code) = 0;
  /// The next typed character from the queue, 0 when it is empty.
  /// @return the character's code, or 0
  virtual int NextChar() = 0;
  /// Drops every pending key hit, typed character, button release and queued
  /// event; whether a key or button is down stays as it is.
  virtual void FlushInput() = 0;
  /// The pointer's column in the console's pixels: that of the console pixel
  /// under it, whatever the window's size (may lie outside the console, on
  /// the black border or outside the window while a button is held).
  /// @return the console column under the pointer
  virtual int MouseX() = 0;
  /// The pointer's row in the console's pixels.
  /// @return the console row under the pointer
  virtual int MouseY() = 0;
  /// Whether the pointer is in the window but outside the console's picture
  /// (on the black border around it).
  /// @return true on the border
  virtual bool MouseOnBorder() = 0;
  /// Whether mouse button `button` (1 left, 2 right, 3 middle) is down now.
  /// @param button the button: 1, 2 or 3
  /// @return true while it is down
  virtual bool MouseDown(int button) = 0;
  /// How many times button `button` was released since the last ask;
  /// asking resets it.
  /// @param button the button: 1, 2 or 3
  /// @return the releases since the last ask
  virtual int ReleaseCount(int button) = 0;
  /// The last of the releases that the latest ReleaseCount(button) reported,
  /// with where and in which order it happened; none when it reported none.
  /// @param button the button: 1, 2 or 3
  /// @return the release, or none
  virtual std::optional<Release> LastRelease(int button) = 0;
  /// Whether the window was asked to close; asking clears the request.
  /// @return true when a close was asked for since the last ask
  virtual bool CloseRequested() = 0;

  // Input as it happened: held keys and the event queue. Every piece of
  // input is recorded for the counters above and queued as an Event alike,
  // so a program may read either or both. A backend of one's own that does
  // not override these has no held keys and no events.

  /// Whether key `code` (see namespace key) is down now.
  /// @param code the key's code
  /// @return true while it is down
  virtual bool KeyHeld([[maybe_unused]] int code) { return false; }
  /// The modifiers held now (namespace mod flags, OR-ed).
  /// @return the flags held
  virtual int Modifiers() { return 0; }
  /// Takes the oldest queued event; none when the queue is empty. Its cells
  /// are -1: display::PollEvent gives the same event with its cell.
  /// @return the event, or none
  virtual std::optional<Event> PollEvent() { return std::nullopt; }
  /// Blocks until input arrives, or timeout_ms milliseconds pass (WaitForever:
  /// no limit), using no processor time meanwhile. Returns true at once when
  /// input arrived since the previous wait returned, whether or not it was
  /// read; false when the time ran out. The counters and the queue then hold
  /// what came. The default, for a backend with no events, returns false at
  /// once.
  /// @param timeout_ms the longest wait in milliseconds, or WaitForever
  /// @return true when input came, false when the time ran out
  virtual bool WaitInput([[maybe_unused]] int timeout_ms) { return false; }
  /// The oldest queued event, waiting for one as WaitInput does when the
  /// queue is empty; none when timeout_ms milliseconds (WaitForever: no
  /// limit) ran out first. display::WaitEvent is this and nothing more but
  /// the event's cell.
  /// @param timeout_ms the longest wait in milliseconds, or WaitForever
  /// @return the event, or none
  std::optional<Event> WaitEvent(int timeout_ms);
  /// Sleeps through frames that would draw nothing new, as WaitInput sleeps,
  /// keeping the pacing's schedule: called right after Flip, when the program
  /// knows that the coming frames would draw exactly what the last one drew
  /// and do nothing unless input comes. It sleeps until the frame due after
  /// `frames` more, or the first frame due at or after until_ms, whichever
  /// is sooner; input (a window change too) ends the sleep at the first frame
  /// due at or after it came, so the next frame reads it as a loop that runs
  /// every frame would. A program that counts frames adds the result to its
  /// count; its next frame then runs at the time and with the count it would
  /// have had. The default, for a backend that does not pace its frames,
  /// returns 0 at once: the program runs every frame.
  /// @param frames how many of the coming frames would draw nothing new
  /// (IdleForever: every one until input)
  /// @param until_ms a time of the Millisecs() clock when the picture changes
  /// (a clock's next second); none when only the frame count tells
  /// @return how many frames it slept through: 0 at once for input that came
  /// since the last wait or when the next frame is due to change
  virtual int IdleFrames([[maybe_unused]] int frames,
                         [[maybe_unused]] std::optional<int> until_ms) {
    return 0;
  }

  /// Shows text in a modal message box with a warning icon and the caption.
  /// @param caption the box's caption, in UTF-8
  /// @param text the message, in UTF-8
  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
  /// The millisecond clock.
  /// @return milliseconds since an arbitrary start, wrapping around
  virtual int Millisecs() = 0;

  /// Mask colour for images without alpha: pixels of exactly this colour
  /// become transparent when a sheet is made.
  /// @param r red
  /// @param g green
  /// @param b blue
  void SetMaskColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    mask_ = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  /// The mask colour, 0xRRGGBB.
  /// @return the colour
  std::uint32_t MaskColor() const { return mask_; }

  /// What the program tells a screen reader (see Accessibility): the page's
  /// backend shows it as the page's accessibility tree, StartSpeech speaks
  /// it and the headless backend records it.
  /// @return the accessibility state and its listeners
  Accessibility& Access() { return access_; }
  /// The same, to read.
  /// @return the accessibility state
  const Accessibility& Access() const { return access_; }

 protected:
  /// Reading what was drawn composes what is pending, which changes no pixel
  /// the frame draws, so it is allowed on a const backend.
  /// @return the canvas the backend draws on
  Canvas& Screen() const { return canvas_; }
  /// The window's drawing area is now width × height pixels: the console is
  /// fitted into it again, and presented whole when that moved it.
  /// @param width the drawing area's width in pixels
  /// @param height the drawing area's height in pixels
  void ShowIn(int width, int height) {
    const View view = FitView(canvas_.Width(), canvas_.Height(), width, height);
    if (view == view_) return;
    view_ = view;
    canvas_.PresentWhole();
  }

 private:
  mutable Canvas canvas_;
  Accessibility access_;
  std::uint32_t mask_ = 0;
  WindowMode mode_ = WindowMode::Fixed;
  View view_;
};

/// The backend in use; one must have been installed.
/// @return the backend
Backend& Get();
/// Makes backend the one in use, replacing (and destroying) the one before:
/// MakeSdlBackend() for a real window, a HeadlessBackend for tests.
/// @param backend the backend to use from now on
void Install(std::unique_ptr<Backend> backend);
/// The backend of a real window where the program is built for: SDL's
/// (MakeSdlBackend) on the desktop, the page's canvas (MakeWebBackend) in a
/// browser. On the desktop a text terminal's instead (MakeTerminalBackend)
/// when GLYPHCONSOLE_BACKEND=terminal is in the environment, or when there is
/// no display (neither DISPLAY nor WAYLAND_DISPLAY is set, and
/// GLYPHCONSOLE_BACKEND is not "window") and standard input and output are
/// a terminal. Throws WindowError when there is no display.
/// @return the new backend
std::unique_ptr<Backend> MakeWindowBackend();
/// The backend a program's arguments and environment ask for:
/// GLYPHCONSOLE_BACKEND=terminal or =window in the environment chooses
/// outright; otherwise `--terminal` among the arguments asks for a text
/// terminal (MakeTerminalBackend), and without it MakeWindowBackend
/// chooses. In a browser it is always the page's. Throws WindowError when
/// the one asked for cannot be had.
/// @param argc the number of arguments, as main has it
/// @param argv the arguments, as main has them
/// @return the new backend
std::unique_ptr<Backend> MakeBackend(int argc, const char* const* argv);
/// Whether a backend has been installed.
/// @return true once Install has run
bool Installed();

/// Writes what the console shows as an 8-bit RGB PNG file at path: its own
/// pixels, WindowWidth() × WindowHeight() as drawn so far (what the last
/// Flip presented, with anything drawn since), before the window scales and
/// centres them (see Backend::Shown). The file is written atomically, as
/// WriteFileAtomically does: a temporary file beside it, flushed, then
/// renamed over it, so that path holds either its old content or the whole
/// screenshot and a failure leaves nothing behind.
/// @param backend the backend whose console is saved
/// @param path the file to write; "\" is accepted as a separator
/// @return no error once the file is in place; std::errc::invalid_argument
///   when no window is open, std::errc::not_enough_memory when the picture
///   could not be encoded, or the error of the write that failed (a full
///   disk, a read-only or missing directory)
std::error_code SaveScreenshot(const Backend& backend, const std::string& path);

/// SaveScreenshot of the backend in use (Get()), which must be installed.
/// @param path the file to write; "\" is accepted as a separator
/// @return as SaveScreenshot(backend, path) returns
std::error_code SaveScreenshot(const std::string& path);

}  // namespace glyphconsole::platform
