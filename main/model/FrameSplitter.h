#pragma once
// Cuts one peer's byte stream into whole frames, STX to ETX, for a server
// that serves several clients: each client gets a splitter of its own. A
// frame that reaches link_frame::kMaxFrame bytes without its ETX is dropped
// and reading goes on at the next STX; an STX inside a frame starts it anew;
// bytes outside a frame are skipped.
#include <cstddef>
#include <cstdint>

#include "model/LinkFrame.h"

class FrameSplitter {
 public:
  // Takes count bytes; calls onFrame(frame, length) for each frame they
  // complete, in order. Returns how many frames were dropped as overlong.
  template <class OnFrame>
  int Feed(const uint8_t* bytes, size_t count, OnFrame&& onFrame) {
    int dropped = 0;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t b = bytes[i];
      if (b == link_frame::kSTX) {
        length_ = 0;
        inFrame_ = true;
      }
      if (!inFrame_) continue;
      buffer_[length_++] = b;
      if (b == link_frame::kETX) {
        inFrame_ = false;
        onFrame(static_cast<const uint8_t*>(buffer_), length_);
        length_ = 0;
      } else if (length_ == link_frame::kMaxFrame) {
        inFrame_ = false;
        length_ = 0;
        ++dropped;
      }
    }
    return dropped;
  }

 private:
  uint8_t buffer_[link_frame::kMaxFrame] = {};
  size_t length_ = 0;
  bool inFrame_ = false;
};
