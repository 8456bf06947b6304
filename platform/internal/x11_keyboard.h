// The keyboard of an SDL window on X11, read on an X connection of our own.
//
// SDL tells a held key's repeats from new presses by scanning its whole X
// event queue at every key release, so a queue of n pending key events takes
// time in n squared to drain, and its own queue drops what does not fit.
// Reading the keys apart keeps each event's cost constant however many are
// pending; the pointer and the window's other events stay with SDL.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <SDL.h>

#include <memory>

#include "input_state.h"

namespace glyphconsole::platform {

class X11Keyboard {
 public:
  // Null when the window is not on X11 or its server cannot be reached a
  // second time; SDL then reads the keys as before.
  static std::unique_ptr<X11Keyboard> Attach(SDL_Window* window);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // Records every key event that has arrived: presses, repeats and
  // releases, and the characters typed, repeats included.
  void Drain(InputState& input);
  // The window's size as the X server last told this connection (at the
  // attach, then with each change), into width and height; false when it
  // could not be had. SDL's own size is what it asked for, which a window
  // manager (or none) may not have carried out.
  bool WindowSize(int& width, int& height) const;
  // Blocks until this connection or SDL's has something to read, or
  // timeout_ms pass (below 0: no limit); whether something came. Both must
  // have been read empty before, or the wait can miss what they hold.
  bool Wait(int timeout_ms);

 private:
  struct Connection;
  explicit X11Keyboard(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};

}  // namespace glyphconsole::platform
