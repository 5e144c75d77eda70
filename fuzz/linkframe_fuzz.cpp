// Reply frames from a controller, in chunks as a transport delivers them, fed
// to the central PLC object's RecvData (main/model) with a request of its
// own outstanding.
//
// Input: a flag byte (bit 0 probing, bit 1 slave mode, bit 2 a medium of TCP
// client instead of UDP), two bytes of the request's command, then chunks:
// a 16-bit length (modulo 2100, so some exceed the 2048-byte limit) and as
// many bytes as are left of it.
//
// Contracts: RecvData answers 0 or 1; a chunk over 2048 bytes is refused and
// changes nothing; the frame in progress never passes 2048 bytes; a reply
// handed on is a checked frame, STX to ETX, made of bytes the link received
// in that order.
#include <cstring>
#include <string>

#include "model/LinkFrame.h"
#include "model/TTvPLC.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t flags = in.U8();
  TTvPLC plc;
  plc.Medium = (flags & 4) ? lmTCPClient : lmUDP;
  const std::string command = in.Text(2);
  plc.SendFrame(pjPlain, command.data(), int(command.size()));
  plc.ProbeMode = flags & 1;
  plc.SlaveMode = flags & 2;

  std::string received;
  while (!in.Empty()) {
    const size_t length = in.U16() % 2100;
    const std::string chunk = in.Text(length);
    const int32_t lenBefore = plc.RecvLen;
    const int32_t totalBefore = plc.RecvTotal;
    const int result = plc.RecvData(reinterpret_cast<const uint8_t*>(chunk.data()), int(chunk.size()));
    if (result != 0 && result != 1) fuzz::Fail("RecvData answered neither 0 nor 1", std::to_string(result));
    if (chunk.size() > link_frame::kMaxFrame) {
      if (result != 0 || plc.RecvLen != lenBefore) fuzz::Fail("an oversized chunk was taken", "");
      continue;
    }
    if (!chunk.empty()) received += chunk;
    if (plc.RecvLen < 0 || plc.RecvLen > int32_t(link_frame::kMaxFrame))
      fuzz::Fail("the frame in progress outgrew its buffer", std::to_string(plc.RecvLen));
    if (plc.RecvTotal == totalBefore) continue;
    const std::string reply(reinterpret_cast<const char*>(plc.LastReply), size_t(plc.LastReplyLen));
    if (!link_frame::CheckReply(plc.LastReply, size_t(plc.LastReplyLen)))
      fuzz::Fail("a reply handed on fails the frame check", "");
    if (received.find(reply) == std::string::npos)
      fuzz::Fail("a reply handed on is not made of received bytes", "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
