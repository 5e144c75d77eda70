/*
 * Packs networks into tagged, checksummed records and takes them out again. BuildNetworkFile wraps
 * each payload from MakeNetPayload in a record behind the header, and ReadNetworkFile walks the
 * records and hands those of the wanted kind to ParseNetPayload. Neither applies a cipher: for a
 * block file the caller runs EncipherBlockCode on the code before building and DecipherBlockCode
 * after reading, each with the cipher MakeBlockCipher gives for the record's tag.
 */
#include "frame/core/NetworkFiles.h"

#include <algorithm>

#include "platform/Streams.h"
#include "tvutil/Crc16.h"

namespace {

constexpr uint16_t kCrcStart = 0xFFFF;

uint16_t ReadLE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void AppendLE(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}

// The fixed key of the oldest block records, and the keys of the run-time one.
constexpr const char* kFixedPassword = "480317";
constexpr int32_t kFixedAddKey = 5931, kFixedMultKey = 6457;
constexpr int32_t kRuntimeAddKey = 7364, kRuntimeMultKey = 2683;

}  // namespace

std::vector<uint8_t> MakeNetPayload(const std::vector<uint8_t>& code, const AnsiString& comment) {
  const size_t length = std::min<size_t>(code.size(), kMaxNetCode);
  // The counted text must fit the 16-bit payload length with the code.
  const size_t textLength = std::min<size_t>(comment.size(), kMaxRecordPayload - 2 - length - 2 - 1);
  std::vector<uint8_t> out;
  out.reserve(2 + length + 2 + textLength + 1);
  AppendLE(out, uint16_t(length));
  out.insert(out.end(), code.begin(), code.begin() + std::ptrdiff_t(length));
  // The count includes the closing 0, so an empty comment is stored with count 1. Three code bytes
  // with the comment "AB" give 03 00, the code, 03 00, 'A', 'B', 0: 10 bytes in all.
  AppendLE(out, uint16_t(textLength + 1));
  out.insert(out.end(), comment.begin(), comment.begin() + std::ptrdiff_t(textLength));
  out.push_back(0);
  return out;
}

bool ParseNetPayload(const uint8_t* payload, size_t size, TNetFileEntry& entry) {
  if (size < 2) return false;
  const size_t length = ReadLE(payload);
  // Both checks come before the entry is touched, so a refused payload leaves it as it was.
  if (length > kMaxNetCode || size < 2 + length) return false;
  entry.Code.assign(payload + 2, payload + 2 + length);
  entry.Comment.clear();
  const size_t at = 2 + length;
  // The remainder must hold the count itself first; without this test the subtraction of 2 below
  // could wrap.
  if (size - at >= 2) {
    const size_t count = ReadLE(payload + at);
    if (count >= 1 && count <= size - at - 2) {
      const char* text = reinterpret_cast<const char*>(payload + at + 2);
      // The last counted byte is taken as the terminator and never becomes text; an earlier 0 ends
      // the comment sooner.
      entry.Comment.assign(text, std::find(text, text + count - 1, '\0'));
    }
  }
  return true;
}

std::vector<uint8_t> BuildNetworkFile(const TTagFileHeader& header, const std::vector<TNetFileEntry>& nets) {
  std::vector<uint8_t> out(header.begin(), header.end());
  for (const TNetFileEntry& net : nets) {
    TTagRecord record;
    record.Tag = net.Tag;
    record.Payload = MakeNetPayload(net.Code, net.Comment);
    // The check covers the payload alone, not the tag, so it must be computed after the payload is
    // complete.
    record.Check = CRC16(record.Payload.data(), record.Payload.size(), kCrcStart);
    AppendTagRecord(out, record);
  }
  AppendEndRecord(out);
  return out;
}

bool IsBlockNetTag(uint16_t tag) {
  return tag == rtBlockNet || tag == rtBlockNetKey1 || tag == rtBlockNetKey2;
}

TNetFileRead ReadNetworkFile(const uint8_t* data, size_t size, TNetFileKind kind) {
  TNetFileRead read;
  // HeaderWhole stays false here, which tells a file too short for a header from one that merely
  // holds no networks.
  if (size < kTagFileHeaderSize) return read;
  read.HeaderWhole = true;
  TTagRecordReader reader(data, size);
  TTagRecordReader::View view;
  for (;;) {
    switch (reader.Next(view)) {
      case TTagRecordReader::Result::End:
        read.Ended = true;
        return read;
      // The networks collected so far are still returned; only Ended, left false, shows that the
      // end record was not reached.
      case TTagRecordReader::Result::CutShort:
      case TTagRecordReader::Result::NoMore:
        return read;
      case TTagRecordReader::Result::Record:
        break;
    }
    const bool ours = kind == TNetFileKind::Networks ? view.Tag == rtNet : IsBlockNetTag(view.Tag);
    if (!ours) {
      read.OtherTags.push_back(view.Tag);
      continue;
    }
    TNetFileEntry entry;
    entry.Tag = view.Tag;
    // A network whose payload doesn't parse is dropped without a trace: its tag doesn't go to
    // OtherTags either.
    if (ParseNetPayload(view.Payload, view.PayloadSize, entry)) read.Nets.push_back(std::move(entry));
  }
}

TCryptLib MakeBlockCipher(uint16_t tag, const AnsiString& runtimePassword) {
  if (tag == rtBlockNet) return TCryptLib(kFixedPassword, kFixedAddKey, kFixedMultKey, false);
  // Every tag but rtBlockNet ends up here, so the caller checks with IsBlockNetTag first if the
  // tag may be foreign.
  return TCryptLib(runtimePassword, kRuntimeAddKey, kRuntimeMultKey, false);
}

void EncipherBlockCode(TCryptLib& cipher, std::vector<uint8_t>& code) {
  TMemoryStream stream;
  if (!code.empty()) stream.Write(code.data(), int32_t(code.size()));
  cipher.EncryptStream(&stream);
  code.assign(stream.Memory(), stream.Memory() + stream.GetSize());
}

void DecipherBlockCode(TCryptLib& cipher, std::vector<uint8_t>& code) {
  TMemoryStream stream;
  if (!code.empty()) stream.Write(code.data(), int32_t(code.size()));
  // Writing leaves the position behind the last byte; deciphering has to start at the first.
  stream.SetPosition(0);
  cipher.DecryptStream(&stream);
  // The whole stream replaces the code, so the vector takes whatever size the stream has now.
  code.assign(stream.Memory(), stream.Memory() + stream.GetSize());
}
