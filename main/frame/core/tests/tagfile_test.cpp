/*
 * Pins down the bytes of tagged files: where the header's fields go, how records and their check
 * words are built, and how a reader walks them. Records are made as values, then appended to a
 * byte vector or written to a stream, and both ways must give the same bytes. The reader is called
 * repeatedly until it reports the end record, a cut or nothing more. Expected bytes are mostly
 * literals, so a change of the stored format fails here.
 */
#include "model/TagFile.h"

#include <gtest/gtest.h>

#include "frame/core/ProjectRecords.h"
#include "platform/Streams.h"

namespace {

std::vector<uint8_t> Slice(const TTagFileHeader& h, size_t at, size_t n) {
  return std::vector<uint8_t>(h.begin() + long(at), h.begin() + long(at + n));
}

// Pads with zeros up to width and drops what is longer, leaving no terminator when the text fills
// the field.
std::vector<uint8_t> Text(const char* s, size_t width) {
  std::vector<uint8_t> out(width, 0);
  for (size_t i = 0; s[i] && i < width; ++i) out[i] = uint8_t(s[i]);
  return out;
}

TEST(TagFileHeader, PlacesEveryField) {
  TTagFileHeaderFields f;
  f.Title = "Tovrin Quillon, File Format 1\x16";
  f.KindName = "VK-PLC";
  f.ProgramName = "Quillon";
  f.ModelName = "Vks-20MA";
  f.ModelClass = 16;
  f.OSVersion = 0x400;
  f.FileVersion = 325;
  TTagFileHeader h = MakeTagFileHeader(f);
  EXPECT_EQ(Slice(h, 0, 128), Text("Tovrin Quillon, File Format 1\x16", 128));
  EXPECT_EQ(h[29], 0x16);
  EXPECT_EQ(Slice(h, 128, 16), Text("VK-PLC", 16));
  EXPECT_EQ(Slice(h, 144, 16), Text("Quillon", 16));
  EXPECT_EQ(Slice(h, 160, 16), Text("Vks-20MA", 16));
  // Class 16 is the byte 0x10, and OS version 0x400 is stored as the single byte 0x40. The file
  // version below is a whole word, low byte first: 325 = 0x145 gives 45 01.
  EXPECT_EQ(Slice(h, 176, 2), (std::vector<uint8_t>{0x10, 0x40}));
  EXPECT_EQ(Slice(h, 192, 2), (std::vector<uint8_t>{0x45, 0x01}));
  // The bytes between the fields must stay zero.
  EXPECT_EQ(Slice(h, 178, 14), std::vector<uint8_t>(14, 0));
  EXPECT_EQ(Slice(h, 194, 62), std::vector<uint8_t>(62, 0));

  // A 16-character model fills its field without a terminator; a longer one is cut.
  f.ModelName = "ABCDEFGHIJKLMNOPQ";
  f.OemNumber = 7;
  h = MakeTagFileHeader(f);
  EXPECT_EQ(Slice(h, 160, 16), Text("ABCDEFGHIJKLMNOP", 16));
  // The byte after the model name still holds the class, so the 17th letter didn't spill over.
  EXPECT_EQ(h[176], 0x10);
  EXPECT_EQ(Slice(h, 202, 2), (std::vector<uint8_t>{7, 0}));
}

TEST(TagRecords, ProjectInfoAndEndRecordBytes) {
  std::vector<uint8_t> bytes;
  // The payload is four words and then the texts: 8 + 2 + 8 = 18 = 0x12 bytes. The check word adds
  // up the payload's bytes: 10 for the numbers, 129 for "P1" and 593 for "Vks-20MA" make 732 =
  // 0x02DC.
  ASSERT_TRUE(AppendTagRecord(bytes, MakeProjectInfoRecord({false, "P1", "Vks-20MA", ""})));
  EXPECT_EQ(bytes,
            (std::vector<uint8_t>{0x06, 0x10, 0x12, 0x00, 0x00, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00,
                                  0x50, 0x31, 0x56, 0x6B, 0x73, 0x2D, 0x32, 0x30, 0x4D, 0x41, 0xDC, 0x02}));
  bytes.clear();
  AppendEndRecord(bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0}));
  TMemoryStream m;
  WriteEndRecord(&m);
  EXPECT_EQ(std::vector<uint8_t>(m.Memory(), m.Memory() + m.GetSize()), bytes);
}

TEST(TagRecords, TextSumCountsHighBytesAsNegative) {
  // 0x1006 with a GBK name: the bytes 0xD6 0xF7 add -42 and -9.
  TTagRecord r = MakeProjectInfoRecord({true, "\xD6\xF7", "X", "ab"});
  // The flag and the three lengths add 6, the name takes away 51, and the other letters add 283,
  // which gives 238. Counting the two high bytes as unsigned would give 512 more.
  uint16_t expected = uint16_t(1 + 2 + 1 + 2 - 42 - 9 + 'X' + 'a' + 'b');
  EXPECT_EQ(r.Check, expected);
  // Numbers add both their bytes: a length of 0x0102 adds 3.
  EXPECT_EQ(TTextSum().AddWord(0x0102).Value(), 3);
}

TEST(TagRecords, WriterRefusesAnOversizedPayload) {
  std::vector<uint8_t> bytes;
  // One byte more than the 16-bit length can state. Both writers must refuse it before they put
  // out anything, or a partial record would stay behind.
  TTagRecord big{rtTable, std::vector<uint8_t>(65536), 0};
  EXPECT_FALSE(AppendTagRecord(bytes, big));
  EXPECT_TRUE(bytes.empty());
  TMemoryStream m;
  EXPECT_FALSE(WriteTagRecord(&m, big));
  EXPECT_EQ(m.GetSize(), 0);
  big.Payload.resize(65535);
  EXPECT_TRUE(AppendTagRecord(bytes, big));
  // The 6 bytes are tag, length and check word, two each.
  EXPECT_EQ(bytes.size(), 65535u + 6);
}

TEST(TagRecords, KnownTags) {
  struct Row {
    uint16_t tag;
    bool known;
  };
  // Many rows sit at the edge of a known range or in a gap, such as 0x102B beside 0x102C and
  // 0x1800 beside 0x1801.
  const Row kRows[] = {
      {0x1000, true}, {0x1006, true},  {0x1007, false}, {0x1011, true}, {0x1012, true},  {0x1013, false},
      {0x1014, true}, {0x1020, false}, {0x1021, true},  {0x102B, true}, {0x102C, false}, {0x1031, true},
      {0x1044, true}, {0x1050, false}, {0x1112, true},  {0x1800, true}, {0x1801, false}, {0x180B, true},
      {0x181A, true}, {0x182B, true},  {0xFFF0, true},  {0xFFF1, true}, {0xFFF2, false}, {0xFFFF, true},
  };
  for (const Row& r : kRows) EXPECT_EQ(IsKnownRecordTag(r.tag), r.known) << std::hex << r.tag;
}

TEST(TagRecordReader, ReadsRecordsAndStopsAtTheEnd) {
  std::vector<uint8_t> file(kTagFileHeaderSize, 0);
  // This tag is stored without a check word. The reader has to know that from the tag, or it would
  // take the next record's tag for one.
  AppendTagRecord(file, {rtImage40A, {1, 2, 3}, std::nullopt});
  AppendTagRecord(file, {rtNet, {9}, 0x1234});
  AppendEndRecord(file);
  file.push_back(0xAA);  // bytes after the end record are not read

  TTagRecordReader reader(file.data(), file.size());
  TTagRecordReader::View v;
  ASSERT_EQ(reader.Next(v), TTagRecordReader::Result::Record);
  EXPECT_EQ(v.Tag, rtImage40A);
  EXPECT_EQ(std::vector<uint8_t>(v.Payload, v.Payload + v.PayloadSize), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(v.Check);
  ASSERT_EQ(reader.Next(v), TTagRecordReader::Result::Record);
  EXPECT_EQ(v.Tag, rtNet);
  EXPECT_EQ(v.Check, 0x1234);
  ASSERT_EQ(reader.Next(v), TTagRecordReader::Result::End);
  EXPECT_EQ(v.Check, 0);
}

TEST(TagRecordReader, ReportsARecordCutShort) {
  std::vector<uint8_t> whole;
  AppendTagRecord(whole, {rtSection, {1, 2, 3, 4, 5}, 0x0707});
  struct Cut {
    size_t keep;
    size_t payload;
  };
  // Inside the tag, inside the length, inside the payload, inside the check word.
  const Cut kCuts[] = {{1, 0}, {3, 0}, {6, 2}, {10, 5}};
  for (const Cut& c : kCuts) {
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(c.keep));
    // Starts at offset 0, since these bytes have no file header before the record.
    TTagRecordReader reader(bytes.data(), bytes.size(), 0);
    TTagRecordReader::View v;
    EXPECT_EQ(reader.Next(v), TTagRecordReader::Result::CutShort) << c.keep;
    EXPECT_EQ(v.PayloadSize, c.payload) << c.keep;
    // A cut is reported once and then there is nothing more, so a loop over Next comes to an end.
    EXPECT_EQ(reader.Next(v), TTagRecordReader::Result::NoMore) << c.keep;
  }
  // A file of a header only has no records.
  std::vector<uint8_t> header(kTagFileHeaderSize, 0);
  TTagRecordReader reader(header.data(), header.size());
  TTagRecordReader::View v;
  EXPECT_EQ(reader.Next(v), TTagRecordReader::Result::NoMore);
}

}  // namespace
