#include "peer/SimulatedController.h"

#include <chrono>
#include <cstring>

#include "peer/ProgramChange.h"

namespace peer {

namespace {

// Requests that change program memory.
bool WritesMemory(const std::string& cmd) {
  return cmd == "12" || cmd == "13" || cmd == "08" || cmd == "09" || cmd == "03" || cmd == "1E" ||
         cmd == "16" || cmd == "1F" || cmd == "1D" || cmd == "25";
}

bool ClearsData(const std::string& cmd) { return cmd == "16" || cmd == "1F"; }

// Status byte 0: set for a controller of the MA kind.
constexpr uint8_t kMAKindBit = 0x20;

// A register area of the newer CPUs' link texts: its code, the number its
// first item has in the text, the image offset of that item, the number of
// items and the words of one item (a 32-bit counter's two travel high word first).
struct WordArea {
  char code;
  unsigned first;
  uint32_t offset;
  unsigned items;
  unsigned width;
};

// clang-format off
constexpr WordArea kWordAreas[] = {
  {';', 0,    simvane::kRegT0,    256,  1},
  {'<', 0,    simvane::kRegC0,    200,  1},
  {'|', 0,    simvane::kRegC200,  56,   2},   // C200-C255, numbered from C200
  {'=', 0,    simvane::kRegD0,    4096, 1},
  {'>', 0,    simvane::kRegR0,    3840, 1},
  {'>', 3840, simvane::kRegR3840, 328,  1},
  {'>', 5000, simvane::kRegR5000, 3072, 1},
  {'?', 0,    simvane::kRegF0,    8192, 1},
};

// A bit area of the same link texts, addressed by byte: its code, its first
// bit in the library's bit image, and whether it has an enable word (the
// complement of the disable flags) besides its values. Writes name the values
// of an area with an enable word by the code less 4 ('0' for X ...).
struct BitArea {
  char code;
  unsigned firstBit;
  bool withEnable;
};

constexpr BitArea kBitAreas[] = {
  {'4', simvane::kBitX0, true},
  {'5', simvane::kBitY0, true},
  {'6', simvane::kBitS0, true},
  {'7', simvane::kBitM0, true},
  {'8', simvane::kBitT0, false},  // T coils
  {'9', simvane::kBitC0, false},  // C coils
};

// The older family's bit names ("M1999"), which the bit control request carries.
struct NamedBits {
  char letter;
  unsigned firstBit;
  unsigned count;
};

constexpr NamedBits kNamedBits[] = {
  {'X', simvane::kBitX0, 256},
  {'Y', simvane::kBitY0, 256},
  {'S', simvane::kBitS0, 1000},
  {'M', simvane::kBitM0, 2002},
};
// clang-format on

constexpr uint32_t kBitImageBytes = 4096 / 8;
// X0 to M2001: the bits a request may change; the library's own flags follow.
constexpr unsigned kElementBits = simvane::kBitM0 + 2002;

const BitArea* BitAreaOf(char code) {
  for (const BitArea& a : kBitAreas)
    if (a.code == code) return &a;
  return nullptr;
}

// An item of a word area: its image offset and width; false for any other
// area or a number past the area's end.
bool WordAt(char code, unsigned n, uint32_t& offset, unsigned& width) {
  for (const WordArea& a : kWordAreas) {
    if (a.code == code && n >= a.first && n < a.first + a.items) {
      offset = a.offset + 2 * a.width * (n - a.first);
      width = a.width;
      return true;
    }
  }
  return false;
}

unsigned WordOf(const uint8_t* img, uint32_t offset) { return unsigned(img[offset] | img[offset + 1] << 8); }

void PutWord(uint8_t* img, uint32_t offset, unsigned w) {
  img[offset] = uint8_t(w);
  img[offset + 1] = uint8_t(w >> 8);
}

void SetBit(uint8_t* img, uint32_t base, unsigned bit, bool on) {
  uint8_t& b = img[base + bit / 8];
  b = uint8_t(on ? b | 1u << (bit % 8) : b & ~(1u << (bit % 8)));
}

// Sixteen element bits from `firstBit`: their values, or (disable) their
// disable flags, which are the complement of the enable word given.
void PutBits(uint8_t* img, unsigned firstBit, unsigned word, bool disable) {
  for (unsigned k = 0; k < 16 && firstBit + k < kElementBits; ++k) {
    const bool on = (word >> k & 1) != 0;
    if (disable)
      SetBit(img, simvane::kDisableFlags, firstBit + k, !on);
    else
      SetBit(img, simvane::kBitArea, firstBit + k, on);
  }
}

// The bit an older name ("X0012") stands for.
bool NamedBit(const std::string& name, unsigned& bit) {
  unsigned n = 0;
  if (name.size() != 5) return false;
  for (size_t i = 1; i < 5; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    n = n * 10 + unsigned(name[i] - '0');
  }
  for (const NamedBits& a : kNamedBits) {
    if (a.letter == name[0] && n < a.count) {
      bit = a.firstBit + n;
      return true;
    }
  }
  return false;
}

}  // namespace

SimulatedController::SimulatedController(TSimInterface* sim, SolveLadderFn solve, int scanMs)
    : sim_(sim), solve_(solve), scanMs_(scanMs) {
  // The library carries the newest instruction set: it answers as the newest CPU.
  cpu = 0x4FF;
  SetKind(Kind::MA);
  std::lock_guard<std::mutex> lock(mutex);
  LoadProgram();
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

void SimulatedController::SetKind(Kind kind) {
  std::lock_guard<std::mutex> lock(mutex);
  kind_ = kind;
  statusByte0 = uint8_t(kind == Kind::MA ? statusByte0 | kMAKindBit : statusByte0 & ~kMAKindBit);
}

void SimulatedController::SetClearedProgram(std::vector<uint8_t> program) {
  std::lock_guard<std::mutex> lock(mutex);
  cleared = std::move(program);
  if (cleared.size() != memory.size()) cleared.assign(memory.size(), 0xFF);
  memory = cleared;
  LoadProgram();
}

void SimulatedController::RefuseRequests(std::string prefix) {
  std::lock_guard<std::mutex> lock(mutex);
  refused_ = std::move(prefix);
}

std::vector<uint8_t> SimulatedController::MemoryDump() {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<uint8_t> dump(memory);
  dump.insert(dump.end(), sim_->SimRegImage, sim_->SimRegImage + simvane::kRegImageSize);
  return dump;
}

void SimulatedController::LoadProgram() {
  std::memcpy(sim_->SimProgramArea, memory.data(), simvane::kProgramAreaSize);
}

void SimulatedController::ClearData() {
  uint8_t* img = sim_->SimRegImage;
  for (unsigned bit = 0; bit < kElementBits; ++bit) {
    SetBit(img, simvane::kBitArea, bit, false);
    SetBit(img, simvane::kDisableFlags, bit, false);
  }
  std::memset(img + simvane::kRegR0, 0, simvane::kDisableFlags - simvane::kRegR0);
}

Answer SimulatedController::ReadWords(const std::string& request, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex);
  const uint8_t* img = sim_->SimRegImage;
  const auto refuse = [&] { return Answer{{ReplyTo(request, 1)}, false}; };
  std::string data;
  unsigned groups = 0;
  if (!HexField(body, 2, 2, groups)) return refuse();
  for (unsigned g = 0; g < groups; ++g) {
    const size_t at = 4 + 7 * g;
    unsigned count = 0, first = 0;
    if (!HexField(body, at, 2, count) || !HexField(body, at + 3, 4, first)) return refuse();
    if (const BitArea* bits = BitAreaOf(body[at + 2])) {
      // Sixteen bits from byte first of the area, then sixteen more for each further item.
      for (unsigned i = 0; i < count; ++i) {
        const uint32_t byte = bits->firstBit / 8 + first + 2 * i;
        if (byte + 2 > kBitImageBytes) return refuse();
        data += Hex4(WordOf(img, simvane::kBitArea + byte));
        if (bits->withEnable) data += Hex4(~WordOf(img, simvane::kDisableFlags + byte) & 0xFFFF);
      }
      continue;
    }
    for (unsigned i = 0; i < count; ++i) {
      uint32_t offset = 0;
      unsigned width = 0;
      if (!WordAt(body[at + 2], first + i, offset, width)) return refuse();
      for (unsigned k = width; k-- > 0;) data += Hex4(WordOf(img, offset + 2 * k));
    }
  }
  return {{ReplyTo(request, 0, data)}, false};
}

// Groups of a count, a reference and count items; every group is checked
// before any is written.
Answer SimulatedController::WriteWords(const std::string& request, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto refuse = [&] { return Answer{{ReplyTo(request, 1)}, false}; };
  unsigned groups = 0;
  if (!HexField(body, 2, 2, groups)) return refuse();
  std::vector<uint8_t> img(sim_->SimRegImage, sim_->SimRegImage + simvane::kRegImageSize);
  size_t at = 4;
  for (unsigned g = 0; g < groups; ++g) {
    unsigned count = 0, first = 0;
    if (!HexField(body, at, 2, count) || !HexField(body, at + 3, 4, first)) return refuse();
    const char code = body[at + 2];
    at += 7;
    // The values of a bit area are named by its code less 4.
    const BitArea* values = code >= '0' && code <= '3' ? BitAreaOf(char(code + 4)) : nullptr;
    const BitArea* enables = code >= '4' && code <= '7' ? BitAreaOf(code) : nullptr;
    for (unsigned i = 0; i < count; ++i) {
      unsigned w = 0;
      if (const BitArea* bits = values ? values : enables) {
        const unsigned firstBit = bits->firstBit + 8 * (first + 2 * i);
        if (firstBit + 16 > 8 * kBitImageBytes || !HexField(body, at, 4, w)) return refuse();
        PutBits(img.data(), firstBit, w, enables != nullptr);
        at += 4;
        continue;
      }
      uint32_t offset = 0;
      unsigned width = 0;
      if (!WordAt(code, first + i, offset, width)) return refuse();
      for (unsigned k = width; k-- > 0; at += 4) {
        if (!HexField(body, at, 4, w)) return refuse();
        PutWord(img.data(), offset + 2 * k, w);
      }
    }
  }
  std::memcpy(sim_->SimRegImage, img.data(), img.size());
  return {{ReplyTo(request, 0)}, false};
}

// "10", the operation, an older bit name: '1' disables the bit, '2' enables
// it, '3' sets it ON, '4' OFF.
Answer SimulatedController::ControlBit(const std::string& request, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex);
  unsigned bit = 0;
  const char operation = body.size() > 2 ? body[2] : 0;
  if (body.size() != 8 || operation < '1' || operation > '4' || !NamedBit(body.substr(3), bit))
    return {{ReplyTo(request, 1)}, false};
  uint8_t* img = sim_->SimRegImage;
  if (operation <= '2')
    SetBit(img, simvane::kDisableFlags, bit, operation == '1');
  else
    SetBit(img, simvane::kBitArea, bit, operation == '3');
  return {{ReplyTo(request, 0)}, false};
}

namespace {

// The register file's block of 64 words: R0-R3839 (blocks 0-59), R5000-R8071
// (60-107), D0-D3071 (108-155); false for a block past them.
bool RegFileBlockOffset(unsigned block, uint32_t& offset) {
  constexpr unsigned kWords = 64, kRBlocks = 60, kR5000Blocks = 48, kDBlocks = 48;
  if (block < kRBlocks)
    offset = simvane::kRegR0 + 2 * kWords * block;
  else if (block < kRBlocks + kR5000Blocks)
    offset = simvane::kRegR5000 + 2 * kWords * (block - kRBlocks);
  else if (block < kRBlocks + kR5000Blocks + kDBlocks)
    offset = simvane::kRegD0 + 2 * kWords * (block - kRBlocks - kR5000Blocks);
  else
    return false;
  return true;
}

}  // namespace

// "20"/"21" read, "22"/"23" write a block of the register file ("21" and "23"
// count from block 108), each word high byte first.
Answer SimulatedController::RegFileBlock(const std::string& request, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto refuse = [&] { return Answer{{ReplyTo(request, 1)}, false}; };
  unsigned block = 0;
  uint32_t offset = 0;
  const bool write = body[1] == '2' || body[1] == '3';
  if (!HexField(body, 2, 2, block) ||
      !RegFileBlockOffset(block + (body[1] == '1' || body[1] == '3' ? 108 : 0), offset))
    return refuse();
  uint8_t* img = sim_->SimRegImage;
  if (!write) {
    std::string data;
    for (unsigned i = 0; i < 64; ++i) data += Hex4(WordOf(img, offset + 2 * i));
    return {{ReplyTo(request, 0, data)}, false};
  }
  std::vector<unsigned> words(64);
  for (unsigned i = 0; i < 64; ++i)
    if (!HexField(body, 4 + 4 * i, 4, words[i])) return refuse();
  for (unsigned i = 0; i < 64; ++i) PutWord(img, offset + 2 * i, words[i]);
  return {{ReplyTo(request, 0)}, false};
}

Answer SimulatedController::Respond(const std::string& request) {
  const std::string body = BodyOf(request);
  const std::string cmd = body.substr(0, 2);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!refused_.empty() && body.rfind(refused_, 0) == 0) return {{ReplyTo(request, 1)}, false};
    // The kind digit (non-zero for MC) and the OS version byte.
    if (cmd == "2A") return {{ReplyTo(request, 0, (kind_ == Kind::MC ? "1" : "0") + Hex2(cpu / 16))}, false};
    if (cmd == "1D" && !TakeProgramChange(body)) return {{ReplyTo(request, 1)}, false};
  }
  if (cmd == "15") return ReadWords(request, body);
  if (cmd == "17") return WriteWords(request, body);
  if (cmd == "10") return ControlBit(request, body);
  if (cmd == "20" || cmd == "21" || cmd == "22" || cmd == "23") return RegFileBlock(request, body);
  Answer answer = TransferController::Respond(request);
  std::lock_guard<std::mutex> lock(mutex);
  if (WritesMemory(cmd)) LoadProgram();
  if (ClearsData(cmd)) ClearData();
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
