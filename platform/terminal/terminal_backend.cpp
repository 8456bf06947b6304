#include "terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "../internal/pumped_backend.h"
#include "../internal/terminal_cells.h"
#include "../internal/terminal_input.h"

namespace glyphconsole::platform {
namespace {

// What the signal handlers reach: the terminal's mode to give back, the
// bytes that undo the backend's terminal modes and the pipe that wakes the
// backend's sleep. Only async-signal-safe calls touch it from a handler.
struct TerminalSignalState {
  std::atomic<int> wake_fd{-1};
  std::atomic<bool> raw{false};  // the terminal is in the backend's mode
  std::atomic<int> closes{0};    // close signals since the backend opened
  termios saved{};
  std::array<char, 128> leave{};
  std::atomic<std::size_t> leave_length{0};
  bool exit_hook = false;
};
constinit TerminalSignalState signal_state{};

// The signals that wake the backend, and those after which the program
// cannot go on.
constexpr std::array<int, 6> kWakeSignals = {SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT};
constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

constexpr std::string_view kEnter =
    "\x1b[?1049h"   // the alternate screen
    "\x1b[?25l"     // no cursor
    "\x1b[?1003h"   // every mouse motion
    "\x1b[?1006h"   // in SGR encoding
    "\x1b[?1004h"   // focus in and out
    "\x1b[?2004h";  // bracketed paste
constexpr std::string_view kQueries =
    "\x1b[?2026$p"  // synchronized output?
    "\x1b[?u"       // the kitty keyboard protocol?
    "\x1b[c";       // every terminal answers this one, last
// Disambiguate, report event types, all keys as escape codes, with text.
constexpr std::string_view kKittyPush = "\x1b[>27u";
constexpr std::string_view kKittyPop = "\x1b[<u";
constexpr std::string_view kLeave =
    "\x1b[?2004l\x1b[?1004l\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?25h\x1b[?1049l";

void WriteFully(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
      continue;
    }
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Gives the terminal back: async-signal-safe, and once only.
void GiveBack() {
  auto& s = signal_state;
  if (!s.raw.exchange(false)) return;
  WriteFully(STDOUT_FILENO, s.leave.data(), s.leave_length.load());
  tcsetattr(STDIN_FILENO, TCSADRAIN, &s.saved);
}

void OnWake(int sig) {
  const int saved_errno = errno;
  if ((sig == SIGINT || sig == SIGTERM || sig == SIGHUP) && signal_state.closes.fetch_add(1) > 0) {
    // Asked again: the program did not close, so it ends now.
    GiveBack();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  const auto byte = static_cast<unsigned char>(sig);
  const int fd = signal_state.wake_fd.load();
  if (fd >= 0) {
    // A full pipe has wakes enough already.
    const ssize_t written = write(fd, &byte, 1);
    static_cast<void>(written);
  }
  errno = saved_errno;
}

void OnCrash(int sig) {
  GiveBack();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void GiveBackAtExit() { GiveBack(); }

int SteadyMs() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<int>(static_cast<std::uint32_t>(ms.count()));
}

int Elapsed(int from, int to) {
  return static_cast<int>(static_cast<unsigned>(to) - static_cast<unsigned>(from));
}

// A file descriptor, closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

class TerminalBackend : public PumpedBackend {
 public:
  explicit TerminalBackend(TerminalCells cells) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      throw WindowError("No terminal: standard input and output are not a terminal");
    }
    if (signal_state.raw.load()) throw WindowError("The terminal is in use by another backend");
    if (tcgetattr(STDIN_FILENO, &signal_state.saved) != 0) {
      throw WindowError(std::string("Cannot read the terminal's mode: ") + std::strerror(errno));
    }
    const char* chosen = std::getenv("GLYPHCONSOLE_CELLS");
    square_ = chosen && std::string_view(chosen) == "square"   ? true
              : chosen && std::string_view(chosen) == "single" ? false
                                                               : cells == TerminalCells::Square;
    const char* colorterm = std::getenv("COLORTERM");
    writer_.SetDirectColor(colorterm && (std::string_view(colorterm) == "truecolor" ||
                                         std::string_view(colorterm) == "24bit"));
    std::array<int, 2> pipe_fds{};
    if (pipe2(pipe_fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
      throw WindowError(std::string("Cannot make a pipe: ") + std::strerror(errno));
    }
    wake_read_ = std::make_unique<Fd>(pipe_fds[0]);
    wake_write_ = std::make_unique<Fd>(pipe_fds[1]);
    Screen().Observe(&frame_);
  }
  ~TerminalBackend() override {
    GiveBack();
    if (handlers_) {
      for (std::size_t i = 0; i < kWakeSignals.size(); ++i) {
        sigaction(kWakeSignals[i], &old_wake_[i], nullptr);
      }
      for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
        sigaction(kCrashSignals[i], &old_crash_[i], nullptr);
      }
    }
    signal_state.wake_fd = -1;
    Screen().Observe(nullptr);
  }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void OpenWindow(int width, int height, const std::string& /*title*/) override {
    if (width <= 0 || height <= 0) throw WindowError("Cannot show a console of no size");
    Screen().Open(width, height);
    ShowIn(width, height);
    frame_.Open(width, height);
    if (!handlers_) InstallHandlers();
    Enter(true);
    FollowSize();
    pacer_.Start(Millisecs());
  }

  void DescribeCells(const CellLook& look) override {
    frame_.Describe(look);
    frame_.Open(WindowWidth(), WindowHeight());
    if (signal_state.raw) FollowSize();
  }
  bool InTerminal() const override { return true; }
  void SetFullscreen(bool /*on*/) override {}
  bool Fullscreen() override { return false; }

  void Flip() override {
    // The pixels are composed only when read (ReadPixels, screenshots).
    Screen().Present(false);
    if (!layout_.fits) WaitUntilFits();
    out_.clear();
    writer_.Write(frame_.Cells(), frame_.Columns(), layout_, out_);
    const int wait = pacer_.Advance(Millisecs());
    if (wait > 0) poll(nullptr, 0, wait);
    Send(out_);
    Pump();
  }

  void MessageBox(const std::string& caption, const std::string& text) override {
    if (!signal_state.raw) {
      std::cerr << caption << ": " << text << '\n';
      return;
    }
    std::vector<std::string> lines = {caption, ""};
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    lines.emplace_back("");
    lines.emplace_back("(Enter)");
    ShowLines(lines, "\x1b[0;7m");
    for (bool done = false; !done && !closing_;) {
      Sleep(-1);
      Pump();
      while (auto e = input_.TakeEvent(Shown())) {
        done = done || e->type == EventType::ButtonUp ||
               (e->type == EventType::KeyDown &&
                (e->code == key::Enter || e->code == key::Escape || e->code == key::Space));
      }
    }
    input_.Flush();
    writer_.Forget();
  }

  // Milliseconds of the steady clock, less the time spent waiting for a
  // larger terminal or suspended.
  int Millisecs() override { return static_cast<int>(static_cast<unsigned>(SteadyMs()) - paused_); }

 private:
  void InstallHandlers() {
    struct sigaction wake {};
    wake.sa_handler = OnWake;
    sigemptyset(&wake.sa_mask);
    // The program's own reads and writes go on; the backend's sleep is
    // woken all the same.
    wake.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kWakeSignals.size(); ++i) {
      sigaction(kWakeSignals[i], &wake, &old_wake_[i]);
    }
    struct sigaction crash {};
    crash.sa_handler = OnCrash;
    sigemptyset(&crash.sa_mask);
    crash.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
      sigaction(kCrashSignals[i], &crash, &old_crash_[i]);
    }
    signal_state.wake_fd = wake_write_->get();
    signal_state.closes = 0;
    if (!signal_state.exit_hook) {
      signal_state.exit_hook = true;
      std::atexit(GiveBackAtExit);
    }
    handlers_ = true;
  }

  // The bytes that give the terminal back, for GiveBack.
  void SetLeave() {
    std::string leave(kitty_pushed_ ? kKittyPop : "");
    leave += kLeave;
    signal_state.leave_length = 0;
    std::copy(leave.begin(), leave.end(), signal_state.leave.begin());
    signal_state.leave_length = leave.size();
  }

  // Puts the terminal in the backend's mode; asks what it has the first time.
  void Enter(bool ask) {
    termios raw = signal_state.saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    std::string init(kEnter);
    if (kitty_ && !kitty_pushed_) {
      init += kKittyPush;
      kitty_pushed_ = true;
    }
    if (ask) init += kQueries;
    SetLeave();
    signal_state.raw = true;
    Send(init);
    writer_.Forget();
  }

  // Gives the terminal back for a while (suspended).
  void Leave() {
    GiveBack();
    kitty_pushed_ = false;
  }

  void Send(std::string_view bytes) {
    if (hung_up_ || bytes.empty()) return;
    WriteFully(STDOUT_FILENO, bytes.data(), bytes.size());
  }

  void Close() {
    closing_ = true;
    input_.RequestClose();
  }

  // Follows the terminal's size: the console is placed in it again and
  // drawn whole when that moved it.
  void FollowSize() {
    winsize size{};
    int columns = 80, rows = 24;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      columns = size.ws_col;
      rows = size.ws_row;
    }
    const TermLayout layout = LayoutIn(frame_.Columns(), frame_.Rows(), columns, rows, square_);
    parser_.SetLayout(layout, frame_.Look().width, frame_.Look().height);
    if (layout == layout_ && terminal_columns_ == columns && terminal_rows_ == rows) return;
    const bool first = terminal_columns_ == 0;
    layout_ = layout;
    terminal_columns_ = columns;
    terminal_rows_ = rows;
    message_shown_ = false;
    writer_.Forget();
    if (!first) input_.WindowChanged(WindowChange::Resized, columns, rows);
  }

  // Shows lines centred on the terminal, in the colours of `sgr`.
  void ShowLines(const std::vector<std::string>& lines, std::string_view sgr) {
    std::size_t widest = 0;
    for (const auto& line : lines) {
      std::size_t width = 0;
      ForEachCodePoint(line, [&width](int) { ++width; });
      widest = std::max(widest, width);
    }
    const int width = static_cast<int>(
        std::min<std::size_t>(widest + 4, static_cast<std::size_t>(terminal_columns_)));
    const int top = std::max(0, (terminal_rows_ - static_cast<int>(lines.size())) / 2);
    const int left = std::max(0, (terminal_columns_ - width) / 2);
    std::string out(sgr);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < terminal_rows_; ++i) {
      out += "\x1b[" + std::to_string(top + static_cast<int>(i) + 1) + ";" +
             std::to_string(left + 1) + "H";
      std::string line = "  " + lines[i];
      int shown = 0;
      std::string cut;
      ForEachCodePoint(line, [&](int cp) {
        if (shown >= width) return;
        AppendUtf8(cp >= 32 ? static_cast<char32_t>(cp) : U' ', cut);
        ++shown;
      });
      out += cut + std::string(static_cast<std::size_t>(width - shown), ' ');
    }
    out += "\x1b[0m";
    Send(out);
  }

  // Waits, the clock standing still, until the terminal can hold the
  // console or the program is asked to close; what came meanwhile is dropped.
  void WaitUntilFits() {
    const int start = SteadyMs();
    while (!layout_.fits && !closing_) {
      if (!message_shown_) {
        Send("\x1b[0m\x1b[2J");
        ShowLines({"The terminal is too small:", "please enlarge it to",
                   "at least " + std::to_string(frame_.Columns()) + " x " +
                       std::to_string(frame_.Rows()) + ".",
                   "(It is " + std::to_string(terminal_columns_) + " x " +
                       std::to_string(terminal_rows_) + ".)"},
                  "\x1b[0m");
        message_shown_ = true;
      }
      Sleep(-1);
      Pump();
    }
    input_.Flush();
    paused_ += static_cast<unsigned>(Elapsed(start, SteadyMs()));
    pacer_.Start(Millisecs());
  }

  void Suspend() {
    const int start = SteadyMs();
    Leave();
    struct sigaction plain {};
    struct sigaction ours {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGTSTP, &plain, &ours);
    std::raise(SIGTSTP);  // stopped here until continued
    sigaction(SIGTSTP, &ours, nullptr);
    Enter(false);
    FollowSize();
    paused_ += static_cast<unsigned>(Elapsed(start, SteadyMs()));
    pacer_.Start(Millisecs());
  }

  void TakeSignals() {
    std::array<unsigned char, 64> got{};
    ssize_t n = 0;
    bool resized = false;
    while ((n = read(wake_read_->get(), got.data(), got.size())) > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        switch (got[static_cast<std::size_t>(i)]) {
          case SIGWINCH: resized = true; break;
          case SIGINT:
          case SIGTERM: Close(); break;
          case SIGHUP:
            // The terminal is gone: nothing more is written to it.
            hung_up_ = true;
            Close();
            break;
          case SIGTSTP: Suspend(); break;
          case SIGCONT:
            // Continued after a stop the backend did not ask for: the shell
            // may have set the terminal's mode meanwhile.
            if (signal_state.raw) Enter(false);
            resized = true;
            break;
          default: break;
        }
      }
    }
    if (resized) FollowSize();
  }

  void ReadInput(int now) {
    std::array<char, 4096> buffer{};
    for (int reads = 0; !hung_up_ && reads < 64; ++reads) {
      pollfd in{STDIN_FILENO, POLLIN, 0};
      if (poll(&in, 1, 0) <= 0) break;
      const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        hung_up_ = true;
        Close();
        break;
      }
      parser_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), now);
    }
  }

  void Pump() override {
    last_pump_ = Millisecs();
    input_.SetTime(last_pump_);
    TakeSignals();
    ReadInput(last_pump_);
    parser_.Tick(last_pump_);
    const TermNotices notices = parser_.TakeNotices();
    if (notices.close) Close();
    if (notices.synchronized) writer_.SetSynchronized(true);
    if (notices.kitty && !kitty_) {
      kitty_ = true;
      kitty_pushed_ = true;
      parser_.SetKitty(true);
      Send(kKittyPush);
      SetLeave();
    }
    if (notices.suspend) Suspend();
  }

  // The queries of a frame come a dozen at a time; within a millisecond
  // they get the same answers.
  void Poll() override {
    if (Millisecs() != last_pump_) Pump();
  }

  // Sleeps in poll until input, a signal, the parser's next deadline or
  // the timeout.
  void Sleep(int timeout_ms) override {
    int wait = timeout_ms;
    if (const auto due = parser_.NextDue()) {
      const int left = std::max(0, Elapsed(Millisecs(), *due));
      wait = wait < 0 ? left : std::min(wait, left);
    }
    std::array<pollfd, 2> fds = {pollfd{hung_up_ ? -1 : STDIN_FILENO, POLLIN, 0},
                                 pollfd{wake_read_->get(), POLLIN, 0}};
    poll(fds.data(), fds.size(), wait);
  }

  CellFrame frame_;
  CellWriter writer_;
  TermInput parser_{input_};
  TermLayout layout_;
  std::string out_;
  bool square_ = false;
  bool kitty_ = false;
  bool kitty_pushed_ = false;
  bool handlers_ = false;
  bool closing_ = false;
  bool hung_up_ = false;
  bool message_shown_ = false;
  int terminal_columns_ = 0;
  int terminal_rows_ = 0;
  int last_pump_ = 0;
  unsigned paused_ = 0;
  std::unique_ptr<Fd> wake_read_;
  std::unique_ptr<Fd> wake_write_;
  std::array<struct sigaction, kWakeSignals.size()> old_wake_{};
  std::array<struct sigaction, kCrashSignals.size()> old_crash_{};
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(TerminalCells cells) {
  return std::make_unique<TerminalBackend>(cells);
}

}  // namespace glyphconsole::platform
