#pragma once
// File-descriptor owners of the serial-port component.
#include <utility>

// Owns one file descriptor and closes it once.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// A manual-reset event the port threads poll on: once signalled it stays
// readable until it is destroyed.
class CommEventFd {
 public:
  // Throws nothing; Valid() is false when the kernel refused one.
  CommEventFd();
  bool Valid() const { return fd_.Valid(); }
  int Fd() const { return fd_.Get(); }
  void Signal();
  bool IsSet() const;
  // Clears the signal (for the write thread's wake-up event).
  void Clear();

 private:
  UniqueFd fd_;
};

// The result of waiting for a device and an event together.
enum class CommWait { Ready, Event, TimedOut, HungUp, Failed };

// Waits until fd shows `events` (POLLIN or POLLOUT), `event` is signalled or
// timeoutMs passes (-1: no limit). HungUp: fd reports a hang-up or an error
// and none of `events`. Retries on EINTR.
CommWait WaitForPort(int fd, short events, const CommEventFd& event, int timeoutMs);
