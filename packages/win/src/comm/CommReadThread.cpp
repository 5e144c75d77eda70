#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iterator>

#include "comm/CommBits.h"
#include "comm/CommPort.h"
#include "comm/CommThreads.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An interval of this value hands over whatever has arrived at once.
constexpr uint32_t kReadAtOnce = 0xFFFFFFFF;
// How often the modem lines and the line-error counters are looked at, where
// the device has them.
constexpr milliseconds kCounterPoll{50};

// When the chunk being collected is complete for lack of more bytes: the
// total time-out of the read, or the interval after its last byte.
Clock::time_point ChunkDeadline(const CommReadOptions& options, size_t count, Clock::time_point readStart,
                                Clock::time_point lastByte) {
  const uint32_t interval = options.interval;
  // Capped at about 34 years so the deadline can't overflow the clock.
  const uint64_t total =
      std::min(uint64_t(options.totalMultiplier) * kCommReadSize + options.totalConstant, uint64_t(1) << 40);
  Clock::time_point deadline = Clock::time_point::max();
  if (interval == kReadAtOnce) return deadline;
  if (total) deadline = readStart + milliseconds(total);
  if (count && interval) deadline = std::min(deadline, lastByte + milliseconds(interval));
  return deadline;
}

int MillisecondsUntil(Clock::time_point when, Clock::time_point now) {
  if (when == Clock::time_point::max()) return -1;
  const auto ms = std::chrono::ceil<milliseconds>(when - now).count();
  return int(std::clamp<decltype(ms)>(ms, 0, 1 << 30));
}

}  // namespace

TReadThread::TReadThread(CommThreadLink link, const CommReadOptions& options)
    : link_(std::move(link)), options_(options), thread_([this] { Execute(); }) {}

TReadThread::~TReadThread() {
  if (thread_.joinable()) thread_.join();
}

// An unexpected failure (no memory for a block) ends the thread with a hang-up
// report rather than taking the program down.
void TReadThread::Execute() {
  try {
    ReadLoop();
  } catch (...) {
    PostHangupCall();
  }
  link_.port->Purge(CommQueue::Input);
}

// Collects bytes into chunks of at most 2048 and hands each over when the
// interval or total time-out ends it. A read that ends with nothing received
// simply starts again: a quiet line never stops reception.
void TReadThread::ReadLoop() {
  const int fd = link_.port->Fd();
  char buffer[kCommReadSize];
  size_t count = 0;
  LineSnapshot lines;
  const bool watchLines = link_.port->ReadLines(lines);
  Clock::time_point readStart = Clock::now();
  Clock::time_point lastByte = readStart;
  Clock::time_point nextPoll = readStart + kCounterPoll;
  for (;;) {
    Clock::time_point now = Clock::now();
    if (watchLines && now >= nextPoll) {
      LineSnapshot latest;
      if (link_.port->ReadLines(latest)) {
        const uint32_t errors = LineErrorBits(lines, latest);
        const uint32_t modem = ModemEventBits(lines, latest);
        lines = latest;
        if (errors && !ReceiveError(errors)) break;
        if (modem && !ModemStateChange(modem)) break;
      }
      nextPoll = now + kCounterPoll;
    }
    const Clock::time_point deadline = ChunkDeadline(options_, count, readStart, lastByte);
    if (now >= deadline) {
      if (count && !HandleReadData(buffer, count)) break;
      count = 0;
      readStart = now;
      continue;
    }
    const Clock::time_point wake = watchLines ? std::min(deadline, nextPoll) : deadline;
    const CommWait waited = WaitForPort(fd, POLLIN, *link_.closeEvent, MillisecondsUntil(wake, now));
    if (waited == CommWait::Event) break;
    if (waited == CommWait::TimedOut) continue;
    if (waited != CommWait::Ready) {
      PostHangupCall();
      break;
    }
    ssize_t n;
    while ((n = ::read(fd, buffer + count, kCommReadSize - count)) < 0 && errno == EINTR) {
    }
    if (n < 0 && errno == EAGAIN) continue;
    if (n <= 0) {  // hung up (0) or failed
      PostHangupCall();
      break;
    }
    if (count == 0 && !ModemStateChange(kModemCharsArrived)) break;
    count += size_t(n);
    lastByte = Clock::now();
    if (count == kCommReadSize || options_.interval == kReadAtOnce) {
      if (!HandleReadData(buffer, count)) break;
      count = 0;
      readStart = lastByte;
    }
  }
}

// Hands one chunk over as a block with a 0 byte after it. Null bytes are
// dropped first when the settings say so; a chunk left empty is not sent.
bool TReadThread::HandleReadData(const char* data, size_t count) {
  std::vector<char> block;
  block.reserve(count + 1);
  if (options_.ignoreNull)
    std::copy_if(data, data + count, std::back_inserter(block), [](char c) { return c != 0; });
  else
    block.assign(data, data + count);
  if (block.empty()) return true;
  block.push_back(0);
  return ReceiveData(std::move(block));
}

bool TReadThread::ReceiveData(std::vector<char> block) {
  return PostOrHangUp(CommMessage{CommMessageKind::WMC_COMMDATA, 0, std::move(block)});
}

bool TReadThread::ReceiveError(uint32_t bits) {
  return PostOrHangUp(CommMessage{CommMessageKind::WMC_RECEIVEERROR, bits, {}});
}

bool TReadThread::ModemStateChange(uint32_t bits) {
  return PostOrHangUp(CommMessage{CommMessageKind::WMC_MODEMSTATECHANGE, bits, {}});
}

// A message that can't be queued ends the thread, after a try to say so.
bool TReadThread::PostOrHangUp(CommMessage&& message) {
  if (link_.post(std::move(message))) return true;
  PostHangupCall();
  return false;
}

bool TReadThread::PostHangupCall() { return PostHangup(link_); }

bool PostHangup(const CommThreadLink& link) noexcept {
  try {
    return link.post(CommMessage{CommMessageKind::WMC_REQUESTHANGUP, 0, {}});
  } catch (...) {
    return false;
  }
}
