#include <glyphconsole/platform/web/web_backend.h>

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../internal/input_state.h"
#include "../internal/pacer.h"
#include "../internal/pumped_backend.h"

// The page's side, in web_backend.js.
extern "C" {
void glyphconsole_web_open(int width, int height, const char* title);
void glyphconsole_web_page_size(int* out);
void glyphconsole_web_present(const void* pixels, int width, int height, int x, int y, int w,
                              int h);
void glyphconsole_web_flipped(int changed);
void glyphconsole_web_place(int x, int y, int scale);
int glyphconsole_web_next_event(int* out);
int glyphconsole_web_hidden();
void glyphconsole_web_wait(int ms);
void glyphconsole_web_set_fullscreen(int on);
int glyphconsole_web_fullscreen();
void glyphconsole_web_message(const char* caption, const char* text);
double glyphconsole_web_time_origin();
int glyphconsole_web_keep(const char* path);
int glyphconsole_web_store(int hold);
void glyphconsole_web_release();
int glyphconsole_web_updates();
void glyphconsole_web_access_screen(const char* label);
void glyphconsole_web_access_grid(int columns, int rows, const char* label);
void glyphconsole_web_access_cell(int column, int row, const char* label);
void glyphconsole_web_access_focus(int column, int row);
void glyphconsole_web_access_announce(const char* text, int assertive);
void glyphconsole_web_controls(const char* layout);
void glyphconsole_web_switch(int key, int on);
void glyphconsole_web_touch(int long_press_ms, int cell);
}

namespace glyphconsole::platform {
namespace {

// The kinds of input record web_backend.js queues, each with five ints.
enum Input : std::uint8_t {
  kKeyDown = 1,   // code
  kKeyUp = 2,     // code
  kText = 3,      // code point
  kPress = 4,     // button, x, y, by a finger
  kRelease = 5,   // button, x, y, by a finger
  kMotion = 6,    // -, x, y
  kWheel = 7,     // dx, dy, x, y
  kFocus = 8,     // in
  kResize = 9,    // width, height
  kHide = 10,     // hidden
  kPointer = 11,  // entered
  kLetGo = 12,    // -
  kStored = 13,   // - (files other pages stored came in)
};

// The page's accessibility tree, beside the canvas, told only what changed.
class PageTree final : public AccessibilityListener {
 public:
  void Attached(const Accessibility& told) override {
    const AccessibleGridPlace& grid = told.Grid();
    glyphconsole_web_access_screen(told.ScreenLabel().c_str());
    glyphconsole_web_access_grid(grid.columns, grid.rows, grid.label.c_str());
    for (int row = 0; row < grid.rows; ++row) {
      for (int column = 0; column < grid.columns; ++column) {
        const std::string& label = told.CellLabel(column, row);
        if (!label.empty()) glyphconsole_web_access_cell(column, row, label.c_str());
      }
    }
    glyphconsole_web_access_focus(told.FocusColumn(), told.FocusRow());
  }
  void ScreenLabel(const std::string& label) override {
    glyphconsole_web_access_screen(label.c_str());
  }
  void CellLabel(int column, int row, const std::string& label) override {
    glyphconsole_web_access_cell(column, row, label.c_str());
  }
  void Focus(int column, int row, const std::string&) override {
    glyphconsole_web_access_focus(column, row);
  }
  void Announce(const std::string& text, Urgency urgency) override {
    glyphconsole_web_access_announce(text.c_str(), urgency == Urgency::Assertive ? 1 : 0);
  }
};

class WebBackend : public PumpedBackend {
 public:
  WebBackend() : origin_(glyphconsole_web_time_origin()) {
    Access().Listen(std::make_shared<PageTree>());
  }

  void OpenWindow(int width, int height, const std::string& title) override {
    if (width <= 0 || height <= 0) throw WindowError("Cannot open the window: no size");
    glyphconsole_web_open(width, height, title.c_str());
    Screen().Open(width, height);
    rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000U);
    hidden_ = glyphconsole_web_hidden() != 0;
    std::array<int, 2> size{};
    glyphconsole_web_page_size(size.data());
    Fit(size[0], size[1]);
    pacer_.Start(Millisecs());
  }

  // The changed pixels go to the canvas before the wait, so that the
  // browser paints them while the program sleeps; the wait always yields,
  // or the page would stop while a frame takes longer than its period.
  void Flip() override {
    const auto& changed = Screen().Present(!hidden_ && !rgba_.empty());
    if (!changed.empty()) Show(changed);
    glyphconsole_web_flipped(changed.empty() ? 0 : 1);
    const int wait = pacer_.Advance(Millisecs());
    emscripten_sleep(static_cast<unsigned>(wait));
    Pump();
  }

  // The browser enters fullscreen only during the input that asked for it,
  // which the frame that reads it follows closely enough; the page's resize
  // then fits the console again.
  void SetFullscreen(bool on) override {
    if (on != Fullscreen()) glyphconsole_web_set_fullscreen(on ? 1 : 0);
  }
  bool Fullscreen() override { return glyphconsole_web_fullscreen() != 0; }

  void MessageBox(const std::string& caption, const std::string& text) override {
    glyphconsole_web_message(caption.c_str(), text.c_str());
  }

  // Milliseconds since the epoch, so that a seed taken from the clock
  // differs from one visit to the next (the page's own clock starts at 0
  // with each load).
  int Millisecs() override {
    const double now = origin_ + emscripten_get_now();
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(now)));
  }

 private:
  // The page is width × height device pixels now: the console is fitted
  // into them and the canvas laid where the view puts it.
  void Fit(int width, int height) {
    ShowIn(width, height);
    const View& view = Shown();
    glyphconsole_web_place(view.x, view.y, view.scale);
  }

  // The changed rectangles, in the canvas's byte order, onto the canvas.
  void Show(const std::vector<Rect>& changed) {
    const auto& pixels = Screen().Pixels();
    const int width = WindowWidth();
    for (const Rect& r : changed) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = r.x; x < r.x + r.w; ++x) {
          const std::uint32_t p = pixels[row + static_cast<std::size_t>(x)];
          // 0xRRGGBB into the bytes R, G, B, 255.
          rgba_[row + static_cast<std::size_t>(x)] =
              0xFF000000U | ((p & 0xFFU) << 16) | (p & 0xFF00U) | ((p >> 16) & 0xFFU);
        }
      }
      glyphconsole_web_present(rgba_.data(), width, WindowHeight(), r.x, r.y, r.w, r.h);
    }
  }

  // The page wakes the wait when input comes.
  void Sleep(int timeout_ms) override { glyphconsole_web_wait(timeout_ms); }

  // Takes the input the page queued since the last look.
  void Pump() override {
    input_.SetTime(Millisecs());
    std::array<int, 6> e{};
    while (glyphconsole_web_next_event(e.data()) != 0) {
      switch (e[0]) {
        case kKeyDown:
        case kKeyUp: {
          const bool down = e[0] == kKeyDown;
          input_.Key(e[1], down);
          const int plain = PlainKey(e[1]) != 0 ? PlainKey(e[1]) : e[1];
          if (down && (plain == key::Enter || plain == key::Backspace)) input_.Type(plain);
          break;
        }
        case kText: input_.Type(e[1]); break;
        case kPress:
        case kRelease:
          input_.Move(e[2], e[3]);
          input_.Button(e[1], e[0] == kPress, e[4] != 0);
          break;
        case kMotion: input_.Motion(e[2], e[3]); break;
        case kWheel:
          input_.Move(e[3], e[4]);
          input_.Wheel(e[1], e[2]);
          break;
        case kFocus:
          input_.Focus(e[1] != 0);
          // The releases of buttons held now go to whatever has the focus.
          if (e[1] == 0) input_.ReleaseButtons();
          break;
        case kLetGo: input_.ReleaseButtons(); break;
        case kStored: input_.Wake(); break;
        case kResize:
          Fit(e[1], e[2]);
          input_.WindowChanged(WindowChange::Resized, e[1], e[2]);
          break;
        case kHide:
          hidden_ = e[1] != 0;
          // Shown again, the page may have dropped the canvas's pixels.
          if (!hidden_) Screen().PresentWhole();
          input_.WindowChanged(hidden_ ? WindowChange::Hidden : WindowChange::Shown);
          break;
        case kPointer:
          input_.WindowChanged(e[1] != 0 ? WindowChange::Entered : WindowChange::Left);
          break;
        default: break;
      }
    }
  }

  double origin_;
  std::vector<std::uint32_t> rgba_;  // the picture as the canvas takes it
  bool hidden_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() { return std::make_unique<WebBackend>(); }

std::unique_ptr<Backend> MakeWindowBackend() { return MakeWebBackend(); }

// A page has no terminal: the arguments change nothing.
std::unique_ptr<Backend> MakeBackend(int /*argc*/, const char* const* /*argv*/) {
  return MakeWebBackend();
}

namespace {

// What the browser's storage did last: the first load that failed, and the
// latest store.
struct StorageState {
  std::error_code load;
  std::error_code store;
};
StorageState storage_state;

std::error_code Errno(int error) {
  return error == 0 ? std::error_code{} : std::error_code(error, std::generic_category());
}

}  // namespace

std::error_code KeepInBrowserStorage(const std::string& path) {
  const std::error_code e = Errno(glyphconsole_web_keep(path.c_str()));
  if (e && !storage_state.load) storage_state.load = e;
  return e;
}

void SetTouchControls(const std::vector<TouchControl>& controls) {
  // One line a control, its fields apart by tabs, which no field holds.
  std::string layout;
  for (const TouchControl& c : controls) {
    layout += std::to_string(static_cast<int>(c.kind)) + '\t' + std::to_string(c.key) + '\t';
    for (const std::string* words : {&c.label, &c.on_label}) {
      for (const char ch : *words) layout += ch == '\t' || ch == '\n' ? ' ' : ch;
      layout += words == &c.label ? '\t' : '\n';
    }
  }
  glyphconsole_web_controls(layout.c_str());
}

void SetTouchSwitch(int key, bool on) { glyphconsole_web_switch(key, on ? 1 : 0); }

void SetTouchPlay(int long_press_ms, int cell_pixels) {
  glyphconsole_web_touch(long_press_ms, cell_pixels);
}

std::error_code StoreBrowserStorage() {
  storage_state.store = Errno(glyphconsole_web_store(0));
  return storage_state.store;
}

BrowserStorageLock::BrowserStorageLock() {
  // The stores under the lock say whether the storage keeps the files.
  if (const std::error_code e = Errno(glyphconsole_web_store(1))) storage_state.store = e;
}

BrowserStorageLock::~BrowserStorageLock() { glyphconsole_web_release(); }

int BrowserStorageUpdates() { return glyphconsole_web_updates(); }

std::error_code BrowserStorageProblem() {
  return storage_state.load ? storage_state.load : storage_state.store;
}

}  // namespace glyphconsole::platform
