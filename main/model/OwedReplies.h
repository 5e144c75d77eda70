#pragma once
// The copies of requests the link sent whose replies have not come in yet. A
// controller answers every copy it gets, in the order it got them: a request
// resent once may still owe a reply after its first one came in, and that
// reply would meet the next request. Which copy a reply answers no reply
// says, and a copy that never reached the controller is never answered: a
// reply is counted against the newest copy, so that the copies left are the
// oldest, and a copy older than the lifetime its caller gives is taken as
// lost. A transport that starts again owes nothing.
#include <cstddef>
#include <cstdint>
#include <deque>

class OwedReplies {
 public:
  // A copy of a request with this command code went out at now.
  void Sent(uint32_t now, int command);
  // A reply echoing command `echoed` came in at now, while the request with
  // command `current` is out (-1: none). True when it is taken as the reply
  // to a copy sent before the last fence, an earlier request's: only a reply
  // that echoes such a copy's command, while one is still owed. A reply that
  // echoes the request out now, and no fenced copy, is that request's: the
  // fenced copies before it were never answered and are owed no more.
  bool Received(uint32_t now, uint32_t lifetime, int echoed, int current);
  // Replies still owed at now.
  size_t Count(uint32_t now, uint32_t lifetime);
  // The replies owed at now belong to the requests sent so far.
  void Fence(uint32_t now, uint32_t lifetime);
  void Clear();

 private:
  static constexpr size_t kMostKept = 64;
  void Expire(uint32_t now, uint32_t lifetime);
  // Drops the oldest n copies, all of them fenced.
  void DropOldest(size_t n);
  struct Copy {
    uint32_t sentAt;
    uint64_t serial;  // 1 for the first copy ever sent
    int command;
  };
  std::deque<Copy> copies_;
  uint64_t sent_ = 0, fence_ = 0;
  size_t earlierLeft_ = 0;
};
