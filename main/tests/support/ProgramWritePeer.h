#pragma once
// A scripted controller that keeps what is written into its program memory
// besides its registers: the newer CPUs' segment writes ("0F": count,
// separator, address and bytes per segment) and the older CPUs' 0x1C writes
// of one word or of a run of read-only register bytes. The bytes land in
// the FakeController's memory by image address; everything is answered by
// the RegisterController it wraps.
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "peer/FakeController.h"
#include "peer/PeerScript.h"
#include "peer/RegisterController.h"

namespace program_peer {

class ProgramWrites {
 public:
  ProgramWrites(std::shared_ptr<peer::FakeController> controller,
                std::shared_ptr<peer::RegisterController> registers)
      : controller_(std::move(controller)), registers_(std::move(registers)) {}

  peer::Answer Respond(const std::string& request) {
    Keep(peer::BodyOf(request));
    return registers_->Respond(request);
  }
  // The word at an image address, low byte first as the image keeps it.
  uint16_t Word(unsigned address) {
    std::lock_guard<std::mutex> lock(controller_->mutex);
    return uint16_t(controller_->memory[address & 0xFFFF] | controller_->memory[(address + 1) & 0xFFFF] << 8);
  }

 private:
  static unsigned Hex(const std::string& s, size_t at, size_t n) {
    return at + n <= s.size() ? unsigned(std::stoul(s.substr(at, n), nullptr, 16)) : 0;
  }
  void Put(unsigned address, const std::string& body, size_t at, size_t count) {
    for (size_t i = 0; i < count && at + 2 * i + 2 <= body.size(); ++i)
      controller_->memory[(address + i) & 0xFFFF] = uint8_t(Hex(body, at + 2 * i, 2));
  }
  void Keep(const std::string& body) {
    std::lock_guard<std::mutex> lock(controller_->mutex);
    const std::string cmd = body.substr(0, 2);
    if (cmd == "0F") {
      // After the access word and the segment count digit.
      for (size_t at = 7; at + 7 <= body.size();) {
        const size_t count = Hex(body, at, 2);
        Put(Hex(body, at + 3, 4), body, at + 7, count);
        at += 7 + 2 * count;
      }
    } else if (cmd == "1C" && body.size() > 57 && body.compare(2, 16, std::string(16, '0')) == 0) {
      // A run of read-only registers: its address at 40, the bytes from 57.
      Put(Hex(body, 40, 4), body, 57, (body.size() - 57) / 2);
    } else if (cmd == "1C" && body.size() >= 10) {
      // One word: its address, then the high and the low byte.
      const unsigned at = Hex(body, 2, 4);
      controller_->memory[(at + 1) & 0xFFFF] = uint8_t(Hex(body, 6, 2));
      controller_->memory[at & 0xFFFF] = uint8_t(Hex(body, 8, 2));
    }
  }

  std::shared_ptr<peer::FakeController> controller_;
  std::shared_ptr<peer::RegisterController> registers_;
};

}  // namespace program_peer
