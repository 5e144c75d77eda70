// The network clipboard's data: the block written for copied networks, and
// the reading of blocks from outside, which trusts no length in them.
#include "editor/core/NetClipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/core/EditConfig.h"
#include "editor/core/EditorCodes.h"
#include "model/ImageBytes.h"
#include "support/EditorPrograms.h"
#include "tvutil/Crc16.h"

namespace {

using namespace editor_test;
using Bytes8 = std::vector<uint8_t>;

// An empty word list is passed as a null pointer with length 0, which SetCode must accept. A
// failure here is recorded by EXPECT_TRUE but does not stop the test.
std::unique_ptr<TTvNet> NetOf(const Words& words, const AnsiString& comment = "") {
  auto net = std::make_unique<TTvNet>();
  const Bytes8 code = Bytes(words);
  EXPECT_TRUE(net->SetCode(code.empty() ? nullptr : code.data(), 0, uint16_t(code.size())));
  net->SetComment(comment);
  return net;
}

// The records behind the length word, as a paste reads them.
TNetClipContents ReadBack(const Bytes8& block) {
  EXPECT_GE(block.size(), 4u);
  // The leading double word counts only what follows it, so its own 4 bytes are left out of the
  // comparison and of the data handed to the parser.
  EXPECT_EQ(ReadDWordLE(block.data()), block.size() - 4);
  return ParseNetClipboardRecords(block.data() + 4, block.size() - 4);
}

// A record by hand: tag, length, payload, check.
void Record(Bytes8& out, uint16_t tag, const Bytes8& payload) {
  // The offset is taken before the resize because the head is written into the new bytes. The
  // check word stays zero: records made here are still accepted below, so the reader does not
  // reject a block for a wrong check.
  const size_t at = out.size();
  out.resize(at + 4);
  WriteWordLE(&out[at], tag);
  WriteWordLE(&out[at + 2], uint16_t(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(0);
  out.push_back(0);
}

// Payload layout: code length in bytes, the code, comment length, the comment, a zero. Both
// lengths are low byte first, and the comment's includes its zero, so "kept" is stored with a
// count of 5 and an empty comment with 1.
Bytes8 NetPayload(const Bytes8& code, const std::string& comment) {
  Bytes8 p(2);
  WriteWordLE(p.data(), uint16_t(code.size()));
  p.insert(p.end(), code.begin(), code.end());
  p.push_back(uint8_t((comment.size() + 1) & 0xFF));
  p.push_back(uint8_t((comment.size() + 1) >> 8));
  p.insert(p.end(), comment.begin(), comment.end());
  p.push_back(0);
  return p;
}

TEST(NetClipboardData, OneEmptyNetworkIsTheTwentyOneBytesOfTheFormat) {
  const auto net = NetOf({});
  const Bytes8 block = BuildNetClipboardData({net.get()});
  // 0x11 is the 17 bytes after the length word: an 11-byte network record and a 6-byte end record.
  // The first is tag 0x1012, payload length 5, no code (00 00), comment count 1 with its zero (01
  // 00 00), and check 0xC075. The second is tag 0xFFFF with length and check both zero.
  const Bytes8 expected = {0x11, 0x00, 0x00, 0x00, 0x12, 0x10, 0x05, 0x00, 0x00, 0x00, 0x01,
                           0x00, 0x00, 0x75, 0xC0, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(block, expected);
}

TEST(NetClipboardData, NoNetworksGiveTheEndRecordAlone) {
  const Bytes8 block = BuildNetClipboardData({});
  EXPECT_EQ(block, (Bytes8{6, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0}));
  const TNetClipContents back = ReadBack(block);
  EXPECT_TRUE(back.Nets.empty());
  EXPECT_FALSE(back.Damaged);
}

// The writer reverses the list and the reader keeps the order of the records, so what is read back
// starts with the third network. The third also has no comment, which must come back empty.
TEST(NetClipboardData, NetworksAreWrittenLastFirstWithCodeCommentAndCheck) {
  const auto n1 = NetOf(SeriesNet(2), "first");
  const auto n2 = NetOf(ParallelNet(3), "二号网络\r\nline 2");
  const auto n3 = NetOf(WideNet());
  const Bytes8 block = BuildNetClipboardData({n1.get(), n2.get(), n3.get()});

  const TNetClipContents back = ReadBack(block);
  ASSERT_EQ(back.Nets.size(), 3u);
  EXPECT_FALSE(back.Damaged);
  EXPECT_EQ(back.Skipped, 0u);
  const TTvNet* order[] = {n3.get(), n2.get(), n1.get()};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Nets[i].Code, CodeOf(*order[i])) << i;
    EXPECT_EQ(back.Nets[i].Comment, order[i]->Comment) << i;
  }
  // Each record's check word is the CRC-16 of its payload.
  const uint8_t* p = block.data() + 4;
  const uint16_t n = ReadWordLE(p + 2);
  // The check follows the n payload bytes, and the 4-byte head of tag and length is not part of
  // the sum, which starts from 0xFFFF.
  EXPECT_EQ(ReadWordLE(p + 4 + n), CRC16(p + 4, n, 0xFFFF));
}

// A skipped record is counted and the reading goes on behind it, which works because its length is
// still believable. Here the foreign tag and the 257 bytes of code make 2. The record after the
// end tag is neither returned nor counted.
TEST(NetClipboardRead, RecordsOfAnotherTagAndOverlongCodeAreSkipped) {
  Bytes8 data;
  Record(data, 0x1013, {1, 2, 3});
  Bytes8 tooLong = NetPayload(Bytes8(257, 0x40), "x");
  Record(data, kNetClipRecordTag, tooLong);
  Record(data, kNetClipRecordTag, NetPayload({0x40, 0x00, 0xC1, 0x00}, "kept"));
  Record(data, kNetClipEndTag, {});
  Record(data, kNetClipRecordTag, NetPayload({}, "after the end"));

  const TNetClipContents back = ParseNetClipboardRecords(data.data(), data.size());
  ASSERT_EQ(back.Nets.size(), 1u);
  EXPECT_EQ(back.Nets[0].Comment, "kept");
  EXPECT_EQ(back.Nets[0].Code, (Bytes8{0x40, 0x00, 0xC1, 0x00}));
  EXPECT_EQ(back.Skipped, 2u);
  EXPECT_FALSE(back.Damaged);
}

TEST(NetClipboardRead, DamagedRecordsEndTheReadingAndKeepWhatCameBefore) {
  Bytes8 good;
  Record(good, kNetClipRecordTag, NetPayload({0x40, 0x00}, "one"));
  struct Case {
    const char* what;
    Bytes8 tail;
  };
  Bytes8 codeBeyondPayload = {3, 0, 0x40, 0x00};                   // c = 3 with 2 bytes
  Bytes8 commentBeyondPayload = {0, 0, 9, 0, 'a', 'b', 0};         // count 9 with 3 bytes
  Bytes8 noCommentCount = {2, 0, 0x40, 0x00};                      // the count is missing
  Bytes8 recordPastEnd = {0x12, 0x10, 0x20, 0x00, 0, 0, 1, 0, 0};  // n = 32, 5 bytes there
  // These three tails break the framing itself, so they are given as raw bytes. In the last, all 5
  // payload bytes are present but nothing is left for the 2 bytes of the check.
  std::vector<Case> cases = {
      {"a head cut short", {0x12, 0x10, 0x05}},
      {"a payload running past the data", recordPastEnd},
      {"a missing check word", {0x12, 0x10, 0x05, 0x00, 0, 0, 1, 0, 0}},
  };
  // These have a correct head and check word, and the damage lies in the payload. They show that
  // the lengths inside a payload are held against its own size and not just against the end of the
  // data.
  for (const auto& [what, payload] :
       std::vector<std::pair<const char*, Bytes8>>{{"code beyond its payload", codeBeyondPayload},
                                                   {"comment beyond its payload", commentBeyondPayload},
                                                   {"no comment count", noCommentCount},
                                                   {"an empty payload", {}}}) {
    Bytes8 tail;
    Record(tail, kNetClipRecordTag, payload);
    cases.push_back({what, tail});
  }
  for (const Case& c : cases) {
    // Every case starts from a fresh copy of the good record, so exactly one network must survive
    // the damage behind it.
    Bytes8 data = good;
    data.insert(data.end(), c.tail.begin(), c.tail.end());
    const TNetClipContents back = ParseNetClipboardRecords(data.data(), data.size());
    EXPECT_TRUE(back.Damaged) << c.what;
    ASSERT_EQ(back.Nets.size(), 1u) << c.what;
    EXPECT_EQ(back.Nets[0].Comment, "one") << c.what;
  }
}

TEST(NetClipboardRead, EndOfDataWithoutEndRecordAndTextCutAtItsZero) {
  Bytes8 data;
  Bytes8 payload = NetPayload({}, "ab");
  // The payload of "ab" ends in 'a', 'b', 0 with a count of 3. Overwriting the 'b' leaves the
  // count at 3, so the comment has to end at its first zero and not at the count. The missing end
  // record is not damage either.
  payload[payload.size() - 2] = 0;  // "a", 0, 0
  Record(data, kNetClipRecordTag, payload);
  const TNetClipContents back = ParseNetClipboardRecords(data.data(), data.size());
  ASSERT_EQ(back.Nets.size(), 1u);
  EXPECT_EQ(back.Nets[0].Comment, "a");
  EXPECT_TRUE(back.Nets[0].Code.empty());
  EXPECT_FALSE(back.Damaged);
}

TEST(NetClipboardRunLimit, WholeWordsAddedInOrderMustStayBelow128) {
  struct Case {
    std::vector<uint16_t> bytes;
    bool exceeds;
  };
  // Each network's bytes are halved and rounded down before they are added. 255 and 1 bytes give
  // 127 + 0 = 127 words, which is allowed, while adding the bytes first would give 256 / 2 = 128
  // and refuse them.
  const Case cases[] = {
      {{200, 112}, true},  // 100 + 56 words
      {{200, 52}, false},  // 100 + 26 words
      {{254, 2}, true},    // exactly 128
      {{255, 1}, false},   // 127 + 0 whole words
      {{}, false},
  };
  for (const Case& c : cases) {
    // The vector gets its full size at once, since the list keeps pointers to its elements and
    // growing it would leave them dangling.
    std::vector<TTvNet> nets(c.bytes.size());
    std::vector<const TTvNet*> list;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      nets[i].Length = c.bytes[i];
      list.push_back(&nets[i]);
    }
    EXPECT_EQ(ExceedsRunCopyLimit(list), c.exceeds) << c.bytes.size();
  }
}

TEST(NetPicture, AtMostEightSelectedNetworksOneBelowTheOther) {
  TTvSection unit;
  for (int i = 0; i < 10; ++i) {
    // Ten networks with 1, 2 or 3 rows in turn, the last one wide. All but network 0 are selected,
    // which makes nine, one more than a picture takes.
    unit.Nets.push_back(NetOf(i == 9 ? WideNet() : ParallelNet(1 + i % 3)));
    unit.Nets.back()->EditFlags[efSelected] = i != 0;
  }
  TTvEditConfig config;
  config.LeftMargin = 40;
  config.CellWidth = 60;
  config.CellHeight = 50;

  const TNetPictureLayout layout = LayoutNetPicture(unit, config);
  ASSERT_EQ(layout.Nets.size(), 8u);
  EXPECT_EQ(layout.NetIndexes.front(), 1);
  EXPECT_EQ(layout.NetIndexes.back(), 8);
  int rows = 0;
  for (size_t i = 0; i < 8; ++i) {
    // Offsets count ladder rows, not pixels: each network starts at the sum of the row counts
    // above it.
    EXPECT_EQ(layout.RowOffsets[i], rows);
    rows += layout.Nets[i]->RowCount;
  }
  EXPECT_EQ(layout.Rows, rows);
  EXPECT_FALSE(layout.Wide) << "the 22-column network is the ninth selected";
  EXPECT_EQ(layout.Width, 40 + 11 * 60);
  EXPECT_EQ(layout.Height, rows * 50);

  // Deselecting network 2 leaves eight, so the wide network 9 moves into the picture. The width
  // then goes from 40 + 11 * 60 = 700 to 40 + 22 * 60 = 1360 for the whole picture.
  unit.Nets[2]->EditFlags[efSelected] = 0;
  const TNetPictureLayout wide = LayoutNetPicture(unit, config);
  EXPECT_TRUE(wide.Wide);
  EXPECT_EQ(wide.Width, 40 + 22 * 60);
  EXPECT_EQ(SelectedNets(unit).size(), 8u);
}

}  // namespace
