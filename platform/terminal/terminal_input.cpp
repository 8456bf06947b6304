/*
 * Turns bytes read from the terminal into key, text, mouse, focus and paste events on input_, and
 * into close, suspend and capability notices. Feed appends to pending_, and ParseOne takes one
 * complete sequence at a time, handing escape sequences to ParseCsi or ParseSs3. An incomplete
 * tail waits for more bytes until Tick gives up on it after kEscapeWait. Without the kitty
 * protocol, held_ stands in for releases: KeyEvent starts holds, ReleaseDue ends them at their
 * deadlines, and SyncModifiers keeps the modifier keys in step. NextDue tells the caller when Tick
 * next has work.
 */
#include "../internal/terminal_input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace glyphconsole::platform {
namespace {

// Up to four ";"-separated fields of up to four ":"-separated numbers each;
// -1 for each one absent.
struct Fields {
  std::array<std::array<int, 4>, 4> n{};
  int Get(std::size_t field, std::size_t sub = 0, int missing = -1) const {
    const int v = n[field][sub];
    return v < 0 ? missing : v;
  }
};
// Example: "1;5:2" gives field 0 = 1, and field 1 = 5 with sub-field 1 = 2. A fifth field ends the
// parse, extra sub-fields run into the last one, other characters are skipped, and numbers stop at
// 0x110000 so they cannot overflow.
Fields ParseFields(std::string_view s) {
  Fields f;
  for (auto& field : f.n) field.fill(-1);
  std::size_t field = 0, sub = 0;
  for (const char c : s) {
    if (c == ';') {
      if (++field >= f.n.size()) break;
      sub = 0;
    } else if (c == ':') {
      if (++sub >= f.n[field].size()) sub = f.n[field].size() - 1;
    } else if (c >= '0' && c <= '9') {
      int& v = f.n[field][sub];
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 0x10FFFF + 1);
    }
  }
  return f;
}

// The modifier flags (namespace mod) of a terminal's modifier parameter:
// 1 + Shift 1, Alt 2, Ctrl 4, Super 8 (kitty's Hyper 16 and Meta 32 left out).
int ModsOf(int parameter) {
  // Example: 5 gives Ctrl alone; an absent parameter or 1 gives no flags.
  const int bits = std::max(parameter - 1, 0);
  return ((bits & 1) ? mod::Shift : 0) | ((bits & 2) ? mod::Alt : 0) |
         ((bits & 4) ? mod::Ctrl : 0) | ((bits & 8) ? mod::Super : 0);
}

// The key and Shift of a printable ASCII character as typed on a US layout.
struct TypedKey {
  int code = 0;
  bool shift = false;
};
// Capitals add Shift, and the shifted digit row maps by position, so '!' gives '1' with Shift.
// Non-ASCII and unknown characters give code 0.
TypedKey KeyOfCharacter(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return {static_cast<int>('A' + (ch - 'a')), false};
  if (ch >= 'A' && ch <= 'Z') return {static_cast<int>(ch), true};
  if ((ch >= '0' && ch <= '9') || ch == ' ') return {static_cast<int>(ch), false};
  if (ch < 0x80 && PunctuationKey(static_cast<int>(ch)) != 0) {
    return {PunctuationKey(static_cast<int>(ch)), false};
  }
  constexpr std::string_view kShifted = ")!@#$%^&*(";
  if (const auto digit = kShifted.find(static_cast<char>(ch));
      ch < 0x80 && digit != kShifted.npos) {
    return {static_cast<int>('0' + digit), true};
  }
  switch (ch) {
    case '_': return {key::Minus, true};
    case '+': return {key::Equals, true};
    case '{': return {key::LeftBracket, true};
    case '}': return {key::RightBracket, true};
    case '|': return {key::Backslash, true};
    case ':': return {key::Semicolon, true};
    case '"': return {key::Apostrophe, true};
    case '<': return {key::Comma, true};
    case '>': return {key::Period, true};
    case '?': return {key::Slash, true};
    case '~': return {key::Grave, true};
    default: return {};
  }
}

// The key of a kitty protocol key number: a character's, or one of the
// protocol's own numbers for the keys that type none.
int KittyKey(int k) {
  // Printable ASCII takes KeyOfCharacter's key without its Shift, since the modifiers come in
  // their own field; unknown numbers give 0, which KeyEvent ignores.
  if (k < 0x80) {
    switch (k) {
      case 13: return key::Enter;
      case 9: return key::Tab;
      case 127: return key::Backspace;
      case 27: return key::Escape;
      default: return KeyOfCharacter(static_cast<char32_t>(k)).code;
    }
  }
  if (k >= 57399 && k <= 57408) return key::Keypad0 + (k - 57399);
  if (k >= 57376 && k <= 57387) return key::F13 + (k - 57376);
  switch (k) {
    case 57358: return key::CapsLock;
    case 57359: return key::ScrollLock;
    case 57360: return key::NumLock;
    case 57361: return key::Print;
    case 57362: return key::Pause;
    case 57363: return key::Menu;
    case 57409: return key::KeypadDecimal;
    case 57410: return key::KeypadDivide;
    case 57411: return key::KeypadMultiply;
    case 57412: return key::KeypadSubtract;
    case 57413: return key::KeypadAdd;
    case 57414: return key::KeypadEnter;
    case 57417: return key::Left;
    case 57418: return key::Right;
    case 57419: return key::Up;
    case 57420: return key::Down;
    case 57421: return key::PageUp;
    case 57422: return key::PageDown;
    case 57423: return key::Home;
    case 57424: return key::End;
    case 57425: return key::Insert;
    case 57426: return key::Delete;
    case 57441: return key::LeftShift;
    case 57442: return key::LeftCtrl;
    case 57443: return key::LeftAlt;
    case 57444: return key::LeftSuper;
    case 57447: return key::RightShift;
    case 57448: return key::RightCtrl;
    case 57449: return key::RightAlt;
    case 57450: return key::RightSuper;
    default: return 0;
  }
}

// The key of "ESC [ n ~".
int TildeKey(int n) {
  // 15 gives F5 and 17 gives F6; gaps such as 16 and 22 give 0.
  switch (n) {
    case 1:
    case 7: return key::Home;
    case 2: return key::Insert;
    case 3: return key::Delete;
    case 4:
    case 8: return key::End;
    case 5: return key::PageUp;
    case 6: return key::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return key::F1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return key::F6 + (n - 17);
    case 23:
    case 24: return key::F11 + (n - 23);
    case 25:
    case 26: return key::F13 + (n - 25);
    case 28:
    case 29: return key::F15 + (n - 28);
    case 31:
    case 32:
    case 33:
    case 34: return key::F17 + (n - 31);
    default: return 0;
  }
}

// The key of a final letter: ESC [ 1 ; m X or ESC O X.
int LetterKey(char c) {
  switch (c) {
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'E': return key::Keypad5;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    default: return 0;
  }
}

// The keypad's keys in application mode: ESC O j .. y, M.
int KeypadKey(char c) {
  if (c >= 'p' && c <= 'y') return key::Keypad0 + (c - 'p');
  switch (c) {
    case 'M': return key::KeypadEnter;
    case 'j': return key::KeypadMultiply;
    case 'k': return key::KeypadAdd;
    case 'm': return key::KeypadSubtract;
    case 'n': return key::KeypadDecimal;
    case 'o': return key::KeypadDivide;
    default: return 0;
  }
}

std::size_t Utf8Length(unsigned char b) {
  // Continuation bytes and bytes from 0xF8 up count as one byte, so the parser always moves on.
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

char32_t DecodeOne(std::string_view bytes) {
  char32_t cp = 0;
  bool first = true;
  ForEachCodePoint(bytes, [&](int c) {
    if (first) cp = static_cast<char32_t>(c);
    first = false;
  });
  return cp;
}

// Rounds down for positive b, so a column left of the console gives a negative cell: -3 / 2 is -2.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int ClampInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

constexpr std::string_view kPasteEnd = "\x1b[201~";

// The modifier flags and the left keys that stand for them.
constexpr std::array<std::pair<int, int>, 4> kModifierKeys = {{{mod::Shift, key::LeftShift},
                                                               {mod::Ctrl, key::LeftCtrl},
                                                               {mod::Alt, key::LeftAlt},
                                                               {mod::Super, key::LeftSuper}}};

}  // namespace

// pending_since_ is when the oldest unparsed bytes arrived. It is set when they land in an empty
// buffer and whenever anything is consumed, so a tail that never parses grows old for Tick.
void TermInput::Feed(std::string_view bytes, int now) {
  if (pending_.empty()) pending_since_ = now;
  pending_.append(bytes);
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::size_t taken = ParseOne(at, now);
    if (taken == 0) break;
    at += taken;
  }
  if (at > 0) {
    pending_.erase(0, at);
    pending_since_ = now;
  }
}

std::size_t TermInput::ParseOne(std::size_t at, int now) {
  const std::string_view rest = std::string_view(pending_).substr(at);
  if (pasting_) {
    const std::size_t end = rest.find(kPasteEnd);
    if (end != rest.npos) {
      Pasted(rest.substr(0, end));
      pasting_ = false;
      return end + kPasteEnd.size();
    }
    // What may be the start of the end marker waits for the rest.
    std::size_t keep = 0;
    // Example: a chunk ending in ESC [ 20 holds those 4 bytes back; when all of rest is such a
    // prefix, 0 is returned and it waits.
    for (std::size_t k = std::min(rest.size(), kPasteEnd.size() - 1); k > 0 && keep == 0; --k) {
      if (rest.substr(rest.size() - k) == kPasteEnd.substr(0, k)) keep = k;
    }
    Pasted(rest.substr(0, rest.size() - keep));
    return rest.size() - keep;
  }
  const auto b = static_cast<unsigned char>(rest[0]);
  if (b == 0x1B) {
    // A lone ESC may begin a sequence, so it waits; Tick makes it the Escape key after
    // kEscapeWait.
    if (rest.size() < 2) return 0;
    if (rest[1] == '[') return ParseCsi(at, now);
    if (rest[1] == 'O') return ParseSs3(at, now);
    if (rest[1] == 0x1B) {
      Character(0x1B, false, now);
      return 1;
    }
    // ESC before any other character is that character with Alt, taken once its whole UTF-8
    // sequence has arrived.
    const std::size_t length = Utf8Length(static_cast<unsigned char>(rest[1]));
    if (rest.size() < 1 + length) return 0;
    Character(DecodeOne(rest.substr(1, length)), true, now);
    return 1 + length;
  }
  const std::size_t length = Utf8Length(b);
  if (rest.size() < length) return 0;
  Character(DecodeOne(rest.substr(0, length)), false, now);
  return length;
}

std::size_t TermInput::ParseCsi(std::size_t at, int now) {
  const std::string_view rest = std::string_view(pending_).substr(at);
  // Parameter bytes are 0x30-0x3F, intermediates 0x20-0x2F, and the final byte 0x40-0x7E. An
  // unfinished sequence over 64 bytes is dropped; a byte that cannot end one stops it there and is
  // parsed next as ordinary input.
  std::size_t i = 2;
  while (i < rest.size() && rest[i] >= 0x30 && rest[i] <= 0x3F) ++i;
  const std::size_t params_end = i;
  while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x2F) ++i;
  // Not complete yet; a runaway one is dropped.
  if (i >= rest.size()) return i > 64 ? i : 0;
  const char final = rest[i];
  const std::size_t taken = i + 1;
  if (final < 0x40 || final > 0x7E) return i;
  std::string_view params = rest.substr(2, params_end - 2);
  const std::string_view middle = rest.substr(params_end, i - params_end);
  // A private marker before the parameters, or 0.
  const char lead = !params.empty() && params[0] >= '<' ? params[0] : '\0';
  if (lead != 0) params.remove_prefix(1);
  const Fields f = ParseFields(params);
  // '<' is an SGR mouse report: ESC [ < b ; column ; row, then M, or m for a release.
  if (lead == '<') {
    if (final == 'M' || final == 'm')
      Mouse(f.Get(0, 0, 0), f.Get(1, 0, 1), f.Get(2, 0, 1), final == 'm');
    return taken;
  }
  if (lead == '?') {
    // ESC [ ? flags u answers the kitty keyboard query; ESC [ ? 2026 ; n $ y with n of 1 or 2
    // confirms synchronized output.
    if (final == 'u') notices_.kitty = true;
    // DECRPM: 1 set, 2 reset; 0 and 4 say the mode is unknown or fixed off.
    if (final == 'y' && middle == "$" && f.Get(0) == 2026 && (f.Get(1) == 1 || f.Get(1) == 2)) {
      notices_.synchronized = true;
    }
    return taken;
  }
  if (lead != 0 || !middle.empty()) return taken;
  // Field 1 holds the modifier parameter and, after ':', the event (1 press, 2 repeat, 3 release);
  // both are 1 when absent. So ESC [ 1 ; 5 A is Up with Ctrl.
  const int mods = f.Get(1, 0, 1);
  const int event = f.Get(1, 1, 1);
  switch (final) {
    case 'I': input_.Focus(true); break;
    case 'O': input_.Focus(false); break;
    case 'Z': KeyEvent(key::Tab, mod::Shift, event, now); break;
    case '~':
      // ESC [ 200 ~ opens a bracketed paste, taken as text until ESC [ 201 ~; resetting pasted_
      // restarts the per-paste limit.
      if (f.Get(0) == 200) {
        pasting_ = true;
        pasted_ = 0;
      } else {
        KeyEvent(TildeKey(f.Get(0)), ModsOf(mods), event, now);
      }
      break;
    case 'u': {
      const int code = KittyKey(f.Get(0, 0, 0));
      const int flags = ModsOf(mods);
      // Ctrl+C and Ctrl+Z presses set notices and still pass on as key events, unlike the legacy
      // bytes in Character.
      if (event == 1 && flags == mod::Ctrl && f.Get(0) == 'c') notices_.close = true;
      if (event == 1 && flags == mod::Ctrl && f.Get(0) == 'z') notices_.suspend = true;
      KeyEvent(code, flags, event, now);
      if (event != 3) {
        // Field 2 carries up to four code points that the key types; control characters are
        // skipped, and releases type nothing.
        for (std::size_t s = 0; s < 4 && f.Get(2, s) >= 0; ++s) {
          if (f.Get(2, s) >= 32 && f.Get(2, s) != 127) input_.Type(f.Get(2, s));
        }
      }
      break;
    }
    default: KeyEvent(LetterKey(final), ModsOf(mods), event, now); break;
  }
  return taken;
}

std::size_t TermInput::ParseSs3(std::size_t at, int now) {
  if (pending_.size() < at + 3) return 0;
  const char c = pending_[at + 2];
  const int code = LetterKey(c) != 0 ? LetterKey(c) : KeypadKey(c);
  // ESC O X carries no modifiers, so it is always a plain press.
  KeyEvent(code, 0, 1, now);
  return 3;
}

void TermInput::Character(char32_t ch, bool alt, int now) {
  int mods = alt ? mod::Alt : 0;
  int code = 0;
  switch (ch) {
    case 0x1B: code = key::Escape; break;
    case '\r': code = key::Enter; break;
    case '\t': code = key::Tab; break;
    case 0x7F: code = key::Backspace; break;
    case 0x08:
      code = key::Backspace;
      mods |= mod::Ctrl;
      break;
    case 0x00:
      code = key::Space;
      mods |= mod::Ctrl;
      break;
    case 0x1C: code = key::Backslash; break;
    case 0x1D: code = key::RightBracket; break;
    case 0x1E: code = '6'; break;
    case 0x1F: code = key::Minus; break;
    default: break;
  }
  if (ch >= 0x1C && ch <= 0x1F) mods |= mod::Ctrl;
  if (code == 0 && ch >= 1 && ch <= 26) {
    // Ctrl+C ends the program and Ctrl+Z suspends it, as in a shell.
    if (!alt && ch == 3) {
      notices_.close = true;
      return;
    }
    if (!alt && ch == 26) {
      notices_.suspend = true;
      return;
    }
    code = static_cast<int>('A' + (ch - 1));
    mods |= mod::Ctrl;
  }
  // Printable characters type their text unless Alt is held; non-ASCII ones have no key code, so
  // they are typed without a key event.
  const bool text = code == 0 && ch >= 0x20;
  if (text) {
    const TypedKey typed = KeyOfCharacter(ch);
    code = typed.code;
    if (typed.shift) mods |= mod::Shift;
  }
  if (code != 0) KeyEvent(code, mods, 1, now);
  if (text && !alt) input_.Type(static_cast<int>(ch));
}

// Enter and Backspace also type their code on press and repeat. With kitty, events pass through as
// they are. Otherwise, a press within kHeldAfterRepeat of the key's last one counts as auto-repeat
// and extends its hold, and a later press releases the key and starts a new hold.
void TermInput::KeyEvent(int code, int mods, int event, int now) {
  if (code == 0) return;
  const int plain = PlainKey(code) != 0 ? PlainKey(code) : code;
  const bool types = event != 3 && (plain == key::Enter || plain == key::Backspace);
  if (kitty_) {
    input_.Key(code, event != 3);
    if (types) input_.Type(plain);
    return;
  }
  const auto it =
      std::find_if(held_.begin(), held_.end(), [code](const Held& h) { return h.code == code; });
  if (it != held_.end() && now - it->last < kHeldAfterRepeat) {
    // Its auto-repeat.
    it->last = now;
    it->until = now + kHeldAfterRepeat;
    input_.Key(code, true);
  } else {
    if (it != held_.end()) {
      // Pressed again: it came up in between.
      input_.Key(code, false);
      held_.erase(it);
    }
    held_.push_back({code, mods, now, now + kHeldAfterPress});
    // Modifier keys are reported down before the key itself.
    SyncModifiers();
    input_.Key(code, true);
  }
  if (types) input_.Type(plain);
}

// Holds each left modifier key down while any held key carries its flag: holding Ctrl+A presses
// LeftCtrl, and the hold's expiry releases it.
void TermInput::SyncModifiers() {
  int wanted = 0;
  for (const Held& h : held_) wanted |= h.mods;
  for (const auto& [flag, code] : kModifierKeys) {
    if ((wanted & flag) != (modifiers_down_ & flag)) input_.Key(code, (wanted & flag) != 0);
  }
  modifiers_down_ = wanted;
}

// Deadlines are compared by difference. Tick passes kitty_ as all, so holds begun before the
// protocol was confirmed end at once.
void TermInput::ReleaseDue(int now, bool all) {
  bool released = false;
  for (auto it = held_.begin(); it != held_.end();) {
    if (all || now - it->until >= 0) {
      input_.Key(it->code, false);
      it = held_.erase(it);
      released = true;
    } else {
      ++it;
    }
  }
  if (released) SyncModifiers();
}

void TermInput::Tick(int now) {
  // Pastes never time out. After one byte is dropped, Feed reparses the rest, and an unparseable
  // head keeps its old time so the loop goes on: a stuck ESC [ 1 becomes Escape, then '[' and '1'.
  while (!pasting_ && !pending_.empty() && now - pending_since_ >= kEscapeWait) {
    // What waited that long is no sequence: a lone Escape, or a stray byte.
    if (pending_[0] == 0x1B) Character(0x1B, false, now);
    pending_.erase(0, 1);
    Feed({}, now);
  }
  ReleaseDue(now, kitty_);
}

// Empty when nothing is pending or held.
std::optional<int> TermInput::NextDue() const {
  std::optional<int> due;
  const auto sooner = [&due](int t) {
    if (!due || t - *due < 0) due = t;
  };
  if (!pasting_ && !pending_.empty()) sooner(pending_since_ + kEscapeWait);
  for (const Held& h : held_) sooner(h.until);
  return due;
}

void TermInput::Mouse(int button, int column, int row, bool release) {
  // SGR columns and rows start at 1. Floor division by across puts both halves of a square cell in
  // that cell, and the pixel is the cell's middle: across 2, left 20 and column 25 give cell 2.
  const long long cx = FloorDiv(static_cast<long long>(column) - 1 - layout_.left, layout_.across);
  const long long cy = static_cast<long long>(row) - 1 - layout_.top;
  const int x = ClampInt(cx * cell_width_ + cell_width_ / 2);
  const int y = ClampInt(cy * cell_height_ + cell_height_ / 2);
  // Bit 64 is the wheel (low bits 0 up, 1 down, 2 and 3 sideways) and bit 32 is motion. Otherwise
  // low bits 0, 1 and 2 are left, middle and right, reported as buttons 1, 3 and 2, and 3 is
  // ignored.
  const int low = button & 3;
  if (button & 64) {
    input_.Move(x, y);
    if (low == 0) input_.Wheel(0, 1);
    if (low == 1) input_.Wheel(0, -1);
    if (low == 2) input_.Wheel(-1, 0);
    if (low == 3) input_.Wheel(1, 0);
  } else if (button & 32) {
    input_.Motion(x, y);
  } else if (low != 3) {
    input_.Move(x, y);
    input_.Button(low == 0 ? 1 : low == 1 ? 3 : 2, !release);
  }
}

void TermInput::Pasted(std::string_view text) {
  ForEachCodePoint(text, [this](int cp) {
    // Control characters are dropped, and at most kMostPasted code points of one paste are typed.
    if (cp < 32 || cp == 127 || pasted_ >= kMostPasted) return;
    ++pasted_;
    input_.Type(cp);
  });
}

}  // namespace glyphconsole::platform
