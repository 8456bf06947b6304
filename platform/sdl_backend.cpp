#include <glyphconsole/platform/sdl_backend.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "internal/input_state.h"
#include "internal/pacer.h"
#include "internal/pumped_backend.h"
#include "internal/x11_keyboard.h"
#include "internal/x11_presenter.h"

// Xlib names its null resource None, a macro that would replace
// WindowChange::None below; nothing here uses Xlib's.
#undef None

namespace glyphconsole::platform {
namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// Our key codes for SDL's; 0 for keys without one.
int KeyCode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
  if (k >= SDLK_F13 && k <= SDLK_F24) return key::F13 + (k - SDLK_F13);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return key::Keypad1 + (k - SDLK_KP_1);
  if (k > 0 && k < 0x80 && PunctuationKey(k) != 0) return PunctuationKey(k);
  switch (k) {
    case SDLK_BACKSPACE: return key::Backspace;
    case SDLK_TAB: return key::Tab;
    case SDLK_RETURN: return key::Enter;
    case SDLK_KP_ENTER: return key::KeypadEnter;
    case SDLK_ESCAPE: return key::Escape;
    case SDLK_SPACE: return key::Space;
    case SDLK_LEFT: return key::Left;
    case SDLK_UP: return key::Up;
    case SDLK_RIGHT: return key::Right;
    case SDLK_DOWN: return key::Down;
    case SDLK_HOME: return key::Home;
    case SDLK_END: return key::End;
    case SDLK_PAGEUP: return key::PageUp;
    case SDLK_PAGEDOWN: return key::PageDown;
    case SDLK_INSERT: return key::Insert;
    case SDLK_DELETE: return key::Delete;
    case SDLK_PAUSE: return key::Pause;
    case SDLK_PRINTSCREEN: return key::Print;
    case SDLK_APPLICATION: return key::Menu;
    case SDLK_CAPSLOCK: return key::CapsLock;
    case SDLK_NUMLOCKCLEAR: return key::NumLock;
    case SDLK_SCROLLLOCK: return key::ScrollLock;
    case SDLK_LSHIFT: return key::LeftShift;
    case SDLK_RSHIFT: return key::RightShift;
    case SDLK_LCTRL: return key::LeftCtrl;
    case SDLK_RCTRL: return key::RightCtrl;
    case SDLK_LALT: return key::LeftAlt;
    case SDLK_RALT:
    case SDLK_MODE: return key::RightAlt;
    case SDLK_LGUI: return key::LeftSuper;
    case SDLK_RGUI: return key::RightSuper;
    case SDLK_KP_0: return key::Keypad0;
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL: return key::KeypadDecimal;
    case SDLK_KP_MULTIPLY: return key::KeypadMultiply;
    case SDLK_KP_PLUS: return key::KeypadAdd;
    case SDLK_KP_MINUS: return key::KeypadSubtract;
    case SDLK_KP_DIVIDE: return key::KeypadDivide;
    default: return 0;
  }
}

// The desktop's scale factor: on X11 from the Xft.dpi resource the desktop
// sets for its programs; 1 where none is announced.
int DesktopScale(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
  return ScaleFromXResources(XResourceManagerString(info.info.x11.display));
}

// SDL numbers the middle button 2 and the right one 3; we number them 3 and 2.
int ButtonNumber(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// What a window event of SDL's reports, None for those not passed on.
WindowChange ChangeOf(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_SHOWN: return WindowChange::Shown;
    case SDL_WINDOWEVENT_HIDDEN: return WindowChange::Hidden;
    case SDL_WINDOWEVENT_EXPOSED: return WindowChange::Exposed;
    case SDL_WINDOWEVENT_MOVED: return WindowChange::Moved;
    case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowChange::Resized;
    case SDL_WINDOWEVENT_MINIMIZED: return WindowChange::Minimized;
    case SDL_WINDOWEVENT_MAXIMIZED: return WindowChange::Maximized;
    case SDL_WINDOWEVENT_RESTORED: return WindowChange::Restored;
    case SDL_WINDOWEVENT_ENTER: return WindowChange::Entered;
    case SDL_WINDOWEVENT_LEAVE: return WindowChange::Left;
    default: return WindowChange::None;
  }
}

class SdlBackend : public PumpedBackend {
 public:
  SdlBackend() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's X11 video takes a DirectColor visual where the screen has one
    // (a 30-bit screen does), whose colours hang on a colormap that a window
    // manager may never install; the pixels are composed for TrueColor. SDL
    // reads this from the environment only; a value the user set stays.
    setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
      throw WindowError(std::string("No display available: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      SDL_Quit();
      throw WindowError("No display available: the program needs a desktop to open its window");
    }
    if (std::strcmp(driver, "x11") == 0) end_on_lost_server_ = std::make_unique<EndOnLostServer>();
  }
  ~SdlBackend() override {
    presenter_.reset();
    window_.reset();
    SDL_Quit();
  }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void OpenWindow(int width, int height, const std::string& title) override {
    presenter_.reset();
    window_.reset();
    // The canvas composes every pixel itself and the changed ones go to the
    // screen as they are. Without this SDL's window surface (used where the
    // presenter below is not) would present through an OpenGL texture, in
    // software where there is no GPU, costing a core's worth of time for a
    // screen that rarely changes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window is shown only once it can be drawn in.
    const bool resizable = Mode() == WindowMode::Resizable;
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height,
                                   SDL_WINDOW_HIDDEN | (resizable ? SDL_WINDOW_RESIZABLE : 0)));
    if (!window_) throw WindowError(std::string("Cannot open the window: ") + SDL_GetError());
    if (resizable) {
      SDL_SetWindowMinimumSize(window_.get(), width, height);
      SDL_Rect usable{};
      const int display = SDL_GetWindowDisplayIndex(window_.get());
      if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{};
      const int scale =
          OpeningScale(width, height, DesktopScale(window_.get()), usable.w, usable.h);
      if (scale > 1) {
        SDL_SetWindowSize(window_.get(), width * scale, height * scale);
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
    // On X11 the pixels are put into the window by us; elsewhere, or on a
    // visual we cannot draw in, through SDL's window surface.
    presenter_ = X11Presenter::Attach(window_.get(), width, height);
    if (!presenter_ && !SDL_GetWindowSurface(window_.get())) {
      window_.reset();
      throw WindowError(std::string("Cannot draw in the window: ") + SDL_GetError());
    }
    Screen().Open(width, height);
    SDL_ShowWindow(window_.get());
    ShowIn(width, height);
    FollowWindowSize();
    SDL_StartTextInput();
    pacer_.Start(Millisecs());
  }

  // Events are taken once, after the sleep, so the next frame sees all that
  // came meanwhile; the window's state is as the last of them left it.
  void Flip() override {
    const bool shown = window_ && (SDL_GetWindowFlags(window_.get()) &
                                   (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    // A size the last events brought is followed before presenting, so that
    // a frame is never put at the old size's place.
    if (window_) FollowWindowSize();
    const auto& changed = Screen().Present(shown);
    const int wait = pacer_.Advance(Millisecs());
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    if (!changed.empty()) Show(changed);
    Pump();
  }

  void SetFullscreen(bool on) override {
    if (!window_ || on == Fullscreen()) return;
    SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    FollowWindowSize();
  }
  bool Fullscreen() override {
    return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // A window opens centred on the first display (SDL_WINDOWPOS_CENTERED).
  std::optional<Area> UsableArea() override {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
      return std::nullopt;
    }
    return Area{usable.w, usable.h};
  }

  void MessageBox(const std::string& caption, const std::string& text) override {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(),
                                 window_.get()) != 0) {
      std::cerr << caption << ": " << text << '\n';
    }
  }

  // Milliseconds of the system's steady clock, like an uptime counter, so the
  // seed taken from it differs from run to run; it wraps in 32 bits.
  int Millisecs() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<int>(static_cast<std::uint32_t>(ms.count()));
  }

 private:
  // Fits the console into the window's drawing area as it is now: on X11
  // the size the server reports, since SDL's is the one it asked for (a
  // fullscreen that no window manager carries out leaves the window as it
  // was, while SDL takes the screen's size).
  void FollowWindowSize() {
    int w = 0, h = 0;
    if (!keyboard_ || !keyboard_->WindowSize(w, h)) SDL_GetWindowSize(window_.get(), &w, &h);
    ShowIn(w, h);
  }

  // Puts the changed rectangles of the canvas, scaled as Shown() says, into
  // the window's surface and hands them to the screen; a whole frame also
  // paints the border black. A surface that cannot take them (lost with a
  // resize) is fetched again and given the whole frame next time.
  void Show(const std::vector<Rect>& changed) {
    if (presenter_) {
      presenter_->Show(Screen().Pixels(), changed, Shown());
      return;
    }
    // A surface lost with a resize is made again at the window's size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    const View& view = Shown();
    if (!surface || surface->w < view.window_width || surface->h < view.window_height) {
      Screen().PresentWhole();
      return;
    }
    // The canvas's own format is scaled straight into the surface; any other
    // is scaled into a buffer of the canvas's format and converted from it.
    const bool straight = surface->format->format == SDL_PIXELFORMAT_RGB888;
    const std::ptrdiff_t pitch = straight ? surface->pitch / 4 : view.window_width;
    if (!straight) {
      staging_.resize(static_cast<std::size_t>(view.window_width) *
                      static_cast<std::size_t>(view.window_height));
    }
    auto* target = straight ? static_cast<std::uint32_t*>(surface->pixels) : staging_.data();
    const auto& pixels = Screen().Pixels();
    rects_.clear();
    for (const Rect& r : changed) {
      const Rect out = ToWindow(view, r);
      if (out.w == 0) continue;
      ScaleInto(view, pixels.data(), r, target, pitch);
      if (!straight) {
        const std::uint32_t* from =
            staging_.data() + static_cast<std::ptrdiff_t>(out.y) * pitch + out.x;
        auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(out.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(out.x) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_RGB888, from, view.window_width * 4,
                          surface->format->format, to, surface->pitch);
      }
      rects_.push_back({out.x, out.y, out.w, out.h});
    }
    if (changed.size() == 1 && changed[0] == Rect{0, 0, WindowWidth(), WindowHeight()}) {
      const Border border = BorderOf(view);
      for (int i = 0; i < border.count; ++i) {
        const Rect& b = border.rects[static_cast<std::size_t>(i)];
        rects_.push_back({b.x, b.y, b.w, b.h});
        SDL_FillRect(surface, &rects_.back(), SDL_MapRGB(surface->format, 0, 0, 0));
      }
    }
    if (!rects_.empty() && SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(),
                                                        static_cast<int>(rects_.size())) != 0) {
      Screen().PresentWhole();
    }
  }

  // The input queries come a dozen to a frame, and each look at X's queue is
  // a system call; within one millisecond they get the same answers anyway.
  void Poll() override {
    if (Millisecs() != last_pump_) Pump();
  }

  // Sleeps in the kernel until one of the X connections (or SDL, on other
  // displays) has something.
  void Sleep(int timeout_ms) override {
    if (keyboard_) {
      keyboard_->Wait(timeout_ms);
    } else {
      SDL_WaitEventTimeout(nullptr, timeout_ms);
    }
  }

  // Input comes from events, so a press and release between two frames are
  // both seen.
  void Pump() override {
    last_pump_ = Millisecs();
    // On X11 the keys come on a connection of their own (X11Keyboard), set
    // up once for each window.
    if (window_ && SDL_GetWindowID(window_.get()) != keyboard_window_) {
      keyboard_window_ = SDL_GetWindowID(window_.get());
      keyboard_ = X11Keyboard::Attach(window_.get());
    }
    input_.SetTime(last_pump_);
    if (keyboard_) keyboard_->Drain(input_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: input_.RequestClose(); break;
        case SDL_WINDOWEVENT: WindowEvent(e.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          // On X11 the keys came through the keyboard connection instead.
          if (keyboard_) break;
          const int code = KeyCode(e.key.keysym.sym);
          input_.Key(code, e.type == SDL_KEYDOWN);
          const int plain = PlainKey(code) != 0 ? PlainKey(code) : code;
          if (e.type == SDL_KEYDOWN && (plain == key::Enter || plain == key::Backspace)) {
            input_.Type(plain);
          }
          break;
        }
        case SDL_TEXTINPUT:
          ForEachCodePoint(e.text.text, [this](int cp) {
            if (cp >= 32 && cp != 127) input_.Type(cp);
          });
          break;
        case SDL_MOUSEMOTION: input_.Motion(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const int b = ButtonNumber(e.button.button);
          input_.Move(e.button.x, e.button.y);
          input_.Button(b, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        case SDL_MOUSEWHEEL: {
          const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
          input_.Move(e.wheel.mouseX, e.wheel.mouseY);
          input_.Wheel(flip * e.wheel.x, flip * e.wheel.y);
          break;
        }
        default: break;
      }
    }
  }

  void WindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      // The screen lost the window's pixels, or shows it again after it
      // was hidden: present it whole.
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED: Screen().PresentWhole(); break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        FollowWindowSize();
        Screen().PresentWhole();
        break;
      // On X11 the keyboard connection reports the focus with the keys.
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!keyboard_) input_.Focus(w.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
      default: break;
    }
    const WindowChange change = ChangeOf(w.event);
    if (change == WindowChange::Resized) {
      // The size the window has, which SDL's event may not tell.
      input_.WindowChanged(change, Shown().window_width, Shown().window_height);
    } else if (change == WindowChange::Moved) {
      input_.WindowChanged(change, w.data1, w.data2);
    } else if (change != WindowChange::None) {
      input_.WindowChanged(change);
    }
  }

  std::unique_ptr<EndOnLostServer> end_on_lost_server_;
  WindowPtr window_;
  std::unique_ptr<X11Presenter> presenter_;  // null where SDL's window surface presents
  std::vector<SDL_Rect> rects_;
  std::vector<std::uint32_t> staging_;  // the scaled picture, for surfaces of other formats
  int last_pump_ = 0;
  std::unique_ptr<X11Keyboard> keyboard_;
  Uint32 keyboard_window_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace glyphconsole::platform
