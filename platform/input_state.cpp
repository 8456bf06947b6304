/*
 * Records keyboard, mouse and window input twice over: into counters and held-key flags that the
 * polled queries read and reset, and into a fixed ring of events stamped with the time, modifiers
 * and pointer position. Key folds left and right variants into their plain key and adds an
 * AltEnter key of its own; Push is the one way into the queue. Every recording call but Move and
 * the pointer-free Focus path bumps arrivals_, which is what ends a wait. TakeEvent and
 * TakenRelease turn the stored window pixels into the View's console pixels.
 */
#include "internal/input_state.h"

#include <utility>

namespace glyphconsole::platform {

int PlainKey(int code) {
  switch (code) {
    case key::LeftShift:
    case key::RightShift: return key::Shift;
    case key::LeftCtrl:
    case key::RightCtrl: return key::Ctrl;
    case key::LeftAlt:
    case key::RightAlt: return key::Alt;
    case key::KeypadEnter: return key::Enter;
    // Keys with no left or right twin, Enter among them, give 0, so Key skips the plain-key
    // bookkeeping for them.
    default: return 0;
  }
}

int PunctuationKey(int ch) {
  switch (ch) {
    case ';': return key::Semicolon;
    case '=': return key::Equals;
    case ',': return key::Comma;
    case '-': return key::Minus;
    case '.': return key::Period;
    case '/': return key::Slash;
    case '`': return key::Grave;
    case '[': return key::LeftBracket;
    case '\\': return key::Backslash;
    case ']': return key::RightBracket;
    case '\'': return key::Apostrophe;
    default: return 0;
  }
}

void InputState::Hit(int code, int hits) {
  if (code >= 0 && code < key::Count) hits_[code] += hits;
  ++arrivals_;
}

void InputState::Key(int code, bool down) {
  if (!ValidKey(code)) return;
  const int plain = PlainKey(code);
  // Read before held_ is overwritten: a down while already held is the auto-repeat.
  const bool repeat = down && held_[code];
  held_[code] = down;
  if (plain != 0) {
    // The plain key is held while either of its keys is.
    bool any = false;
    // Every key is rescanned so that letting go of LeftShift leaves Shift held while RightShift
    // still is; k starts at 1 because 0 is no key.
    for (int k = 1; k < key::Count; ++k) any = any || (held_[k] && PlainKey(k) == plain);
    held_[plain] = any;
  }
  // Only a fresh press counts: LeftCtrl down adds one hit to LeftCtrl and one to Ctrl, and its
  // repeats add none.
  if (down && !repeat) {
    Hit(code);
    if (plain != 0) ++hits_[plain];
    // Either Alt will do, since held_[Alt] is the folded flag set above; KeypadEnter counts like
    // Enter.
    if ((code == key::Enter || plain == key::Enter) && held_[key::Alt]) ++hits_[key::AltEnter];
  }
  Event& e = Push(down ? EventType::KeyDown : EventType::KeyUp);
  e.code = code;
  e.repeat = repeat;
  // Alt+Enter is also a key of its own, in the queue as in the counters.
  if (down && (code == key::Enter || plain == key::Enter) && held_[key::Alt]) {
    Event& alt_enter = Push(EventType::KeyDown);
    alt_enter.code = key::AltEnter;
    alt_enter.repeat = repeat;
  }
}

void InputState::Type(int ch) {
  chars_.push_back(ch);
  ++arrivals_;
  // Control characters (below 32, and 127) reach NextChar only, not the queue.
  if (ch >= 32 && ch != 127) Push(EventType::Text).code = ch;
}

void InputState::Motion(int x, int y) {
  Move(x, y);
  Push(EventType::Motion);
}

void InputState::Button(int button, bool down, bool touch) {
  if (!ValidButton(button)) return;
  // A release counts only when the button was down, so an up for a button already up is queued but
  // not counted.
  if (down_[button] && !down) {
    ++releases_[button];
    // The pre-increment gives each release a rising order across all buttons.
    last_release_[button] = Release{x_, y_, ++release_order_, false, touch};
  }
  down_[button] = down;
  Event& e = Push(down ? EventType::ButtonDown : EventType::ButtonUp);
  e.code = button;
  e.touch = touch;
}

void InputState::ReleaseButtons() {
  for (int button = 1; button <= MouseButtons; ++button) {
    if (down_[button]) Button(button, false);
  }
}

void InputState::Wheel(int dx, int dy) {
  Event& e = Push(EventType::Wheel);
  e.wheel_x = dx;
  e.wheel_y = dy;
}

void InputState::Focus(bool in) {
  // Counted hits are kept; only the held flags, and so the modifiers, are reset.
  held_.fill(false);
  Push(in ? EventType::FocusIn : EventType::FocusOut);
}

void InputState::RequestClose() {
  close_ = true;
  Push(EventType::Close);
}

void InputState::WindowChanged(WindowChange change, int x, int y) {
  Event& e = Push(EventType::Window);
  e.window = change;
  e.x = x;
  e.y = y;
}

Event& InputState::Push(EventType type) {
  ++arrivals_;
  // A full ring drops its oldest event, so it always keeps the latest EventCapacity.
  if (queued_ == EventCapacity) {
    first_ = (first_ + 1) % EventCapacity;
    --queued_;
  }
  // With a capacity of 8, first_ 6 and 3 queued, the new event goes into slot 1.
  Event& e = events_[static_cast<std::size_t>((first_ + queued_) % EventCapacity)];
  ++queued_;
  // The slot may hold an older event, so every field is reset first.
  e = Event{};
  e.type = type;
  // Key updates held_ before pushing, so a modifier's own KeyDown already carries its bit.
  e.modifiers = Modifiers();
  e.x = x_;
  e.y = y_;
  e.time = now_;
  return e;
}

int InputState::TakeHits(int code) {
  if (code < 0 || code >= key::Count) return 0;
  return std::exchange(hits_[code], 0);
}

int InputState::TakeChar() {
  if (chars_.empty()) return 0;
  const int ch = chars_.front();
  chars_.pop_front();
  return ch;
}

void InputState::Flush() {
  hits_.fill(0);
  chars_.clear();
  releases_.fill(0);
  // first_ stays where it is; with queued_ 0 the ring is empty. Held keys, buttons and close are
  // kept.
  queued_ = 0;
}

bool InputState::Down(int button) const { return ValidButton(button) && down_[button]; }

int InputState::TakeReleases(int button) {
  if (!ValidButton(button)) return 0;
  const int count = std::exchange(releases_[button], 0);
  // Cleared when nothing was counted, so TakenRelease then reports nothing for the button.
  taken_release_[button] = count > 0 ? std::optional(last_release_[button]) : std::nullopt;
  return count;
}

std::optional<Release> InputState::TakenRelease(int button, const View& view) const {
  if (!ValidButton(button) || !taken_release_[button]) return std::nullopt;
  Release r = *taken_release_[button];
  const ConsolePoint p = ToConsole(view, r.x, r.y);
  r.x = p.x;
  r.y = p.y;
  r.on_border = p.on_border;
  return r;
}

bool InputState::TakeClose() { return std::exchange(close_, false); }

int InputState::Modifiers() const {
  // Super is read from both its keys, as PlainKey folds no Super key.
  return (held_[key::Shift] ? mod::Shift : 0) | (held_[key::Ctrl] ? mod::Ctrl : 0) |
         (held_[key::Alt] ? mod::Alt : 0) |
         (held_[key::LeftSuper] || held_[key::RightSuper] ? mod::Super : 0);
}

std::optional<Event> InputState::TakeEvent(const View& view) {
  if (queued_ == 0) return std::nullopt;
  Event e = events_[static_cast<std::size_t>(first_)];
  first_ = (first_ + 1) % EventCapacity;
  --queued_;
  // The pointer was recorded in window pixels; a program reads the console's.
  if (e.type == EventType::ButtonDown || e.type == EventType::ButtonUp ||
      e.type == EventType::Motion || e.type == EventType::Wheel) {
    const ConsolePoint p = ToConsole(view, e.x, e.y);
    e.x = p.x;
    e.y = p.y;
    e.on_border = p.on_border;
  }
  return e;
}

}  // namespace glyphconsole::platform
