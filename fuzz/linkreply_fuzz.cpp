// A reply frame as the last one the link accepted, read by the central PLC
// object's reply readers: the "00" status decoding and the first data bytes.
//
// Input: a flag byte (bit 0: a CPU of the newer family), then the frame's
// bytes (at most 2048).
//
// Contracts: the decoding reads nothing outside the frame; a frame too short
// to hold the access word decodes nothing and leaves the status as it was;
// the data bytes of an older CPU are two, the rest 0.
#include <algorithm>
#include <cstring>
#include <string>

#include "model/TTvPLC.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

// The reply must reach the access word's four digits and its checksum and ETX.
constexpr int32_t kStatusReplyLength = 66;

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t flags = in.U8();
  const std::string frame = in.Text(std::min<size_t>(in.Remaining(), link_frame::kMaxFrame));
  TTvPLC plc;
  plc.SetCPUType((flags & 1) ? 0x460 : 0x300);
  std::memcpy(plc.LastReply, frame.data(), frame.size());
  plc.LastReplyLen = int32_t(frame.size());

  plc.ParseStatusReply();
  if (plc.LastReplyLen < kStatusReplyLength && plc.StatusValid)
    fuzz::Fail("a short reply was decoded as a status", std::to_string(plc.LastReplyLen));

  uint8_t bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  plc.GetReplyBytes(bytes);
  if (plc.CPUType() < 1024 && (bytes[2] != 0 || bytes[3] != 0))
    fuzz::Fail("an older CPU's reply gave more than two bytes", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
