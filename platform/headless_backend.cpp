/*
 * Stands in for a real window and devices: pictures are scaled into an in-memory framebuffer,
 * input arrives through calls that feed an input state, and time is a simulated millisecond clock,
 * now_. Flip advances the clock by the pacer's step and WaitInput jumps it to scheduled actions;
 * both then run the actions that have come due, which may feed input or schedule more. What
 * accessibility listeners hear is kept as lines for Said, and message boxes as caption-and-text
 * strings.
 */
#include <glyphconsole/platform/headless_backend.h>

#include <algorithm>
#include <map>
#include <utility>

#include <glyphconsole/platform/platform.h>

#include "internal/input_state.h"
#include "internal/pacer.h"

namespace glyphconsole::platform {

struct HeadlessBackend::Internals {
  Pacer pacer;
  InputState input;
  // Scripted actions by the time they are due, in the order scheduled.
  std::multimap<int, std::function<void(HeadlessBackend&)>> scheduled;
};

namespace {

// Keeps what a screen reader would say.
struct SaidRecord : AccessibilityListener {
  std::vector<std::string> lines;
  void Focus(int column, int row, const std::string& label) override {
    lines.push_back(SpokenFocus(column, row, label));
  }
  void Announce(const std::string& text, Urgency) override { lines.push_back(text); }
};

}  // namespace

struct HeadlessBackend::Heard {
  // Held by a shared pointer so that the constructor can hand the same record to the accessibility
  // listeners while this object keeps reading its lines.
  std::shared_ptr<SaidRecord> record = std::make_shared<SaidRecord>();
};

// Runs the scheduled actions due by now; each may schedule more.
void HeadlessBackend::RunDue() {
  auto& scheduled = internals_->scheduled;
  // Takes the earliest entry on each pass instead of iterating, because an action may add entries,
  // even ones due now, which this loop then runs too; the action is moved out and erased before it
  // is called so its own scheduling cannot disturb the entry being run.
  while (!scheduled.empty() && scheduled.begin()->first <= now_) {
    auto action = std::move(scheduled.begin()->second);
    scheduled.erase(scheduled.begin());
    action(*this);
  }
}

HeadlessBackend::HeadlessBackend()
    : internals_(std::make_unique<Internals>()), said_(std::make_unique<Heard>()) {
  Access().Listen(said_->record);
}

const std::vector<std::string>& HeadlessBackend::Said() const { return said_->record->lines; }

void HeadlessBackend::ForgetSaid() { said_->record->lines.clear(); }

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::OpenWindow(int width, int height, const std::string& title) {
  if (width <= 0 || height <= 0) throw WindowError("window size must be positive");
  title_ = title;
  Screen().Open(width, height);
  fullscreen_ = false;
  int scale = 1;
  // Only a resizable window is opened at a multiple of the console size, the scale OpeningScale
  // picks for the desktop: a scale of 2 on a 320x200 console gives a 640x400 window.
  if (Mode() == WindowMode::Resizable) {
    scale =
        OpeningScale(width, height, desktop_.scale, desktop_.usable_width, desktop_.usable_height);
  }
  SetWindowSize(width * scale, height * scale);
  internals_->pacer.Start(now_);
}

void HeadlessBackend::SetWindowSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  ShowIn(width, height);
  // The old pixels are lost with the size, as a real window's are; the next
  // shown frame presents the whole picture.
  window_pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  Screen().PresentWhole();
}

void HeadlessBackend::SetFullscreen(bool on) {
  // Repeating the current state does nothing, so a second call to turn it on cannot overwrite the
  // saved restore size with the desktop size.
  if (on == fullscreen_) return;
  fullscreen_ = on;
  if (on) {
    restore_width_ = Shown().window_width;
    restore_height_ = Shown().window_height;
    SetWindowSize(desktop_.screen_width, desktop_.screen_height);
  } else {
    SetWindowSize(restore_width_, restore_height_);
  }
}

void HeadlessBackend::Flip() {
  // The frame's own work takes no simulated time: the clock moves by the
  // pacer's sleep alone, 16 or 17 ms a frame.
  presented_ = Screen().Present(shown_);
  // The window's pixels start black at each size, so the border needs no
  // painting here.
  const View& view = Shown();
  for (const Rect& r : presented_) {
    ScaleInto(view, Screen().Pixels().data(), r, window_pixels_.data(), view.window_width);
  }
  // Time moves after the picture is presented and before due actions run, so an action scheduled
  // for this frame finds the frame just shown in the window's pixels; on_flip comes last, at the
  // new time.
  now_ += internals_->pacer.Advance(now_);
  ++flips_;
  internals_->input.SetTime(now_);
  RunDue();
  if (on_flip) on_flip(*this);
}

int HeadlessBackend::KeyHits(int code) { return internals_->input.TakeHits(code); }

int HeadlessBackend::NextChar() { return internals_->input.TakeChar(); }

void HeadlessBackend::FlushInput() { internals_->input.Flush(); }

int HeadlessBackend::MouseX() {
  return ToConsole(Shown(), internals_->input.X(), internals_->input.Y()).x;
}

int HeadlessBackend::MouseY() {
  return ToConsole(Shown(), internals_->input.X(), internals_->input.Y()).y;
}

bool HeadlessBackend::MouseOnBorder() {
  return ToConsole(Shown(), internals_->input.X(), internals_->input.Y()).on_border;
}

bool HeadlessBackend::MouseDown(int button) { return internals_->input.Down(button); }

std::optional<Release> HeadlessBackend::LastRelease(int button) {
  return internals_->input.TakenRelease(button, Shown());
}

int HeadlessBackend::ReleaseCount(int button) { return internals_->input.TakeReleases(button); }

bool HeadlessBackend::CloseRequested() { return internals_->input.TakeClose(); }

bool HeadlessBackend::KeyHeld(int code) { return internals_->input.Held(code); }

int HeadlessBackend::Modifiers() { return internals_->input.Modifiers(); }

std::optional<Event> HeadlessBackend::PollEvent() { return internals_->input.TakeEvent(Shown()); }

bool HeadlessBackend::WaitInput(int timeout_ms) {
  auto& input = internals_->input;
  auto& scheduled = internals_->scheduled;
  // A negative timeout has no deadline, which here means running scheduled actions until input
  // arrives or none are left; with nothing scheduled it returns at once.
  const long long deadline = timeout_ms < 0 ? -1 : static_cast<long long>(now_) + timeout_ms;
  while (!input.ArrivedSinceWait() && !scheduled.empty() &&
         (deadline < 0 || scheduled.begin()->first <= deadline)) {
    // The clock jumps straight to the next action's time instead of stepping, and never moves
    // backwards for an action already overdue.
    now_ = std::max(now_, scheduled.begin()->first);
    input.SetTime(now_);
    RunDue();
  }
  // With no input the whole timeout passes: at 1000 ms with a 50 ms timeout, an action at 1060
  // stays unrun and the clock ends at 1050; had an action at 1030 typed a key, the clock would
  // stay at 1030.
  if (!input.ArrivedSinceWait() && deadline >= 0) now_ = static_cast<int>(deadline);
  input.SetTime(now_);
  const bool arrived = input.ArrivedSinceWait();
  // Arrival is judged against the last wait, so marking it here makes the next WaitInput look only
  // for input that comes after this one.
  input.MarkWaited();
  return arrived;
}

int HeadlessBackend::IdleFrames(int frames, std::optional<int> until_ms) {
  return internals_->pacer.Idle(*this, frames, until_ms);
}

void HeadlessBackend::MessageBox(const std::string& caption, const std::string& text) {
  messages_.push_back(caption + ": " + text);
}

std::uint32_t HeadlessBackend::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= WindowWidth() || y >= WindowHeight()) return 0;
  return Framebuffer()[static_cast<std::size_t>(y) * static_cast<std::size_t>(WindowWidth()) +
                       static_cast<std::size_t>(x)];
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
  return !platform::SaveScreenshot(*this, path);
}

void HeadlessBackend::HitKey(int code, int hits) { internals_->input.Hit(code, hits); }

void HeadlessBackend::TypeChar(int ch) { internals_->input.Type(ch); }

void HeadlessBackend::TypeText(std::string_view utf8) {
  ForEachCodePoint(utf8, [this](int cp) { TypeChar(cp); });
}

void HeadlessBackend::PressKey(int code, int ch, int modifiers) {
  static constexpr std::pair<int, int> kModifierKeys[] = {{mod::Shift, key::LeftShift},
                                                          {mod::Ctrl, key::LeftCtrl},
                                                          {mod::Alt, key::LeftAlt},
                                                          {mod::Super, key::LeftSuper}};
  // Modifier keys go down before the key and come up after it, and the character is typed while
  // the key is held, giving the input state the order a keyboard would; a ch of 0 types nothing.
  for (const auto& [flag, modifier] : kModifierKeys) {
    if ((modifiers & flag) != 0) HoldKey(modifier);
  }
  HoldKey(code);
  if (ch != 0) TypeChar(ch);
  ReleaseKey(code);
  for (const auto& [flag, modifier] : kModifierKeys) {
    if ((modifiers & flag) != 0) ReleaseKey(modifier);
  }
}

void HeadlessBackend::HoldKey(int code) { internals_->input.Key(code, true); }

void HeadlessBackend::ReleaseKey(int code) { internals_->input.Key(code, false); }

void HeadlessBackend::MoveMouse(int x, int y) { internals_->input.Motion(x, y); }

void HeadlessBackend::RequestClose() { internals_->input.RequestClose(); }

void HeadlessBackend::SetButton(int button, bool down) { internals_->input.Button(button, down); }

void HeadlessBackend::Tap(int button) {
  SetButton(button, true);
  SetButton(button, false);
}

void HeadlessBackend::TapFinger(int button) {
  internals_->input.Button(button, true, true);
  internals_->input.Button(button, false, true);
}

void HeadlessBackend::TurnWheel(int dx, int dy) { internals_->input.Wheel(dx, dy); }

void HeadlessBackend::SetFocus(bool in) { internals_->input.Focus(in); }

void HeadlessBackend::ChangeWindow(WindowChange change, int x, int y) {
  internals_->input.WindowChanged(change, x, y);
}

void HeadlessBackend::Schedule(int at_ms, std::function<void(HeadlessBackend&)> action) {
  // Actions at the same time keep the order they were scheduled in, since a multimap inserts after
  // equal keys; a time already past runs at the next Flip or WaitInput.
  internals_->scheduled.emplace(at_ms, std::move(action));
}

}  // namespace glyphconsole::platform
