// Network and program-block files: the bytes written, read back, and what the
// readers skip or stop at.
#include "frame/core/NetworkFiles.h"

#include <gtest/gtest.h>

#include "tvutil/Crc16.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The files built here all start with this one header, so record offsets can be counted from
// kTagFileHeaderSize.
TTagFileHeader Header() {
  TTagFileHeaderFields f;
  f.Title = "Tovrin Resource File Format 1\x16";
  f.KindName = "VK-RES";
  return MakeTagFileHeader(f);
}

// Words are stored low byte first: the bytes 0x34 0x12 read as 0x1234. The caller must make sure
// that at + 1 lies inside the buffer.
uint16_t LE(const Bytes& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

// A record appended by hand: tag, length, payload, a check word.
void AppendRecord(Bytes& file, uint16_t tag, const Bytes& payload) {
  TTagRecord r{tag, payload, uint16_t(0)};
  // A failing ASSERT leaves only this helper; the test that called it goes on.
  ASSERT_TRUE(AppendTagRecord(file, r));
}

// The code sizes matter: 4 bytes, none, and 256, which the readers still take while they skip a
// length of 257.
const std::vector<TNetFileEntry> kNets = {
    {rtNet, {0x12, 0x34, 0x56, 0x78}, "third"},
    {rtNet, {}, ""},
    {rtNet, Bytes(256, 0xA5), "first network"},
};

TEST(NetworkFile, WrittenRecordsCarryLengthCodeCommentAndTheirCrc) {
  const Bytes file = BuildNetworkFile(Header(), kNets);
  ASSERT_GE(file.size(), kTagFileHeaderSize);
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + kTagFileHeaderSize, Header().begin()));
  size_t at = kTagFileHeaderSize;
  for (const TNetFileEntry& net : kNets) {
    SCOPED_TRACE(net.Comment);
    ASSERT_LE(at + 4, file.size());
    EXPECT_EQ(LE(file, at), rtNet);
    const size_t n = LE(file, at + 2);
    // Code and comment each follow a length word, and the comment's length includes its zero byte.
    // The first network takes 2 + 4 + 2 + 5 + 1 = 14 bytes, the empty one 5.
    EXPECT_EQ(n, 2 + net.Code.size() + 2 + net.Comment.size() + 1) << "a 0-byte network is 2 + its comment";
    const uint8_t* payload = file.data() + at + 4;
    EXPECT_EQ(LE(file, at + 4), net.Code.size());
    EXPECT_EQ(LE(file, at + 6 + net.Code.size()), net.Comment.size() + 1);
    EXPECT_EQ(payload[n - 1], 0);
    // The CRC covers the payload alone, without tag and length, and starts from 0xFFFF.
    EXPECT_EQ(LE(file, at + 4 + n), CRC16(payload, n, 0xFFFF));
    // Tag and length take 4 bytes and the CRC 2, so the first record moves the offset by 4 + 14 +
    // 2 = 20.
    at += 4 + n + 2;
  }
  // The end record is tag 0xFFFF with length 0 and a check word of 0, and nothing may follow it.
  EXPECT_EQ(Bytes(file.begin() + std::ptrdiff_t(at), file.end()), (Bytes{0xFF, 0xFF, 0, 0, 0, 0}));

  const TNetFileRead read = ReadNetworkFile(file.data(), file.size(), TNetFileKind::Networks);
  EXPECT_TRUE(read.HeaderWhole);
  EXPECT_TRUE(read.Ended);
  ASSERT_EQ(read.Nets.size(), kNets.size());
  for (size_t i = 0; i < kNets.size(); ++i) {
    EXPECT_EQ(read.Nets[i].Code, kNets[i].Code);
    EXPECT_EQ(read.Nets[i].Comment, kNets[i].Comment);
  }
  EXPECT_EQ(BuildNetworkFile(Header(), read.Nets), file) << "byte for byte";
}

TEST(NetworkFile, ReadersSkipWhatTheyCannotInsertAndStopAtTheEnd) {
  const Bytes good = MakeNetPayload({1, 2}, "ok");
  // The payload has 2 + 256 + 2 + 1 = 261 bytes, so even after the length is raised to 257 that
  // many bytes follow it. The record is skipped although it is not short of code.
  Bytes tooLong = MakeNetPayload(Bytes(256, 7), "");
  tooLong[0] = 1;  // code length 257
  tooLong[1] = 1;
  const Bytes shortCode = {10, 0, 1, 2, 3};  // says 10 code bytes, holds 3
  // This payload ends right after its code, without a comment length. It is still taken, with an
  // empty comment.
  Bytes noComment = {2, 0, 9, 9};
  struct Case {
    const char* name;
    TNetFileKind kind;
    uint16_t tag;
  };
  const Case cases[] = {{"Networks", TNetFileKind::Networks, rtNet},
                        {"BlocksFixedKey", TNetFileKind::Blocks, rtBlockNet},
                        {"BlocksKey1", TNetFileKind::Blocks, rtBlockNetKey1},
                        {"BlocksKey2", TNetFileKind::Blocks, rtBlockNetKey2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTagFileHeader h = Header();
    Bytes file(h.begin(), h.end());
    AppendRecord(file, c.tag, good);
    AppendRecord(file, c.tag, tooLong);
    AppendRecord(file, rtDoc, {1, 2, 3});
    AppendRecord(file, c.tag, shortCode);
    AppendRecord(file, c.tag, noComment);
    AppendEndRecord(file);
    AppendRecord(file, c.tag, good);  // after the end: never read
    const TNetFileRead read = ReadNetworkFile(file.data(), file.size(), c.kind);
    EXPECT_TRUE(read.Ended);
    // The two networks are good and noComment. The tooLong and shortCode records leave no trace in
    // OtherTags either, because their tag is a known one.
    ASSERT_EQ(read.Nets.size(), 2u);
    EXPECT_EQ(read.Nets[0].Code, (Bytes{1, 2}));
    EXPECT_EQ(read.Nets[0].Comment, "ok");
    EXPECT_EQ(read.Nets[0].Tag, c.tag);
    EXPECT_EQ(read.Nets[1].Code, (Bytes{9, 9}));
    EXPECT_EQ(read.Nets[1].Comment, "");
    EXPECT_EQ(read.OtherTags, std::vector<uint16_t>{rtDoc})
        << "unknown tags skipped, named for the check pass";
  }
}

TEST(NetworkFile, ShortFilesReadWhatTheyHold) {
  const Bytes file = BuildNetworkFile(Header(), kNets);
  // One byte less than a header is enough to give up: nothing is read as a record.
  const TNetFileRead none = ReadNetworkFile(file.data(), kTagFileHeaderSize - 1, TNetFileKind::Networks);
  EXPECT_FALSE(none.HeaderWhole);
  EXPECT_TRUE(none.Nets.empty());
  // Cut inside the second record: the first stays, the end is not reached.
  const size_t cut = kTagFileHeaderSize + 4 + 2 + 4 + 2 + 6 + 2 + 3;
  // The first record takes 4 + 2 + 4 + 2 + 6 + 2 = 20 bytes. The 3 bytes after it break off inside
  // the second record's length word.
  const TNetFileRead part = ReadNetworkFile(file.data(), cut, TNetFileKind::Networks);
  EXPECT_TRUE(part.HeaderWhole);
  EXPECT_FALSE(part.Ended);
  ASSERT_EQ(part.Nets.size(), 1u);
  EXPECT_EQ(part.Nets[0].Comment, "third");
  // A network file's records are no block records, and the reverse.
  EXPECT_TRUE(ReadNetworkFile(file.data(), file.size(), TNetFileKind::Blocks).Nets.empty());
}

TEST(ProgramBlockFile, EncipheredCodeKeepsItsLengthAndDeciphersWithItsKey) {
  const Bytes code = {0x10, 0x00, 0x20, 0x01, 0x44, 0x00, 0x00, 0x08, 0xFF};
  const AnsiString runtime = "Qk7wZ2mN9xRt";
  struct Case {
    uint16_t tag;
    AnsiString password;
  };
  for (const Case& c : {Case{rtBlockNet, ""}, Case{rtBlockNetKey2, runtime}, Case{rtBlockNetKey1, runtime}}) {
    SCOPED_TRACE(c.tag);
    TCryptLib out = MakeBlockCipher(c.tag, c.password);
    // Enciphering works in place, so the plain code is kept apart for the comparisons.
    Bytes sealed = code;
    EncipherBlockCode(out, sealed);
    EXPECT_EQ(sealed.size(), code.size());
    EXPECT_NE(sealed, code);
    const TTagFileHeader h = Header();
    const Bytes file = BuildNetworkFile(h, {{c.tag, sealed, "blk"}});
    TNetFileRead read = ReadNetworkFile(file.data(), file.size(), TNetFileKind::Blocks);
    ASSERT_EQ(read.Nets.size(), 1u);
    // A second cipher is made from the tag read back, since the record's tag decides which key
    // applies. Nothing is carried over from the cipher that sealed the code.
    TCryptLib in = MakeBlockCipher(read.Nets[0].Tag, c.password);
    DecipherBlockCode(in, read.Nets[0].Code);
    EXPECT_EQ(read.Nets[0].Code, code);
  }
  // The fixed key is the design-time one, whatever run-time password is given.
  TCryptLib fixed = MakeBlockCipher(rtBlockNet, runtime);
  EXPECT_EQ(fixed.Password(), "480317");
  EXPECT_EQ(fixed.AddKey(), 5931);
  EXPECT_EQ(fixed.MultKey(), 6457);
  // Compression would let the sealed code differ in length from the plain code, which the size
  // check above rules out.
  EXPECT_FALSE(fixed.Compression);
  // Another run-time password doesn't give the code back.
  Bytes sealed = code;
  TCryptLib a = MakeBlockCipher(rtBlockNetKey2, runtime);
  EncipherBlockCode(a, sealed);
  // Only the password differs from the first cipher; the tag is the same, so the mismatch comes
  // from the password alone.
  TCryptLib b = MakeBlockCipher(rtBlockNetKey2, "000000000000");
  DecipherBlockCode(b, sealed);
  EXPECT_NE(sealed, code);
}

}  // namespace
