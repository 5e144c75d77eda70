// The body lines of the servo parameter, servo command and multi-axis
// command listings, byte for byte.
#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "print/core/TableListingText.h"

namespace {

using Lines = std::vector<AnsiString>;
using Words = std::vector<uint16_t>;

const AnsiString kRule =
    Utf8ToGbk("================================================================================");

// Stores each word low byte first, so 0xA55A becomes 5A A5. The test tables can then be written as
// words while the listers read bytes.
TableContent Body(const Words& words, uint16_t os = 0) {
  TableContent t;
  t.os = os;
  for (uint16_t w : words) {
    t.body.push_back(uint8_t(w));
    t.body.push_back(uint8_t(w >> 8));
  }
  return t;
}

// Begins with an empty list, so a comparison covers everything the lister writes, headings
// included.
Lines Listed(TableBodyLister lister, const TableContent& t) {
  Lines out;
  lister(t, out);
  return out;
}

// Takes its format from the same string table as the product, so these tests check which values
// reach which row and not the wording. The default arguments serve rows with fewer than three
// values.
AnsiString Line(int id, const char* a, const char* b = "", const char* c = "") {
  return Format(LoadStr(id).c_str(), a, b, c);
}
// Chosen when an argument is already an AnsiString, as the converted GBK texts are.
AnsiString Line(int id, const AnsiString& a, const AnsiString& b = {}, const AnsiString& c = {}) {
  return Line(id, a.c_str(), b.c_str(), c.c_str());
}

// Every parameter set, with contact bytes 0x83 (normally closed, 3) and 0xFF (not used).
const Words kParams = {1,      1000,   0xFFFF, 0xFFFF, 5, 0x86A0, 1,      50,     0,      10,     3,      200,
                       0x0100, 0xFFFE, 3,      0xFFFF, 7, 0x5678, 0x1234, 0xFF83, 0x0502, 0xFC18, 0xFFFF, 4};

// The 24 words hold several layouts. Pairs are low word first: 0x86A0 and 1 give 0x186A0 = 100000,
// and 0x5678 with 0x1234 gives 305419896. Single words such as 0xFC18 are signed, here -1000. Word
// 12 is split into bytes in this form: 0x0100 has 0 in the low byte for Up and 1 in the high byte
// for Down.
TEST(MotionListingText, ServoParametersInTheLongForm) {
  const Lines want = {
      Line(5650, Utf8ToGbk("1:脉波"), "-2"),
      Line(5651, "1000", "3"),
      Line(5652, "-1", "-1"),
      Line(5653, "", "7"),  // a minimum setting unit of 5 has no text
      Line(5654, "100000", "305419896"),
      Line(5655, AnsiString("50"), Utf8ToGbk("常闭"), AnsiString("3")),
      Line(5656, AnsiString("10"), Utf8ToGbk("不使用"), AnsiString()),
      Line(5657, AnsiString("3"), Utf8ToGbk("前缘计数"), AnsiString("2")),
      Line(5658, AnsiString("200"), Utf8ToGbk("使用"), AnsiString("5")),
      Line(5659, Utf8ToGbk("0:Up"), AnsiString("-1000")),
      Line(5660, Utf8ToGbk("1:Down(左)"), AnsiString("4")),
  };
  EXPECT_EQ(Listed(AddServoParamLines, Body(kParams, 0x400)), want);
}

TEST(MotionListingText, ServoParametersInTheShortFormAndOfOtherSizes) {
  Words params = kParams;
  // Replaces the unit that has no text with 3, so that row 5603 shows a value, and the next line
  // gives the direction word a value the short form knows.
  params[4] = 3;
  params[12] = 1;
  const Lines want = {
      Line(5600, Utf8ToGbk("1:脉波"), "-2"),
      Line(5601, "1000", "3"),
      Line(5602, "-1"),
      Line(5603, "3"),
      Line(5604, "100000"),
      AnsiString(24, ' '),
      Line(5606, "10"),
      Line(5607, "3"),
      Line(5608, "200"),
      Line(5609, Utf8ToGbk("1:Down")),
  };
  EXPECT_EQ(Listed(AddServoParamLines, Body(params, 0x3F0)), want);
  params[12] = 0x0100;  // the short form reads the whole word: no direction
  EXPECT_EQ(Listed(AddServoParamLines, Body(params, 0x3F0)).back(), Line(5609, ""));
  // One word too few or too many lists nothing at all, rather than the rows that could still be
  // read.
  Words shorter(kParams.begin(), kParams.end() - 1), longer = kParams;
  longer.push_back(0);
  EXPECT_EQ(Listed(AddServoParamLines, Body(shorter, 0x400)), Lines{});
  EXPECT_EQ(Listed(AddServoParamLines, Body(longer, 0x400)), Lines{});
}

// The widths are part of the expected bytes: short or empty columns are padded, including the last
// one, so rows end in blanks.
AnsiString ServoRow(int step, const char* speed, const char* motion, const char* wait, const char* jump) {
  return Format("%4d  %-16s %-26s %-18s %-18s", step, speed, motion, wait, jump);
}

TEST(MotionListingText, ServoCommandStepsInMotionNotation) {
  const Lines head = {
      Format("%4s  %-16s %-26s %-18s %-18s", Utf8ToGbk("步数").c_str(), Utf8ToGbk("速度").c_str(),
             Utf8ToGbk("运转").c_str(), Utf8ToGbk("等待").c_str(), Utf8ToGbk("跳至").c_str()),
      kRule};
  struct Case {
    const char* name;
    // Nine words for each step, following two header words with the signature and the step count.
    Words step;  // speed kind, speed (2), flags, position (2), wait code, wait operand, jump
    AnsiString row;
  };
  // Speed and position are 32-bit values, low word first: 5 and 1 make 0x10005, shown as D65541. A
  // register number in R takes the low word alone, so 12 and 3 show as R12. In the jump word 0 is
  // NEXT, 0xFF is END, 0x4010 is R16 and 0x8005 is D5; 0xC000 gives a question mark. After MEND
  // the jump column stays blank whatever the word holds.
  const Case cases[] = {
      {"constant -1, absolute minus",
       {0, 0xFFFF, 0xFFFF, 0x0109, 500, 0, 0, 100, 0},
       ServoRow(1, "SPD -1", "DRV  ABS,-, 500,Ps", "WAIT TIME, 100", "GOTO NEXT")},
      {"continuous",
       {0, 10, 0, 0x0109, 500, 0, 7, 9, 0xFF},
       ServoRow(1, "SPD 10", "DRVC ABS,-, 500,Ps", "", "GOTO END")},
      {"home return",
       {1, 200, 0, 0x0140, 0, 0, 255, 0, 0x4010},
       ServoRow(1, "SPD R200", "DRVZ ,MD1", "MEND", "")},
      {"home return mode 3",
       {1, 200, 0, 0x0340, 0, 0, 3, 4, 12},
       ServoRow(1, "SPD R200", "DRVZ ", "WAIT X4", "GOTO 12")},
      {"D in units",
       {2, 7, 0, 0x0004, 5, 1, 19, 5, 0x4010},
       ServoRow(1, "SPD D7", "DRV  ADR,+, D65541,Ut", "EXT X5", "GOTO R16")},
      {"R in pulses",
       {3, 0, 0, 0x001A, 12, 3, 16, 3, 0x8005},
       ServoRow(1, "?", "DRV  ADR, , R12,Ps", "ACT TIME, 3", "GOTO D5")},
      {"no position", {0, 1, 0, 0x0006, 0, 0, 8, 0, 0xC000}, ServoRow(1, "SPD 1", "DRV  ADR,+,", "", "?")},
  };
  for (const Case& c : cases) {
    Words body = {0xA55A, 1};
    body.insert(body.end(), c.step.begin(), c.step.end());
    Lines want = head;
    want.push_back(c.row);
    EXPECT_EQ(Listed(AddServoCmdLines, Body(body)), want) << c.name;
  }
  Words two = {0xA55A, 0xFF02};  // the count's high byte is not read
  for (int i = 0; i < 2; ++i) two.insert(two.end(), {0, 1, 0, 0x0006, 0, 0, 7, 0, 0});
  const Lines rows = Listed(AddServoCmdLines, Body(two));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].substr(0, 6), "   2  ");
  // The count now asks for three steps while the data holds two. The table is then refused as a
  // whole, leaving the heading without the two complete steps.
  two[1] = 3;
  EXPECT_EQ(Listed(AddServoCmdLines, Body(two)), head);
  // This signature belongs to the multi-axis table, so the servo lister prints just its heading,
  // although the count fits the data again.
  two[0] = 0xA55C;
  two[1] = 2;
  EXPECT_EQ(Listed(AddServoCmdLines, Body(two)), head);
  // A body that ends before the count word must also stop after the heading.
  EXPECT_EQ(Listed(AddServoCmdLines, Body({0xA55A})), head);
}

TEST(MotionListingText, MultiAxisStepsListEveryAxis) {
  // The step number is fixed at 1 because every case has a single step. The motion column is 50
  // wide, against 26 in the servo listing, to hold four positions.
  auto row = [](const char* speed, const char* motion, const char* wait, const char* jump) {
    return Format("%4d  %-16s %-50s %-18s %-18s", 1, speed, motion, wait, jump);
  };
  struct Case {
    const char* name;
    // Fifteen words for each step, since four positions of two words replace the single one.
    Words step;  // speed kind, speed (2), flags, four positions (2 each), wait code, operand, jump
    AnsiString row;
  };
  // Axes that are not used keep their commas with a blank between them, so positions stay in their
  // places. The pair 0xFE0C, 0xFFFF is -500. One step can mix sources, as with R10, D20 and the
  // constant 30. Wait code 16 leaves the column blank here, whereas the servo listing shows ACT
  // TIME for it.
  const Case cases[] = {
      {"two constants",
       {0, 100, 0, 0xF008, 1000, 0, 0xFE0C, 0xFFFF, 0, 0, 0, 0, 255, 0, 0},
       row("SPD 100", "LIN  ADR, 1000, -500,  ,  ,Ps", "MEND", "")},
      {"registers",
       {2, 9, 0, 0xC924, 10, 0, 20, 0, 30, 0, 0, 0, 21, 4, 0x00FF},
       row("SPD D9", "LINE ABS, R10, D20, 30,  ,Ut", "EXT M4", "GOTO END")},
      {"no act times, odd interpolation",
       {0, 1, 0, 0x0010, 0, 0, 0, 0, 0, 0, 0, 0, 16, 4, 0},
       row("SPD 1", "?", "", "GOTO NEXT")},
  };
  const Lines head = {
      Format("%4s  %-16s %-50s %-18s %-18s", Utf8ToGbk("步数").c_str(), Utf8ToGbk("速度").c_str(),
             Utf8ToGbk("运转").c_str(), Utf8ToGbk("等待").c_str(), Utf8ToGbk("跳至").c_str()),
      kRule};
  for (const Case& c : cases) {
    Words body = {0xA55C, 1};
    body.insert(body.end(), c.step.begin(), c.step.end());
    Lines want = head;
    want.push_back(c.row);
    EXPECT_EQ(Listed(AddMultiAxisLines, Body(body)), want) << c.name;
    // The same steps under the servo signature give the heading alone, which shows that the
    // signature is checked before any step is read.
    body[0] = 0xA55A;
    EXPECT_EQ(Listed(AddMultiAxisLines, Body(body)), head) << c.name;
  }
}

}  // namespace
