// The finding store: limits, drop rules, omit mask, report copies and the
// image-correction list.
#include "check/Findings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace quillcore {
namespace {

// Exercises the store that collects check findings, from recording and limits through to the
// copied report and the sorted corrections. The tests that record anything share this one state,
// so each of them resets it first and then sets its own limits, masks or columns. Recording
// answers the index of the stored finding or -1, and that index also selects the text columns the
// report prints. The remaining tests call the pure helpers for limits, word layout and cell lookup
// without touching the state.
CheckState gCheck;

constexpr FindingKind kError = FindingKind::InstructionError;
constexpr FindingKind kWarning = FindingKind::InstructionWarning;

TEST(Findings, ManyWarningsThenAnErrorKeepTheEarliestWarnings) {
  ResetCheckState(gCheck);
  gCheck.mainStart = 512;
  // The places run from 600 to 898. After the reset the store holds 100 findings, so the warnings
  // at 600 to 798 stay.
  for (int i = 0; i < 150; ++i) RecordFinding(gCheck, kWarning, 0, 100, uint16_t(600 + 2 * i));
  EXPECT_TRUE(gCheck.passed);
  // The store is already full, so the error takes the slot of the furthest warning, the one at
  // 798. That leaves 99 warnings, the last at 796.
  RecordFinding(gCheck, kError, 0, 30, 1000);
  EXPECT_EQ(gCheck.count, 100);
  EXPECT_EQ(gCheck.warnings, 99);
  EXPECT_EQ(gCheck.errors, 1);
  EXPECT_FALSE(gCheck.passed);
  for (int i = 0; i < gCheck.count; ++i) {
    if (FindingKindOf(gCheck.findings[i]) == kWarning) {
      EXPECT_LT(FindingPlace(gCheck.findings[i]), 600 + 2 * 99);
    }
  }
}

TEST(Findings, ErrorLimitStopsCollectingButTheCheckFails) {
  ResetCheckState(gCheck);
  gCheck.errorLimit = LimitFromCaller(5);
  for (int i = 0; i < 8; ++i) RecordFinding(gCheck, kError, 0, 30, uint16_t(600 + 2 * i));
  EXPECT_EQ(gCheck.count, 5);
  EXPECT_EQ(gCheck.errors, 5);
  EXPECT_FALSE(gCheck.passed);
}

TEST(Findings, CallerLimitsOutsideOneToNinetyNineMeanOneHundred) {
  const struct {
    int32_t in;
    int want;
  } kCases[] = {{0, 100}, {100, 100}, {-3, 100}, {1, 1}, {99, 99}};
  for (const auto& c : kCases) EXPECT_EQ(LimitFromCaller(c.in), c.want) << c.in;
}

TEST(Findings, LaterWarningReplacesTheFurthestOneWhenFull) {
  ResetCheckState(gCheck);
  gCheck.warningLimit = 2;
  RecordFinding(gCheck, kWarning, 0, 100, 800);
  RecordFinding(gCheck, kWarning, 0, 100, 900);
  EXPECT_EQ(RecordFinding(gCheck, kWarning, 0, 100, 1000), -1);  // further on: dropped
  EXPECT_GE(RecordFinding(gCheck, kWarning, 0, 100, 700), 0);    // earlier: replaces 900
  EXPECT_EQ(gCheck.warnings, 2);
  uint16_t places[2] = {FindingPlace(gCheck.findings[0]), FindingPlace(gCheck.findings[1])};
  // The warning at 700 takes over the slot that held 900, so the findings stay in slot order and
  // are not sorted by place.
  EXPECT_TRUE((places[0] == 800 && places[1] == 700));
}

TEST(Findings, OmitMaskAndSuppression) {
  ResetCheckState(gCheck);
  EXPECT_EQ(FindingOmitBit(85), 0);
  EXPECT_EQ(FindingOmitBit(94), 1);
  EXPECT_EQ(FindingOmitBit(81), 14);
  EXPECT_EQ(FindingOmitBit(67), 20);
  EXPECT_EQ(FindingOmitBit(30), -1);
  // The mask works by finding number: with these two bits set number 55 is left out, while its
  // neighbour 56 is still stored.
  gCheck.omitMask = (1u << 7) | (1u << 19);
  EXPECT_EQ(RecordFinding(gCheck, kError, 0, 55, 600), -1);  // left out, yet the program fails
  // Warnings leave the flag true, so only the omitted error can have cleared it.
  EXPECT_FALSE(gCheck.passed);
  EXPECT_EQ(RecordFinding(gCheck, FindingKind::StepWarning, 0, 10, 600), -1);
  EXPECT_GE(RecordFinding(gCheck, kWarning, 0, 56, 600), 0);
  gCheck.suppressB = true;
  EXPECT_EQ(RecordFinding(gCheck, FindingKind::ProgramError, 0, 5, kNoPlace), -1);
  EXPECT_EQ(RecordFinding(gCheck, static_cast<FindingKind>(7), 0, 40, 600), -1);
}

TEST(Findings, FindingWordLayout) {
  const uint32_t f = MakeFinding(FindingKind::InstructionError, 2, 42, 0x1234);
  // The low 16 bits hold the place, 0x2A is number 42, the 2 above it is the item and the leading
  // 3 comes from the kind.
  EXPECT_EQ(f, 0x322A1234u);
  EXPECT_EQ(FindingItem(f), 2);
  EXPECT_EQ(FindingNumber(f), 42);
}

TEST(Findings, EmptyReportWritesOneZeroWordAndAnEmptyText) {
  ResetCheckState(gCheck);
  // The sevens show which words are written: only codes[0] changes, and the cell list gets no
  // closing zero.
  int32_t codes[4] = {7, 7, 7, 7};
  int32_t cells[4] = {7, 7, 7, 7};
  char texts[256];
  std::memset(texts, 'x', sizeof texts);
  CopyReport(gCheck, codes, cells, texts, nullptr);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 7);
  EXPECT_EQ(cells[0], 7);
  EXPECT_EQ(texts[0], '\0');
}

TEST(Findings, ReportTextHasColumnsMessageAndTrimmedTail) {
  ResetCheckState(gCheck);
  const int i = RecordFinding(gCheck, kError, 0, 41, 600);
  // The columns are copied without a closing zero. The report pads the first two to 18 characters
  // each, so the message starts at 36.
  std::memcpy(gCheck.columns[i].mnemonic, "08 MOV", 6);
  std::memcpy(gCheck.columns[i].operand, "R100", 4);
  std::memcpy(gCheck.columns[i].tail, "V4.10", 5);
  int32_t codes[1], cells[1];
  char texts[128];
  CopyReport(gCheck, codes, cells, texts, [](uint32_t) { return "MSG"; });
  EXPECT_EQ(std::string(texts, 36),
            std::string("08 MOV") + std::string(12, ' ') + "R100" + std::string(14, ' '));
  EXPECT_STREQ(texts + 36, "MSGV4.10");
  // A long message is cut so that the text and its zero fit 128 bytes.
  const std::string longMsg(200, 'm');
  // Static storage lets the lambda below use the string without a capture and keeps the returned
  // pointer valid during the copy.
  static std::string held;
  held = longMsg;
  CopyReport(gCheck, codes, cells, texts, [](uint32_t) { return held.c_str(); });
  // Of the 127 characters, 36 are columns and 5 are the tail, so the message is cut to 86 and the
  // tail starts at 122.
  EXPECT_EQ(std::strlen(texts + 36), 127u - 36u);
  EXPECT_EQ(std::string(texts + 122), "V4.10");
}

TEST(Findings, CellOfPlaceAddsTheNetworkStart) {
  CellAddrTable cells;
  for (auto& row : cells)
    for (int32_t& a : row) a = -1;
  cells[0][0] = 0;
  cells[1][3] = 4;  // the instruction 4 bytes into its network
  // Place 1004 less the start 1000 gives 4, found at row 1, column 3. The row goes in the low byte
  // and the column in the next, which makes 0x301.
  EXPECT_EQ(CellOfPlace(1004, 1000, cells, 2), 1 | (3 << 8));
  EXPECT_EQ(CellOfPlace(4, 1000, cells, 2), 0);  // not the network-relative offset
  EXPECT_EQ(CellOfPlace(kNoPlace, 1000, cells, 2), 0);
}

TEST(Findings, CorrectionsReplaceSameOffsetSortAndCap) {
  ResetCheckState(gCheck);
  AddImageCorrection(gCheck, 300, 1);
  AddImageCorrection(gCheck, 202, 2);
  AddImageCorrection(gCheck, 300, 3);
  // Offsets 300 and 202 already take two entries, so these 200 would make 202, but the count stops
  // at 100.
  for (int i = 0; i < 200; ++i) AddImageCorrection(gCheck, uint16_t(1000 + i), 0);
  EXPECT_EQ(gCheck.correctionCount, 100);
  uint8_t out[400];
  EXPECT_EQ(CopySortedCorrections(gCheck, out, 100), 100);
  ImageCorrection first, second;
  // Each entry takes 4 bytes of the output, and copying it out avoids relying on the byte buffer's
  // alignment.
  std::memcpy(&first, out, 4);
  std::memcpy(&second, out + 4, 4);
  EXPECT_EQ(first.offset, 202);
  EXPECT_EQ(first.value, 2);
  EXPECT_EQ(second.offset, 300);
  EXPECT_EQ(second.value, 3);
}

}  // namespace
}  // namespace quillcore
