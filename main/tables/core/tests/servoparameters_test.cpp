/*
 * Checks the 24-word servo parameter record: its defaults, the range and caption of its tags, its
 * conversion to editable fields and back, its storage in a table's streams and the register labels
 * of its words. The bool given to the conversions picks one of two layouts of the same 24 words.
 * The older layout does not show every word, so ServoBodyFromFields takes the loaded record as a
 * base and carries the unshown words over.
 */
#include "tables/core/ServoParameters.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/TableType.h"
#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"

namespace {

using Words = std::vector<uint16_t>;

Words W(const ServoParameterInf& b) { return Words(b.Words.begin(), b.Words.end()); }

TEST(ServoParameters, DefaultsByLayout) {
  const ServoParameterInf d = ServoDefaults(true, {});
  // Words 5 and 6 form one 32-bit value, low word first: 0xD000 and 7 make 0x7D000, which is
  // 512000.
  EXPECT_EQ(W(d), (Words{1,      2000, 2000, 0, 2,   0xD000, 7, 141,    0,      1000, 0, 5000,
                         0x0100, 0,    0,    0, 500, 0,      0, 0xFFFF, 0xFFFF, 0,    0, 1}));
  ServoParameterInf base;
  // The fill marks the words that the older layout takes from the base: 7, 8 and 15 to 22.
  base.Words.fill(0x1234);
  const ServoParameterInf old = ServoDefaults(false, base);
  EXPECT_EQ(W(old),
            (Words{1, 2000, 2000, 0,      2,      0xD000, 7,      0x1234, 0x1234, 0,      0,      5000,
                   0, 0,    0,    0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234, 10}));
}

struct RangeCase {
  int tag;
  bool from400;
  int unit;
  int64_t min, max;
};
// The limits of one tag depend on layout and unit together: stHiSpeed in unit 1 ends at 921600
// with from400 and at 512000 without. Units 7 and -1 get a range as well.
TEST(ServoParameters, RangesByTagLayoutAndUnit) {
  const RangeCase cases[] = {
      {stHiSpeed, true, 0, 1, 153000},       {stHiSpeed, true, 1, 1, 921600},
      {stHiSpeed, false, 1, 10, 512000},     {stHiSpeed, false, 2, 10, 512000},
      {stHiSpeed, false, 7, 1, 921600},      {stSpeed6, true, 0, 1, 15300},
      {stSpeed6, true, 2, 1, 65535},         {stSpeed6, false, 0, 0, 15300},
      {stSpeed6, false, 1, 0, 10000},        {stSpeed6, true, -1, 0, 15300},
      {stPulse32, true, 1, 0, 4294967295LL}, {stPOff, true, 1, -32768, 32767},
      {stLimitPoint, true, 1, 0, 125},       {stCLRPoint, true, 1, 0, 23},
      {stZPoint, true, 1, -999999, 999999},
  };
  for (const RangeCase& c : cases) {
    const ServoRange r = ServoRangeFor(c.tag, c.from400, c.unit);
    EXPECT_EQ(r.Min, c.min) << c.tag << " " << c.from400 << " " << c.unit;
    EXPECT_EQ(r.Max, c.max) << c.tag << " " << c.from400 << " " << c.unit;
  }
  EXPECT_FALSE(ServoTagInLayout(stStartEnd5, false));
  EXPECT_TRUE(ServoTagInLayout(stSpeed6, false));
  EXPECT_FALSE(ServoTagInLayout(stZCount, false));
  EXPECT_EQ(ServoTagCaption(stSpeed6, false), 7103);
  EXPECT_EQ(ServoTagCaption(stSpeed6, true), 0);
  EXPECT_EQ(ServoTagCaption(stPulse16, true), 7100);
  EXPECT_EQ(ServoTagCaption(stZCount, true), 7108);
}

// The four entries of mode and number stand for DOG, limit, PG0 and CLR, in that order. Word 19
// holds DOG in its low byte and limit in its high byte; word 20 holds PG0 and CLR the same way. A
// byte is the number in 7 bits, plus 0x80 for mode 1 of the first three, so limit 125 in mode 1
// gives 0x7D + 0x80 = 0xFD. An unused point is 0xFF, which is mode 2 for the first three but mode
// 1 for CLR.
struct PointCase {
  const char* name;
  int mode[4];
  int number[4];
  uint16_t word19, word20;
};
TEST(ServoParameters, PointBytesBothWays) {
  const PointCase cases[] = {
      {"DOG closed X3", {1, 2, 2, 1}, {3, 0, 0, 0}, 0xFF83, 0xFFFF},
      {"limit open X100", {2, 0, 2, 1}, {0, 100, 0, 0}, 0x64FF, 0xFFFF},
      {"none", {2, 2, 2, 1}, {0, 0, 0, 0}, 0xFFFF, 0xFFFF},
      {"CLR Y23", {2, 2, 2, 0}, {0, 0, 0, 23}, 0xFFFF, 0x17FF},
      {"PG0 trailing X15, CLR Y0", {2, 2, 1, 0}, {0, 0, 15, 0}, 0xFFFF, 0x008F},
      {"numbers masked to 7 bits", {0, 1, 2, 1}, {0x85, 125, 0, 0}, 0xFD05, 0xFFFF},
  };
  for (const PointCase& c : cases) {
    ServoFields f = ServoFieldsFromBody(ServoDefaults(true, {}), true);
    for (int p = 0; p < kServoPointCount; ++p) {
      f.PointMode[size_t(p)] = c.mode[p];
      // The point tags must follow each other in the order of PointMode for this index to work.
      f.Values[size_t(stDOGPoint + p)] = c.number[p];
    }
    const ServoParameterInf b = ServoBodyFromFields(f, true, {});
    EXPECT_EQ(b.Words[19], c.word19) << c.name;
    EXPECT_EQ(b.Words[20], c.word20) << c.name;
    const ServoFields back = ServoFieldsFromBody(b, true);
    // The modes and numbers are compared through the words they produce, because an unused point
    // does not keep its number.
    const ServoParameterInf again = ServoBodyFromFields(back, true, {});
    EXPECT_EQ(again.Words[19], c.word19) << c.name;
    EXPECT_EQ(again.Words[20], c.word20) << c.name;
  }
  // A limit byte reads as not used from 0xFF00 on, whatever the DOG byte.
  ServoParameterInf b = ServoDefaults(true, {});
  b.Words[19] = 0xFF05;
  EXPECT_EQ(ServoFieldsFromBody(b, true).PointMode[spLimit], 2);
  EXPECT_EQ(ServoFieldsFromBody(b, true).PointMode[spDOG], 0);
}

TEST(ServoParameters, WideAndSignedFieldsRoundTrip) {
  ServoFields f = ServoFieldsFromBody(ServoDefaults(true, {}), true);
  f.Values[stPulse32] = 4294967295LL;
  f.Values[stPOff] = -5;
  f.Values[stZPoint] = -999999;
  f.Dir = 1;
  f.DirOrg = 0;
  const ServoParameterInf b = ServoBodyFromFields(f, true, {});
  EXPECT_EQ(b.Words[17], 0xFFFF);
  EXPECT_EQ(b.Words[18], 0xFFFF);
  // -5 is stored as a 16-bit two's complement word.
  EXPECT_EQ(b.Words[13], 0xFFFB);
  // Dir is the low byte and DirOrg the high byte, the reverse of the default 0x0100.
  EXPECT_EQ(b.Words[12], 0x0001);
  const ServoFields back = ServoFieldsFromBody(b, true);
  EXPECT_EQ(back.Values[stPulse32], 4294967295LL);
  EXPECT_EQ(back.Values[stPOff], -5);
  EXPECT_EQ(back.Values[stZPoint], -999999);
}

TEST(ServoParameters, OlderLayoutKeepsTheWordsItDoesNotShow) {
  ServoParameterInf loaded;
  for (int i = 0; i < kServoWords; ++i) loaded.Words[size_t(i)] = uint16_t(0x100 + i);
  ServoFields f = ServoFieldsFromBody(loaded, false);
  // In the older layout Dir is the whole of word 12, not just its low byte: 0x100 + 12 = 0x10C.
  EXPECT_EQ(f.Dir, 0x10C);
  f.Dir = 1;
  f.Values[stHiSpeed] = 512000;
  const ServoParameterInf b = ServoBodyFromFields(f, false, loaded);
  for (int w : {7, 8, 15, 16, 17, 18, 19, 20, 21, 22})
    EXPECT_EQ(b.Words[size_t(w)], loaded.Words[size_t(w)]) << w;
  EXPECT_EQ(b.Words[12], 1);
  EXPECT_EQ(b.Words[23], loaded.Words[23]);  // written back as loaded
  // 512000 is split into 0xD000 and 7, replacing the loaded 0x105 and 0x106.
  EXPECT_EQ(b.Words[5], 0xD000);
  EXPECT_EQ(b.Words[6], 7);
}

TEST(ServoParameters, StreamsHoldOne48ByteRecord) {
  TTableInfs list;
  TTableInf t(&list);
  ServoParameterInf b;
  EXPECT_FALSE(LoadServoParameters(t, b));
  const ServoParameterInf d = ServoDefaults(true, {});
  StoreServoParameters(t, d);
  // The 24 words take 48 bytes, and the stream is 4 bytes longer than that. DataLen counts words,
  // not bytes.
  EXPECT_EQ(StreamSize(t.Data), 52);
  EXPECT_EQ(StreamBytes(t.Data), StreamBytes(t.Source));
  EXPECT_EQ(t.DataLen, 24);
  ASSERT_TRUE(LoadServoParameters(t, b));
  EXPECT_EQ(W(b), W(d));

  // A Source of another length is passed over for Data; Data of another length gives nothing.
  StoreRecordWords(t.Source, Words(23, 7));
  t.Flags = tfSourceValid;
  ASSERT_TRUE(LoadServoParameters(t, b));
  EXPECT_EQ(W(b), W(d));
  StoreRecordWords(t.Data, Words(25, 7));
  EXPECT_FALSE(LoadServoParameters(t, b));
  // A Source that holds 48 bytes wins while it is marked valid.
  StoreRecordWords(t.Source, Words(24, 9));
  ASSERT_TRUE(LoadServoParameters(t, b));
  EXPECT_EQ(W(b), Words(24, 9));
  // Without the mark the 48-byte Source is ignored, and Data still has 25 words, so nothing loads.
  t.Flags = 0;
  EXPECT_FALSE(LoadServoParameters(t, b));
}

TEST(ServoParameters, RegisterLabels) {
  const auto labels = ServoRegisterLabels("R1000");
  // 24 words give 22 labels: five 32-bit values cover two words each, while words 12, 19 and 20
  // have one label for each byte.
  const char* want[kServoLabelCount] = {"R1000",    "R1001",    "DR1002", "R1004",    "DR1005",   "DR1007",
                                        "R1009",    "R1010",    "R1011",  "R1012_LB", "R1012_HB", "R1013",
                                        "R1014",    "R1015",    "R1016",  "DR1017",   "R1019_LB", "R1019_HB",
                                        "R1020_LB", "R1020_HB", "DR1021", "R1023"};
  for (int i = 0; i < kServoLabelCount; ++i) EXPECT_EQ(labels[size_t(i)], want[i]) << i;
  // Label 4 belongs to word 5, hence D10 + 5, and the D in front marks the 32-bit value.
  EXPECT_EQ(ServoRegisterLabels("D10")[4], "DD15");
  EXPECT_EQ(ServoRegisterLabels("bogus")[0], "");
}

}  // namespace
