/*
 * Checks the station set in its two stored forms: a tagged-record file and a text of digits. Small
 * builders put together a header, records and an end record, which can then be extended or cut to
 * make damaged files. The reader reports how many records it took and whether the data broke off,
 * and it changes the set only for a complete station record. The text form has a character for
 * stations 0 to 254, so station 255 is lost in it.
 */
#include "link/core/StationSets.h"

#include <gtest/gtest.h>

#include "model/tests/support/ResourceHeader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The set starts zeroed and the station number is the index, so stations must lie within 0 to 255.
TStationSet SetOf(std::initializer_list<int> stations, uint8_t value = 1) {
  TStationSet s{};
  for (int st : stations) s[size_t(st)] = value;
  return s;
}

// A record of the station tag with length bytes of data (byte i = i % 7 + 1).
Bytes Record(size_t length, uint16_t tag = kStationRecordTag) {
  Bytes r = {uint8_t(tag), uint8_t(tag >> 8), uint8_t(length), uint8_t(length >> 8)};
  // The pattern holds no zero, so a copied byte can be told from a cleared one.
  for (size_t i = 0; i < length; ++i) r.push_back(uint8_t(i % 7 + 1));
  r.insert(r.end(), {0, 0});
  return r;
}

// With end false the data simply stops after the last record, which the reader accepts as a proper
// finish.
Bytes File(std::initializer_list<Bytes> records, bool end = true) {
  const TTagFileHeader h = ResourceHeader();
  Bytes b(h.begin(), h.end());
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  if (end) b.insert(b.end(), {0xFF, 0xFF, 0, 0, 0, 0});
  return b;
}

Bytes Then(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Meant for shortening; a larger n would append zeros.
Bytes Cut(Bytes a, size_t n) {
  a.resize(n);
  return a;
}

TEST(StationFile, WrittenBytes) {
  const TStationSet set = SetOf({3, 7, 254});
  const Bytes b = BuildStationFile(ResourceHeader(), set);
  // 256 bytes of header, 4 of record head, 256 of data, 2 closing zeros and 6 of end record.
  ASSERT_EQ(b.size(), 524u);
  const TTagFileHeader h = ResourceHeader();
  EXPECT_TRUE(std::equal(h.begin(), h.end(), b.begin()));
  EXPECT_EQ(Bytes(b.begin() + 256, b.begin() + 260), (Bytes{0xB0, 0x10, 0x00, 0x01}));
  EXPECT_TRUE(std::equal(set.begin(), set.end(), b.begin() + 260));
  EXPECT_EQ(Bytes(b.begin() + 516, b.end()), (Bytes{0, 0, 0xFF, 0xFF, 0, 0, 0, 0}));

  // Stations 1 and 2 must be gone after the read: a record replaces the set and does not add to
  // it.
  TStationSet back = SetOf({1, 2});
  const TStationFileRead r = ReadStationFile(b.data(), b.size(), back);
  EXPECT_EQ(r.Records, 1);
  EXPECT_FALSE(r.CutShort);
  EXPECT_EQ(back, set);
}

TEST(StationFile, ReadsWithinEachRecord) {
  TStationSet expected300{};
  for (size_t i = 0; i < 256; ++i) expected300[i] = uint8_t(i % 7 + 1);
  // The bytes behind a short record's data are zero even when a longer record filled them just
  // before.
  TStationSet expected10{};
  for (size_t i = 0; i < 10; ++i) expected10[i] = uint8_t(i % 7 + 1);
  const TStationSet before = SetOf({9});
  struct Case {
    const char* name;
    Bytes file;
    int records;
    bool cutShort;
    TStationSet want;
  };
  // Cut to 400 bytes, the record has 140 of its 256 data bytes, so the set stays as it was. A file
  // of 100 bytes counts as cut short, but an empty one does not.
  const Case cases[] = {
      {"a longer record gives 256 bytes", File({Record(300)}), 1, false, expected300},
      // The reader stays in step behind a longer record: the next one is taken.
      {"a longer record then a short one", File({Record(300), Record(10)}), 2, false, expected10},
      {"an unknown tag ends the reading", File({Record(10, 0x1234), Record(300)}), 0, false, before},
      {"records after the end record are not read", Then(File({Record(10)}), Record(300)), 1, false,
       expected10},
      {"no end record", File({Record(10)}, false), 1, false, expected10},
      {"a record cut short changes nothing", Cut(File({Record(256)}), 400), 0, true, before},
      {"header only", Bytes(256, 0), 0, false, before},
      {"shorter than a header", Bytes(100, 0), 0, true, before},
      {"empty", Bytes(), 0, false, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStationSet set = before;
    const TStationFileRead r = ReadStationFile(c.file.data(), c.file.size(), set);
    EXPECT_EQ(r.Records, c.records);
    EXPECT_EQ(r.CutShort, c.cutShort);
    EXPECT_EQ(set, c.want);
  }
}

TEST(StationSetText, CharacterIIsStationI) {
  TStationSet result{};
  result[3] = 1;
  result[7] = 2;
  result[255] = 1;  // not stored
  const std::string text = StationSetText(result);
  ASSERT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(0, 9), "000100020");
  EXPECT_EQ(text.find_first_not_of('0', 8), std::string::npos);

  TStationSet back = result;
  // Station 255 has no character, so it comes back as 0.
  back[255] = 0;
  EXPECT_EQ(StationSetFromText(text), back);
  struct Case {
    const char* text;
    TStationSet want;
  };
  // Characters other than 1 and 2 read as 0 but still take up a station: in "0x21" the 2 belongs
  // to station 2 and the 1 to station 3.
  const Case cases[] = {
      {"", TStationSet{}},
      {"0101", SetOf({1, 3})},
      {"0x21",
       [] {
         TStationSet s = SetOf({3});
         s[2] = 2;
         return s;
       }()},  // junk counts as 0
      {"09", TStationSet{}},
  };
  for (const Case& c : cases) EXPECT_EQ(StationSetFromText(c.text), c.want) << c.text;
  // Characters beyond the 255th are ignored, even where the set has a place for one.
  EXPECT_EQ(StationSetFromText(std::string(300, '1'))[255], 0);
  EXPECT_EQ(StationSetFromText(std::string(300, '1'))[254], 1);
}

}  // namespace
