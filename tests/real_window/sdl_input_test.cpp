// Input through the real window: events are sent to it through the X server
// as a flooding client or a quick hand would send them, and one frame of the
// backend must handle them all.
// gtest first: Xlib defines None and other plain names as macros.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sdl_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

class SdlInput : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
    platform::Install(platform::MakeSdlBackend());
    platform::Get().OpenWindow(160, 120, kTitle);
    platform::Get().Flip();
    x_.reset(XOpenDisplay(nullptr));
    ASSERT_NE(x_, nullptr);
    window_ = FindWindow(DefaultRootWindow(x_.get()));
    ASSERT_NE(window_, 0u) << "no window titled " << kTitle;
  }
  void TearDown() override { platform::Install(nullptr); }

  // The game's top-level window, by its title.
  Window FindWindow(Window parent) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(x_.get(), parent, &root, &up, &children, &n) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && found == 0; ++i) {
      char* name = nullptr;
      if (XFetchName(x_.get(), children[i], &name) != 0 && name != nullptr) {
        if (std::string(name) == kTitle) found = children[i];
        XFree(name);
      }
      if (found == 0) found = FindWindow(children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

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

  void SendButton(int type, unsigned int button, int x, int y) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = x_.get();
    e.xbutton.window = window_;
    e.xbutton.root = DefaultRootWindow(x_.get());
    e.xbutton.button = button;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.same_screen = True;
    if (type == ButtonRelease) e.xbutton.state = Button1Mask;
    XSendEvent(x_.get(), window_, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &e);
  }

  void SendMotion(int x, int y) {
    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.display = x_.get();
    e.xmotion.window = window_;
    e.xmotion.root = DefaultRootWindow(x_.get());
    e.xmotion.x = x;
    e.xmotion.y = y;
    e.xmotion.same_screen = True;
    XSendEvent(x_.get(), window_, False, PointerMotionMask, &e);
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

  static constexpr const char* kTitle = "input flood";
  std::unique_ptr<Display, DisplayCloser> x_;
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
  SendButton(ButtonPress, 1, 30, 40);
  SendButton(ButtonRelease, 1, 30, 40);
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
  SendMotion(30, 40);
  SendButton(ButtonPress, 1, 30, 40);
  SendButton(ButtonRelease, 1, 30, 40);
  SendMotion(130, 100);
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

}  // namespace
