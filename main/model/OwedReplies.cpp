/*
 * Queues sent copies in order and decides for each reply whether it answers a request from before
 * the last fence. Sent numbers the copies, Fence records the newest number and how many are owed,
 * and Received uses up copies against that mark.
 */
#include "model/OwedReplies.h"

void OwedReplies::Sent(uint32_t now, int command) {
  if (copies_.size() >= kMostKept) copies_.pop_front();
  copies_.push_back({now, ++sent_, command});
}

bool OwedReplies::Received(uint32_t now, uint32_t lifetime, int echoed, int current) {
  Expire(now, lifetime);
  // Expire and Sent drop copies without lowering earlierLeft_, so it is cleared once no fenced
  // copy remains.
  if (copies_.empty() || copies_.front().serial > fence_) earlierLeft_ = 0;
  if (earlierLeft_ > 0 && echoed >= 0) {
    size_t fenced = 0;
    while (fenced < copies_.size() && fenced < earlierLeft_ && copies_[fenced].serial <= fence_) ++fenced;
    for (size_t i = 0; i < fenced; ++i) {
      if (copies_[i].command != echoed) continue;
      // The copies before it were lost on their way.
      DropOldest(i + 1);
      return true;
    }
    // The request out now was answered: what was fenced never will be.
    if (echoed == current) DropOldest(fenced);
  }
  if (!copies_.empty()) copies_.pop_back();
  return false;
}

size_t OwedReplies::Count(uint32_t now, uint32_t lifetime) {
  Expire(now, lifetime);
  return copies_.size();
}

void OwedReplies::Fence(uint32_t now, uint32_t lifetime) {
  fence_ = sent_;
  earlierLeft_ = Count(now, lifetime);
}

void OwedReplies::Clear() {
  copies_.clear();
  earlierLeft_ = 0;
}

void OwedReplies::DropOldest(size_t n) {
  for (; n > 0 && !copies_.empty(); --n) {
    if (earlierLeft_ > 0) --earlierLeft_;
    copies_.pop_front();
  }
}

// Unsigned subtraction keeps the age right across a clock wrap: sent at 0xFFFFFFF0, now 0x10, age
// 32.
void OwedReplies::Expire(uint32_t now, uint32_t lifetime) {
  while (!copies_.empty() && now - copies_.front().sentAt > lifetime) copies_.pop_front();
}
