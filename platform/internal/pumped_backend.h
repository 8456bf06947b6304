// What the backends of a real window (SDL's, the web page's) share: input
// is pumped from the window system into an InputState as it arrives, and
// the polled calls and the event queue are answered from there.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <optional>

#include "input_state.h"
#include "pacer.h"

namespace glyphconsole::platform {

class PumpedBackend : public Backend {
 public:
  int KeyHits(int code) override {
    Poll();
    return input_.TakeHits(code);
  }
  bool KeyHeld(int code) override {
    Poll();
    return input_.Held(code);
  }
  int Modifiers() override {
    Poll();
    return input_.Modifiers();
  }
  std::optional<Event> PollEvent() override {
    Poll();
    return input_.TakeEvent(Shown());
  }
  // Sleeps (Sleep) until the window system has something, then takes it:
  // nothing runs while nothing comes.
  bool WaitInput(int timeout_ms) override {
    const int start = Millisecs();
    for (;;) {
      Pump();
      if (input_.ArrivedSinceWait()) break;
      int left = -1;
      if (timeout_ms >= 0) {
        const int taken =
            static_cast<int>(static_cast<unsigned>(Millisecs()) - static_cast<unsigned>(start));
        if (taken >= timeout_ms) break;
        left = timeout_ms - taken;
      }
      Sleep(left);
    }
    const bool arrived = input_.ArrivedSinceWait();
    input_.MarkWaited();
    return arrived;
  }
  int IdleFrames(int frames, std::optional<int> until_ms) override {
    return pacer_.Idle(*this, frames, until_ms);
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
    return ToConsole(Shown(), input_.X(), input_.Y()).x;
  }
  int MouseY() override {
    Poll();
    return ToConsole(Shown(), input_.X(), input_.Y()).y;
  }
  bool MouseOnBorder() override {
    Poll();
    return ToConsole(Shown(), input_.X(), input_.Y()).on_border;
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
  std::optional<Release> LastRelease(int button) override {
    return input_.TakenRelease(button, Shown());
  }
  bool CloseRequested() override {
    Poll();
    return input_.TakeClose();
  }

 protected:
  // Takes all the input that arrived into input_.
  virtual void Pump() = 0;
  // Pumps before a query, or not when the backend knows nothing can have
  // arrived since the last pump.
  virtual void Poll() { Pump(); }
  // Blocks until input may have arrived or timeout_ms milliseconds pass
  // (no limit when negative).
  virtual void Sleep(int timeout_ms) = 0;

  InputState input_;
  // Flip's schedule, which IdleFrames keeps.
  Pacer pacer_;
};

}  // namespace glyphconsole::platform
