#include "internal/x11_keyboard.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <poll.h>

#include <array>
#include <utility>

namespace glyphconsole::platform {
namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

// Our key codes for X's key symbols, as the SDL backend maps SDL's. The
// symbol is the key's first, so the keypad gives its digits whether Num Lock
// is on or not.
int KeyCodeOf(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<int>(sym - XK_a);
  if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<int>(sym - XK_0);
  if (sym >= XK_F1 && sym <= XK_F24) return key::F1 + static_cast<int>(sym - XK_F1);
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return key::Keypad0 + static_cast<int>(sym - XK_KP_0);
  if (sym < 0x80 && PunctuationKey(static_cast<int>(sym)) != 0) {
    return PunctuationKey(static_cast<int>(sym));
  }
  switch (sym) {
    case XK_BackSpace: return key::Backspace;
    case XK_Tab:
    case XK_ISO_Left_Tab: return key::Tab;
    case XK_Return: return key::Enter;
    case XK_KP_Enter: return key::KeypadEnter;
    case XK_Escape: return key::Escape;
    case XK_space: return key::Space;
    case XK_Left: return key::Left;
    case XK_Up: return key::Up;
    case XK_Right: return key::Right;
    case XK_Down: return key::Down;
    case XK_Home: return key::Home;
    case XK_End: return key::End;
    case XK_Prior: return key::PageUp;
    case XK_Next: return key::PageDown;
    case XK_Insert: return key::Insert;
    case XK_Delete: return key::Delete;
    case XK_Pause:
    case XK_Break: return key::Pause;
    case XK_Print:
    case XK_Sys_Req: return key::Print;
    case XK_Menu: return key::Menu;
    case XK_Caps_Lock: return key::CapsLock;
    case XK_Num_Lock: return key::NumLock;
    case XK_Scroll_Lock: return key::ScrollLock;
    case XK_Shift_L: return key::LeftShift;
    case XK_Shift_R: return key::RightShift;
    case XK_Control_L: return key::LeftCtrl;
    case XK_Control_R: return key::RightCtrl;
    case XK_Alt_L:
    case XK_Meta_L: return key::LeftAlt;
    case XK_Alt_R:
    case XK_Meta_R:
    case XK_ISO_Level3_Shift: return key::RightAlt;
    case XK_Super_L: return key::LeftSuper;
    case XK_Super_R: return key::RightSuper;
    case XK_KP_Insert: return key::Keypad0;
    case XK_KP_End: return key::Keypad1;
    case XK_KP_Down: return key::Keypad2;
    case XK_KP_Next: return key::Keypad3;
    case XK_KP_Left: return key::Keypad4;
    case XK_KP_Begin: return key::Keypad5;
    case XK_KP_Right: return key::Keypad6;
    case XK_KP_Home: return key::Keypad7;
    case XK_KP_Up: return key::Keypad8;
    case XK_KP_Prior: return key::Keypad9;
    case XK_KP_Delete:
    case XK_KP_Decimal:
    case XK_KP_Separator: return key::KeypadDecimal;
    case XK_KP_Multiply: return key::KeypadMultiply;
    case XK_KP_Add: return key::KeypadAdd;
    case XK_KP_Subtract: return key::KeypadSubtract;
    case XK_KP_Divide: return key::KeypadDivide;
    default: return 0;
  }
}

// The Unicode code point a key symbol types: Latin-1 symbols are their own
// code points and X gives every other character as 0x01000000 plus its
// code point; the euro sign is the one common older symbol outside both.
// 0 for a symbol that types nothing.
int CodePointOf(KeySym sym) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<int>(sym);
  if (sym >= 0x010000A0 && sym <= 0x0110FFFF) return static_cast<int>(sym - 0x01000000);
  if (sym == XK_EuroSign) return 0x20AC;
  return 0;
}

// The key's symbol at its first shift level in the keyboard group that is
// active, so that a key's code follows the layout the user switched to, as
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
  // SDL's own connection, which brings the pointer and window events.
  Display* sdl_display = nullptr;
  Window window = 0;
  // The window's size as the server last reported it; 0 while unknown.
  int width = 0;
  int height = 0;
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
  connection->sdl_display = sdl_display;
  Display* own = connection->display.get();
  if (own == nullptr) return nullptr;

  // The server then sends no release between a held key's repeats, so a
  // press of a key already down is a repeat.
  XkbSetDetectableAutoRepeat(own, True, nullptr);
  // The window's real size comes with StructureNotify from now on; its
  // size until then is asked once.
  XSelectInput(own, w, KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask);
  connection->window = w;
  Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(own, w, &root, &x, &y, &width, &height, &border, &depth) != 0) {
    connection->width = static_cast<int>(width);
    connection->height = static_cast<int>(height);
  }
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
        const int code = KeyCodeOf(BaseSymbol(d, e.xkey));
        input.Key(code, true);
        const int plain = PlainKey(code) != 0 ? PlainKey(code) : code;
        if (plain == key::Enter || plain == key::Backspace) {
          input.Type(plain);
          break;
        }
        // The symbol with the modifiers applied is the character typed; a
        // control character (Ctrl+A) is none.
        char text[16];
        KeySym sym = 0;
        const int n = XLookupString(&e.xkey, text, sizeof text, &sym, nullptr);
        int ch = CodePointOf(sym);
        if (n > 0) {
          const int byte = static_cast<unsigned char>(text[0]);
          if (byte < 32 || byte == 127) {
            ch = 0;
          } else if (ch == 0) {
            ch = byte;
          }
        }
        if (ch >= 32 && ch != 127) input.Type(ch);
        break;
      }
      case KeyRelease: input.Key(KeyCodeOf(BaseSymbol(d, e.xkey)), false); break;
      case MappingNotify:
        // A key given another symbol (as xdotool does for keys the
        // keyboard lacks) is looked up anew from now on.
        XRefreshKeyboardMapping(&e.xmapping);
        break;
      case ConfigureNotify:
        if (e.xconfigure.window == connection_->window) {
          connection_->width = e.xconfigure.width;
          connection_->height = e.xconfigure.height;
        }
        break;
      case FocusIn:
      case FocusOut:
        // A key let go while the window had no focus sent its release
        // elsewhere; its next press is a new one.
        input.Focus(e.type == FocusIn);
        break;
      default: break;
    }
  }
}

bool X11Keyboard::WindowSize(int& width, int& height) const {
  if (connection_->width <= 0 || connection_->height <= 0) return false;
  width = connection_->width;
  height = connection_->height;
  return true;
}

bool X11Keyboard::Wait(int timeout_ms) {
  Display* own = connection_->display.get();
  // Requests still buffered may be what the answer waits for.
  XFlush(own);
  XFlush(connection_->sdl_display);
  std::array<pollfd, 2> fds{{{ConnectionNumber(own), POLLIN, 0},
                             {ConnectionNumber(connection_->sdl_display), POLLIN, 0}}};
  return poll(fds.data(), fds.size(), timeout_ms < 0 ? -1 : timeout_ms) > 0;
}

}  // namespace glyphconsole::platform
