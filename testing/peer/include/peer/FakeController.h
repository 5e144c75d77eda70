#pragma once
// A controller whose answers follow a little state: its RUN flag, its program
// memory, the fields of its "00" status reply (access word 0xA5C3 by default,
// so requests carry "5A3C") and refusals on cue. A script for ControllerPeer.
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peer/PeerScript.h"

namespace peer {

// The controller's side: state the script answers from, shared with the test.
struct FakeController {
  // Everything below is read under the mutex while a request is answered.
  std::mutex mutex;
  bool running = false;
  bool staysInStop = false;
  uint16_t cpu = 1100;
  uint16_t access = 0xA5C3;
  uint8_t portNo = 1, editPortNo = 1;
  uint8_t statusByte0 = 0;  // besides the RUN bit
  uint8_t statusByte1 = 0;
  uint8_t statusByte2 = 0;
  uint8_t sequence = 0;
  std::vector<uint8_t> memory = std::vector<uint8_t>(65536, 0xFF);
  // Reads answer from this 64 KB image instead when set (the test's project,
  // so program changes need no writes), but for the bytes in differs.
  const uint8_t* mirror = nullptr;
  std::map<unsigned, uint8_t> differs;
  // Requests whose command this is get error digit 1 (refused) or another digit.
  std::string refuseCommand;
  int refuseDigit = 1;
  int refusalsLeft = 0;
  // The data of a "3D" reply after its four characters.
  std::string moduleCodes;

  static std::string Hex2(unsigned v) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
  }
  static std::string Hex4(unsigned v) { return Hex2(v >> 8) + Hex2(v); }

  std::string StatusBytes() const {
    return Hex2(unsigned(running) | statusByte0) + Hex2(statusByte1) + Hex2(statusByte2) + "00";
  }

  std::string StatusData() const {
    std::string d;
    d += char('0' + portNo);
    d += char('0' + editPortNo);
    d += StatusBytes();
    d += "0";             // 16
    d += "0";             // 17 model kind
    d += "2";             // 18 I/O size code
    d += "0000";          // 19-22
    d += "00";            // 23, 24
    d += Hex4(cpu);       // 25-28
    d += "00000";         // 29-33
    d += "0000";          // 34-37
    d += "43";            // 38-39
    d += "1";             // 40
    d += "40";            // 41-42
    d += "1F001E0001FF";  // 43-54
    d += Hex2(sequence);  // 55-56
    d += "00";            // 57-58
    d += Hex4(access);    // 59-62
    return d;
  }

  Answer Respond(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string body = BodyOf(request);
    const std::string cmd = body.substr(0, 2);
    const auto reply = [&](const std::string& data) { return Answer{{ReplyTo(request, 0, data)}, false}; };
    if (cmd == refuseCommand && refusalsLeft > 0) {
      --refusalsLeft;
      return {{ReplyTo(request, refuseDigit)}, false};
    }
    if (cmd == "02") return reply(StatusBytes());
    if (cmd == "00") return reply(StatusData());
    if (cmd == "1A") {
      if (!staysInStop) running = body.size() > 2 && body[2] == '1';
      return reply("");
    }
    if (cmd == "36") return reply("05");
    if (cmd == "2A") return reply("0" + Hex2(cpu / 16));  // kind MA, OS version byte
    if (cmd == "3D") return reply("0000" + moduleCodes);
    // An I/O configuration write moves the sequence on past the one it carries.
    if (cmd == "1D" && body.size() >= 8) {
      sequence = uint8_t(std::stoul(body.substr(6, 2), nullptr, 16) + 1);
      return reply(Hex2(sequence));
    }
    if (cmd == "11" && body.size() >= 14) {
      const unsigned count = std::stoul(body.substr(7, 2), nullptr, 16);
      const unsigned at = std::stoul(body.substr(10, 4), nullptr, 16);
      std::string data;
      for (unsigned i = 0; i < (count == 0 ? 256 : count); ++i) {
        const unsigned a = (at + i) & 0xFFFF;
        const auto d = differs.find(a);
        data += Hex2(d != differs.end() ? d->second : mirror != nullptr ? mirror[a] : memory[a]);
      }
      return reply(data);
    }
    return reply("");
  }
};

}  // namespace peer
