#pragma once
// A controller that also keeps registers: runs of words read by "30" and
// "15", names read by "06", writes by "0A", "0C" and "17", the register file in
// blocks ("20"-"23") and the end of a dial-back write ("34"). Everything
// else goes to the FakeController it wraps. Words are keyed by the link
// text's area character and the number its digits give (hexadecimal after a
// coded area character, decimal after a letter).
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "peer/FakeController.h"
#include "peer/PeerScript.h"

namespace peer {

struct RegisterController {
  explicit RegisterController(std::shared_ptr<FakeController> base) : base_(std::move(base)) {}

  std::mutex mutex;
  std::map<std::pair<char, unsigned>, uint16_t> words;
  // The word a register holds before anything wrote it (0 without it).
  std::function<uint16_t(char area, unsigned number)> initialWord;
  // The register file: 156 blocks of 64 words, R blocks then D blocks.
  std::vector<uint16_t> regFile = std::vector<uint16_t>(156 * 64, 0);
  // Requests whose body begins with this get no answer, this many times.
  std::string silentPrefix;
  int silentLeft = 0;
  // Hex digits added to the data of the next "15" reply, once.
  std::string extraDigits;
  // Error digit of the next reply to a request beginning with this, once.
  std::string faultPrefix;
  int faultDigit = 0;
  // Writes take every item a request carries: each name of "0A" (an older
  // counter from CR200 with its 32 bits) and each group of "17" (a code from
  // 'p' on with 32 bits, high word first). Off, they take the first as ever.
  bool everyItem = false;

  // The next request beginning with prefix is refused with error digit
  // `digit`; with digit 0 no such request is answered until Heal().
  void Fail(const std::string& prefix, int digit) {
    std::lock_guard<std::mutex> lock(mutex);
    faultPrefix = digit != 0 ? prefix : "";
    faultDigit = digit;
    silentPrefix = digit == 0 ? prefix : "";
    silentLeft = digit == 0 ? 1000 : 0;
  }
  // Every request answered again; true when a refusal Fail() set was used.
  bool Heal() {
    std::lock_guard<std::mutex> lock(mutex);
    const bool used = faultPrefix.empty();
    faultPrefix = silentPrefix = "";
    silentLeft = 0;
    return used;
  }

  uint16_t Word(char area, unsigned number) {
    std::lock_guard<std::mutex> lock(mutex);
    return At(area, number);
  }
  void SetWord(char area, unsigned number, uint16_t value) {
    std::lock_guard<std::mutex> lock(mutex);
    words[{area, number}] = value;
  }

  Answer Respond(const std::string& request) {
    std::unique_lock<std::mutex> lock(mutex);
    const std::string body = BodyOf(request);
    const std::string cmd = body.substr(0, 2);
    const auto reply = [&](const std::string& data) { return Answer{{ReplyTo(request, 0, data)}, false}; };
    if (!silentPrefix.empty() && body.rfind(silentPrefix, 0) == 0 && silentLeft > 0) {
      --silentLeft;
      return {};
    }
    if (!faultPrefix.empty() && body.rfind(faultPrefix, 0) == 0) {
      faultPrefix.clear();
      return {{ReplyTo(request, faultDigit)}, false};
    }
    if (cmd == "30" && body.size() >= 9) return reply(Run(body.substr(4, 5), Hex(body, 2, 2)));
    if (cmd == "15" && body.size() >= 4) {
      std::string data;
      const unsigned groups = Hex(body, 2, 2);
      for (unsigned g = 0; g < groups && 4 + 7 * g + 7 <= body.size(); ++g)
        data += Run(body.substr(4 + 7 * g + 2, 5), Hex(body, 4 + 7 * g, 2));
      data += extraDigits;
      extraDigits.clear();
      return reply(data);
    }
    if (cmd == "06" && body.size() >= 4) {
      std::string data;
      for (unsigned i = 0; i < Hex(body, 2, 2) && 4 + 5 * i + 5 <= body.size(); ++i)
        data += OldName(body.substr(4 + 5 * i, 5));
      return reply(data);
    }
    if (everyItem && (cmd == "0A" || cmd == "17") && body.size() >= 4) {
      WriteEveryItem(body);
      return reply("");
    }
    if ((cmd == "0C" || cmd == "17") && body.size() >= 9) {
      const size_t at = cmd == "0C" ? 4 : 6;
      const unsigned count = Hex(body, cmd == "0C" ? 2 : 4, 2);
      const std::string ref = body.substr(at, 5);
      for (unsigned i = 0; i < count && at + 5 + 4 * i + 4 <= body.size(); ++i)
        words[{ref[0], Number(ref) + i}] = uint16_t(Hex(body, at + 5 + 4 * i, 4));
      return reply("");
    }
    // The older family's single-word write: "0A01", the register, the word.
    if (cmd == "0A" && body.size() >= 13) {
      words[{body[4], Number(body.substr(4, 5))}] = uint16_t(Hex(body, 9, 4));
      return reply("");
    }
    if ((cmd == "20" || cmd == "21") && body.size() >= 4) {
      const unsigned block = Hex(body, 2, 2) + (cmd == "21" ? 108 : 0);
      std::string data;
      for (unsigned i = 0; i < 64 && block < 156; ++i) data += FakeController::Hex4(regFile[block * 64 + i]);
      return reply(data);
    }
    if ((cmd == "22" || cmd == "23") && body.size() >= 4) {
      const unsigned block = Hex(body, 2, 2) + (cmd == "23" ? 108 : 0);
      for (unsigned i = 0; i < 64 && block < 156 && 4 + 4 * i + 4 <= body.size(); ++i)
        regFile[block * 64 + i] = uint16_t(Hex(body, 4 + 4 * i, 4));
      return reply("");
    }
    if (cmd == "34") return reply("");
    lock.unlock();
    return base_->Respond(request);
  }

 private:
  static unsigned Hex(const std::string& s, size_t at, size_t n) {
    return at + n <= s.size() ? unsigned(std::strtoul(s.substr(at, n).c_str(), nullptr, 16)) : 0;
  }
  // A letter area counts in decimal, a coded one in hexadecimal.
  static unsigned Number(const std::string& ref) {
    const bool letter = (ref[0] >= 'A' && ref[0] <= 'Z');
    return unsigned(std::strtoul(ref.substr(1).c_str(), nullptr, letter ? 10 : 16));
  }
  // An older name's word; a counter from C200 gives its two (32 bits).
  std::string OldName(const std::string& name) {
    const bool wide = name.rfind("CR", 0) == 0 && std::strtoul(name.c_str() + 2, nullptr, 10) >= 200;
    if (!wide) return Run(name, 1);
    const unsigned n = unsigned(std::strtoul(name.c_str() + 2, nullptr, 10));
    return FakeController::Hex4(At('C', n * 2)) + FakeController::Hex4(At('C', n * 2 + 1));
  }
  // Every item of a "0A" or "17" write; under the mutex.
  void WriteEveryItem(const std::string& body) {
    const bool groups = body[0] == '1';
    const unsigned count = Hex(body, 2, 2);
    size_t at = 4;
    for (unsigned i = 0; i < count; ++i) {
      const unsigned items = groups ? Hex(body, at, 2) : 1;
      if (groups) at += 2;
      if (at + 5 > body.size()) return;
      const std::string ref = body.substr(at, 5);
      at += 5;
      const bool olderWide = ref.rfind("CR", 0) == 0 && std::strtoul(ref.c_str() + 2, nullptr, 10) >= 200;
      const bool wide = olderWide || (groups && uint8_t(ref[0]) >= 'p');
      const char area = olderWide ? 'C' : ref[0];
      unsigned n = olderWide ? 2 * unsigned(std::strtoul(ref.c_str() + 2, nullptr, 10)) : Number(ref);
      for (unsigned k = 0; k < items * (wide ? 2 : 1) && at + 4 <= body.size(); ++k, at += 4)
        words[{area, n++}] = uint16_t(Hex(body, at, 4));
    }
  }
  // A register's word, its initial word when nothing wrote it yet.
  uint16_t& At(char area, unsigned number) {
    const std::pair<char, unsigned> key{area, number};
    auto it = words.find(key);
    if (it == words.end())
      it = words.emplace(key, initialWord ? initialWord(area, number) : uint16_t(0)).first;
    return it->second;
  }
  // count items from a reference on: a word each, two for a coded 32-bit
  // form or a bit group with its disabled flags (none disabled), four for a
  // double group with its flags.
  std::string Run(const std::string& ref, unsigned count) {
    const unsigned char area = uint8_t(ref[0]);
    const bool flags = (area >= '4' && area <= '7') || (area >= 't' && area <= 'w');
    const unsigned width = (area >= 't' && area <= 'w') ? 4 : (flags || area >= 'p') ? 2 : 1;
    std::string data;
    for (unsigned i = 0; i < count; ++i) {
      const unsigned n = Number(ref) + i * width;
      for (unsigned k = 0; k < width; ++k)
        data += flags && k >= width / 2 ? "FFFF" : FakeController::Hex4(At(ref[0], n + k));
    }
    return data;
  }

  std::shared_ptr<FakeController> base_;
};

}  // namespace peer
