// VD2 files as a careful reader takes them (TvUtil10): the header, then nodes
// whose lengths are checked against the bytes there before anything is read,
// and fields read from a node only while they fit it.
//
// Input: a version (16-bit), a field script (a length byte and that many
// bytes: 0 byte, 1 word, 2 double word, 3 text, read in turn from every
// node), 256 header bytes, then nodes (identifier and length, 32-bit high
// byte first, and the data).
//
// Contracts: the readers advance by exactly the field they read (a text by 2
// plus its count, its characters up to the first 0 within the count); fields
// read and stored again give the same bytes; a node that passes its CRC check
// ends with the CRC VD2NodeSetCRC16 stores.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tvutil/Vd2.h"

namespace {

using Bytes = std::unique_ptr<unsigned char[]>;

uint32_t LE(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Reads the script's fields from one node; each is stored again into `copy`.
void ReadFields(const TFileNodeEx2& node, const std::string& script) {
  const int length = int(node.Length);
  Bytes copy(new unsigned char[std::max(length, 1)]());
  int pos = 0;
  for (char step : script) {
    const int before = pos;
    int stored = pos;
    switch (step & 3) {
      case 0: {
        if (pos + 1 > length) return;
        uint8_t v = 0;
        VD2NodeGetByte(node.Data, pos, v);
        VD2NodeSetByte(copy.get(), stored, v);
        break;
      }
      case 1: {
        if (pos + 2 > length) return;
        uint16_t v = 0;
        VD2NodeGetWord(node.Data, pos, v);
        VD2NodeSetWord(copy.get(), stored, v);
        break;
      }
      case 2: {
        if (pos + 4 > length) return;
        uint32_t v = 0;
        VD2NodeGetDWord(node.Data, pos, v);
        VD2NodeSetDWord(copy.get(), stored, v);
        break;
      }
      case 3: {
        if (pos + 2 > length) return;
        const int count = int(LE(node.Data + pos, 2));
        if (pos + 2 + count > length) return;
        AnsiString text;
        VD2NodeGetAnsiString(node.Data, pos, text);
        if (pos != before + 2 + count || int(text.size()) > count ||
            std::memchr(text.data(), 0, text.size()) != nullptr)
          fuzz::Fail("VD2NodeGetAnsiString reads another field than its count says", "");
        // Only a text with exactly its own terminator is stored the same way.
        if (int(text.size()) + 1 != count) continue;
        VD2NodeSetAnsiString(copy.get(), stored, text);
        break;
      }
    }
    if (stored != pos || std::memcmp(copy.get() + before, node.Data + before, size_t(pos - before)) != 0)
      fuzz::Fail("a VD2 field read and stored again differs", std::to_string(step & 3));
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const unsigned short version = in.U16();
  const std::string script = in.Text(in.U8());
  TFileTag2 tag{};
  in.CopyTo(&tag, sizeof tag, sizeof tag);
  VD2CheckFileTag(&tag, version);
  VD2CheckFileTag(nullptr, version);

  while (in.Remaining() >= 8) {
    TFileNodeEx2 node{in.U32(), in.U32(), nullptr};
    if (node.Length > in.Remaining()) break;  // a length past the file's end is refused
    Bytes buffer(new unsigned char[std::max<size_t>(node.Length, 1)]);
    in.CopyTo(buffer.get(), node.Length, node.Length);
    node.Data = buffer.get();
    const bool checked = VD2CheckNodeEx(&node);
    if (checked && (node.Id & kVd2CrcFlag) && node.Length >= 2) {
      Bytes again(new unsigned char[node.Length]);
      std::memcpy(again.get(), node.Data, node.Length);
      int pos = int(node.Length) - 2;
      VD2NodeSetCRC16(again.get(), pos);
      if (std::memcmp(again.get(), node.Data, node.Length) != 0)
        fuzz::Fail("a node that passes its CRC check doesn't end with its CRC", "");
    }
    ReadFields(node, script);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
