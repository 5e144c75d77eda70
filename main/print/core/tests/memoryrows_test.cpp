// The rows of the memory-allocation listing in its three cases.
#include "print/core/MemoryRows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Suffix ids that tell apart rows sharing a name id. For example, 6052 appears with both, once for
// M800 - M1399 and again for the ranges around it.
constexpr int kRet = 6048, kVol = 6049;

// Starting values from which the tests change single fields. The sizes are counts, not addresses:
// m = 600 means 600 points ending at M1399, and r = 3000 means R0 to R2999.
MemoryParams Defaults(uint16_t os) {
  MemoryParams p;
  p.os = os;
  p.m = 600, p.s = 500, p.t1 = 50, p.t2 = 150, p.c16 = 140, p.c32 = 40, p.r = 3000, p.ror = 0;
  return p;
}

// Turns the rows into tuples, which compare field by field and so allow a whole listing to be
// checked with one comparison. The order of the rows is kept.
std::vector<std::tuple<int, int, AnsiString, AnsiString>> Of(const MemoryParams& p) {
  std::vector<std::tuple<int, int, AnsiString, AnsiString>> out;
  for (const MemoryRow& r : MemoryRows(p)) out.emplace_back(r.nameId, r.suffixId, r.range, r.count);
  return out;
}

using Row = std::tuple<int, int, AnsiString, AnsiString>;
// Finds a row at any position, but all four fields must match, so a correct range with a wrong
// count does not pass.
bool Has(const MemoryParams& p, const Row& row) {
  const auto rows = Of(p);
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

TEST(MemoryRows, DefaultsOfTheConfiguredFamily) {
  // Order matters in this comparison. Several rows are what the parameters leave over: 256 - 50 -
  // 150 = 56 for the last T row, 200 - 140 = 60 for C, and 3840 - 3000 = 840 for R.
  const std::vector<Row> want = {
      {6050, 0, "X0 - X255", "256"},
      {6051, 0, "Y0 - Y255", "256"},
      {6052, kRet, "M800 - M1399", "600"},
      {6052, kVol, "M0 - M799", "800"},
      {6052, kVol, "M1400 - M1911", "512"},
      {6053, 0, "M1912 - M2001", "90"},
      {6054, kRet, "S500 - S999", "500"},
      {6054, kVol, "S0 - S499", "500"},
      {6056, 0, "T0 - T49", "50"},
      {6057, 0, "T50 - T199", "150"},
      {6058, 0, "T200 - T255", "56"},
      {6060, kRet, "C0 - C139", "140"},
      {6060, kVol, "C140 - C199", "60"},
      {6061, kRet, "C200 - C239", "40"},
      {6061, kVol, "C240 - C255", "16"},
      {6062, kRet, "R0 - R2999", "3000"},
      {6062, kVol, "R3000 - R3839", "840"},
      {6063, 0, "R3840 - R3903", "64"},
      {6064, 0, "R3904 - R3967", "64"},
      {6065, 0, "R3968 - R4167", "200"},
      {6066, 0, "", "0"},
      {6067, kRet, "R5000 - R8071", "3072"},
      {6062, kRet, "D0 - D4095", "4096"},
      {6068, kRet, "F0 - F8071", "8072"},
  };
  EXPECT_EQ(Of(Defaults(0x400)), want);
}

TEST(MemoryRows, ParameterEdges) {
  struct Case {
    const char* what;
    MemoryParams p;
    Row row;
    // False means the row must not appear, which is used where a range vanishes instead of being
    // listed as empty.
    bool present;
  };
  // Each case alters a fresh copy of the defaults, so no change leaks into the next one.
  auto with = [](auto change) {
    MemoryParams p = Defaults(0x471);
    change(p);
    return p;
  };
  // Two kinds of edge meet here. With m at 0 the two outer M ranges merge into M0 - M1911 and the
  // upper row disappears. Most other empty ranges stay in the listing with a blank range and a
  // count of 0. Where ror is 12, the general range starts at R5012 and holds 8072 - 5012 = 3060
  // registers.
  const Case cases[] = {
      {"m 0", with([](MemoryParams& p) { p.m = 0; }), {6052, kVol, "M0 - M1911", "1912"}, true},
      {"m 0 no upper", with([](MemoryParams& p) { p.m = 0; }), {6052, kVol, "M1400 - M1911", "512"}, false},
      {"m 1400", with([](MemoryParams& p) { p.m = 1400; }), {6052, kRet, "M0 - M1399", "1400"}, true},
      {"m 1400 upper", with([](MemoryParams& p) { p.m = 1400; }), {6052, kVol, "M1400 - M1911", "512"}, true},
      {"s 0", with([](MemoryParams& p) { p.s = 0; }), {6054, kRet, "", "0"}, true},
      {"s 0 all", with([](MemoryParams& p) { p.s = 0; }), {6054, kVol, "S0 - S999", "1000"}, true},
      {"t 256", with([](MemoryParams& p) { p.t1 = 100, p.t2 = 156; }), {6058, 0, "", "0"}, true},
      {"t1 0", with([](MemoryParams& p) { p.t1 = 0; }), {6057, 0, "T0 - T149", "150"}, true},
      {"c16 200", with([](MemoryParams& p) { p.c16 = 200; }), {6060, kVol, "", "0"}, true},
      {"c32 56", with([](MemoryParams& p) { p.c32 = 56; }), {6061, kVol, "", "0"}, true},
      {"r 3840", with([](MemoryParams& p) { p.r = 3840; }), {6062, kVol, "", "0"}, true},
      {"ror 12", with([](MemoryParams& p) { p.ror = 12; }), {6066, 0, "R5000 - R5011", "12"}, true},
      {"ror 12 general",
       with([](MemoryParams& p) { p.ror = 12; }),
       {6067, kRet, "R5012 - R8071", "3060"},
       true},
      {"ror 3072", with([](MemoryParams& p) { p.ror = 3072; }), {6067, kRet, "", "0"}, true},
      {"old D", Defaults(0x3F0), {6062, kRet, "D0 - D3071", "3072"}, true},
      {"old no F", Defaults(0x3F0), {6068, kRet, "F0 - F8071", "8072"}, false},
      {"upper family", Defaults(0x550), {6068, kRet, "F0 - F8071", "8072"}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Has(c.p, c.row), c.present) << c.what;
}

TEST(MemoryRows, FixedFamilyByLinkState) {
  MemoryParams p = Defaults(0x510);
  p.m = 1, p.s = 2;  // the parameters play no part here
  p.connected = true;
  // While connected, the CPU type decides between two layouts. Type 0x520 gets the small one, with
  // narrower T and R ranges.
  p.cpuType = 0x520;
  const auto small = Of(p);
  EXPECT_TRUE(Has(p, {6057, 0, "T50 - T113", "64"}));
  EXPECT_TRUE(Has(p, {6062, kVol, "R128 - R511", "384"}));
  EXPECT_TRUE(Has(p, {6067, kRet, "R5000 - R5255", "256"}));
  EXPECT_FALSE(Has(p, {6067, kVol, "R5256 - R8071", "2816"}));
  // The small layout has no row named 6068 and none whose range starts with D. Calling rfind with
  // position 0 tests the start of the text alone.
  for (const auto& row : small) {
    EXPECT_NE(std::get<0>(row), 6068);
    EXPECT_FALSE(std::get<2>(row).rfind("D", 0) == 0);
  }
  EXPECT_EQ(small.size(), 21u);
  // Both types are tried with connected still true, and they get the large layout, where M768 -
  // M1911 counts 1911 - 768 + 1 = 1144.
  for (uint16_t cpu : {uint16_t(0x4FF), uint16_t(0x536)}) {
    p.cpuType = cpu;
    EXPECT_TRUE(Has(p, {6052, kVol, "M768 - M1911", "1144"})) << cpu;
  }
  p.cpuType = 0x500;
  // Without a connection the large layout applies as well. With ror at 256 the first 6067 row is
  // empty, and the other one runs from R5256 with 8072 - 5256 = 2816 registers.
  p.connected = false;
  p.ror = 256;
  EXPECT_TRUE(Has(p, {6052, kVol, "M768 - M1911", "1144"}));
  EXPECT_TRUE(Has(p, {6067, kRet, "", "0"}));
  EXPECT_TRUE(Has(p, {6067, kVol, "R5256 - R8071", "2816"}));
  EXPECT_TRUE(Has(p, {6062, kVol, "D0 - D4095", "4096"}));
  EXPECT_TRUE(Has(p, {6068, kVol, "F0 - F8071", "8072"}));
  EXPECT_TRUE(Has(p, {6058, 0, "T200 - T255", "56"}));
}

}  // namespace
