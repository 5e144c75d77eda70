#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "comm/CommPort.h"
#include "comm/CommThreads.h"

TWriteThread::TWriteThread(CommThreadLink link) : link_(std::move(link)), thread_([this] { Execute(); }) {}

TWriteThread::~TWriteThread() {
  if (thread_.joinable()) thread_.join();
}

bool TWriteThread::Queue(std::vector<char> block) {
  {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    queue_.push_back(std::move(block));
  }
  wake_.Signal();
  return true;
}

bool TWriteThread::TakeNext(std::vector<char>& block) {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return false;
  block = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void TWriteThread::Execute() {
  try {
    WriteLoop();
  } catch (...) {
    PostHangupCall();
  }
  Finish();
}

// Writes the queued blocks in order. Each time the queue runs empty after a
// write (and once after the start) the owner hears of it.
void TWriteThread::WriteLoop() {
  if (!wake_.Valid()) {
    PostHangupCall();
    return;
  }
  bool notifyEmpty = true;
  for (;;) {
    std::vector<char> block;
    if (!TakeNext(block)) {
      if (notifyEmpty && !link_.post(CommMessage{CommMessageKind::WMC_SENDDATAEMPTY, 0, {}})) {
        PostHangupCall();
        break;
      }
      notifyEmpty = false;
      const CommWait waited = WaitForPort(wake_.Fd(), POLLIN, *link_.closeEvent, -1);
      if (waited == CommWait::Event) break;
      if (waited != CommWait::Ready) {
        PostHangupCall();
        break;
      }
      wake_.Clear();
      continue;
    }
    if (link_.closeEvent->IsSet() || !HandleWriteData(block)) break;
    notifyEmpty = true;
  }
}

// Bytes not yet written are dropped, in the driver and in the queue.
void TWriteThread::Finish() {
  link_.port->Purge(CommQueue::Output);
  std::lock_guard lock(mutex_);
  ended_ = true;
  queue_.clear();
}

// Writes one block (without its trailing 0 byte) whole; false when the owner
// stops the port meanwhile or the device fails, which is reported.
bool TWriteThread::HandleWriteData(const std::vector<char>& block) {
  const int fd = link_.port->Fd();
  size_t done = 0;
  size_t left = block.size() - 1;
  while (left) {
    const ssize_t n = ::write(fd, block.data() + done, left);
    if (n > 0) {
      done += size_t(n);
      left -= size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const CommWait waited = WaitForPort(fd, POLLOUT, *link_.closeEvent, -1);
      if (waited == CommWait::Event) return false;
      if (waited == CommWait::Ready) continue;
    }
    PostHangupCall();
    return false;
  }
  return true;
}

bool TWriteThread::PostHangupCall() { return PostHangup(link_); }
