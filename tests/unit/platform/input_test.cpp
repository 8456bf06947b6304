// The keyboard, the event queue and waiting, driven through the headless
// backend's script.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <glyphconsole/display/mouse.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/headless_backend.h>
#include "tests/unit/support/saved_state.h"
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace glyphconsole::platform {
namespace {

// Every event queued, oldest first, as (type, code) pairs.
std::vector<std::pair<EventType, int>> Drain(Backend& backend) {
  std::vector<std::pair<EventType, int>> out;
  while (auto e = backend.PollEvent()) out.emplace_back(e->type, e->code);
  return out;
}

TEST(Input, AKeyWithCtrlShiftAndAltCarriesTheModifiersAndCountsEveryKey) {
  HeadlessBackend backend;
  backend.PressKey('A', 0, mod::Ctrl | mod::Shift | mod::Alt);
  std::optional<Event> a;
  int downs = 0;
  while (auto e = backend.PollEvent()) {
    if (e->type == EventType::KeyDown) ++downs;
    if (e->type == EventType::KeyDown && e->code == 'A') a = e;
  }
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->modifiers, mod::Ctrl | mod::Shift | mod::Alt);
  EXPECT_FALSE(a->repeat);
  EXPECT_EQ(downs, 4);
  // A left key counts as itself and as the plain key.
  for (const int code :
       {int{'A'}, key::Ctrl, key::LeftCtrl, key::Shift, key::LeftShift, key::Alt, key::LeftAlt}) {
    EXPECT_EQ(backend.KeyHits(code), 1) << code;
  }
  EXPECT_EQ(backend.KeyHits(key::RightCtrl), 0);
  EXPECT_EQ(backend.Modifiers(), 0);
}

TEST(Input, EveryNamedKeyIsHitHeldAndQueued) {
  HeadlessBackend backend;
  for (int code :
       {key::Home, key::End, key::PageUp, key::PageDown, key::Insert, key::Delete, key::Pause,
        key::Print, key::Keypad0, key::Keypad9, key::KeypadAdd, key::KeypadEnter, key::F13,
        key::F24, key::RightSuper, key::Semicolon, key::Apostrophe}) {
    backend.HoldKey(code);
    EXPECT_TRUE(backend.KeyHeld(code)) << code;
    backend.ReleaseKey(code);
    EXPECT_FALSE(backend.KeyHeld(code)) << code;
    EXPECT_EQ(backend.KeyHits(code), 1) << code;
    EXPECT_EQ(Drain(backend), (std::vector<std::pair<EventType, int>>{{EventType::KeyDown, code},
                                                                      {EventType::KeyUp, code}}));
  }
  // The keypad's Enter is an Enter too; Super is a modifier.
  backend.KeyHits(key::Enter);
  backend.PressKey(key::KeypadEnter);
  EXPECT_EQ(backend.KeyHits(key::Enter), 1);
  backend.HoldKey(key::RightSuper);
  EXPECT_EQ(backend.Modifiers(), mod::Super);
}

TEST(Input, AHeldKeyRepeatsWithoutNewHitsUntilItComesUp) {
  HeadlessBackend backend;
  backend.HoldKey(key::LeftShift);
  backend.HoldKey(key::RightShift);
  backend.ReleaseKey(key::LeftShift);
  EXPECT_TRUE(backend.KeyHeld(key::Shift)) << "the right Shift is still down";
  Drain(backend);

  for (int n = 0; n < 3; ++n) backend.HoldKey(key::Down);
  EXPECT_TRUE(backend.KeyHeld(key::Down));
  EXPECT_EQ(backend.KeyHits(key::Down), 1);
  std::vector<bool> repeats;
  while (auto e = backend.PollEvent()) repeats.push_back(e->repeat);
  EXPECT_EQ(repeats, (std::vector<bool>{false, true, true}));

  // Losing the focus lets go of everything: no release ever comes.
  backend.SetFocus(false);
  EXPECT_FALSE(backend.KeyHeld(key::Down));
  EXPECT_FALSE(backend.KeyHeld(key::Shift));
  EXPECT_EQ(backend.Modifiers(), 0);
}

TEST(Input, TheQueueKeepsTheOrderTheCountersLose) {
  HeadlessBackend backend;
  backend.PressKey(key::Right);
  backend.PressKey(key::Enter, 13);
  backend.MoveMouse(40, 24);
  backend.SetButton(2, true);
  backend.SetButton(2, false);
  backend.TurnWheel(0, -2);
  backend.TypeText("é€");
  backend.ChangeWindow(WindowChange::Resized, 640, 480);
  backend.RequestClose();
  using E = EventType;
  EXPECT_EQ(Drain(backend), (std::vector<std::pair<EventType, int>>{
                                {E::KeyDown, key::Right},
                                {E::KeyUp, key::Right},
                                {E::KeyDown, key::Enter},
                                {E::KeyUp, key::Enter},  // 13 is typed, but is no text
                                {E::Motion, 0},
                                {E::ButtonDown, 2},
                                {E::ButtonUp, 2},
                                {E::Wheel, 0},
                                {E::Text, 0xE9},
                                {E::Text, 0x20AC},
                                {E::Window, 0},
                                {E::Close, 0},
                            }));
  // Read or not, the queue leaves the counters as they were.
  EXPECT_EQ(backend.KeyHits(key::Right), 1);
  EXPECT_EQ(backend.NextChar(), 13);
  EXPECT_EQ(backend.NextChar(), 0xE9);
  EXPECT_EQ(backend.ReleaseCount(2), 1);
  EXPECT_TRUE(backend.CloseRequested());
}

// Alt+Enter, from either Enter, is Enter and AltEnter in the queue as in
// the counters; Enter alone and Alt alone are not AltEnter.
TEST(Input, AltEnterIsQueuedAsWellAsCounted) {
  HeadlessBackend backend;
  using E = EventType;
  const auto downs = [&backend] {
    std::vector<std::pair<int, int>> out;  // (code, modifiers) of each KeyDown
    while (auto e = backend.PollEvent()) {
      if (e->type == E::KeyDown) out.emplace_back(e->code, e->modifiers);
    }
    return out;
  };
  for (const int enter : {key::Enter, key::KeypadEnter}) {
    SCOPED_TRACE(enter);
    backend.PressKey(enter, 13, mod::Alt);
    EXPECT_EQ(downs(),
              (std::vector<std::pair<int, int>>{
                  {key::LeftAlt, mod::Alt}, {enter, mod::Alt}, {key::AltEnter, mod::Alt}}));
    EXPECT_EQ(backend.KeyHits(key::AltEnter), 1);
  }
  backend.PressKey(key::Enter, 13);
  backend.PressKey('A', 0, mod::Alt);
  for (const auto& [code, modifiers] : downs()) EXPECT_NE(code, key::AltEnter);
  EXPECT_EQ(backend.KeyHits(key::AltEnter), 0);
  // Held, it repeats with Enter.
  backend.HoldKey(key::LeftAlt);
  backend.HoldKey(key::Enter);
  backend.HoldKey(key::Enter);
  std::vector<std::pair<int, bool>> held;  // (code, repeat)
  while (auto e = backend.PollEvent()) {
    if (e->type == E::KeyDown) held.emplace_back(e->code, e->repeat);
  }
  EXPECT_EQ(held, (std::vector<std::pair<int, bool>>{{key::LeftAlt, false},
                                                     {key::Enter, false},
                                                     {key::AltEnter, false},
                                                     {key::Enter, true},
                                                     {key::AltEnter, true}}));
  EXPECT_EQ(backend.KeyHits(key::AltEnter), 1);
}

// Through the console layer only the events at a pointer position have a
// cell, the rest -1; the backend's own events have none. The two ways of
// reading differ in nothing else, waiting or not.
TEST(Input, OnlyPointerEventsHaveACellAndTheLayersAgreeOnTheRest) {
  test_support::SavedState<display::settings_state> saved;
  auto& backend = test_support::UseHeadless(36, 36, 8, 8, 2);
  const auto script = [&backend] {
    backend.MoveMouse(40, 24);
    backend.PressKey('A', 'a');
    backend.SetButton(1, true);
    backend.SetButton(1, false);
    backend.TurnWheel(0, 1);
    backend.SetFocus(false);
    backend.ChangeWindow(WindowChange::Moved, 300, 200);
    backend.RequestClose();
  };
  using E = EventType;
  const auto pointer = [](E type) {
    return type == E::Motion || type == E::ButtonDown || type == E::ButtonUp || type == E::Wheel;
  };
  script();
  std::vector<Event> plain;
  while (auto e = backend.WaitEvent(0)) plain.push_back(*e);
  script();
  std::vector<Event> layered;
  while (auto e = display::WaitEvent(0)) layered.push_back(*e);
  script();
  std::vector<Event> polled;
  while (auto e = display::PollEvent()) polled.push_back(*e);
  ASSERT_EQ(plain.size(), layered.size());
  ASSERT_EQ(polled.size(), layered.size());
  int pointers = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::make_pair(plain[i].cell_x, plain[i].cell_y), std::make_pair(-1, -1));
    const auto cell = std::make_pair(layered[i].cell_x, layered[i].cell_y);
    if (pointer(layered[i].type)) {
      EXPECT_EQ(cell, std::make_pair(2, 1));
      ++pointers;
    } else {
      EXPECT_EQ(cell, std::make_pair(-1, -1));
    }
    // Apart from the cell and the time, the events are the same.
    for (Event* e : {&plain[i], &layered[i], &polled[i]}) {
      e->cell_x = e->cell_y = 0;
      e->time = 0;
    }
    EXPECT_TRUE(plain[i] == layered[i]);
    EXPECT_TRUE(polled[i] == layered[i]);
  }
  EXPECT_EQ(pointers, 4);
}

TEST(Input, TheQueueIsBoundedAndFlushedWithTheCounters) {
  HeadlessBackend backend;
  constexpr int kPresses = EventCapacity * 2;
  for (int n = 0; n < kPresses; ++n) backend.PressKey('0' + n % 10);
  int queued = 0;
  std::optional<Event> first;
  while (auto e = backend.PollEvent()) {
    if (!first) first = e;
    ++queued;
  }
  EXPECT_EQ(queued, EventCapacity);
  // The oldest went: what is left begins with the press 512 from the end.
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->type, EventType::KeyDown);
  EXPECT_EQ(first->code, '0' + (kPresses - EventCapacity / 2) % 10);
  int hits = 0;
  for (int d = 0; d < 10; ++d) hits += backend.KeyHits('0' + d);
  EXPECT_EQ(hits, kPresses);

  backend.PressKey('Q', 'q');
  backend.FlushInput();
  EXPECT_FALSE(backend.PollEvent().has_value());
  EXPECT_EQ(backend.NextChar(), 0);
  EXPECT_EQ(backend.KeyHits('Q'), 0);
}

TEST(Input, AWaitReturnsOnInputOrAtItsTimeout) {
  HeadlessBackend backend;
  backend.SetTime(1000);
  backend.Schedule(1300, [](HeadlessBackend& b) { b.PressKey('X'); });
  const auto e = backend.WaitEvent(1000);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->code, 'X');
  EXPECT_EQ(e->time, 1300);
  EXPECT_EQ(backend.Millisecs(), 1300);

  Drain(backend);

  // Input that came before the wait, read or not, returns it at once; then
  // it waits for what is new.
  backend.PressKey('Y');
  Drain(backend);
  EXPECT_TRUE(backend.WaitInput(500));
  EXPECT_EQ(backend.Millisecs(), 1300);
  EXPECT_FALSE(backend.WaitInput(500));
  EXPECT_EQ(backend.Millisecs(), 1800);
  EXPECT_EQ(backend.WaitEvent(200), std::nullopt);
  EXPECT_EQ(backend.Millisecs(), 2000);
  // With no limit and nothing to come, nothing could end the wait.
  EXPECT_FALSE(backend.WaitInput(WaitForever));

  // A frame runs what is due.
  bool ran = false;
  backend.Schedule(backend.Millisecs(), [&ran](HeadlessBackend&) { ran = true; });
  backend.Flip();
  EXPECT_TRUE(ran);
}

// 8 × 8 glyphs at scale 2: a cell is 16 window pixels square.
TEST(Input, EventsFromTheConsoleLayerNameTheirCell) {
  test_support::SavedState<display::settings_state> saved;
  auto& backend = test_support::UseHeadless(36, 36, 8, 8, 2);
  backend.MoveMouse(40, 24);
  backend.TurnWheel(0, 3);
  display::PollEvent();  // the motion
  const auto wheel = display::PollEvent();
  ASSERT_TRUE(wheel.has_value());
  EXPECT_EQ(wheel->type, EventType::Wheel);
  EXPECT_EQ(std::make_pair(wheel->x, wheel->y), std::make_pair(40, 24));
  EXPECT_EQ(std::make_pair(wheel->cell_x, wheel->cell_y), std::make_pair(2, 1));
  EXPECT_EQ(std::make_pair(wheel->wheel_x, wheel->wheel_y), std::make_pair(0, 3));

  backend.TypeText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82");
  backend.TypeChar(key::Backspace);
  EXPECT_EQ(display::TypedText(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82\b");
  EXPECT_EQ(display::TypedText(), "");
}

TEST(Input, Utf8EncodingOfCodePoints) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0x41, "A"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F642, "\xF0\x9F\x99\x82"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
      {-1, "\xEF\xBF\xBD"},
  };
  for (const auto& [cp, utf8] : cases) {
    std::string out = "x";
    display::AppendUtf8(cp, out);
    EXPECT_EQ(out, "x" + utf8) << cp;
  }
}

}  // namespace
}  // namespace glyphconsole::platform
