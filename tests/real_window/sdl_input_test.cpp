// Input through the real window: events are sent to it through the X server
// as a flooding client or a quick hand would send them, and one frame of the
// backend must handle them all.
// gtest first: Xlib defines None and other plain names as macros.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glyphconsole/platform/platform.h>
#include <glyphconsole/platform/sdl_backend.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "tests/real_window/x_client.h"

using namespace glyphconsole;

namespace {

class SdlInput : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
    platform::Install(platform::MakeSdlBackend());
    platform::Get().OpenWindow(160, 120, kTitle);
    platform::Get().Flip();
    x_.reset(XOpenDisplay(nullptr));
    ASSERT_NE(x_, nullptr);
    window_ = FindWindowByTitle(x_.get(), DefaultRootWindow(x_.get()), kTitle);
    ASSERT_NE(window_, 0u) << "no window titled " << kTitle;
  }
  void TearDown() override { platform::Install(nullptr); }

  // Each event 5 ms after the one before, as distinct presses are.
  void SendKey(int type, KeyCode code, unsigned int state = 0) {
    XEvent e{};
    e.xkey.type = type;
    e.xkey.time = time_ += 5;
    e.xkey.display = x_.get();
    e.xkey.window = window_;
    e.xkey.root = DefaultRootWindow(x_.get());
    e.xkey.keycode = code;
    e.xkey.state = state;
    e.xkey.same_screen = True;
    XSendEvent(x_.get(), window_, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
  }

  // Frames until `done`, at most `limit` of them: what has been sent may
  // still be on its way through the server when a frame begins.
  template <typename Done>
  int FramesUntil(Done done, int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      platform::Get().Flip();
      if (done()) return frame;
    }
    return -1;
  }

  // Runs xdotool with the arguments, "%w" standing for the window: keys go
  // through the X server's own keyboard (XTEST) to the focused window, and
  // a held key repeats as a person's does.
  void Xdotool(std::string args) {
    for (auto at = args.find("%w"); at != std::string::npos; at = args.find("%w")) {
      args.replace(at, 2, std::to_string(window_));
    }
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
  }

  // Gives the window the keyboard focus and forgets what came before.
  void Focus() {
    Xdotool("windowfocus --sync %w");
    platform::Get().Flip();
    platform::Get().FlushInput();
  }

  // The events that come until `last` has come (or 5 s pass), waiting for
  // them as a turn-based program does.
  template <typename Last>
  std::vector<platform::Event> EventsUntil(Last last) {
    std::vector<platform::Event> events;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto e = platform::Get().WaitEvent(100);
      if (!e) continue;
      events.push_back(*e);
      if (last(*e)) break;
    }
    return events;
  }

  static std::vector<int> KeyDowns(const std::vector<platform::Event>& events) {
    std::vector<int> codes;
    for (const auto& e : events) {
      if (e.type == platform::EventType::KeyDown && !e.repeat) codes.push_back(e.code);
    }
    return codes;
  }

  static auto KeyUpOf(int code) {
    return [code](const platform::Event& e) {
      return e.type == platform::EventType::KeyUp && e.code == code;
    };
  }

  static constexpr const char* kTitle = "input flood";
  DisplayPtr x_;
  Window window_ = 0;
  Time time_ = 1000;
};

// Far more key events than any keyboard sends, then a click: nothing is
// lost, the click is seen, and the keys are all counted.
TEST_F(SdlInput, AFloodOfKeysIsHandledWholeAndTheClickAfterItToo) {
  constexpr int kKeys = 50000;
  const KeyCode x = XKeysymToKeycode(x_.get(), XK_x);
  for (int i = 0; i < kKeys; ++i) {
    SendKey(KeyPress, x);
    SendKey(KeyRelease, x);
  }
  SendButton(x_.get(), window_, ButtonPress, 1, 30, 40);
  SendButton(x_.get(), window_, ButtonRelease, 1, 30, 40);
  XSync(x_.get(), False);

  auto& screen = platform::Get();
  int hits = 0, releases = 0;
  const int frames = FramesUntil([&] {
    hits += screen.KeyHits('X');
    releases += screen.ReleaseCount(1);
    return hits >= kKeys && releases > 0;
  });
  EXPECT_GT(frames, 0) << hits << " key hits and " << releases << " releases seen";
  EXPECT_EQ(hits, kKeys);
  EXPECT_EQ(releases, 1);
  int typed = 0;
  while (screen.NextChar() == 'x') ++typed;
  EXPECT_EQ(typed, kKeys);
}

// With the layouts us,ru the key that types r in the first group types к
// in the second: while the second is active (the group the server reports
// in the event's state), the key is not R, as the characters it types are
// not r.
TEST_F(SdlInput, KeyCodesFollowTheActiveKeyboardGroup) {
  const KeyCode r = XKeysymToKeycode(x_.get(), XK_r);
  if (XkbKeycodeToKeysym(x_.get(), r, 1, 0) != XK_Cyrillic_ka) {
    GTEST_SKIP() << "needs the layouts us,ru (setxkbmap -layout us,ru)";
  }
  const unsigned int second_group = XkbBuildCoreState(0, 1);
  for (unsigned int state : {0u, second_group, 0u}) {
    SendKey(KeyPress, r, state);
    SendKey(KeyRelease, r, state);
  }
  XSync(x_.get(), False);
  auto& screen = platform::Get();
  int hits = 0;
  FramesUntil(
      [&] {
        hits += screen.KeyHits('R');
        return false;
      },
      10);
  EXPECT_EQ(hits, 2);
}

// Let go, then moved on before the next frame: the release keeps its place.
TEST_F(SdlInput, ReleaseKeepsWhereItHappened) {
  SendMotion(x_.get(), window_, 30, 40);
  SendButton(x_.get(), window_, ButtonPress, 1, 30, 40);
  SendButton(x_.get(), window_, ButtonRelease, 1, 30, 40);
  SendMotion(x_.get(), window_, 130, 100);
  XSync(x_.get(), False);

  auto& screen = platform::Get();
  int releases = 0;
  ASSERT_GT(FramesUntil([&] {
              releases += screen.ReleaseCount(1);
              return releases > 0 && screen.MouseX() == 130;
            }),
            0);
  const auto where = screen.LastRelease(1);
  ASSERT_TRUE(where.has_value());
  EXPECT_EQ(where->x, 30);
  EXPECT_EQ(where->y, 40);
}

namespace key = platform::key;
namespace mod = platform::mod;

TEST_F(SdlInput, ModifiersAndTheNamedKeysComeFromTheRealKeyboard) {
  Focus();
  Xdotool("key ctrl+shift+alt+a Home End Prior Next space semicolon KP_Enter F11 Menu");
  const auto events = EventsUntil(KeyUpOf(key::Menu));
  EXPECT_EQ(KeyDowns(events),
            (std::vector<int>{key::LeftCtrl, key::LeftShift, key::LeftAlt, 'A', key::Home, key::End,
                              key::PageUp, key::PageDown, key::Space, key::Semicolon,
                              key::KeypadEnter, key::F11, key::Menu}));
  for (const auto& e : events) {
    if (e.type == platform::EventType::KeyDown && e.code == 'A') {
      EXPECT_EQ(e.modifiers, mod::Ctrl | mod::Shift | mod::Alt);
    }
    if (e.type == platform::EventType::KeyDown && e.code == key::Home) {
      EXPECT_EQ(e.modifiers, 0);
    }
    if (e.type == platform::EventType::Text) {
      EXPECT_TRUE(e.code == ' ' || e.code == ';') << e.code << ": Ctrl+Shift+Alt+A types nothing";
    }
  }
  auto& screen = platform::Get();
  for (int code : {int{'A'}, key::Ctrl, key::LeftCtrl, key::Shift, key::Alt, key::Home, key::End,
                   key::PageUp, key::PageDown, key::Enter, key::F11}) {
    EXPECT_EQ(screen.KeyHits(code), 1) << code;
  }
}

TEST_F(SdlInput, AHeldKeyRepeatsAndIsHeldUntilItComesUp) {
  Focus();
  auto& screen = platform::Get();
  Xdotool("keydown Down");
  int repeats = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until) {
    screen.Flip();
    while (const auto e = screen.PollEvent()) {
      if (e->type == platform::EventType::KeyDown && e->code == key::Down && e->repeat) ++repeats;
    }
  }
  EXPECT_TRUE(screen.KeyHeld(key::Down));
  Xdotool("keyup Down");
  EventsUntil(KeyUpOf(key::Down));
  EXPECT_FALSE(screen.KeyHeld(key::Down));
  EXPECT_GE(repeats, 2);
  EXPECT_EQ(screen.KeyHits(key::Down), 1) << "repeats are no new presses";
}

TEST_F(SdlInput, RightThenEnterInOneFrameAreReadInThatOrder) {
  Focus();
  Xdotool("key --delay 0 Right Return");
  const auto events = EventsUntil(KeyUpOf(key::Enter));
  EXPECT_EQ(KeyDowns(events), (std::vector<int>{key::Right, key::Enter}));
}

TEST_F(SdlInput, AWheelTurnComesWithItsDirectionAndPosition) {
  Focus();
  Xdotool("mousemove --window %w 50 60 click 5 click 4");
  const auto events = EventsUntil([](const platform::Event& e) {
    return e.type == platform::EventType::Wheel && e.wheel_y > 0;
  });
  std::vector<int> turns;
  for (const auto& e : events) {
    if (e.type != platform::EventType::Wheel) continue;
    turns.push_back(e.wheel_y);
    EXPECT_EQ(e.x, 50);
    EXPECT_EQ(e.y, 60);
  }
  EXPECT_EQ(turns, (std::vector<int>{-1, 1}));
  // The pointer leaves the place where the next test's window opens.
  Xdotool("mousemove 0 0");
}

TEST_F(SdlInput, AWaitReturnsOnAKeyAndOtherwiseAtItsTimeout) {
  Focus();
  auto& screen = platform::Get();
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  Xdotool("sleep 0.3 key x &");
  auto start = Clock::now();
  std::optional<platform::Event> e;
  do {
    e = screen.WaitEvent(5000);
  } while (e && !(e->type == platform::EventType::KeyDown && e->code == 'X'));
  const auto waited = ms(Clock::now() - start);
  ASSERT_TRUE(e.has_value());
  EXPECT_GE(waited, 200);
  EXPECT_LT(waited, 4000);
  EventsUntil(KeyUpOf('X'));
  screen.WaitInput(0);  // what came is seen

  start = Clock::now();
  EXPECT_FALSE(screen.WaitInput(300));
  EXPECT_GE(ms(Clock::now() - start), 300);
}

}  // namespace

// A program asleep between frames that would draw nothing new, as the game
// is on a still board: the click ends the sleep, and the frame that reads it
// runs within one frame's time of its coming.
TEST_F(SdlInput, AClickWakesASleepingProgramWithinOneFrame) {
  auto& screen = platform::Get();
  Xdotool("mousemove --window %w 30 40");
  while (screen.WaitInput(200)) {
  }
  screen.FlushInput();
  Xdotool("sleep 0.4 click 1 &");
  const int start = screen.Millisecs();
  int frames = 0, slept = 0;
  // The game's loop: a frame, then a sleep while nothing changes.
  for (; frames < 50 && screen.ReleaseCount(1) == 0; ++frames) {
    screen.Flip();
    slept += screen.IdleFrames(platform::IdleForever, std::nullopt);
  }
  const int woke = screen.Millisecs();
  std::optional<int> released;
  while (auto e = screen.PollEvent()) {
    if (e->type == platform::EventType::ButtonUp) released = e->time;
  }
  ASSERT_TRUE(released.has_value()) << frames << " frames ran";
  EXPECT_GE(woke - start, 300) << "it did not sleep until the click";
  EXPECT_GT(slept, 15);
  EXPECT_LE(frames, 4) << "a frame for each event, no more";
  // One frame is 17 ms at most; a busy machine may be a few late to wake
  // a sleeping thread.
  EXPECT_LE(woke - *released, 17 + 10);
}
