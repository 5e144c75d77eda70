/*
 * Implements the descriptor owner, an event built on eventfd, and a wait that watches a device and
 * such an event together. Reads, writes and polls interrupted by a signal are repeated, so callers
 * don't see EINTR from them.
 */
#include "comm/CommFd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) Reset(std::exchange(other.fd_, -1));
  return *this;
}

void UniqueFd::Reset(int fd) {
  // close() is not retried on EINTR: on Linux the descriptor is gone either way.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

// Non-blocking, so Clear on an event that is not set returns at once instead of waiting for a
// signal.
CommEventFd::CommEventFd() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void CommEventFd::Signal() {
  const uint64_t one = 1;
  while (::write(fd_.Get(), &one, sizeof one) < 0 && errno == EINTR) {
  }
}

bool CommEventFd::IsSet() const {
  // Polling with a zero time-out only looks; the signal stays set.
  pollfd p{fd_.Get(), POLLIN, 0};
  int r;
  while ((r = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
  }
  return r > 0;
}

void CommEventFd::Clear() {
  uint64_t value;
  while (::read(fd_.Get(), &value, sizeof value) < 0 && errno == EINTR) {
  }
}

CommWait WaitForPort(int fd, short events, const CommEventFd& event, int timeoutMs) {
  pollfd p[2] = {{event.Fd(), POLLIN, 0}, {fd, events, 0}};
  for (;;) {
    const int r = ::poll(p, 2, timeoutMs);
    if (r < 0) {
      if (errno == EINTR) continue;
      return CommWait::Failed;
    }
    if (r == 0) return CommWait::TimedOut;
    // The event is tested before the device, so a stop request gets through even while data keeps
    // arriving.
    if (p[0].revents & POLLIN) return CommWait::Event;
    if (p[0].revents) return CommWait::Failed;
    // Tested before a hang-up, so bytes that arrived ahead of it can still be read.
    if (p[1].revents & events) return CommWait::Ready;
    return CommWait::HungUp;
  }
}
