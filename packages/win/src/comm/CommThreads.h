#pragma once
// The read and write threads of the serial-port component. They never call
// user code: everything they report goes through the component's post
// function, which queues it for the user-interface thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "comm/CommFd.h"

class CommPort;

enum class CommMessageKind : uint16_t {
  WMC_COMMDATA = 1025,
  WMC_RECEIVEERROR = 1026,
  WMC_REQUESTHANGUP = 1027,
  WMC_MODEMSTATECHANGE = 1028,
  WMC_SENDDATAEMPTY = 1029,
};

struct CommMessage {
  CommMessageKind kind;
  uint32_t value = 0;       // error or modem bits
  std::vector<char> block;  // received bytes followed by a 0 byte
};

// Queues a message for the owner; false when it could not be queued.
using CommPost = std::function<bool(CommMessage&&)>;

// Settings the read thread reads while it runs; the setters change them live.
struct CommReadOptions {
  std::atomic<uint32_t> interval{100};
  std::atomic<uint32_t> totalMultiplier{0};
  std::atomic<uint32_t> totalConstant{0};
  std::atomic<bool> ignoreNull{false};
};

// What both threads get before they start.
struct CommThreadLink {
  const CommPort* port;
  const CommEventFd* closeEvent;  // signalled by the owner to stop both threads
  CommPost post;
};

inline constexpr size_t kCommReadSize = 2048;

// Tells the owner a port thread has ended on an error; false when even that
// could not be queued.
bool PostHangup(const CommThreadLink& link) noexcept;

class TReadThread {
 public:
  // Starts the thread; throws std::system_error when it can't.
  TReadThread(CommThreadLink link, const CommReadOptions& options);
  ~TReadThread();  // waits for the thread to end
  TReadThread(const TReadThread&) = delete;
  TReadThread& operator=(const TReadThread&) = delete;

 private:
  void Execute();
  void ReadLoop();
  bool HandleReadData(const char* data, size_t count);
  bool ReceiveData(std::vector<char> block);
  bool ReceiveError(uint32_t bits);
  bool ModemStateChange(uint32_t bits);
  bool PostOrHangUp(CommMessage&& message);
  bool PostHangupCall();

  CommThreadLink link_;
  const CommReadOptions& options_;
  std::thread thread_;
};

class TWriteThread {
 public:
  // Starts the thread; throws std::system_error when it can't.
  explicit TWriteThread(CommThreadLink link);
  ~TWriteThread();  // waits for the thread to end
  TWriteThread(const TWriteThread&) = delete;
  TWriteThread& operator=(const TWriteThread&) = delete;

  // Queues a block for writing; false once the thread has ended.
  bool Queue(std::vector<char> block);

 private:
  void Execute();
  void WriteLoop();
  bool HandleWriteData(const std::vector<char>& block);
  bool PostHangupCall();
  bool TakeNext(std::vector<char>& block);
  void Finish();

  CommThreadLink link_;
  CommEventFd wake_;  // signalled when a block is queued
  std::mutex mutex_;
  std::deque<std::vector<char>> queue_;
  bool ended_ = false;
  std::thread thread_;
};
