// A monitoring reply against the request it answers, read by the central
// PLC object's monitoring decoders and its plain-reply step.
//
// Input: a flag byte (bit 0: a CPU of the newer family; bit 1: decode relative
// to a base, raw; bit 2: the reply goes to the plain-reply step), a base
// word, a byte with the request body's length, the request body, then the
// reply frame's bytes (at most 2048).
//
// Contracts: decoding reads nothing outside the two frames and writes no cell
// outside the table it is given; the plain-reply step leaves at most the
// words a frame holds.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

constexpr size_t kGuard = 64;
constexpr uint16_t kGuardValue = 0xA55A;

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t flags = in.U8();
  const uint16_t base = in.U16();
  const std::string request = in.Text(in.U8());
  const std::string reply = in.Text(std::min<size_t>(in.Remaining(), link_frame::kMaxFrame));
  TTvPLC plc;
  plc.SetCPUType((flags & 1) ? 0x460 : 0x300);
  if (!plc.BuildFrame(pjMonitor, request.data(), int(request.size()))) return;
  std::memcpy(plc.RecvBuf, reply.data(), reply.size());
  plc.RecvLen = int32_t(reply.size());

  if (flags & 2) {
    // A small table with guard cells after it.
    const size_t cells = 1 + base % 300;
    std::vector<uint16_t> table(cells + kGuard, kGuardValue);
    plc.ParseMonitorReply(false, table.data(), cells, false, true, base);
    for (size_t i = cells; i < table.size(); ++i)
      if (table[i] != kGuardValue) fuzz::Fail("a cell past the table was written", std::to_string(i - cells));
  } else if (flags & 4) {
    plc.OnPlainReply();
    if (plc.ReplyWordCount < 0 || size_t(plc.ReplyWordCount) > TTvPLC::kReplyWords)
      fuzz::Fail("more reply words than the buffer holds", std::to_string(plc.ReplyWordCount));
  } else {
    plc.MonitorReplyLen = plc.RecvLen;
    plc.OnMonitorReply();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
