#include "model/OwedReplies.h"

void OwedReplies::Sent(uint32_t now) {
  if (copies_.size() >= kMostKept) copies_.pop_front();
  copies_.push_back({now, ++sent_});
}

bool OwedReplies::Received(uint32_t now, uint32_t lifetime) {
  Expire(now, lifetime);
  if (copies_.empty() || copies_.front().serial > fence_) earlierLeft_ = 0;
  if (earlierLeft_ > 0) {
    --earlierLeft_;
    copies_.pop_front();
    return true;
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

void OwedReplies::Expire(uint32_t now, uint32_t lifetime) {
  while (!copies_.empty() && now - copies_.front().sentAt > lifetime) copies_.pop_front();
}
