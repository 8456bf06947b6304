// What the real-window tests do as an X client of their own: find the
// window under test by its title and send it pointer events as the server
// would. Include after gtest: Xlib defines None and other plain names as
// macros.
#pragma once

#include <memory>
#include <string>

#include <X11/Xlib.h>

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The first window titled `title` below `parent`, searched depth first; 0
// when there is none.
inline Window FindWindowByTitle(Display* x, Window parent, const std::string& title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(x, parent, &root, &up, &children, &n) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
      if (std::string(name) == title) found = children[i];
      XFree(name);
    }
    if (found == 0) found = FindWindowByTitle(x, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Sends window a press or release (type ButtonPress or ButtonRelease) of
// `button` at window pixel (x, y); a release carries the left button's mask.
inline void SendButton(Display* x, Window window, int type, unsigned int button, int px, int py) {
  XEvent e{};
  e.xbutton.type = type;
  e.xbutton.display = x;
  e.xbutton.window = window;
  e.xbutton.root = DefaultRootWindow(x);
  e.xbutton.button = button;
  e.xbutton.x = px;
  e.xbutton.y = py;
  e.xbutton.same_screen = True;
  if (type == ButtonRelease) e.xbutton.state = Button1Mask;
  XSendEvent(x, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
}

// Sends window the pointer's motion to window pixel (x, y).
inline void SendMotion(Display* x, Window window, int px, int py) {
  XEvent e{};
  e.xmotion.type = MotionNotify;
  e.xmotion.display = x;
  e.xmotion.window = window;
  e.xmotion.root = DefaultRootWindow(x);
  e.xmotion.x = px;
  e.xmotion.y = py;
  e.xmotion.same_screen = True;
  XSendEvent(x, window, False, PointerMotionMask, &e);
}
