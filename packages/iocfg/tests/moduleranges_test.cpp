// Register ranges of the temperature, load-cell and SSI pages and the
// occupancy check on OK.
#include "ModuleRanges.h"

#include <gtest/gtest.h>

namespace {

using iocfg::ModulePage;
using iocfg::PageStarts;
using iocfg::StartEdit;
using Labels = std::vector<AnsiString>;

TEST(ThRanges, TableReadAndWorkAreas) {
  struct Case {
    const char *table, *read, *work;
    // One entry per module, in slot order, giving its channel count. The table length is 4 plus
    // the number of entries and the read length is their sum.
    std::vector<int> channels;
    int tableLen, readLen, workLen;
    const char *tableLabel, *readLabel, *workLabel;
    Labels rows;
  };
  // Without a start the table and work lengths are 0, but the read length is still counted. Labels
  // come from the end address, not from adding register numbers: R3838 is at 10236, three
  // registers on is 10242, and that is R5001. In the same way R8071 at 16382 ends at 16388, which
  // is D2.
  const Case cases[] = {
      // No module: a table of four registers, no read values, a work area of four.
      {"R10", "R20", "R30", {}, 4, 0, 4, "(R10~R13)", "()", "(R30~R33)", {}},
      // "Vks-TC6" and "Vks-RTD16".
      {"R100",
       "R200",
       "R300",
       {6, 16},
       6,
       22,
       12,
       "(R100~R105)",
       "(R200~R221)",
       "(R300~R311)",
       {"R200~R205", "R206~R221"}},
      {"", "", "", {6}, 0, 6, 0, "", "", "", {""}},
      // A single channel shows its register alone.
      {"D10", "D100", "", {1, 2}, 6, 3, 0, "(D10~D15)", "(D100~D102)", "", {"D100", "D101~D102"}},
      // Past the last D register nothing is shown; the lengths still count.
      {"D4094", "D4095", "", {6}, 5, 6, 0, "", "", "", {""}},
      // An end address in the next area shows the register it falls on.
      {"R3838", "R3836", "R8071", {}, 4, 0, 4, "(R3838~R5001)", "()", "(R8071~D2)", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.table);
    const iocfg::PageRanges r = iocfg::ThRanges(k.table, k.read, k.work, k.channels);
    EXPECT_EQ(r.tableLen, k.tableLen);
    EXPECT_EQ(r.readLen, k.readLen);
    EXPECT_EQ(r.workLen, k.workLen);
    EXPECT_EQ(r.tableLabel, k.tableLabel);
    EXPECT_EQ(r.readLabel, k.readLabel);
    EXPECT_EQ(r.workLabel, k.workLabel);
    EXPECT_EQ(r.rowLabels, k.rows);
  }
}

TEST(LcAndSiRanges, RowsAndAreas) {
  iocfg::PageRanges r = iocfg::LcRanges("R50", "R1000", "R60", {false, true});  // "Vks-1LC", "Vks-2LCH"
  // The flag marks a two-channel module. The first module takes 16 registers, so the second starts
  // at R1016 and its other channel at R1032.
  EXPECT_EQ(r.rowLabels, (Labels{"R1000", "R1016;R1032"}));
  EXPECT_EQ(r.readLabel, "(R1000~R1047)");
  EXPECT_EQ(r.tableLen, 6);
  EXPECT_EQ(r.tableLabel, "(R50~R55)");
  // The work area is 5 registers plus 4 per module.
  EXPECT_EQ(r.workLen, 13);
  EXPECT_EQ(r.workLabel, "(R60~R72)");

  r = iocfg::LcRanges("R10", "R20", "R30", {});
  EXPECT_EQ(r.tableLabel, "(R10~R13)");
  EXPECT_EQ(r.readLabel, "()");
  EXPECT_EQ(r.readLen, 0);
  EXPECT_EQ(r.workLabel, "(R30~R34)");

  r = iocfg::LcRanges("", "", "", {true});
  EXPECT_EQ(r.readLen, 32);  // counted also without a read start
  EXPECT_EQ(r.rowLabels, (Labels{""}));

  // Six read registers per module give 18 in all, and the table is 3 plus the module count, one
  // less than on the other two pages.
  r = iocfg::SiRanges("R40", "R2000", 3);
  EXPECT_EQ(r.rowLabels, (Labels{"R2000~R2005", "R2006~R2011", "R2012~R2017"}));
  EXPECT_EQ(r.readLabel, "(R2000~R2017)");
  EXPECT_EQ(r.tableLen, 6);
  EXPECT_EQ(r.tableLabel, "(R40~R45)");
  // A valid start with nothing to read shows empty brackets; a missing start would show no text at
  // all.
  EXPECT_EQ(iocfg::SiRanges("R40", "R50", 0).readLabel, "()");
}

// The pages as the check reads them, lengths included.
struct Fixture {
  // The order is table, read and work start, then the three lengths in the same order. With an
  // empty table start the page is skipped by the check, so cases may name just the pages they
  // need.
  PageStarts th{"", "", "", 0, 0, 0};
  PageStarts lc{"", "", "", 0, 0, 0};
  PageStarts si{"", "", "", 0, 0, 0};
};

TEST(CheckThLabSAddr, FirstFaultOfThePages) {
  struct Case {
    const char* what;
    Fixture f;
    StartEdit edit;
    ModulePage page;
    int textId, captionId;
  };
  // One temperature module of 6 channels: table 5, read 6, work 8 registers.
  const PageStarts th = {"R100", "R200", "R300", 5, 6, 8};
  // Lengths for a single two-part setup: one load-cell channel with a table of 4 + 1, 16 reads and
  // a work area of 5 + 4. The SSI page has no work area, so its empty work start is not a fault.
  const PageStarts lc = {"R400", "R500", "R600", 5, 16, 9};
  const PageStarts si = {"R700", "R800", "", 4, 6, 0};
  // Pages are taken in the order temperature, load cell, SSI, and within a page table, read, work.
  // The edit reported is the later one, whose range runs into registers already claimed. Many
  // cases hit the last register of the earlier range, to pin its end: a table of 5 from R100 ends
  // at R104, and 16 reads from R500 end at R515. A missing start and an overlapping one have
  // different text ids, and a text that is no register, such as XX, counts as missing.
  const Case cases[] = {
      {"all empty", {}, StartEdit::None, ModulePage::None, 0, 0},
      {"all given apart", {th, lc, si}, StartEdit::None, ModulePage::None, 0, 0},
      {"temperature read missing without modules",
       {{"R100", "", "R300", 4, 0, 4}},
       StartEdit::ThRead,
       ModulePage::Temperature,
       9101,
       9100},
      {"temperature read in its table",
       {{"R100", "R104", "R300", 5, 6, 8}},
       StartEdit::ThRead,
       ModulePage::Temperature,
       9102,
       9100},
      {"temperature work missing",
       {{"R100", "R200", "XX", 5, 6, 8}},
       StartEdit::ThWork,
       ModulePage::Temperature,
       9103,
       9100},
      {"temperature work on its reads",
       {{"R100", "R200", "R205", 5, 6, 8}},
       StartEdit::ThWork,
       ModulePage::Temperature,
       9104,
       9100},
      {"load-cell table on the temperature table",
       {th, {"R103", "R500", "R600", 5, 16, 9}},
       StartEdit::LcTable,
       ModulePage::LoadCell,
       9115,
       9110},
      {"load-cell read missing",
       {th, {"R400", "", "R600", 5, 16, 9}},
       StartEdit::LcRead,
       ModulePage::LoadCell,
       9111,
       9110},
      {"load-cell read on the temperature work",
       {th, {"R400", "R307", "R600", 5, 16, 9}},
       StartEdit::LcRead,
       ModulePage::LoadCell,
       9112,
       9110},
      {"load-cell work missing",
       {th, {"R400", "R500", "", 5, 16, 9}},
       StartEdit::LcWork,
       ModulePage::LoadCell,
       9113,
       9110},
      {"load-cell work on its reads",
       {th, {"R400", "R500", "R515", 5, 16, 9}},
       StartEdit::LcWork,
       ModulePage::LoadCell,
       9114,
       9110},
      {"SSI table on the load-cell work",
       {th, lc, {"R608", "R800", "", 4, 6, 0}},
       StartEdit::SiTable,
       ModulePage::Ssi,
       9123,
       9120},
      {"SSI read missing",
       {th, lc, {"R700", "", "", 4, 6, 0}},
       StartEdit::SiRead,
       ModulePage::Ssi,
       9121,
       9120},
      {"SSI read on its table",
       {th, lc, {"R700", "R703", "", 4, 6, 0}},
       StartEdit::SiRead,
       ModulePage::Ssi,
       9122,
       9120},
      // A read start without modules marks its one register.
      {"SSI read on an empty load-cell read",
       {{}, {"R400", "R500", "R600", 4, 0, 5}, {"R700", "R500", "", 3, 0, 0}},
       StartEdit::SiRead,
       ModulePage::Ssi,
       9122,
       9120},
      // Pages without a table start are skipped whatever else they hold.
      {"no temperature table",
       {{"", "R400", "", 4, 6, 8}, {"R400", "R500", "R600", 5, 16, 9}},
       StartEdit::None,
       ModulePage::None,
       0,
       0},
      {"the same D registers",
       {{"D0", "D10", "D20", 4, 0, 4}, {"D2", "D100", "D200", 4, 0, 5}},
       StartEdit::LcTable,
       ModulePage::LoadCell,
       9115,
       9110},
      // Ranges past the last register mark what they cover.
      {"past the end",
       {{"D4094", "D4095", "D4090", 5, 6, 8}},
       StartEdit::ThRead,
       ModulePage::Temperature,
       9102,
       9100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The check stops at the first fault, so one result is enough; without a fault the edit and
    // page are None and both ids are 0.
    const iocfg::RangeFault fault = iocfg::CheckThLabSAddr(k.f.th, k.f.lc, k.f.si);
    EXPECT_EQ(fault.edit, k.edit);
    EXPECT_EQ(fault.page, k.page);
    EXPECT_EQ(fault.textId, k.textId);
    EXPECT_EQ(fault.captionId, k.captionId);
  }
}

}  // namespace
