#include <glyphconsole/platform/speech.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// speech-dispatcher's client library is loaded when speech first starts,
// not linked: the library and its programs then need it only on machines
// where someone speaks with it, and build where its header is missing.
#if !defined(__EMSCRIPTEN__) && __has_include(<speech-dispatcher/libspeechd.h>)
#define GLYPHCONSOLE_SPEECH 1
#include <dlfcn.h>
#include <signal.h>
#include <sys/socket.h>

#include <speech-dispatcher/libspeechd.h>
#endif

namespace glyphconsole::platform {

#ifdef GLYPHCONSOLE_SPEECH
namespace {

// The calls taken from libspeechd.so.2; the handle stays open for the
// program's life, as a library once loaded is cheap to keep.
struct Speechd {
  decltype(&spd_open2) open = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_close) close = nullptr;
  bool loaded = false;
};

// Loads the library once; false when it cannot be.
bool Load(Speechd& api) {
  if (api.loaded) return true;
  void* handle = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  // dlsym hands back data pointers that are the functions' addresses.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
  api.open = reinterpret_cast<decltype(&spd_open2)>(dlsym(handle, "spd_open2"));
  api.say = reinterpret_cast<decltype(&spd_say)>(dlsym(handle, "spd_say"));
  api.close = reinterpret_cast<decltype(&spd_close)>(dlsym(handle, "spd_close"));
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  api.loaded = api.open != nullptr && api.say != nullptr && api.close != nullptr;
  return api.loaded;
}

Speechd& Api() {
  static Speechd api;
  return api;
}

// Speaks what it hears, from a thread that alone talks to the server: the
// program only queues lines, so a slow or stuck server costs it nothing.
class Speaker final : public AccessibilityListener {
 public:
  explicit Speaker(SPDConnection* connection)
      : connection_(connection), thread_([this] { Run(); }) {}
  ~Speaker() override {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
      // A server that stopped answering would keep the thread in its
      // call: cutting the socket ends the wait.
      if (busy_) shutdown(connection_->socket, SHUT_RDWR);
    }
    wake_.notify_one();
    thread_.join();
  }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void Focus(int column, int row, const std::string& label) override {
    Queue(SpokenFocus(column, row, label), SPD_TEXT);
  }
  void Announce(const std::string& text, Urgency urgency) override {
    Queue(text, urgency == Urgency::Assertive ? SPD_IMPORTANT : SPD_MESSAGE);
  }

 private:
  void Queue(const std::string& text, SPDPriority priority) {
    {
      const std::lock_guard lock(mutex_);
      lines_.emplace_back(text, priority);
    }
    wake_.notify_one();
  }

  void Run() {
    // A server gone away makes the writes fail instead of killing the
    // program with SIGPIPE, which goes to the writing thread.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !lines_.empty(); });
      if (stop_) break;
      auto [text, priority] = std::move(lines_.front());
      lines_.pop_front();
      busy_ = true;
      lock.unlock();
      Api().say(connection_, priority, text.c_str());
      lock.lock();
      busy_ = false;
    }
    lock.unlock();
    Api().close(connection_);
  }

  SPDConnection* connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::string, SPDPriority>> lines_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

const Speaker* Find(const Backend& backend) {
  for (const auto& l : backend.Access().Listeners()) {
    if (const auto* speaker = dynamic_cast<const Speaker*>(l.get())) return speaker;
  }
  return nullptr;
}

}  // namespace

std::string StartSpeech(Backend& backend) {
  if (Find(backend) != nullptr) return {};
  if (!Load(Api()))
    return "Speech needs speech-dispatcher's library (libspeechd2), which is missing.";
  char* error = nullptr;
  // No autospawn: speech-dispatcher is the user's to run, and starting
  // one could keep the program waiting.
  SPDConnection* connection =
      Api().open("glyphconsole", "main", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
  // The library allocates the message with malloc.
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
  free(error);
  if (connection == nullptr) return "No speech-dispatcher is running: speech is off.";
  backend.Access().Listen(std::make_shared<Speaker>(connection));
  return {};
}

void StopSpeech(Backend& backend) {
  if (const Speaker* speaker = Find(backend)) backend.Access().StopListening(speaker);
}

bool Speaking(const Backend& backend) { return Find(backend) != nullptr; }

#else

std::string StartSpeech([[maybe_unused]] Backend& backend) {
#ifdef __EMSCRIPTEN__
  return "A web page does not speak: a screen reader reads it.";
#else
  return "This program was built without speech-dispatcher.";
#endif
}

void StopSpeech([[maybe_unused]] Backend& backend) {}

bool Speaking([[maybe_unused]] const Backend& backend) { return false; }

#endif

}  // namespace glyphconsole::platform
