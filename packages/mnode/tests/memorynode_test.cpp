/*
 * Checks the stored byte layout of nodes and how damaged or short input is reported. Most cases
 * write through one node into a memory stream and read back through another, while the failure
 * cases build or alter raw bytes by hand. Streams keep their position between calls, so the tests
 * rewind wherever reading has to start at the beginning.
 */
#include "tvmnode/MemoryNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tvutil/Crc16.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + s.GetSize()); }

// Leaves the position at the end, so a reader has to rewind first.
void Append(TMemoryStream& s, const Bytes& b) {
  s.Seek(0, TSeekOrigin::soEnd);
  if (!b.empty()) s.WriteBuffer(b.data(), int32_t(b.size()));
}

TEST(MemoryNode, ShortSourceGivesMinusOneAndEmptyNode) {
  TMemoryStream src;
  Append(src, {5, 0, 0, 0, 'a', 'b', 'c'});
  TMemoryNode node;
  // Old content shows that a failed read also empties the node.
  node.Stream->WriteBuffer("old", 3);
  EXPECT_EQ(node.GetData(&src, true), -1);
  EXPECT_EQ(node.Stream->GetSize(), 0);
  EXPECT_EQ(src.GetPosition(), 4);  // behind the length field
}

TEST(MemoryNode, EmptyNodeRoundTrip) {
  TMemoryStream dst;
  TMemoryNode node;
  node.PutData(&dst, true);
  EXPECT_EQ(Contents(dst), (Bytes{0, 0, 0, 0}));
  TMemoryNode back;
  EXPECT_EQ(back.GetData(&dst, true), 0);
  EXPECT_EQ(back.Stream->GetSize(), 0);
}

TEST(MemoryNode, FieldsRoundTripInWriterOrder) {
  TMemoryNode node;
  const uint8_t fixed[] = {0x78, 0x56, 0x34, 0x12, 0x34, 0x12, 0xAB};
  node.Stream->WriteBuffer(fixed, sizeof fixed);
  node.WriteAnsiString("");
  node.WriteAnsiString("\xD6\xD0 text");
  TMemoryStream dst;
  node.PutData(&dst, true);
  // Length 4, fixed fields 7, empty text 3 (count and 0 byte), then count 2 and 7 characters with
  // their 0 byte; without the length field that is the 20 below.
  EXPECT_EQ(Contents(dst).size(), 4 + 7 + 3 + 2 + 8);

  TMemoryNode back;
  ASSERT_EQ(back.GetData(&dst, true), 20);
  EXPECT_EQ(back.ReadDWord(), 0x12345678u);
  EXPECT_EQ(back.ReadWord(), 0x1234);
  EXPECT_EQ(back.ReadByte(), 0xAB);
  EXPECT_EQ(back.ReadAnsiString(), "");
  EXPECT_EQ(back.ReadAnsiString(), "\xD6\xD0 text");
  EXPECT_THROW(back.ReadByte(), EReadError);
}

TEST(MemoryNode, TextFieldLayout) {
  TMemoryNode node;
  node.WriteAnsiString("");
  node.WriteAnsiString("AB");
  // The count includes the 0 byte: 1 for the empty text, 3 for "AB".
  EXPECT_EQ(Contents(*node.Stream), (Bytes{1, 0, 0, 3, 0, 'A', 'B', 0}));
}

TEST(MemoryNode, TextReaderTakesBytesUpToFirstZero) {
  struct Case {
    Bytes field;
    std::string want;
  };
  const Case cases[] = {
      {{0, 0}, ""},                   // count 0
      {{2, 0, 'A', 'B'}, "AB"},       // no terminator: all bytes
      {{4, 0, 'A', 0, 'B', 0}, "A"},  // text ends at the first 0
  };
  for (const Case& c : cases) {
    TMemoryNode node;
    Append(*node.Stream, c.field);
    node.Stream->SetPosition(0);
    EXPECT_EQ(node.ReadAnsiString(), c.want);
    // The whole counted field is consumed, even where the text ends earlier.
    EXPECT_EQ(node.Stream->GetPosition(), int64_t(c.field.size()));
  }
  TMemoryNode shortNode;
  // Counts five bytes but holds one.
  Append(*shortNode.Stream, {5, 0, 'A'});
  shortNode.Stream->SetPosition(0);
  EXPECT_THROW(shortNode.ReadAnsiString(), EReadError);
}

TEST(MemoryNode, OverlongTextIsRefusedNotCorrupted) {
  TMemoryNode node;
  node.WriteAnsiString("ok");
  const int64_t before = node.Stream->GetSize();
  // The count would be 65536, which wraps to 0 in 16 bits.
  EXPECT_THROW(node.WriteAnsiString(std::string(65535, 'x')), EWriteError);
  EXPECT_EQ(node.Stream->GetSize(), before);
  node.WriteAnsiString(std::string(65534, 'y'));  // count 65535 still fits
  node.Stream->SetPosition(0);
  EXPECT_EQ(node.ReadAnsiString(), "ok");
  EXPECT_EQ(node.ReadAnsiString().size(), 65534u);
}

TEST(MemoryNode, AppendedBlocksReadBackInOrder) {
  TMemoryStream dst;
  TMemoryNode a, b;
  a.WriteAnsiString("first");
  b.WriteAnsiString("second");
  a.PutData(&dst, true);
  // Without truncation the block goes to the current position, which the first PutData left behind
  // its own block.
  b.PutData(&dst, false);
  dst.SetPosition(0);
  TMemoryNode r;
  // Count 2, five characters and the 0 byte make 8; "second" has one character more.
  ASSERT_EQ(r.GetData(&dst, false), 8);
  EXPECT_EQ(r.ReadAnsiString(), "first");
  ASSERT_EQ(r.GetData(&dst, false), 9);
  EXPECT_EQ(r.ReadAnsiString(), "second");
  EXPECT_THROW(r.GetData(&dst, false), EReadError);  // no length field left
  // Truncating starts the destination afresh.
  b.PutData(&dst, true);
  EXPECT_EQ(dst.GetSize(), 4 + 9);
}

TEST(MemoryNode, TaggedBlocks) {
  TMemoryNode node;
  node.WriteAnsiString("net");
  TMemoryStream dst;
  node.PutNode(&dst, 0x11223344, true);
  Bytes raw = Contents(dst);
  ASSERT_EQ(raw.size(), 4 + 4 + 6 + 2u);
  EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 8), (Bytes{0x44, 0x33, 0x22, 0x11, 6, 0, 0, 0}));
  // The payload starts at byte 8, behind identifier and length, and the check word follows it at
  // byte 14, low byte first.
  const uint16_t crc = CRC16(raw.data() + 8, 6, 0xFFFF);
  EXPECT_EQ(raw[14], crc & 0xFF);
  EXPECT_EQ(raw[15], crc >> 8);

  TMemoryNode back;
  EXPECT_EQ(back.GetNode(&dst, true), 6);
  EXPECT_EQ(back.Id, 0x11223344u);
  EXPECT_EQ(back.ReadAnsiString(), "net");

  struct Damage {
    const char* name;
    size_t at;  // byte to change, or the new size when cut
    bool cut;
    int want;
  };
  // The block has 16 bytes: payload 8-13, check word 14-15. Changed bytes keep the size, so only
  // the check word can reveal them; cut to 14 or 13, it leaves 6 or 5 bytes where 8 are needed.
  const Damage damages[] = {
      {"check word", 15, false, -2},
      {"payload", 10, false, -2},
      {"missing check word", 14, true, -1},
      {"missing byte", 13, true, -1},
  };
  for (const Damage& d : damages) {
    Bytes bad = raw;
    if (d.cut)
      bad.resize(d.at);
    else
      bad[d.at] ^= 0x01;
    TMemoryStream src;
    Append(src, bad);
    TMemoryNode r;
    // A stale identifier, to prove that a failed read clears it.
    r.Id = 99;
    EXPECT_EQ(r.GetNode(&src, true), d.want) << d.name;
    EXPECT_EQ(r.Id, 0u) << d.name;
  }
}

TEST(MemoryNode, HugeLengthFieldIsRefused) {
  TMemoryStream src;
  Append(src, {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3});
  TMemoryNode node;
  EXPECT_EQ(node.GetData(&src, true), -1);
  TMemoryStream tagged;
  // The length is 0x7FFFFFFE, which fits an int but exceeds the tagged limit, as that keeps room
  // for the two check bytes.
  Append(tagged, {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0x7F, 1, 2});
  EXPECT_EQ(node.GetNode(&tagged, true), -1);
}

}  // namespace
