// The temperature, load-cell and SSI tables packed into the register words
// and read back.
#include "ModuleTables.h"

#include <gtest/gtest.h>

#include <array>

#include "tviocfg/ModuleSlots.h"

namespace {

using iocfg::LcKind;
using Regs = std::array<unsigned short, 128>;
using Block2 = std::array<unsigned char, 256>;

// Takes a run of default names by slot: slots 0 to 24 serve the Full set, and the three from slot
// 25 serve Ma55.
std::vector<AnsiString> Names(int first, int count) {
  std::vector<AnsiString> names;
  for (int k = first; k < first + count; ++k) names.emplace_back(ModuleSlotDefault(k));
  return names;
}

// Reads a 16-bit table reference with its low byte first, as the store functions leave it in
// block2.
unsigned short Ref(const Block2& b, int at) {
  return (unsigned short)(b[size_t(at)] | b[size_t(at) + 1] << 8);
}

// Buffers with a pattern in every word, as a caller's may hold.
struct Buffers {
  Regs regs{};
  Block2 block2{};
  Buffers() {
    // The values run from 0x1111 to 0xFFFF and are never 0, so a word cleared by a store differs
    // from one it left alone.
    for (size_t i = 0; i < regs.size(); ++i) regs[i] = (unsigned short)(0x1111 * (i % 15 + 1));
    block2.fill(0x77);
  }
};

TEST(ThModulStrChangeInx, KindsByTheFormsSlots) {
  const auto full = Names(0, 25);
  const auto ma55 = Names(25, 3);
  struct Case {
    const char* name;
    iocfg::ModuleSet set;
    bool ok;
    int kind;
  };
  // Two slot names may share a kind, as "Vks-TC6" and "Vks-6TC" do. The name set matters as much
  // as the name: "Jq-6TC" is kind 0 under Ma55 and unknown under Full. On failure kind keeps the
  // caller's value, here -1.
  const Case cases[] = {
      {"Vks-TC6", iocfg::ModuleSet::Full, true, 0},   {"Vks-6TC", iocfg::ModuleSet::Full, true, 0},
      {"Vks-RTD6", iocfg::ModuleSet::Full, true, 1},  {"Vks-16TC", iocfg::ModuleSet::Full, true, 2},
      {"Vks-RTD16", iocfg::ModuleSet::Full, true, 3}, {"Vks-TC2", iocfg::ModuleSet::Full, true, 4},
      {"Vks-2ATC4", iocfg::ModuleSet::Full, true, 5}, {"Vks-2A4RTD", iocfg::ModuleSet::Full, true, 6},
      {"Vks-NTC6", iocfg::ModuleSet::Full, true, 7},  {"Vks-16NTC", iocfg::ModuleSet::Full, true, 8},
      {"Vks-6AD", iocfg::ModuleSet::Full, false, -1}, {"Jq-6TC", iocfg::ModuleSet::Full, false, -1},
      {"Jq-6TC", iocfg::ModuleSet::Ma55, true, 0},    {"Jq-6RTD", iocfg::ModuleSet::Ma55, true, 1},
      {"Vks-TC6", iocfg::ModuleSet::Ma55, false, -1},
  };
  for (const Case& k : cases) {
    int kind = -1;
    EXPECT_EQ(iocfg::ThModulStrChangeInx(k.name, k.set == iocfg::ModuleSet::Full ? full : ma55, k.set, kind),
              k.ok)
        << k.name;
    EXPECT_EQ(kind, k.kind) << k.name;
  }
  // A renamed slot classifies by its display name only.
  auto renamed = full;
  renamed[9] = "OEM-T6";
  int kind = -1;
  // A longer module name still matches by its beginning, here the slot's display name "OEM-T6".
  EXPECT_TRUE(iocfg::ThModulStrChangeInx("OEM-T6 x", renamed, iocfg::ModuleSet::Full, kind));
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(iocfg::ThModulStrChangeInx("", renamed, iocfg::ModuleSet::Full, kind));
}

// The sensor values are item indexes in the list of the row's own kind, so the same index means
// different sensors in rows of different kinds.
iocfg::ThPage TwoThRows() {
  iocfg::ThPage page;
  page.table = "R100";
  page.read = "R200";
  page.work = "R300";
  page.unit = 1;
  page.average = 3;
  page.rate = 1;
  page.moduleCount = 2;
  page.kind[0] = 0;    // "Vks-TC6"
  page.kind[1] = 3;    // "Vks-RTD16"
  page.sensor[0] = 1;  // K
  page.sensor[1] = 0;  // PT100-DIN
  return page;
}

TEST(ThTable, StoresAndLoadsBack) {
  Buffers b;
  const Regs before = b.regs;
  iocfg::StoreThPage(TwoThRows(), b.regs.data(), b.block2.data());
  // A register reference is 2560 plus twice the register number, so R100 gives 2760. The
  // temperature table's reference sits in the last two bytes of block2.
  EXPECT_EQ(Ref(b.block2, 254), 2560 + 200);
  // Word 1 holds the rate in its high byte and the average in its low byte. Words 4 and 5 are the
  // read and work references. From word 6 on there is one word per module, its low byte naming the
  // kind (0x15 for kind 0, 0x18 for kind 3) and its high byte the sensor.
  const unsigned short want[] = {1, 0x0103, 0xA556, 2, 2560 + 400, 2560 + 600, 0x0115, 0x0818};
  for (int w = 0; w < 8; ++w) EXPECT_EQ(b.regs[size_t(w)], want[w]) << w;
  for (int w = 8; w < 128; ++w) EXPECT_EQ(b.regs[size_t(w)], before[size_t(w)]) << w;

  iocfg::ThPage back;
  // The caller fills in count and kinds before loading, because LoadThPage checks each stored word
  // against the row's kind.
  back.moduleCount = 2;
  back.kind = TwoThRows().kind;
  iocfg::LoadThPage(b.regs.data(), b.block2.data(), back);
  const iocfg::ThPage sent = TwoThRows();
  EXPECT_EQ(back.table, "R100");
  EXPECT_EQ(back.read, "R200");
  EXPECT_EQ(back.work, "R300");
  EXPECT_EQ(back.unit, 1);
  EXPECT_EQ(back.average, 3);
  EXPECT_EQ(back.rate, 1);
  EXPECT_EQ(back.sensor, sent.sensor);

  // The project's modules changed: the stored word names another kind.
  back.kind[0] = 1;
  // Row 0's word still carries 0x15 for kind 0, so its sensor is dropped to -1; row 1 still agrees
  // with its kind and keeps its sensor.
  iocfg::LoadThPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.sensor[0], -1);
  EXPECT_EQ(back.sensor[1], 0);
}

TEST(ThTable, RowsWithoutASensor) {
  Buffers b;
  iocfg::ThPage page = TwoThRows();
  page.moduleCount = 10;                                             // past the eight rows
  for (int i = 0; i < 8; ++i) page.kind[size_t(i)] = i % 2 ? 7 : 8;  // NTC6, NTC16
  page.sensor.fill(2);                                               // an NTC row has no sensor list
  page.unit = -1;
  const unsigned short word14 = b.regs[14];
  iocfg::StoreThPage(page, b.regs.data(), b.block2.data());
  EXPECT_EQ(b.regs[0], 0xFFFF);
  // The count word keeps the full 10, but only words 6 to 13 are module rows, so word 14 must
  // survive. The sensor value 2 does not reach an NTC word: its high byte stays 0.
  EXPECT_EQ(b.regs[3], 10);
  EXPECT_EQ(b.regs[6], 0x1D);
  EXPECT_EQ(b.regs[7], 0x1C);
  EXPECT_EQ(b.regs[14], word14);

  // Unchosen sensors store codes no item shows; they and the unit load as none.
  page = TwoThRows();
  page.sensor.fill(-1);
  page.unit = -1;
  iocfg::StoreThPage(page, b.regs.data(), b.block2.data());
  // Index -1 goes through the same arithmetic as a real one. Kind 0 keeps its low four bits, 0x0F;
  // kind 3 adds the index to 8, which gives 7 here and 8 for index 0.
  EXPECT_EQ(b.regs[6], 0x0F15);
  EXPECT_EQ(b.regs[7], 0x0718);
  iocfg::ThPage back;
  back.moduleCount = 2;
  back.kind = page.kind;
  // Starting from 3 shows that the load itself sets -1 for codes without an item.
  back.sensor.fill(3);
  iocfg::LoadThPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.unit, -1);
  EXPECT_EQ(back.sensor[0], -1);
  EXPECT_EQ(back.sensor[1], -1);
}

TEST(ThTable, StartsThatStoreNoTable) {
  // A refused start leaves the reference at 0xFFFF and clears the six header words, but the module
  // words from word 6 on keep what the buffer held.
  for (const char* start : {"", "R3900", "X0", "R8072"}) {
    Buffers b;
    const Regs before = b.regs;
    iocfg::ThPage page = TwoThRows();
    page.table = start;
    iocfg::StoreThPage(page, b.regs.data(), b.block2.data());
    EXPECT_EQ(Ref(b.block2, 254), 0xFFFF) << start;
    for (int w = 0; w < 6; ++w) EXPECT_EQ(b.regs[size_t(w)], 0) << start << w;
    for (int w = 6; w < 128; ++w) EXPECT_EQ(b.regs[size_t(w)], before[size_t(w)]) << start << w;
    // The page goes in filled, so the empty results below prove that loading without a table
    // clears the old fields.
    iocfg::ThPage back = page;
    iocfg::LoadThPage(b.regs.data(), b.block2.data(), back);
    EXPECT_EQ(back.table, "");
    EXPECT_EQ(back.read, "");
    EXPECT_EQ(back.unit, -1);
    EXPECT_EQ(back.sensor[0], -1);
  }
  // D4000 is refused by the edit's colour, not by the store: it comes back.
  Buffers b;
  iocfg::ThPage page = TwoThRows();
  page.table = "D4000";
  page.read = "";
  iocfg::StoreThPage(page, b.regs.data(), b.block2.data());
  // An empty register text is stored as 0, and 0 loads back as empty text.
  EXPECT_EQ(b.regs[4], 0);
  iocfg::ThPage back = page;
  iocfg::LoadThPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.table, "D4000");
  EXPECT_EQ(back.read, "");
}

// A row lists span 0, span 1, rate and average, each as an item index with -1 for no choice. A
// one-channel module has no second span.
iocfg::LcPage TwoLcRows() {
  iocfg::LcPage page;
  page.table = "R50";
  page.read = "R1000";
  page.work = "R60";
  page.count = 2;
  page.kind[0] = LcKind::OneChannel;  // "Vks-1LC"
  page.kind[1] = LcKind::HighSpeed;   // "Vks-2LCH"
  page.row[0] = {2, -1, 5, 1};        // 80Hz
  page.row[1] = {1, 3, 2, 3};
  return page;
}

TEST(LcTable, ModuleWordsByKind) {
  struct Case {
    LcKind kind;
    iocfg::LcRow row;
    unsigned short word;
  };
  // Low byte: the kind. Bits 8-9: span 0; bits 14-15: average. Two-channel kinds put span 1 in
  // bits 10-11 and the rate in bits 12-13. So {1, 3, 2, 3} gives 0x0100 + 0x0C00 + 0x2000 + 0xC000
  // = 0xED00 plus the kind byte. A one-channel row has bit 10 free for the third bit of its rate
  // code. Unchosen items store 0.
  const Case cases[] = {
      {LcKind::OneChannel, {2, -1, 5, 1}, 0x6620},  // 80Hz: code 6, bit 10 and bits 12-13 = 2
      {LcKind::OneChannel, {0, -1, 4, 0}, 0x0420},  // 60Hz: code 4, bit 10 alone
      {LcKind::OneChannel, {3, 2, 3, 2}, 0xB320},   // span 1 of a one-channel row is not stored
      {LcKind::OneChannel, {}, 0x0020},
      {LcKind::TwoChannel, {1, 3, 2, 3}, 0xED21},
      {LcKind::HighSpeed, {1, 3, 2, 3}, 0xED24},
      {LcKind::HighSpeed, {-1, 2, -1, -1}, 0x0824},
  };
  for (const Case& k : cases) {
    Buffers b;
    iocfg::LcPage page = TwoLcRows();
    page.count = 1;
    page.kind[0] = k.kind;
    page.row[0] = k.row;
    iocfg::StoreLcPage(page, b.regs.data(), b.block2.data());
    EXPECT_EQ(b.regs[68], k.word) << std::hex << k.word;
    // The page still describes a second row, but a count of 1 leaves its word zero.
    EXPECT_EQ(b.regs[69], 0);
  }
}

TEST(LcTable, StoresAndLoadsBack) {
  Buffers b;
  const Regs before = b.regs;
  iocfg::StoreLcPage(TwoLcRows(), b.regs.data(), b.block2.data());
  EXPECT_EQ(Ref(b.block2, 252), 2660);
  EXPECT_EQ(b.regs[64], 0xA557);
  EXPECT_EQ(b.regs[65], 2);
  EXPECT_EQ(b.regs[66], 2560 + 2000);
  EXPECT_EQ(b.regs[67], 2560 + 120);
  EXPECT_EQ(b.regs[68], 0x6620);
  EXPECT_EQ(b.regs[69], 0xED24);
  // All sixteen module words, 68 to 83, are written, with zeros past the count; word 84 is outside
  // the table and keeps its pattern.
  for (int w = 70; w < 84; ++w) EXPECT_EQ(b.regs[size_t(w)], 0) << w;
  EXPECT_EQ(b.regs[84], before[84]);

  iocfg::LcPage back;
  back.count = 2;
  back.kind = TwoLcRows().kind;
  iocfg::LoadLcPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.table, "R50");
  EXPECT_EQ(back.read, "R1000");
  EXPECT_EQ(back.work, "R60");
  for (int i = 0; i < 2; ++i) {
    const iocfg::LcRow want = TwoLcRows().row[size_t(i)];
    EXPECT_EQ(back.row[size_t(i)].span0, want.span0) << i;
    EXPECT_EQ(back.row[size_t(i)].span1, want.span1) << i;
    EXPECT_EQ(back.row[size_t(i)].rate, want.rate) << i;
    EXPECT_EQ(back.row[size_t(i)].average, want.average) << i;
  }

  // A two-channel word in a row now holding a one-channel module: its layout decides.
  b.regs[68] = 0xED21;
  // Unlike the temperature page, a kind mismatch does not drop the row: the low byte 0x21 makes
  // the load read bits 10-11 as span 1.
  iocfg::LoadLcPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.row[0].span1, 3);
  EXPECT_EQ(back.row[0].rate, 2);
  // A one-channel rate a two-channel list lacks selects nothing; so does an unknown code.
  b.regs[69] = 0x6620;
  b.regs[68] = 0xFF33;
  iocfg::LoadLcPage(b.regs.data(), b.block2.data(), back);
  // Only the rate is lost. Span 0 sits in the same bits in both layouts, so 0x6620 still gives 2.
  EXPECT_EQ(back.row[1].rate, -1);
  EXPECT_EQ(back.row[1].span0, 2);
  EXPECT_EQ(back.row[0].span0, -1);
  EXPECT_EQ(back.row[0].average, -1);
  // Without the table mark nothing loads.
  b.regs[64] = 0;
  iocfg::LoadLcPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.table, "");
  EXPECT_EQ(back.row[1].span0, -1);
}

TEST(LcAndSiTables, ModulesWithoutATable) {
  Buffers b;
  iocfg::LcPage lc = TwoLcRows();
  lc.table = "";
  lc.count = 20;
  iocfg::StoreLcPage(lc, b.regs.data(), b.block2.data());
  EXPECT_EQ(Ref(b.block2, 252), 0xFFFF);
  // Without a start the module words are cleared along with the header, although the count of 20
  // exceeds the sixteen rows.
  for (int w = 64; w < 84; ++w) EXPECT_EQ(b.regs[size_t(w)], 0) << w;

  iocfg::SiPage si;
  si.read = "R2000";
  si.count = 3;
  si.row[0] = {4, 1, 1};
  iocfg::StoreSiPage(si, b.regs.data(), b.block2.data());
  EXPECT_EQ(Ref(b.block2, 250), 0xFFFF);
  // The SSI store differs: with no table the header is zero, even the read reference, yet each
  // counted module still gets its bare kind word 0x22. The settings of row 0 are not stored.
  const unsigned short want[] = {0, 0, 0, 0x22, 0x22, 0x22, 0};
  for (int w = 0; w < 7; ++w) EXPECT_EQ(b.regs[size_t(96 + w)], want[w]) << w;
}

TEST(SiTable, StoresAndLoadsBack) {
  Buffers b;
  iocfg::SiPage si;
  si.table = "R40";
  si.read = "R2000";
  si.count = 6;  // more modules than rows
  si.row[0] = {20, 1, 0};
  si.row[1] = {-1, -1, 1};
  si.row[3] = {0, 0, 0};
  iocfg::StoreSiPage(si, b.regs.data(), b.block2.data());
  EXPECT_EQ(Ref(b.block2, 250), 2640);
  // The count is capped at the four rows. In a module word the bit size starts at bit 8, the code
  // is bit 13 and the sign bit 14: size 20 with code 1 gives 0x1400 + 0x2000 + 0x22 = 0x3422.
  const unsigned short want[] = {0xA558, 4, 2560 + 4000, 0x3422, 0x4022, 0x22, 0x22};
  for (int w = 0; w < 7; ++w) EXPECT_EQ(b.regs[size_t(96 + w)], want[w]) << w;

  iocfg::SiPage back;
  back.count = 6;
  iocfg::LoadSiPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.table, "R40");
  EXPECT_EQ(back.read, "R2000");
  EXPECT_EQ(back.row[0].bits, 20);
  EXPECT_EQ(back.row[0].code, 1);
  EXPECT_EQ(back.row[1].bits, 0);  // an unchosen size stores 32 bits
  EXPECT_EQ(back.row[1].sign, 1);
  // A bit size past "12" and a word of another kind select nothing.
  b.regs[99] = 0x1F22;
  b.regs[100] = 0x1F23;
  // 0x1F22 has the right kind byte but size 31, so only the size is lost and the code still reads
  // 0. The low byte 0x23 rejects the whole row.
  iocfg::LoadSiPage(b.regs.data(), b.block2.data(), back);
  EXPECT_EQ(back.row[0].bits, -1);
  EXPECT_EQ(back.row[0].code, 0);
  EXPECT_EQ(back.row[1].bits, -1);
  EXPECT_EQ(back.row[1].code, -1);
}

}  // namespace
