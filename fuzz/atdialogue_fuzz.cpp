// The AT modem dialogue (main/link/core/AtDialogue): what a modem says, fed
// in pieces at moving times.
//
// Input: a mode byte (bit 0: wait for a call, else dial; bit 1: hang up half
// way), then the modem's bytes, fed in pieces whose sizes and time steps the
// bytes themselves give.
//
// Contracts: every byte fed while connected comes out as data or belongs to
// a "NO CARRIER" line; data comes out only from a call that connected; the
// only commands are the init string, ATD, ATA, "+++" and ATH.
#include <algorithm>
#include <string>
#include <vector>

#include "link/core/AtDialogue.h"
#include "support/Contract.h"

namespace {

bool KnownCommands(const std::string& c) {
  size_t at = 0;
  while (at < c.size()) {
    if (c.compare(at, 3, "+++") == 0) {
      at += 3;
      continue;
    }
    const size_t end = c.find('\r', at);
    if (end == std::string::npos) return false;
    const std::string cmd = c.substr(at, end - at);
    if (cmd != "ATZ" && cmd != "ATD123" && cmd != "ATA" && cmd != "ATH") return false;
    at = end + 1;
  }
  return true;
}

void Run(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const bool wait = data[0] & 1, hangUp = data[0] & 2;
  AtDialogue modem;
  uint32_t now = 0xFFFF0000u;
  modem.Open(now);
  std::string commands = modem.TakeCommands();
  size_t fedConnected = 0, out = 0;
  bool everConnected = false, carrierLost = false;
  size_t at = 1;
  while (at < size) {
    const size_t piece = std::min<size_t>(size - at, size_t(data[at] % 17) + 1);
    if (modem.State() == ModemState::LineOpen) wait ? modem.WaitForCall() : modem.Dial("123");
    if (hangUp && at > size / 2 && modem.State() == ModemState::Connected) modem.HangUp(now);
    const bool connected = modem.State() == ModemState::Connected;
    modem.Feed(data + at, piece, now);
    if (connected) fedConnected += piece;
    everConnected |= connected || modem.State() == ModemState::Connected;
    now += uint32_t(data[at]) * 40;
    modem.Tick(now);
    commands += modem.TakeCommands();
    out += modem.TakeData().size();
    carrierLost |= modem.EndedBy() == "NO CARRIER";
    at += piece;
  }
  if (out > 0 && !everConnected) fuzz::Fail("data without a call", std::to_string(out));
  if (out > size) fuzz::Fail("more data than bytes", std::to_string(out));
  // Only a line that may yet become "NO CARRIER" (10 bytes) is held back.
  if (!carrierLost && modem.State() == ModemState::Connected && out + 10 < fedConnected)
    fuzz::Fail("connected bytes lost", std::to_string(fedConnected - out));
  if (!KnownCommands(commands)) fuzz::Fail("an unknown command", commands.substr(0, 40));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
