#include "platform/x11_keyboard.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <utility>

namespace platform {
namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

// Our key codes for X's key symbols, as the SDL backend maps SDL's.
int KeyCodeOf(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<int>(sym - XK_a);
  if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<int>(sym - XK_0);
  if (sym >= XK_F1 && sym <= XK_F12) return key::F1 + static_cast<int>(sym - XK_F1);
  switch (sym) {
    case XK_BackSpace: return key::Backspace;
    case XK_Tab: return key::Tab;
    case XK_Return:
    case XK_KP_Enter: return key::Enter;
    case XK_Escape: return key::Escape;
    case XK_space: return key::Space;
    case XK_Left: return key::Left;
    case XK_Up: return key::Up;
    case XK_Right: return key::Right;
    case XK_Down: return key::Down;
    default: return 0;
  }
}

// The key's symbol at its first shift level in the keyboard group that is
// active, so that a key's code follows the layout the player switched to, as
// its typed characters do (XLookupKeysym would take the first group).
KeySym BaseSymbol(Display* d, const XKeyEvent& key) {
  KeySym sym = NoSymbol;
  unsigned int consumed = 0;
  const unsigned int group_only = XkbBuildCoreState(0, XkbGroupForCoreState(key.state));
  if (!XkbLookupKeySym(d, static_cast<KeyCode>(key.keycode), group_only, &consumed, &sym)) {
    return NoSymbol;
  }
  return sym;
}

}  // namespace

struct X11Keyboard::Connection {
  std::unique_ptr<Display, DisplayCloser> display;
};

X11Keyboard::X11Keyboard(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

X11Keyboard::~X11Keyboard() = default;

std::unique_ptr<X11Keyboard> X11Keyboard::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  Display* sdl_display = info.info.x11.display;
  const Window w = info.info.x11.window;
  auto connection = std::make_unique<Connection>();
  connection->display.reset(XOpenDisplay(DisplayString(sdl_display)));
  Display* own = connection->display.get();
  if (own == nullptr) return nullptr;

  // The server then sends no release between a held key's repeats, so a
  // press of a key already down is a repeat.
  XkbSetDetectableAutoRepeat(own, True, nullptr);
  XSelectInput(own, w, KeyPressMask | KeyReleaseMask | FocusChangeMask);
  XSync(own, False);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(sdl_display, w, &attributes) != 0) {
    XSelectInput(sdl_display, w, attributes.your_event_mask & ~(KeyPressMask | KeyReleaseMask));
    XFlush(sdl_display);
  }
  return std::unique_ptr<X11Keyboard>(new X11Keyboard(std::move(connection)));
}

void X11Keyboard::Drain(InputState& input) {
  Display* d = connection_->display.get();
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case KeyPress: {
        const bool repeat = std::exchange(down_[e.xkey.keycode & 0xFF], true);
        const int code = KeyCodeOf(BaseSymbol(d, e.xkey));
        if (code != 0 && !repeat) input.Hit(code);
        if (code == key::Enter && !repeat && (e.xkey.state & Mod1Mask) != 0) {
          input.Hit(key::AltEnter);
        }
        if (code == key::Enter || code == key::Backspace) {
          input.Type(code);
          break;
        }
        char text[16];
        KeySym sym = 0;
        const int n = XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
        for (int i = 0; i < n; ++i) {
          const int ch = static_cast<unsigned char>(text[i]);
          if (ch >= 32 && ch != 127) input.Type(ch);
        }
        break;
      }
      case KeyRelease: down_[e.xkey.keycode & 0xFF] = false; break;
      case FocusIn:
      case FocusOut:
        // A key let go while the window had no focus sent its release
        // elsewhere; its next press is a new one.
        down_.fill(false);
        break;
      default: break;
    }
  }
}

}  // namespace platform
