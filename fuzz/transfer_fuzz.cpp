// A controller's answers to a whole-program read, into the project or for
// going online: every reply of the chain carries data the input chooses, so
// the system block the steps take their area addresses from is the input's.
//
// Input: a flag byte (bit 0: going online, bits 1-2: the layout family of the
// project, bit 3: an older CPU), then per reply an error-digit byte (digits
// other than 0 only for values from 0xF0) and the reply's data bytes.
//
// Contracts: no request reads past the 64 KB image (every "11" body is 14
// characters); a chain ends within its request count (at most 256 blocks and
// the requests around them); a read into the project that ends with outcome
// 4 gives the project image of its start back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/ModelHost.h"
#include "model/TTvPLC.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

constexpr int kMostRequests = 700;

// A transport that takes every request, a clock that moves on with each
// wait, and a wait that answers the request outstanding from the input.
class Controller final : public ModelTransport, public ModelClock, public ModelWait {
 public:
  Controller(TTvPLC& plc, fuzz::FuzzInput& in) : plc_(plc), in_(in) {}
  bool Open(TLinkMedium) override { return true; }
  void Close(TLinkMedium) override {}
  bool Write(TLinkMedium, const uint8_t* bytes, size_t count) override {
    ++requests;
    const std::string frame(reinterpret_cast<const char*>(bytes), count);
    if (frame.size() > 5 && frame.compare(3, 2, "11") == 0 && frame.size() != 14 + 6)
      fuzz::Fail("a read request past the image", frame);
    return true;
  }
  bool Active(TLinkMedium) const override { return true; }
  void Rebind(TLinkMedium) override {}
  bool HasModemLine(const AnsiString&) const override { return false; }
  bool OpenModemLine(const AnsiString&) override { return false; }
  uint32_t Now() const override { return now_; }
  void Pump(uint32_t maxMs) override {
    now_ += maxMs == 0 ? 1 : maxMs;
    Answer();
  }

  // The reply to the request outstanding, its data from the input.
  void Answer() {
    if (!plc_.AwaitingReply || in_.Remaining() == 0 || requests > kMostRequests) return;
    const int command = link_frame::FrameCommand(plc_.SendBuf, size_t(plc_.SendLen));
    const uint8_t digitByte = in_.U8();
    std::string body = std::string(reinterpret_cast<const char*>(plc_.SendBuf) + 3, 2);
    body += digitByte >= 0xF0 ? "0123456789ABCDEF"[digitByte & 0x0F] : '0';
    static const char* const kHex = "0123456789ABCDEF";
    // The data length each command's reply has.
    size_t digits = command == 0x11 ? 512 : command == 0x00 ? 57 : command == 0x2A ? 3 : 8;
    if (command == 0x04 || command == 0x0B) digits = 256;
    for (size_t i = 0; i < digits; i += 2) {
      const uint8_t b = in_.U8();
      body += kHex[b >> 4];
      if (i + 1 < digits) body += kHex[b & 0x0F];
    }
    uint8_t frame[link_frame::kMaxFrame];
    const size_t n = link_frame::WriteFrame(plc_.StationNo, reinterpret_cast<const uint8_t*>(body.data()),
                                            body.size(), frame);
    plc_.RecvData(frame, int(n));
  }

  int requests = 0;

 private:
  TTvPLC& plc_;
  fuzz::FuzzInput& in_;
  uint32_t now_ = 1000;
};

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t flags = in.U8();
  TTvPLC plc;
  Controller controller(plc, in);
  ModelHost h;
  h.transport = &controller;
  h.clock = &controller;
  h.wait = &controller;
  plc.SetHost(h);
  static constexpr uint16_t kFamilies[4] = {0x400, 0x500, 0x550, 0x3A0};
  plc.ResetProgramState(16, kFamilies[(flags >> 1) & 3]);
  plc.OpenUDP();
  plc.SetCPUType((flags & 8) ? 0x3A0 : 0x440);
  const std::vector<uint8_t> start(plc.ProjectMem->Image, plc.ProjectMem->Image + TPLCMem::kImageSize);
  const bool online = flags & 1;
  if (online ? !plc.StartReadForOnline(1) : !plc.StartReadFromPLC(1)) return;
  for (int i = 0; plc.AwaitingReply && in.Remaining() > 0 && controller.requests <= kMostRequests; ++i)
    controller.Answer();
  if (controller.requests > kMostRequests) fuzz::Fail("a chain that does not end", std::to_string(flags));
  if (!online && plc.LinkResult == 4 && !std::equal(start.begin(), start.end(), plc.ProjectMem->Image))
    fuzz::Fail("a failed read left the project overwritten", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
