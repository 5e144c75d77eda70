#pragma once
// A FakeController that also takes whole programs: the clears, the 256-byte
// block writes of the newer CPUs, the 128-byte block reads and writes of the
// older ones, the code-size marker, program words, segment writes ("0F")
// and the program password; and, when told, the program changes of online
// edits ("1D").
// Its status reply carries the status version and free words the test sets.
#include <algorithm>
#include <string>
#include <vector>

#include "peer/FakeController.h"
#include "peer/ProgramChange.h"

namespace peer {

struct TransferController : FakeController {
  uint8_t statusVersion = 0x43;
  std::string password = "AB12    ";  // the eight bytes the controller accepts
  int clears = 0;
  // What a clear ("12", "1E", "16", "1F") leaves in memory: the controller's
  // empty program. Without it "12" only erases the program area and the
  // others change nothing.
  std::vector<uint8_t> cleared;
  // A clear of everything ("16", "1F") then goes unanswered, as a controller
  // from CPU 1024 takes it.
  bool clearAllUnanswered = false;
  // "1D" changes memory as a controller takes an online edit (a malformed one
  // is refused, digit 1); otherwise only its sequence byte is answered.
  bool takesProgramChanges = false;
  unsigned salts = 0;  // salts drawn so far
  // The program change taken last and the memory it left. The link sends a
  // request again, byte for byte, when its answer is late or lost, and a
  // controller takes a change once (the change carries a sequence byte for
  // that); here a repeat is told by its bytes over the memory it left.
  std::string lastChange;
  std::vector<uint8_t> leftByLastChange;

  static unsigned HexAt(const std::string& s, size_t at, size_t digits) {
    return at + digits <= s.size() ? unsigned(std::stoul(s.substr(at, digits), nullptr, 16)) : 0;
  }
  // The program start of an older block number's form.
  static unsigned OldStart(char form) { return form == 'B' || form == '9' ? 256u : 10240u; }

  // "25", access word, a field's set or clear code and its eight bytes (last
  // first): the controller keeps a set field salted with a salt of its own
  // beside it, as the program image lays fields out, and its header sum over
  // them anew. False for the other codes (the password and PLC ID entries).
  bool StoreProtectionField(const std::string& body) {
    static constexpr char kSet[] = "12345", kClear[] = "9;<=>";
    static constexpr unsigned kField[] = {132, 140, 148, 156, 164}, kSalt[] = {130, 172, 174, 176, 178};
    if (body.size() < 15 || memory.size() < 256) return false;
    const char code = body[6];
    const char* set = std::find(kSet, kSet + 5, code);
    const char* clear = std::find(kClear, kClear + 5, code);
    const size_t k = set != kSet + 5 ? size_t(set - kSet) : size_t(clear - kClear);
    if (k >= 5) return false;
    uint8_t field[8];
    for (int i = 0; i < 8; ++i) field[i] = set != kSet + 5 ? uint8_t(body[14 - size_t(i)]) : uint8_t(0xFF);
    if (!std::all_of(field, field + 8, [](uint8_t b) { return b == ' ' || b == 0xFF; })) {
      const uint8_t lo = uint8_t(0x5A + 7 * ++salts), hi = uint8_t(0xC3 ^ salts);
      const uint8_t add[8] = {lo,
                              hi,
                              uint8_t(~lo),
                              uint8_t(~hi),
                              uint8_t(lo ^ 0x55),
                              uint8_t(hi ^ 0xAA),
                              uint8_t(lo ^ 0xAA),
                              uint8_t(hi ^ 0x55)};
      for (int i = 0; i < 8; ++i) field[i] = uint8_t(field[i] + add[i]);
      memory[kSalt[k]] = lo;
      memory[kSalt[k] + 1] = hi;
    }
    std::copy(field, field + 8, memory.begin() + kField[k]);
    unsigned sum = 0;
    for (unsigned at = 130; at < 192; at += 2) sum += unsigned(memory[at] | memory[at + 1] << 8);
    memory[128] = uint8_t((sum & 0xFF) ^ 0xA5);
    memory[129] = uint8_t(((sum >> 8) & 0xFF) ^ 0x96);
    return true;
  }

  // A "1D" body into memory, under the mutex: false, with memory untouched,
  // for a malformed one. The change taken last, coming again over the memory
  // it left, is answered and changes nothing.
  bool TakeProgramChange(const std::string& body) {
    if (body == lastChange && memory == leftByLastChange) return true;
    if (!ApplyProgramChange(body, memory)) return false;
    lastChange = body;
    leftByLastChange = memory;
    return true;
  }

  Answer Respond(const std::string& request) {
    const std::string body = BodyOf(request);
    const std::string cmd = body.substr(0, 2);
    std::unique_lock<std::mutex> lock(mutex);
    const auto reply = [&](const std::string& data) { return Answer{{ReplyTo(request, 0, data)}, false}; };
    if (!(cmd == refuseCommand && refusalsLeft > 0)) {
      if (cmd == "00") {
        std::string d = StatusData();
        d.replace(32, 2, Hex2(statusVersion));
        return reply(d);
      }
      if (cleared.size() == memory.size() && (cmd == "12" || cmd == "1E" || cmd == "16" || cmd == "1F")) {
        ++clears;
        memory = cleared;
        if (clearAllUnanswered && (cmd == "16" || cmd == "1F")) return {};
        return reply("");
      }
      if (cmd == "1D" && takesProgramChanges && !TakeProgramChange(body))
        return {{ReplyTo(request, 1)}, false};
      if (cmd == "0F")
        return ApplySegmentWrite(body, memory) ? reply("") : Answer{{ReplyTo(request, 1)}, false};
      if (cmd == "12") {
        ++clears;
        std::fill(memory.begin() + 512, memory.begin() + 0xA000, uint8_t(0xFF));
        return reply("");
      }
      if (cmd == "13" && body.size() >= 14 + 512) {
        const unsigned at = HexAt(body, 10, 4);
        for (unsigned i = 0; i < 256; ++i) memory[(at + i) & 0xFFFF] = uint8_t(HexAt(body, 14 + 2 * i, 2));
        return reply("");
      }
      if ((cmd == "04" || cmd == "0B") && body.size() >= 4) {
        const unsigned at = OldStart(cmd[1]) + HexAt(body, 2, 2) * 128;
        std::string data;
        for (unsigned i = 0; i < 128; ++i) data += Hex2(memory[(at + i) & 0xFFFF]);
        return reply(data);
      }
      if ((cmd == "08" || cmd == "09") && body.size() >= 4 + 256) {
        const unsigned at = OldStart(cmd[1]) + HexAt(body, 2, 2) * 128;
        for (unsigned i = 0; i < 128; ++i) memory[(at + i) & 0xFFFF] = uint8_t(HexAt(body, 4 + 2 * i, 2));
        return reply("");
      }
      if (cmd == "01" && body.size() >= 6) return reply("01" + Hex2(memory[HexAt(body, 2, 4) & 0x7FFF]));
      if (cmd == "03" && body.size() >= 10) {
        const unsigned at = HexAt(body, 2, 4) & (cpu < 1024 ? 0x7FFF : 0xFFFF);
        memory[(at + 1) & 0xFFFF] = uint8_t(HexAt(body, 6, 2));
        memory[at] = uint8_t(HexAt(body, 8, 2));
        return reply("");
      }
      if (cmd == "25" && StoreProtectionField(body)) return reply("0");
      if (cmd == "25") {
        const size_t colon = body.find(':');
        const bool ok = colon != std::string::npos && body.substr(colon + 1) == password;
        return reply(ok ? "1" : "0");
      }
    }
    lock.unlock();
    return FakeController::Respond(request);
  }
};

}  // namespace peer
