// The network and program-block file reader (main/frame/core/NetworkFiles).
//
// Input: a kind byte (bit 0: program-block file, bit 1: decipher each network
// with its tag's key), then the bytes after the 256-byte header, which the
// harness puts in front; the whole file lies in a buffer of its exact size,
// so a read past it is a sanitizer report.
//
// Contracts: every network read has at most 256 code bytes and a tag of its
// file kind; no more networks than whole records; the networks read, written
// again, read back the same and end with the end record; a network's code
// deciphered and enciphered again is the code read.
#include <memory>
#include <string>
#include <vector>

#include "frame/core/NetworkFiles.h"
#include "support/Contract.h"
#include "support/Exact.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Tag and length, and the check word of every record but the image piece
// 0x180A, which carries none.
size_t MinRecordBytes(uint16_t tag) { return RecordHasCheckWord(tag) ? 6 : 4; }

void Run(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const bool blocks = data[0] & 1, decipher = data[0] & 2;
  const TNetFileKind kind = blocks ? TNetFileKind::Blocks : TNetFileKind::Networks;
  Bytes file(kTagFileHeaderSize, 0);
  file.insert(file.end(), data + 1, data + size);
  std::unique_ptr<uint8_t[]> exact = fuzz::ExactCopy(file.data(), file.size());
  TNetFileRead read = ReadNetworkFile(exact.get(), file.size(), kind);
  if (!read.HeaderWhole) fuzz::Fail("a whole header reads as none", "");
  size_t recordBytes = 0;
  for (const TNetFileEntry& net : read.Nets) recordBytes += MinRecordBytes(net.Tag);
  for (uint16_t tag : read.OtherTags) recordBytes += MinRecordBytes(tag);
  if (recordBytes > size) fuzz::Fail("more records than bytes", std::to_string(read.Nets.size()));
  for (const TNetFileEntry& net : read.Nets) {
    if (net.Code.size() > kMaxNetCode)
      fuzz::Fail("a network over 256 code bytes", std::to_string(net.Code.size()));
    if (blocks != IsBlockNetTag(net.Tag) || (!blocks && net.Tag != rtNet))
      fuzz::Fail("a record of the other kind read", std::to_string(net.Tag));
  }

  const Bytes built = BuildNetworkFile(TTagFileHeader{}, read.Nets);
  std::unique_ptr<uint8_t[]> again = fuzz::ExactCopy(built.data(), built.size());
  const TNetFileRead back = ReadNetworkFile(again.get(), built.size(), kind);
  if (!back.Ended || back.Nets.size() != read.Nets.size()) fuzz::Fail("a written file reads otherwise", "");
  for (size_t i = 0; i < back.Nets.size(); ++i)
    if (back.Nets[i].Code != read.Nets[i].Code || back.Nets[i].Tag != read.Nets[i].Tag ||
        back.Nets[i].Comment != read.Nets[i].Comment.substr(0, back.Nets[i].Comment.size()))
      fuzz::Fail("a written network reads otherwise", std::to_string(i));

  if (!decipher || !blocks) return;
  for (TNetFileEntry& net : read.Nets) {
    const Bytes sealed = net.Code;
    TCryptLib in = MakeBlockCipher(net.Tag, "Qk7wZ2mN9xRt");
    DecipherBlockCode(in, net.Code);
    if (net.Code.size() != sealed.size()) fuzz::Fail("deciphering changed the length", "");
    TCryptLib out = MakeBlockCipher(net.Tag, "Qk7wZ2mN9xRt");
    EncipherBlockCode(out, net.Code);
    if (net.Code != sealed) fuzz::Fail("enciphering doesn't undo deciphering", std::to_string(net.Tag));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
