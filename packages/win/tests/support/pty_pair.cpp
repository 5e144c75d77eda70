/*
 * Opens a pseudo-terminal pair and moves bytes through its master end, so a test can play the
 * device on a serial line. Send and Receive work on the master, while the slave descriptor is kept
 * for inspection until destruction.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

PtyPair::PtyPair() {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty failed: errno " << errno;
    return;
  }
  slavePath_ = name;
  // The master side stays raw so test bytes pass unchanged.
  termios t;
  ::tcgetattr(master_, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(master_, TCSANOW, &t);
}

PtyPair::~PtyPair() {
  CloseMaster();
  if (slave_ >= 0) ::close(slave_);
}

void PtyPair::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so the loop continues from what is done.
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ASSERT_GT(n, 0) << "write to the pty master failed: errno " << errno;
    done += size_t(n);
  }
}

std::string PtyPair::Receive(size_t count, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out;
  while (out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{master_, POLLIN, 0};
    // A timeout or an interrupted poll returns to the loop, where the deadline decides.
    if (::poll(&p, 1, int(left)) <= 0) continue;
    char buffer[4096];
    // Capped at what is still wanted, so later bytes stay queued for the next call.
    const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - out.size()));
    if (n <= 0) break;
    out.append(buffer, size_t(n));
  }
  return out;
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  // Makes a second call, such as the destructor's, do nothing.
  master_ = -1;
}

int PtyPair::SlaveInputPending() const {
  int pending = 0;
  ::ioctl(slave_, FIONREAD, &pending);
  return pending;
}
