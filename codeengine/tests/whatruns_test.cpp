// Code written by another tool or read from a controller, as the decode for editing takes
// it: offered where the words a compile writes for its drawing run as the words read,
// refused (error 32 at the instruction whose effect first differs) where they do not or
// where the controller's rules cannot tell. Each row's two codes run in the simulator
// scan after scan, with one-scan pulses and held levels of the inputs, the TR bits set
// and cleared beforehand, M1919 and M1918 switched, running, after an MC with power off
// and inside a skipped block: an offered row matches on every scan, a refused one names
// the first scan where the two differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanSessions.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Drawing.h"
#include "support/SimulatorSchedule.h"

namespace quillcore {
namespace {

using simrun::Setting;
using test::Decode;
using test::DecodeForEditing;
using test::Drawing;
using test::Hex;
using test::SameDrawing;

constexpr Setting kRun = Setting::Running;
constexpr int kNone = test::kNoScan;  // no scan of the schedule differs

struct RunsCase {
  const char* name;
  uint16_t os;
  bool newCoding;
  std::vector<uint16_t> words;
  int decodeError;  // of the plain decode
  int editError;    // of the decode for editing: 0 offered
  int index;        // the instruction the first of the two errors names
  Setting setting;  // refused and compiled: where the two codes first differ
  int scan;         // and on which scan (kNone: not in the schedule; the rules cannot tell)
  const char* why;
};

// clang-format off
const RunsCase kCases[] = {
  // A box operand of a TR bit, or a word over the TR bytes: the compile's TR point is
  // overwritten between its OUT TR and its LD TR.
  {"RstTr0",            0x400, true, {0x4000, 0xF8C4, 0x0400, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "RST clears bit 1024 between OUT TR0 and LD TR0: Y0 comes on a scan late"},
  {"LevelRstTr0",       0x400, true, {0x4000, 0xFCC4, 0x0400, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "level RST: Y0 never on"},
  {"SetTr0",            0x400, true, {0x4000, 0xF882, 0x0400, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "TR0 follows X0 instead of staying set"},
  {"LevelDifdTr0",      0x400, true, {0x4000, 0xFCF7, 0x0400, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "Y0 on for one scan when X0 turns off, never while X0 is on"},
  {"ToggTr0",           0x400, true, {0x4000, 0xF8E4, 0x0400, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "TOGG of the TR point"},
  {"DifuTr0",           0x400, true, {0x4000, 0xF8F6, 0x0400, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "DIFU of the TR point"},
  {"RstWordOverTr",     0x400, true, {0x4000, 0xF9C4, 0x0880, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "RST of the word of TR0-TR15"},
  {"MovK0OverTr",       0x400, true, {0x4000, 0xF5AC, 0x0000, 0x0880, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "MOV K0 into the word of TR0-TR15: Y0 never on"},
  {"TrNumbersRst",      0x400, true, {0x4000, 0xC405, 0xF8C4, 0x0400, 0x6405, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "TR5 renumbered to TR0, which the RST clears"},
  // Refused before, though the compile's TR form runs the same.
  {"SetRstChain",       0x400, true, {0x4000, 0xF882, 0x0810, 0xF8C4, 0x0811, 0xF882, 0x0812, 0xC100}, 0, 0, 0, kRun, kNone,
   "SET, RST and SET pass the power on to the coil"},
  {"CoilBeforeTimer",   0x400, true, {0x4000, 0xC101, 0xFD81, 0x0000, 0x039A, 0xC100}, 0, 0, 0, kRun, kNone,
   "a coil, a timer and a coil on one line"},
  {"EndAfterCoil",      0x400, true, {0x4000, 0xC101, 0xFCFE, 0xC100}, 0, 0, 0, kRun, kNone,
   "END with power ends the scan before the coil and before the LD TR alike"},
  {"LdTrTimerCoil",     0x400, true, {0x4000, 0xC400, 0x8001, 0xC101, 0x6400, 0xFD81, 0x0000, 0x039A, 0xC100}, 0, 0, 0,
   kRun, kNone, "a timer on a branch from a TR point, its coil after it"},
  {"IncThenLayoutCoil", 0x400, true, {0x4000, 0xF496, 0x0A00, 0xEE81, 0xC100}, 0, 0, 0, kRun, kNone,
   "the layout record ends the outputs a (+1) not run skips, as the LD TR does"},
  {"CompileRefuses112", 0x400, true, {0x4000, 0xC400, 0xF496, 0x0A00, 0x6FFC, 0xC100, 0x6400, 0x8001, 0x8002, 0x8003,
                                      0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0x8009, 0x800A, 0x800B, 0xC101}, 0, 0, 0,
   kRun, kNone, "the compile refuses the drawing (112); each instruction writes back by itself"},
  // Drawn otherwise than the controller runs it.
  {"OrgAfterLayoutAfterBox", 0x400, true, {0x4000, 0xFD81, 0x0000, 0x039A, 0xEE81, 0x4001, 0xC101}, 0,
   teWrittenOtherwise, 3, kRun, kNone, "drawn Y1 = X0 + X1, run Y1 = X1; the compile refuses the drawing (352)"},
  {"OrgAfterLayout",    0x400, true, {0x4000, 0x8001, 0xC100, 0xEE81, 0x4002, 0xC101}, 0, teWrittenOtherwise, 4, kRun,
   kNone, "alike without a box before it"},
  {"ResetWordAsOutTr",  0x400, true, {0x4000, 0x0400, 0x6400, 0xC100}, 0, teWrittenOtherwise, 1, kRun, 0,
   "0x0400 lists as OUT TR 0, but the controller resets bit 1024 with it"},

  // The classes of code from elsewhere.
  // A coil right after a box that passes the power on: drawn on a branch from the line
  // before the box, and offered for editing.
  {"CoilAfterTimer",       0x400, true,  {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100}, 0, 0, 0, kRun, kNone,
   "a timer answers done or not, never \"not executed\", and leaves the power to the coil"},
  {"CoilAfterSet",         0x400, true,  {0x4000, 0xF882, 0x0005, 0xC100}, 0, 0, 0, kRun, kNone,
   "SET sets its bit or does nothing and leaves the power"},
  {"CoilAfterRst",         0x400, true,  {0x4000, 0xF8C4, 0x0005, 0xC100}, 0, 0, 0, kRun, kNone, "RST alike"},
  {"CoilAfterEnd",         0x400, true,  {0x4000, 0xFCFE, 0xC100}, 0, 0, 0, kRun, kNone,
   "END with power ends the scan before the coil, as it does before an LD TR"},
  {"CoilAfterMov",         0x400, true,  {0x4000, 0xF4AC, 0x0005, 0x0000, 0xC100}, 0, 0, 0, kRun, kNone,
   "MOV and the other one-input boxes without outputs answer 0 with their input off"},
  {"CoilAfterMovOs300",    0x300, true,  {0x4000, 0xF4AC, 0x0005, 0x0000, 0xC100}, 0, 0, 0, kRun, kNone,
   "alike below OS 0x400"},
  {"ChainAfterTimer",      0x400, true,  {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100, 0x8001, 0xC101}, 0, 0, 0, kRun, kNone,
   "further outputs branch from the line before the box as after any output"},
  // A coil after a box that may not run: the controller then leaves the coil alone.
  {"CoilAfterInc",         0x400, true,  {0x4000, 0xF496, 0x0000, 0xC100}, 0, teWrittenOtherwise, 2, kRun, 3,
   "(+1) with its input off answers \"not executed\"; the drawing hangs the coil from X0"},
  {"CoilAfterIncOlderCoding", 0x400, false, {0x4000, 0xF496, 0x0000, 0xC100}, teOutWithoutFo, teOutWithoutFo, 2, kRun,
   kNone, "in the older coding a box with outputs takes its coils after a load of its result bits only"},
  {"CoilAfterCounter",     0x400, true,  {0x4000, 0x6001, 0xF140, 0x0005, 0x0590, 0xC100}, teOutWithoutFo,
   teOutWithoutFo, 3, kRun, kNone, "a box of two inputs takes its coils after a load of its result bits only"},
  // An ORG that goes on with the network before any box loads a fresh power.
  {"OrgAfterLayoutBeforeAnyBox", 0x400, true, {0x4000, 0xC100, 0xEE00, 0x4001, 0xC101}, 0, teWrittenOtherwise, 3,
   kRun, kNone, "the compiler starts a chain at the rail inside a network only beside or below a box"},
  // Contacts and coils of TR bits, written back word for word.
  {"TrContact",            0x400, true,  {0x4000, 0x9400, 0xC100}, 0, 0, 0, kRun, kNone,
   "the compile writes the words read: the network runs as it did"},
  {"TrSetCoil",            0x400, true,  {0x4000, 0x141C}, 0, 0, 0, kRun, kNone, "alike for a coil"},
  // What goes on from a box's output coil takes the box's result.
  {"SecondCoilAfterTimerOutput", 0x400, true, {0x4000, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0xC100}, 0,
   teWrittenOtherwise, 4, kRun, 2, "the second coil takes FO0 as the first; the drawing hangs it from X0"},
  {"SecondCoilAfterIncOutput", 0x400, true, {0x4000, 0xF496, 0x0000, 0x6FFC, 0xC101, 0xC100}, 0,
   teWrittenOtherwise, 4, kRun, 2, "alike after (+1)"},
  {"ContactAfterTimerOutput", 0x400, true, {0x4000, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0x8001, 0xC100}, 0,
   teWrittenOtherwise, 5, kRun, 10, "a contact after the output coil ANDs with the box's result: Y0 is set otherwise"},
  // A branch line may not step into a row's line: it would join that row's path.
  {"TrLineThroughBoxInput", 0x400, true, {0x4000, 0xC400, 0x6001, 0xF940, 0x0005, 0x0590, 0x6400, 0xC100},
   teCrossing, teCrossing, 4, kRun, kNone, "TR0's line down from column 1 would cross X1's line to the counter"},
  // Words the controller reads otherwise than their drawing would say.
  {"OneByteClass",         0x400, true,  {0x4000, 0x2105, 0xC100}, teUnreadable, teUnreadable, 1, kRun, kNone,
   "the controller takes high bytes 0x20-0x3F as one byte that does nothing"},
  {"ExtensionOfNoInstruction", 0x400, true, {0x4000, 0xF07F, 0x0105, 0x0005, 0x0006, 0xC100}, teUnreadable,
   teUnreadable, 1, kRun, kNone, "the controller runs 0x0105 by its low byte as FSUB, where the tables name I->F"},
  {"ExtensionOfLowByteZero", 0x420, true, {0x4000, 0xF47F, 0x0100, 0x0000, 0x0A00, 0x0A04}, 0, 0, 0, kRun, kNone,
   "both read 0x0100 and the 0x0000 a compile writes as I->F by the low byte"},
  {"AscForeignBits",       0x400, true,  {0x4000, 0xF4F0, 0x0000, 0x4182, 0x4344, 0, 0, 0, 0, 0x0A00},
   teUnreadable, teUnreadable, 1, kRun, kNone, "the controller reads bit 7 into both characters of its word"},
  {"AscCharacters",        0x400, true,  {0x4000, 0xF4F0, 0x0000, 0x4142, 0x4344, 0, 0, 0, 0, 0x0A00}, 0, 0, 0, kRun,
   kNone, "without bits 15 and 7 both read the same characters"},
  {"AddOfOlderOsAt400",    0x400, true,  {0x4000, 0xF4DE, 0x0A00, 0x0A02, 0x0A04}, teUnreadable, teUnreadable, 1, kRun,
   kNone, "the later controller has no (+) at 0xDE"},
  {"AddOfNewerOsBelow400", 0x300, true,  {0x4000, 0xF462, 0x0A00, 0x0A02, 0x0A04}, teUnreadable, teUnreadable, 1, kRun,
   kNone, "0x62 is the (+) of two inputs, while the older tables draw one"},
  {"CodeOfNoInstruction",  0x400, true,  {0x4000, 0xF413, 0x0A00}, teUnreadable, teUnreadable, 1, kRun, kNone,
   "no instruction has code 0x13: the controller does not run it as MC"},
  {"OlderBshfCode",        0x400, true,  {0x4000, 0x6001, 0x6002, 0x6003, 0xF404, 0x0A00}, teUnreadable,
   teUnreadable, 4, kRun, kNone, "the controller does not run BSHF at 0x04"},
  {"NewerBshfCodeInOlderCoding", 0x400, false, {0x4000, 0x6001, 0x6002, 0x6003, 0xF428, 0x0A00}, 0,
   teWrittenOtherwise, 4, kRun, 0, "the controller runs BSHF at 0x28 in every coding; a compile writes 0x04"},
};
// clang-format on

TEST(WhatRuns, EachNetworkIsOfferedWhereItsWriteBackRunsTheSame) {
  std::string why;
  const simrun::Simulator* sim = simrun::OpenSimulatorLibrary(&why);
  ASSERT_NE(sim, nullptr) << why;
  for (const RunsCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.why);
    SetLadSysPara(0, uint8_t(c.os >> 8), c.os, 0);
    gEngineParams.newCoding = c.newCoding;
    const Drawing plain = Decode(c.words);
    const Drawing edit = DecodeForEditing(c.words);
    const bool trCompared = EngineWorkspace().guard.runs.shared.trCompared;
    EXPECT_EQ(plain.error, c.decodeError) << Hex(c.words);
    EXPECT_EQ(edit.error, c.editError) << Hex(c.words);
    if (c.editError == 0) {
      EXPECT_TRUE(SameDrawing(plain, edit));
    } else {
      const Drawing& refused = c.decodeError != 0 ? plain : edit;
      ASSERT_EQ(refused.count, 1);
      EXPECT_EQ(refused.rows[0].rowFlags & (rfFirst | rfError | rfLast), rfFirst | rfError | rfLast);
      EXPECT_EQ(RowErrorIndex(refused.rows[0]), c.index);
    }
    if (plain.error != 0) continue;
    Drawing drawn = plain;
    const test::Compiled compiled = test::Encode(drawn);
    if (compiled.error != 0 || compiled.words == c.words) {
      EXPECT_EQ(c.scan, kNone) << "no other words to run";
      continue;
    }
    const test::ScanDifference d = test::RunBoth(*sim, c.words, compiled.words, trCompared);
    const std::string seen = test::Describe(d);
    EXPECT_EQ(d.scan, c.scan) << "compiled " << Hex(compiled.words) << "; first difference " << seen;
    if (c.scan != kNone) EXPECT_EQ(d.setting, c.setting) << seen;
    // An offered network runs the same on every scan.
    if (c.editError == 0) EXPECT_EQ(d.scan, kNone) << seen;
  }
}

}  // namespace
}  // namespace quillcore
