// A stand-in for speech-dispatcher: an SSIP server on a Unix socket in a
// scratch directory that answers what libspeechd asks and keeps each text
// it was given to speak, with its priority. SPEECHD_ADDRESS points the
// real libspeechd at it.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class SsipServer {
 public:
  // Listens at `path` and sets SPEECHD_ADDRESS to it.
  explicit SsipServer(const std::string& path) : path_(path) {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    unlink(path.c_str());
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 4) != 0) {
      throw std::runtime_error("cannot listen at " + path);
    }
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + path).c_str(), 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SsipServer() {
    shutdown(listener_, SHUT_RDWR);
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      if (client_ >= 0) shutdown(client_, SHUT_RDWR);
    }
    thread_.join();
    close(listener_);
    unlink(path_.c_str());
    unsetenv("SPEECHD_ADDRESS");
  }
  SsipServer(const SsipServer&) = delete;
  SsipServer& operator=(const SsipServer&) = delete;

  // The texts spoken so far, "priority: text", once there are at least
  // `count` of them (or what came within a generous while).
  std::vector<std::string> Spoken(std::size_t count) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return spoken_.size() >= count; });
    return spoken_;
  }

 private:
  void Serve() {
    for (;;) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
          close(client);
          return;
        }
        client_ = client;
      }
      Talk(client);
      const std::lock_guard lock(mutex_);
      client_ = -1;
      close(client);
    }
  }

  void Reply(int client, const std::string& text) {
    const std::string line = text + "\r\n";
    if (write(client, line.data(), line.size()) < 0) return;
  }

  void Talk(int client) {
    std::string buffer, priority = "text", text;
    bool data = false;
    char chunk[512];
    for (;;) {
      const ssize_t n = read(client, chunk, sizeof chunk);
      if (n <= 0) return;
      buffer.append(chunk, static_cast<std::size_t>(n));
      std::size_t eol;
      while ((eol = buffer.find("\r\n")) != std::string::npos) {
        std::string line = buffer.substr(0, eol);
        buffer.erase(0, eol + 2);
        if (data) {
          if (line == ".") {
            data = false;
            {
              const std::lock_guard lock(mutex_);
              spoken_.push_back(priority);
              spoken_.back().append(": ").append(text);
            }
            arrived_.notify_all();
            text.clear();
            Reply(client, "225-1");
            Reply(client, "225 OK MESSAGE QUEUED");
          } else {
            if (line.starts_with("..")) line.erase(0, 1);
            text += text.empty() ? line : "\n" + line;
          }
          continue;
        }
        // Commands are read whatever their case, as the server does.
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (line == "speak") {
          data = true;
          Reply(client, "230 OK RECEIVING DATA");
        } else if (line.starts_with("set self priority ")) {
          priority = line.substr(18);
          Reply(client, "202 OK PRIORITY SET");
        } else if (line == "quit") {
          Reply(client, "231 HAPPY HACKING");
          return;
        } else {
          Reply(client, "200 OK");
        }
      }
    }
  }

  std::string path_;
  int listener_ = -1;
  int client_ = -1;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> spoken_;
  std::thread thread_;
};

}  // namespace test_support
