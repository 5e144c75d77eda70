#pragma once
// A Hayes modem with a controller behind it, on the master side of a real
// pseudo-terminal, served by its own thread. In command mode it answers each
// command line: "ATD..." with the dial result the test set, "ATA" with
// CONNECT, anything else with OK. After CONNECT the link's bytes go to the
// scripted controller, until "+++" takes it back to command mode or the test
// drops the carrier. The test rings, and reads the commands heard.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "peer/PeerScript.h"

class ModemPeer {
 public:
  ModemPeer() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    // The slave stays open here too, so the master never sees a hang-up
    // while the link has the device closed.
    termios t{};
    ::tcgetattr(slave_, &t);
    cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
    path_ = name;
    thread_ = std::thread([this] { Run(); });
  }
  ~ModemPeer() {
    const char stop = 0;
    if (::write(wake_[1], &stop, 1) < 0) {
    }
    thread_.join();
    for (int fd : {master_, slave_, wake_[0], wake_[1]}) ::close(fd);
  }
  ModemPeer(const ModemPeer&) = delete;
  ModemPeer& operator=(const ModemPeer&) = delete;

  const std::string& DevicePath() const { return path_; }
  void SetScript(peer::Script script) { core_.SetScript(std::move(script)); }
  std::vector<std::string> Requests() const { return core_.Requests(); }
  std::vector<std::string> BodiesSince(size_t& seen) const {
    std::vector<std::string> bodies;
    const std::vector<std::string> requests = Requests();
    for (size_t i = seen; i < requests.size(); ++i) bodies.push_back(peer::BodyOf(requests[i]));
    seen = requests.size();
    return bodies;
  }
  // The answer to "ATD...": "CONNECT 9600" unless set; empty: none.
  void SetDialResult(const std::string& result) {
    std::lock_guard<std::mutex> lock(mutex_);
    dialResult_ = result;
  }
  // A muted modem hears commands and answers none.
  void SetMuted(bool muted) { muted_ = muted; }
  // The command lines heard ("ATZ", "ATD021234567", "+++", "ATH"...).
  std::vector<std::string> Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
  }
  bool InCall() const { return inCall_.load(); }
  void Ring() { Say("\r\nRING\r\n"); }
  void DropCarrier() {
    inCall_ = false;
    Say("\r\nNO CARRIER\r\n");
  }
  // Bytes to the link as they stand.
  void Say(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += size_t(n);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        return;
      } else {
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, 100);
      }
    }
  }

 private:
  void Run() {
    for (;;) {
      pollfd fds[2] = {{wake_[0], POLLIN, 0}, {master_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[0].revents) return;
      if (!(fds[1].revents & POLLIN)) continue;
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      Heard(std::string(buf, size_t(n)));
    }
  }

  void Heard(const std::string& bytes) {
    if (inCall_) {
      if (bytes == "+++") {
        inCall_ = false;
        Note("+++");
        Say("\r\nOK\r\n");
        return;
      }
      for (const peer::Answer& a : core_.Take(bytes.data(), bytes.size()))
        for (const std::string& chunk : a.chunks) Say(chunk);
      return;
    }
    for (char c : bytes) {
      if (c != '\r' && c != '\n') {
        line_ += c;
        continue;
      }
      if (line_.empty()) continue;
      const std::string command = line_;
      line_.clear();
      Command(command);
    }
  }

  void Command(const std::string& command) {
    Note(command);
    std::string reply = "OK";
    if (command.rfind("ATD", 0) == 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      reply = dialResult_;
    } else if (command == "ATA") {
      reply = "CONNECT 9600";
    }
    if (reply.empty() || muted_) return;
    inCall_ = reply.rfind("CONNECT", 0) == 0;
    Say("\r\n" + reply + "\r\n");
  }

  void Note(const std::string& command) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(command);
  }

  int master_ = -1, slave_ = -1;
  int wake_[2] = {-1, -1};
  std::string path_;
  std::string line_;
  mutable std::mutex mutex_;
  std::mutex writeMutex_;
  std::string dialResult_ = "CONNECT 9600";
  std::vector<std::string> commands_;
  std::atomic<bool> inCall_{false};
  std::atomic<bool> muted_{false};
  peer::PeerCore core_;
  std::thread thread_;
};
