#include "platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_state.h"
#include "platform/pacer.h"
#include "platform/x11_keyboard.h"
#include "platform/x11_presenter.h"

namespace platform {
namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// Our key codes for SDL's; 0 for keys the console layer doesn't use.
int KeyCode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE: return key::Backspace;
    case SDLK_TAB: return key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::Enter;
    case SDLK_ESCAPE: return key::Escape;
    case SDLK_SPACE: return key::Space;
    case SDLK_LEFT: return key::Left;
    case SDLK_UP: return key::Up;
    case SDLK_RIGHT: return key::Right;
    case SDLK_DOWN: return key::Down;
    default: return 0;
  }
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

// Code points of a UTF-8 string.
std::vector<int> DecodeUtf8(const char* s) {
  std::vector<int> out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    int cp = *p, extra = 0;
    if (cp >= 0xF0) {
      cp &= 0x07;
      extra = 3;
    } else if (cp >= 0xE0) {
      cp &= 0x0F;
      extra = 2;
    } else if (cp >= 0xC0) {
      cp &= 0x1F;
      extra = 1;
    }
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3F);
    out.push_back(cp);
  }
  return out;
}

class SdlBackend : public Backend {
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
      throw WindowError("No display available: the game needs a desktop to open its window");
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
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_HIDDEN));
    if (!window_) throw WindowError(std::string("Cannot open the window: ") + SDL_GetError());
    // On X11 the pixels are put into the window by us; elsewhere, or on a
    // visual we cannot draw in, through SDL's window surface.
    presenter_ = X11Presenter::Attach(window_.get(), width, height);
    if (!presenter_ && !SDL_GetWindowSurface(window_.get())) {
      window_.reset();
      throw WindowError(std::string("Cannot draw in the window: ") + SDL_GetError());
    }
    Screen().Open(width, height);
    SDL_ShowWindow(window_.get());
    SDL_StartTextInput();
    pacer_.Start(Millisecs());
  }

  // Events are taken once, after the sleep, so the next frame sees all that
  // came meanwhile; the window's state is as the last of them left it.
  void Flip() override {
    const bool shown = window_ && (SDL_GetWindowFlags(window_.get()) &
                                   (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    const auto& changed = Screen().Present(shown);
    const int wait = pacer_.Advance(Millisecs());
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    if (!changed.empty()) Show(changed);
    Pump();
  }

  int KeyHits(int code) override {
    Poll();
    return input_.TakeHits(code);
  }
  int NextChar() override {
    Poll();
    return input_.TakeChar();
  }
  void FlushInput() override {
    Pump();
    input_.Flush();
  }
  int MouseX() override {
    Poll();
    return input_.X();
  }
  int MouseY() override {
    Poll();
    return input_.Y();
  }
  bool MouseDown(int button) override {
    Poll();
    return input_.Down(button);
  }
  int ReleaseCount(int button) override {
    Poll();
    return input_.TakeReleases(button);
  }
  // No pump: it tells of the releases that ReleaseCount already took.
  std::optional<Release> LastRelease(int button) override { return input_.TakenRelease(button); }
  bool CloseRequested() override {
    Poll();
    return input_.TakeClose();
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
  // Hands the changed rectangles of the canvas to the screen, cut at the
  // window's size; a whole frame also paints the window black beyond the
  // canvas, so that no old pixels stay there.
  void Show(const std::vector<Rect>& changed) {
    int window_w = 0, window_h = 0;
    SDL_GetWindowSize(window_.get(), &window_w, &window_h);
    if (presenter_) {
      presenter_->Show(Screen().Pixels(), changed, window_w, window_h);
      return;
    }
    // A surface lost with a resize is made again at the window's size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) {
      Screen().PresentWhole();
      return;
    }
    const int width = Screen().Width(), height = Screen().Height();
    const int visible_w = std::min(width, surface->w), visible_h = std::min(height, surface->h);
    const auto& pixels = Screen().Pixels();
    const int pitch = width * 4;
    rects_.clear();
    for (const Rect& r : changed) {
      const int w = std::min(r.x + r.w, visible_w) - r.x, h = std::min(r.y + r.h, visible_h) - r.y;
      if (w <= 0 || h <= 0) continue;
      const std::uint32_t* from =
          pixels.data() + static_cast<std::size_t>(r.y) * static_cast<std::size_t>(width) + r.x;
      auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(r.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(r.x) * surface->format->BytesPerPixel;
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, from, pitch, surface->format->format, to,
                        surface->pitch);
      rects_.push_back({r.x, r.y, w, h});
    }
    if (changed.size() == 1 && changed[0] == Rect{0, 0, width, height}) {
      for (SDL_Rect beyond : {SDL_Rect{width, 0, surface->w - width, surface->h},
                              SDL_Rect{0, height, visible_w, surface->h - height}}) {
        if (beyond.w <= 0 || beyond.h <= 0) continue;
        SDL_FillRect(surface, &beyond, 0);
        rects_.push_back(beyond);
      }
    }
    if (!rects_.empty() && SDL_UpdateWindowSurfaceRects(window_.get(), rects_.data(),
                                                        static_cast<int>(rects_.size())) != 0) {
      Screen().PresentWhole();
    }
  }

  // The input queries come a dozen to a frame, and each look at X's queue is
  // a system call; within one millisecond they get the same answers anyway.
  void Poll() {
    if (Millisecs() != last_pump_) Pump();
  }

  // Input comes from events, so a press and release between two frames are
  // both seen.
  void Pump() {
    last_pump_ = Millisecs();
    // On X11 the keys come on a connection of their own (X11Keyboard), set
    // up once for each window.
    if (window_ && SDL_GetWindowID(window_.get()) != keyboard_window_) {
      keyboard_window_ = SDL_GetWindowID(window_.get());
      keyboard_ = X11Keyboard::Attach(window_.get());
    }
    if (keyboard_) keyboard_->Drain(input_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: input_.RequestClose(); break;
        case SDL_WINDOWEVENT:
          // The screen lost the window's pixels, or shows it again after it
          // was hidden: present it whole.
          switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: Screen().PresentWhole(); break;
            default: break;
          }
          break;
        case SDL_KEYDOWN: {
          const int code = KeyCode(e.key.keysym.sym);
          if (code != 0 && !e.key.repeat) input_.Hit(code);
          if (code == key::Enter || code == key::Backspace) input_.Type(code);
          break;
        }
        case SDL_TEXTINPUT:
          for (int cp : DecodeUtf8(e.text.text)) {
            if (cp >= 32 && cp != 127) input_.Type(cp);
          }
          break;
        case SDL_MOUSEMOTION: input_.Move(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const int b = ButtonNumber(e.button.button);
          input_.Move(e.button.x, e.button.y);
          input_.Button(b, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        default: break;
      }
    }
  }

  std::unique_ptr<EndOnLostServer> end_on_lost_server_;
  WindowPtr window_;
  std::unique_ptr<X11Presenter> presenter_;  // null where SDL's window surface presents
  std::vector<SDL_Rect> rects_;
  int last_pump_ = 0;
  Pacer pacer_;
  InputState input_;
  std::unique_ptr<X11Keyboard> keyboard_;
  Uint32 keyboard_window_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
