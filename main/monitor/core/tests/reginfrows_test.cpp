// The register information's rows for the three cases, the divided areas at
// their edges and counts stored beyond their areas.
#include "monitor/core/RegInfRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "M:6052+6048:M0 - M1399:1400" per row, so a mismatch shows the whole list.
std::vector<std::string> Texts(const std::vector<RegInfRow>& rows, char letter) {
  std::vector<std::string> out;
  // The letter has to choose the rows because item ids are shared: 6062 stands in both the R and
  // the D rows.
  for (const RegInfRow& r : rows)
    if (r.Letter == letter)
      out.push_back(std::to_string(r.ItemId) + (r.SuffixId ? "+" + std::to_string(r.SuffixId) : "") + ":" +
                    r.Range + ":" + std::to_string(r.Count));
  return out;
}

// The default version selects the divided case. The timer counts of 50 and 150 leave 56 of the 256
// timers for the third kind.
RegInfSource Alloc(uint16_t os = 0x300) {
  RegInfSource s;
  s.OSVersion = os;
  s.Counts.Timer001 = 50;
  s.Counts.Timer01 = 150;
  return s;
}

using V = std::vector<std::string>;

// Suffix 6048 marks the retentive rows and 6049 the others. Retentive relays fill the area M0 to
// M1399 from its end: with 600 of them the first is M800, since 1400 - 600 = 800, and M0 to M799
// stay ordinary. With none, the ordinary rows on both sides of M1400 join into one of 1912.
TEST(RegInfRows, RelaysFollowTheRetentiveCount) {
  struct Case {
    uint16_t mret;
    V rows;
  } cases[] = {
      {0, {"6052+6049:M0 - M1911:1912", "6053:M1912 - M2001:90"}},
      {1400, {"6052+6048:M0 - M1399:1400", "6052+6049:M1400 - M1911:512", "6053:M1912 - M2001:90"}},
      {600,
       {"6052+6048:M800 - M1399:600", "6052+6049:M0 - M799:800", "6052+6049:M1400 - M1911:512",
        "6053:M1912 - M2001:90"}},
      // Stored beyond the area: the whole area is retentive, nothing wraps.
      {2000, {"6052+6048:M0 - M1399:1400", "6052+6049:M1400 - M1911:512", "6053:M1912 - M2001:90"}},
  };
  for (const Case& c : cases) {
    RegInfSource s = Alloc();
    s.Counts.RetentiveM = c.mret;
    EXPECT_EQ(Texts(BuildRegInfRows(s), 'M'), c.rows) << c.mret;
  }
}

// The first kind starts at T0, the second follows it and the third takes what is left of 256. A
// count is cut to the room that remains: after 200 timers a second count of 200 shrinks to 56. A
// kind without timers keeps its row, with an empty range.
TEST(RegInfRows, TimerKindsFollowEachOther) {
  struct Case {
    uint16_t t1, t2;
    V rows;
  } cases[] = {
      {50, 150, {"6056:T0 - T49:50", "6057:T50 - T199:150", "6058:T200 - T255:56"}},
      {100, 156, {"6056:T0 - T99:100", "6057:T100 - T255:156", "6058::0"}},
      {0, 0, {"6056::0", "6057::0", "6058:T0 - T255:256"}},
      {200, 200, {"6056:T0 - T199:200", "6057:T200 - T255:56", "6058::0"}},
      {300, 0, {"6056:T0 - T255:256", "6057::0", "6058::0"}},
  };
  for (const Case& c : cases) {
    RegInfSource s = Alloc();
    s.Counts.Timer001 = c.t1;
    s.Counts.Timer01 = c.t2;
    EXPECT_EQ(Texts(BuildRegInfRows(s), 'T'), c.rows) << c.t1 << " " << c.t2;
  }
}

// Unlike the relays, these elements keep the row of an empty part, so a list has the same length
// whatever its counts. The 90 retentive counters are cut to the 56 from C200 to C255.
TEST(RegInfRows, ZeroAndFullPartsAreListedWithoutRange) {
  RegInfSource s = Alloc(0x400);
  s.Counts.RetentiveC16 = 200;
  s.Counts.RetentiveC32 = 90;  // beyond its 56
  s.Counts.RetentiveR = 0;
  s.Counts.RORSize = 0;
  const auto rows = BuildRegInfRows(s);
  EXPECT_EQ(Texts(rows, 'S'), (V{"6054+6048::0", "6054+6049:S0 - S999:1000"}));
  EXPECT_EQ(Texts(rows, 'C'),
            (V{"6060+6048:C0 - C199:200", "6060+6049::0", "6061+6048:C200 - C255:56", "6061+6049::0"}));
  EXPECT_EQ(Texts(rows, 'R'),
            (V{"6062+6048::0", "6062+6049:R0 - R3839:3840", "6063:R3840 - R3903:64", "6064:R3904 - R3967:64",
               "6065:R3968 - R4167:200", "6066::0", "6067+6048:R5000 - R8071:3072"}));
  EXPECT_EQ(Texts(rows, 'D'), (V{"6062+6048:D0 - D4095:4096"}));
  EXPECT_EQ(Texts(rows, 'F'), (V{"6068+6048:F0 - F8071:8072"}));
}

TEST(RegInfRows, OldImagesHaveShortDataRegistersAndNoFileRegisters) {
  // 0x3FF is the last version before the change: at 0x400 the data registers number 4096 and the
  // file registers appear.
  RegInfSource s = Alloc(0x3FF);
  s.Counts.RetentiveS = 100;
  s.Counts.RORSize = 4000;  // beyond its 3072
  const auto rows = BuildRegInfRows(s);
  // Here too the retentive part lies at the end: 100 of 1000 start at S900.
  EXPECT_EQ(Texts(rows, 'S'), (V{"6054+6048:S900 - S999:100", "6054+6049:S0 - S899:900"}));
  EXPECT_EQ(Texts(rows, 'D'), (V{"6062+6048:D0 - D3071:3072"}));
  EXPECT_TRUE(Texts(rows, 'F').empty());
  const V r = Texts(rows, 'R');
  // 4000 is cut to the 3072 registers from R5000 to R8071, which leaves nothing for the row that
  // follows.
  EXPECT_EQ(r[5], "6066:R5000 - R8071:3072");
  EXPECT_EQ(r[6], "6067+6048::0");
}

// Versions 0x4FF and 0x550 give the divided case whatever the connection, while 0x520 and 0x54F
// between them give a fixed one. There Small needs a connection and a CPU type such as 0x500 or
// 0x535. From 0x536 on the tested types give Full, as does 0x520 without a connection.
TEST(RegInfRows, TheCaseFollowsTheOSVersionAndTheConnection) {
  struct Case {
    uint16_t os;
    bool connected;
    uint16_t cpu;
    RegInfCase kind;
  } cases[] = {
      {0x4FF, true, 0x520, RegInfCase::Alloc}, {0x550, false, 0, RegInfCase::Alloc},
      {0x520, false, 0x520, RegInfCase::Full}, {0x520, true, 0x520, RegInfCase::Small},
      {0x54F, true, 0x500, RegInfCase::Small}, {0x520, true, 0x535, RegInfCase::Small},
      {0x520, true, 0x536, RegInfCase::Full},  {0x520, true, 0x540, RegInfCase::Full},
  };
  for (const Case& c : cases) {
    RegInfSource s;
    s.OSVersion = c.os;
    s.Connected = c.connected;
    s.CPUType = c.cpu;
    EXPECT_EQ(SelectRegInfCase(s), c.kind) << std::hex << c.os << " " << c.cpu;
  }
}

// The retentive areas are fixed here, but RORSize and Timer01 still count. The 100 registers of
// RORSize come out of the 256 from R5000, leaving 156 retentive ones up to R5255. The second timer
// kind ends at T113, yet the third starts at T200 and not right behind it.
TEST(RegInfRows, FixedCasesListTheirAreas) {
  RegInfSource s;
  s.OSVersion = 0x520;
  s.Counts.RORSize = 100;
  s.Counts.Timer01 = 64;
  const auto full = BuildRegInfRows(s);
  EXPECT_EQ(Texts(full, 'M'), (V{"6052+6048:M512 - M767:256", "6052+6049:M0 - M511:512",
                                 "6052+6049:M768 - M1911:1144", "6053:M1912 - M2001:90"}));
  EXPECT_EQ(Texts(full, 'S').back(), "6054+6049:S272 - S999:728");
  EXPECT_EQ(Texts(full, 'T'), (V{"6056:T0 - T49:50", "6057:T50 - T113:64", "6058:T200 - T219:20"}));
  EXPECT_EQ(Texts(full, 'C'), (V{"6060+6048:C0 - C31:32", "6060+6049:C32 - C199:168",
                                 "6061+6048:C200 - C207:8", "6061+6049:C208 - C255:48"}));
  const V r = Texts(full, 'R');
  EXPECT_EQ(V(r.end() - 3, r.end()),
            (V{"6066:R5000 - R5099:100", "6067+6048:R5100 - R5255:156", "6067+6049:R5256 - R8071:2816"}));
  EXPECT_EQ(Texts(full, 'D'), (V{"6062+6049:D0 - D4095:4096"}));
  EXPECT_EQ(Texts(full, 'F'), (V{"6068+6049:F0 - F8071:8072"}));

  // The same source now gives the Small case, because a connection and CPU type 0x520 are added to
  // version 0x520.
  s.Connected = true;
  s.CPUType = 0x520;
  s.Counts.RORSize = 300;  // beyond the fixed 256
  s.Counts.Timer01 = 150;
  const auto small = BuildRegInfRows(s);
  // One row fewer than in the Full case, which lists four for the relays.
  EXPECT_EQ(Texts(small, 'M').size(), 3u);
  EXPECT_EQ(Texts(small, 'T'), (V{"6056:T0 - T49:50", "6057:T50 - T199:150", "6058:T200 - T255:56"}));
  EXPECT_EQ(Texts(small, 'C'), (V{"6060+6048:C0 - C31:32", "6060+6049:C32 - C63:32",
                                  "6061+6048:C200 - C207:8", "6061+6049:C208 - C215:8"}));
  const V rs = Texts(small, 'R');
  EXPECT_EQ(rs[1], "6062+6049:R128 - R511:384");
  // 300 is cut to 256, so the retentive row after it is empty. Nothing beyond R5255 is listed in
  // this case.
  EXPECT_EQ(V(rs.end() - 2, rs.end()), (V{"6066:R5000 - R5255:256", "6067+6048::0"}));
  EXPECT_TRUE(Texts(small, 'D').empty());
  EXPECT_TRUE(Texts(small, 'F').empty());
}

// Joining the numbers checks the count and order of the rows along with their pictures, since a
// missing row would shorten the text. Neighbouring rows may share a picture, as the three timer
// kinds do with 7.
TEST(RegInfRows, EachRowCarriesItsPicture) {
  const auto rows = BuildRegInfRows(Alloc(0x400));
  std::string icons;
  for (const RegInfRow& r : rows) icons += std::to_string(r.Icon) + ",";
  EXPECT_EQ(icons, "0,1,2,3,4,4,7,7,7,5,5,6,6,8,8,9,10,11,12,12,13,14,");
}

}  // namespace
