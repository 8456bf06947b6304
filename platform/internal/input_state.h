// What both backends keep of the keyboard and mouse between two queries: the
// counters the polled calls read, the keys held and the event queue.
#pragma once

// The toolkit, below this layer, may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 1
#error "the platform layer is above the layer being built"
#endif

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include <glyphconsole/platform/platform.h>

namespace glyphconsole::platform {

// The plain code a left or right key also counts as (LeftShift: Shift,
// KeypadEnter: Enter), 0 for any other key.
int PlainKey(int code);
// The key code of a punctuation key by the ASCII character it types
// unshifted on a US layout (';' is key::Semicolon), 0 for other characters.
int PunctuationKey(int ch);

// Calls each(code point) for each character of UTF-8 text; a malformed
// sequence gives what its bits say rather than stopping.
template <typename Each>
void ForEachCodePoint(std::string_view utf8, Each each) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    int cp = static_cast<unsigned char>(utf8[i++]);
    int extra = 0;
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
    for (; extra > 0 && i < utf8.size() && (utf8[i] & 0xC0) == 0x80; --extra, ++i) {
      cp = (cp << 6) | (utf8[i] & 0x3F);
    }
    each(cp);
  }
}

class InputState {
 public:
  // The clock stamped on the events recorded from now on.
  void SetTime(int ms) { now_ = ms; }

  // Recording, as input arrives.
  // Hits of key `code` for the counters alone, as a press would count.
  void Hit(int code, int hits = 1);
  // A key went down or up. A press of a key already down is its
  // auto-repeat: queued as such and not counted as a hit.
  void Key(int code, bool down);
  // A character typed: kept for NextChar, and queued when it is text rather
  // than a control character.
  void Type(int ch);
  // The pointer moved to (x, y), in window pixels; Move alone changes the position without an
  // event (a button's own position).
  void Move(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void Motion(int x, int y);
  // A release counts even when the press came in the same frame, and is
  // kept with the pointer position of the moment; `touch` marks a finger's.
  void Button(int button, bool down, bool touch = false);
  // Every button held is let go where the pointer is, as its release would:
  // for a window whose releases stop coming (the focus gone elsewhere).
  void ReleaseButtons();
  void Wheel(int dx, int dy);
  // A window without the focus gets no key releases: every key counts as up
  // when the focus goes or comes.
  void Focus(bool in);
  void RequestClose();
  void WindowChanged(WindowChange change, int x = 0, int y = 0);

  // Queries; those that report counts or requests also reset them.
  int TakeHits(int code);
  int TakeChar();
  // Drops the pending counts, characters and events.
  void Flush();
  int X() const { return x_; }
  int Y() const { return y_; }
  bool Down(int button) const;
  int TakeReleases(int button);
  // The last release that the latest TakeReleases(button) counted, in the
  // console pixels of the view.
  std::optional<Release> TakenRelease(int button, const View& view) const;
  bool TakeClose();
  bool Held(int code) const { return code >= 0 && code < key::Count && held_[code]; }
  int Modifiers() const;
  // The oldest event, its pointer position in the console pixels of the view.
  std::optional<Event> TakeEvent(const View& view);
  // Whether input was recorded since the last MarkWaited (a wait's return).
  bool ArrivedSinceWait() const { return arrivals_ != arrivals_at_wait_; }
  void MarkWaited() { arrivals_at_wait_ = arrivals_; }
  // Ends a wait though no input came: something else the program reads
  // changed.
  void Wake() { ++arrivals_; }

 private:
  static bool ValidButton(int button) { return button >= 1 && button <= MouseButtons; }
  static bool ValidKey(int code) { return code > 0 && code < key::Count; }
  // A new event of `type` at the pointer, with the time and modifiers filled in.
  Event& Push(EventType type);

  std::array<int, key::Count> hits_{};
  std::array<bool, key::Count> held_{};
  std::deque<int> chars_;
  int x_ = 0;
  int y_ = 0;
  std::array<bool, MouseButtons + 1> down_{};
  std::array<int, MouseButtons + 1> releases_{};
  std::array<Release, MouseButtons + 1> last_release_{};
  std::array<std::optional<Release>, MouseButtons + 1> taken_release_{};
  std::uint64_t release_order_ = 0;
  bool close_ = false;
  int now_ = 0;
  // The queue: a ring of fixed size, so queuing allocates nothing.
  std::array<Event, EventCapacity> events_{};
  int first_ = 0;
  int queued_ = 0;
  std::uint64_t arrivals_ = 0;
  std::uint64_t arrivals_at_wait_ = 0;
};

}  // namespace glyphconsole::platform
