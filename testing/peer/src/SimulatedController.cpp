#include "peer/SimulatedController.h"

#include <chrono>
#include <cstring>

namespace peer {

namespace {

// Requests that change program memory.
bool WritesMemory(const std::string& cmd) {
  return cmd == "12" || cmd == "13" || cmd == "08" || cmd == "09" || cmd == "03" || cmd == "1E" ||
         cmd == "16" || cmd == "1F";
}

// A word-register area of the newer CPUs' link texts: its code, the image
// offset of its first word and the number of its words.
struct WordArea {
  char code;
  unsigned first;
  uint32_t offset;
  unsigned words;
};

// clang-format off
constexpr WordArea kWordAreas[] = {
  {';', 0,    simvane::kRegT0,    256},
  {'<', 0,    simvane::kRegC0,    200},
  {'=', 0,    simvane::kRegD0,    4096},
  {'>', 0,    simvane::kRegR0,    3840},
  {'>', 3840, simvane::kRegR3840, 328},
  {'>', 5000, simvane::kRegR5000, 3072},
  {'?', 0,    simvane::kRegF0,    8192},
};

// A bit area of the same link texts, addressed by byte: its code, its first
// bit in the library's bit image, and whether its reply carries the enable
// word (the complement of the disable flags) after the status word.
struct BitArea {
  char code;
  unsigned firstBit;
  bool withEnable;
};

constexpr BitArea kBitAreas[] = {
  {'4', 0,    true},   // X
  {'5', 256,  true},   // Y
  {'6', 1064, true},   // S
  {'7', 2064, true},   // M
  {'8', 512,  false},  // T coils
  {'9', 768,  false},  // C coils
};
// clang-format on

constexpr uint32_t kBitImageBytes = 4096 / 8;

const BitArea* BitAreaOf(char code) {
  for (const BitArea& a : kBitAreas)
    if (a.code == code) return &a;
  return nullptr;
}

unsigned WordOf(const uint8_t* img, uint32_t offset) { return unsigned(img[offset] | img[offset + 1] << 8); }

}  // namespace

SimulatedController::SimulatedController(TSimInterface* sim, SolveLadderFn solve, int scanMs)
    : sim_(sim), solve_(solve), scanMs_(scanMs) {
  // The library carries the newest instruction set: it answers as the newest CPU.
  cpu = 0x4FF;
  // An empty controller: its memory, all 0xFF, is the library's program.
  std::memcpy(sim_->SimProgramArea, memory.data(), simvane::kProgramAreaSize);
  mirror = sim_->SimProgramArea;
  thread_ = std::thread([this] { ScanLoop(); });
}

SimulatedController::~SimulatedController() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool SimulatedController::WordAt(char code, unsigned n, uint32_t& offset) {
  for (const WordArea& a : kWordAreas) {
    if (a.code == code && n >= a.first && n < a.first + a.words) {
      offset = a.offset + 2 * (n - a.first);
      return true;
    }
  }
  return false;
}

Answer SimulatedController::ReadWords(const std::string& request, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex);
  const uint8_t* img = sim_->SimRegImage;
  std::string data;
  const unsigned groups = HexAt(body, 2, 2);
  for (unsigned g = 0; g < groups; ++g) {
    const size_t at = 4 + 7 * g;
    if (at + 7 > body.size()) return {{ReplyTo(request, 1)}, false};
    const unsigned count = HexAt(body, at, 2), first = HexAt(body, at + 3, 4);
    if (const BitArea* bits = BitAreaOf(body[at + 2])) {
      // Sixteen bits from byte first of the area, then sixteen more for each further item.
      for (unsigned i = 0; i < count; ++i) {
        const uint32_t byte = bits->firstBit / 8 + first + 2 * i;
        if (byte + 2 > kBitImageBytes) return {{ReplyTo(request, 1)}, false};
        data += Hex4(WordOf(img, simvane::kBitArea + byte));
        if (bits->withEnable) data += Hex4(~WordOf(img, simvane::kDisableFlags + byte) & 0xFFFF);
      }
      continue;
    }
    for (unsigned i = 0; i < count; ++i) {
      uint32_t offset = 0;
      if (!WordAt(body[at + 2], first + i, offset)) return {{ReplyTo(request, 1)}, false};
      data += Hex4(WordOf(img, offset));
    }
  }
  return {{ReplyTo(request, 0, data)}, false};
}

Answer SimulatedController::WriteWords(const std::string& request, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex);
  uint8_t* img = sim_->SimRegImage;
  const unsigned groups = HexAt(body, 2, 2);
  size_t at = 4;
  for (unsigned g = 0; g < groups; ++g) {
    if (at + 7 > body.size()) return {{ReplyTo(request, 1)}, false};
    const unsigned count = HexAt(body, at, 2), first = HexAt(body, at + 3, 4);
    const char code = body[at + 2];
    at += 7;
    for (unsigned i = 0; i < count; ++i, at += 4) {
      uint32_t offset = 0;
      if (at + 4 > body.size() || !WordAt(code, first + i, offset)) return {{ReplyTo(request, 1)}, false};
      const unsigned w = HexAt(body, at, 4);
      img[offset] = uint8_t(w);
      img[offset + 1] = uint8_t(w >> 8);
    }
  }
  return {{ReplyTo(request, 0)}, false};
}

Answer SimulatedController::Respond(const std::string& request) {
  const std::string body = BodyOf(request);
  const std::string cmd = body.substr(0, 2);
  if (cmd == "15") return ReadWords(request, body);
  if (cmd == "17") return WriteWords(request, body);
  Answer answer = TransferController::Respond(request);
  std::lock_guard<std::mutex> lock(mutex);
  if (WritesMemory(cmd)) std::memcpy(sim_->SimProgramArea, memory.data(), simvane::kProgramAreaSize);
  if (running && !started_) {
    solve_(simvane::kModeRunStart);
    ++scans_;
  }
  started_ = running;
  return answer;
}

void SimulatedController::ScanLoop() {
  std::unique_lock<std::mutex> lock(mutex);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::milliseconds(scanMs_));
    if (stopping_ || !started_) continue;
    solve_(simvane::kModeOneScan);
    ++scans_;
  }
}

}  // namespace peer
