// A text terminal's input, byte by byte, turned into the keys, characters,
// mouse and focus that the other backends record: legacy key sequences
// (xterm's, with modifiers), the kitty keyboard protocol's, SGR 1006 mouse
// reports, focus reports and bracketed paste, and the answers to the
// backend's queries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input_state.h"
#include "terminal_cells.h"

namespace glyphconsole::platform {

// What the input asked of the backend beyond what it records.
struct TermNotices {
  bool close = false;         // Ctrl+C: end as closing a window does
  bool suspend = false;       // Ctrl+Z
  bool kitty = false;         // the terminal answered the kitty keyboard query
  bool synchronized = false;  // the terminal has synchronized output (mode 2026)
};

class TermInput {
 public:
  // Without the kitty protocol a terminal reports presses alone, and a key
  // held down as presses again and again: a key counts as held from its
  // press until kHeldAfterPress later, or kHeldAfterRepeat after its last
  // repeat; it comes up then. The same key again within kHeldAfterRepeat is
  // its auto-repeat, later a new press.
  static constexpr int kHeldAfterPress = 500;
  static constexpr int kHeldAfterRepeat = 120;
  // A lone Escape is told from the start of a sequence by the wait for more.
  static constexpr int kEscapeWait = 30;
  // Pasted text beyond this many characters is dropped.
  static constexpr int kMostPasted = 4096;

  explicit TermInput(InputState& input) : input_(input) {}

  // Where the console lies in the terminal and the size of its cells in
  // console pixels, for the mouse.
  void SetLayout(const TermLayout& layout, int cell_width, int cell_height) {
    layout_ = layout;
    cell_width_ = cell_width;
    cell_height_ = cell_height;
  }
  // The kitty protocol is in use: keys come with their releases.
  void SetKitty(bool on) { kitty_ = on; }
  // Takes the bytes that arrived at `now`.
  void Feed(std::string_view bytes, int now);
  // Does what is due by `now`: a lone Escape, the fallback's releases.
  void Tick(int now);
  // When Tick next has something to do; none when nothing is pending.
  std::optional<int> NextDue() const;
  // What was asked since the last call.
  TermNotices TakeNotices() { return std::exchange(notices_, TermNotices{}); }

 private:
  struct Held {
    int code = 0;
    int mods = 0;
    int last = 0;   // when it last came
    int until = 0;  // when it comes up
  };

  // Parses from pending_[at]; returns the bytes taken, 0 when the sequence
  // there is not complete yet.
  std::size_t ParseOne(std::size_t at, int now);
  std::size_t ParseCsi(std::size_t at, int now);
  std::size_t ParseSs3(std::size_t at, int now);
  // A control or printable character as typed (alt: it came after Escape).
  void Character(char32_t ch, bool alt, int now);
  // A key: event 1 press, 2 repeat, 3 release (the kitty protocol's).
  void KeyEvent(int code, int mods, int event, int now);
  void Mouse(int button, int column, int row, bool release);
  void Pasted(std::string_view text);
  void ReleaseDue(int now, bool all);
  void SyncModifiers();

  InputState& input_;
  TermLayout layout_;
  int cell_width_ = 8;
  int cell_height_ = 8;
  bool kitty_ = false;
  std::string pending_;  // bytes of a sequence not complete yet
  int pending_since_ = 0;
  bool pasting_ = false;
  int pasted_ = 0;
  std::vector<Held> held_;  // the fallback's held keys
  int modifiers_down_ = 0;  // the modifier keys the fallback holds (mod flags)
  TermNotices notices_;
};

}  // namespace glyphconsole::platform
