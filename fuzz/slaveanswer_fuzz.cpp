// Requests of the public command set answered by the simulated controller
// (AnswerPublicRequest, main/model) from a register image.
//
// Input: a flag byte (bit 0: the harness frames the rest, STX + rest +
// checksum + ETX, so most inputs pass the checksum), then the frame or its
// inner bytes.
//
// Contracts: the result is 0-4; a refused request leaves no body and, but for
// 0x49, the image unchanged; an answer's body is the command as received,
// "0" and data, within the frame's limit; reads change nothing; nothing past
// the disable-flag table is ever written.
#include <cstring>
#include <string>
#include <vector>

#include "model/LinkFrame.h"
#include "model/SlaveAnswer.h"
#include "simvane/Simvane.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

constexpr size_t kWritableEnd = simvane::kDisableFlags + 512;

std::vector<uint8_t> Framed(const std::string& inner) {
  std::vector<uint8_t> f;
  f.push_back(link_frame::kSTX);
  f.insert(f.end(), inner.begin(), inner.end());
  unsigned sum = 0;
  for (uint8_t b : f) sum += b;
  static const char kHex[] = "0123456789ABCDEF";
  f.push_back(uint8_t(kHex[(sum >> 4) & 15]));
  f.push_back(uint8_t(kHex[sum & 15]));
  f.push_back(link_frame::kETX);
  return f;
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t flags = in.U8();
  const std::string rest = in.Rest();
  std::vector<uint8_t> frame = (flags & 1) ? Framed(rest) : std::vector<uint8_t>(rest.begin(), rest.end());

  std::vector<uint8_t> image(simvane::kRegImageSize);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 37 + (i >> 8));
  const std::vector<uint8_t> before = image;

  std::string body = "stale";
  const TSlaveResult r = AnswerPublicRequest(frame.data(), frame.size(), image.data(), body);
  if (r > srUnsupported) fuzz::Fail("result out of range", std::to_string(int(r)));
  if (std::memcmp(image.data() + kWritableEnd, before.data() + kWritableEnd, image.size() - kWritableEnd) !=
      0)
    fuzz::Fail("a byte past the disable flags changed", "");
  const int command = link_frame::HexByteAt(frame.data(), frame.size() >= 3 ? frame.size() - 3 : 0, 3);
  const bool read = command == pubReadDisableFlags || command == pubReadBits || command == pubReadRegisters ||
                    command == pubReadMixed;
  if (r != srAnswered) {
    if (!body.empty()) fuzz::Fail("a refusal left a body", body);
    if (command != pubWriteMixed && image != before) fuzz::Fail("a refusal changed the image", "");
    return;
  }
  if (read && image != before) fuzz::Fail("a read changed the image", "");
  if (body.size() < 3 || body.size() > link_frame::kMaxBody) fuzz::Fail("answer body of a bad length", "");
  if (body.compare(0, 2, reinterpret_cast<const char*>(frame.data()) + 3, 2) != 0 || body[2] != '0')
    fuzz::Fail("answer body does not echo the command", body.substr(0, 3));
  if (command == pubReadBits || command == pubReadDisableFlags) {
    const int count = link_frame::HexByteAt(frame.data(), frame.size() - 3, 5);
    if (body.size() != size_t(3 + count)) fuzz::Fail("bit read of the wrong length", "");
    if (body.find_first_not_of("01", 3) != std::string::npos) fuzz::Fail("bit read of other characters", "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
