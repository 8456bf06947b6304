#include "platform/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/frames.h"
#include "platform/input_state.h"
#include "platform/pacer.h"
#include "platform/x11_keyboard.h"

namespace platform {
namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// Sheets are made before the window opens, so the texture is made on first
// use by the renderer of the moment, and made again if the window reopens.
class SdlSheet : public Sheet {
 public:
  SdlSheet(int w, int h, int frames, std::vector<std::uint32_t> pixels)
      : Sheet(w, h, frames), pixels_(std::move(pixels)) {}

  SDL_Texture* Texture(SDL_Renderer* renderer, int generation) const {
    if (!texture_ || generation_ != generation) {
      texture_.reset();
      generation_ = generation;
      // Frames laid out 16 to a row keeps the texture within renderer limits.
      const int columns = 16;
      const int rows = (Frames() + columns - 1) / columns;
      const int tw = FrameWidth() * columns, th = FrameHeight() * rows;
      TexturePtr tex(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, tw, th));
      if (!tex) return nullptr;
      std::vector<std::uint32_t> atlas(static_cast<std::size_t>(tw) * th, 0);
      const std::size_t frame_size = static_cast<std::size_t>(FrameWidth()) * FrameHeight();
      for (int k = 0; k < Frames(); ++k) {
        const int left = (k % columns) * FrameWidth(), top = (k / columns) * FrameHeight();
        for (int y = 0; y < FrameHeight(); ++y) {
          std::memcpy(&atlas[static_cast<std::size_t>(top + y) * tw + left],
                      &pixels_[k * frame_size + static_cast<std::size_t>(y) * FrameWidth()],
                      sizeof(std::uint32_t) * FrameWidth());
        }
      }
      SDL_UpdateTexture(tex.get(), nullptr, atlas.data(), tw * 4);
      // Alpha is 0 or 255 after cutting, so blending draws a pixel or leaves it.
      SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
      texture_ = std::move(tex);
    }
    return texture_.get();
  }

 private:
  std::vector<std::uint32_t> pixels_;
  mutable TexturePtr texture_;
  mutable int generation_ = -1;
};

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
    if (cp >= 0xF0) { cp &= 0x07; extra = 3; }
    else if (cp >= 0xE0) { cp &= 0x0F; extra = 2; }
    else if (cp >= 0xC0) { cp &= 0x1F; extra = 1; }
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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
      throw WindowError(std::string("No display available: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      SDL_Quit();
      throw WindowError("No display available: the game needs a desktop to open its window");
    }
  }
  ~SdlBackend() override {
    renderer_.reset();
    window_.reset();
    SDL_Quit();
  }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void OpenWindow(int width, int height, const std::string& title) override {
    renderer_.reset();
    window_.reset();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The window is shown only once it can be drawn in.
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_HIDDEN));
    if (!window_) throw WindowError(std::string("Cannot open the window: ") + SDL_GetError());
    // SDL's software renderer: a console of glyph blits needs no GPU, and it
    // keeps 60 frames a second where OpenGL is itself done in software (12 to
    // 15 under Xvfb with Mesa's llvmpipe on a busy machine).
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
      window_.reset();
      throw WindowError(std::string("Cannot draw in the window: ") + SDL_GetError());
    }
    SDL_ShowWindow(window_.get());
    ++generation_;
    width_ = width;
    height_ = height;
    SDL_StartTextInput();
    pacer_.Start(Millisecs());
  }

  int WindowWidth() const override { return width_; }
  int WindowHeight() const override { return height_; }

  void Clear() override {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
  }

  void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) override {
    r_ = r;
    g_ = g;
    b_ = b;
  }

  void SetScale(int sx, int sy) override {
    sx_ = sx;
    sy_ = sy;
  }

  std::shared_ptr<Sheet> MakeSheet(const PixelMap& pixels, int frame_width, int frame_height,
                                   int frames) override {
    auto cut = CutFrames(pixels, frame_width, frame_height, frames, MaskColor());
    if (!cut) return nullptr;
    return std::make_shared<SdlSheet>(frame_width, frame_height, frames, std::move(*cut));
  }

  void DrawFrame(const Sheet& sheet, int frame, int x, int y) override {
    if (!renderer_ || frame < 0 || frame >= sheet.Frames()) return;
    SDL_Texture* tex = static_cast<const SdlSheet&>(sheet).Texture(renderer_.get(), generation_);
    if (!tex) return;
    const int fw = sheet.FrameWidth(), fh = sheet.FrameHeight();
    const SDL_Rect src{(frame % 16) * fw, (frame / 16) * fh, fw, fh};
    const SDL_Rect dst{x, y, fw * sx_, fh * sy_};
    SDL_SetTextureColorMod(tex, r_, g_, b_);
    SDL_RenderCopy(renderer_.get(), tex, &src, &dst);
  }

  void FillRect(int x, int y, int w, int h) override {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_.get(), r_, g_, b_, 255);
    const SDL_Rect rect{x, y, w * sx_, h * sy_};
    SDL_RenderFillRect(renderer_.get(), &rect);
  }

  void DrawLine(int x1, int y1, int x2, int y2) override {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_.get(), r_, g_, b_, 255);
    SDL_RenderDrawLine(renderer_.get(), x1, y1, x2, y2);
  }

  void Flip() override {
    Pump();
    const int wait = pacer_.Advance(Millisecs());
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    if (renderer_) SDL_RenderPresent(renderer_.get());
    Pump();
  }

  std::vector<std::uint32_t> ReadPixels() override {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
    if (!renderer_ || SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), width_ * 4) != 0) {
      return {};
    }
    for (auto& p : pixels) p &= 0xFFFFFFu;
    return pixels;
  }

  int KeyHits(int code) override {
    Pump();
    return input_.TakeHits(code);
  }
  int NextChar() override {
    Pump();
    return input_.TakeChar();
  }
  void FlushInput() override {
    Pump();
    input_.Flush();
  }
  int MouseX() override {
    Pump();
    return input_.X();
  }
  int MouseY() override {
    Pump();
    return input_.Y();
  }
  bool MouseDown(int button) override {
    Pump();
    return input_.Down(button);
  }
  int ReleaseCount(int button) override {
    Pump();
    return input_.TakeReleases(button);
  }
  // No pump: it tells of the releases that ReleaseCount already took.
  std::optional<Release> LastRelease(int button) override { return input_.TakenRelease(button); }
  bool CloseRequested() override {
    Pump();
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
  // Input comes from events, so a press and release between two frames are
  // both seen.
  void Pump() {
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
        case SDL_QUIT:
          input_.RequestClose();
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
        case SDL_MOUSEMOTION:
          input_.Move(e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const int b = ButtonNumber(e.button.button);
          input_.Move(e.button.x, e.button.y);
          input_.Button(b, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        default:
          break;
      }
    }
  }

  WindowPtr window_;
  RendererPtr renderer_;
  int generation_ = 0;
  int width_ = 0, height_ = 0;
  std::uint8_t r_ = 255, g_ = 255, b_ = 255;
  int sx_ = 1, sy_ = 1;
  FramePacer pacer_;
  InputState input_;
  std::unique_ptr<X11Keyboard> keyboard_;
  Uint32 keyboard_window_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
