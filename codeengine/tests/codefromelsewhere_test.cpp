// Code written by another tool or read from a controller, class by class: what the plain
// decode (the program check, the search, the listing) makes of it, and whether the decode
// for editing offers it. Each class is drawn where the drawing says what the controller
// runs; where it does not, the plain decode refuses it with the number of its cause, or
// draws it and leaves it to the decode for editing, which keeps it as read (error 32).
#include <gtest/gtest.h>

#include <vector>

#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Drawing.h"

namespace quillcore {
namespace {

using test::Decode;
using test::DecodeForEditing;
using test::Drawing;
using test::Hex;
using test::SameDrawing;

struct ClassCase {
  const char* name;
  uint16_t os;
  bool newCoding;
  std::vector<uint16_t> words;
  int decodeError;  // of the plain decode
  int editError;    // of the decode for editing
  int index;        // the instruction named by the first of the two errors
  const char* why;
};

// clang-format off
const ClassCase kClasses[] = {
  // A coil right after a box that passes the power on: drawn on a branch from the line
  // before the box, and offered for editing.
  {"CoilAfterTimer",       0x400, true,  {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100}, 0, 0, 0,
   "a timer answers done or not, never \"not executed\", and leaves the power to the coil"},
  {"CoilAfterSet",         0x400, true,  {0x4000, 0xF882, 0x0005, 0xC100}, 0, 0, 0,
   "SET sets its bit or does nothing and leaves the power"},
  {"CoilAfterRst",         0x400, true,  {0x4000, 0xF8C4, 0x0005, 0xC100}, 0, 0, 0,
   "RST alike"},
  {"CoilAfterEnd",         0x400, true,  {0x4000, 0xFCFE, 0xC100}, 0, 0, 0,
   "END with power ends the scan before the coil, as it does before an LD TR"},
  {"CoilAfterMov",         0x400, true,  {0x4000, 0xF4AC, 0x0005, 0x0000, 0xC100}, 0, 0, 0,
   "MOV and the other one-input boxes without outputs answer 0 with their input off"},
  {"CoilAfterMovOs300",    0x300, true,  {0x4000, 0xF4AC, 0x0005, 0x0000, 0xC100}, 0, 0, 0,
   "alike below OS 0x400"},
  {"ChainAfterTimer",      0x400, true,  {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100, 0x8001, 0xC101}, 0, 0, 0,
   "further outputs branch from the line before the box as after any output"},
  // A coil after a box that may not run: the controller then leaves the coil alone.
  {"CoilAfterInc",         0x400, true,  {0x4000, 0xF496, 0x0000, 0xC100}, 0, teWrittenOtherwise, 2,
   "(+1) with its input off answers \"not executed\"; the drawing hangs the coil from X0"},
  {"CoilAfterIncOlderCoding", 0x400, false, {0x4000, 0xF496, 0x0000, 0xC100}, teOutWithoutFo, teOutWithoutFo, 2,
   "in the older coding a box with outputs takes its coils after a load of its result bits only"},
  {"CoilAfterCounter",     0x400, true,  {0x4000, 0x6001, 0xF140, 0x0005, 0x0590, 0xC100}, teOutWithoutFo,
   teOutWithoutFo, 3, "a box of two inputs takes its coils after a load of its result bits only"},
  // An ORG that goes on with the network before any box loads a fresh power.
  {"OrgAfterLayoutBeforeAnyBox", 0x400, true, {0x4000, 0xC100, 0xEE00, 0x4001, 0xC101}, 0, teWrittenOtherwise, 3,
   "the compiler starts a chain at the rail inside a network only beside or below a box"},
  // Contacts and coils of TR bits: drawn as the controller reads them, and written back
  // word for word.
  {"TrContact",            0x400, true,  {0x4000, 0x9400, 0xC100}, 0, 0, 0,
   "the compile writes the words read: the network runs as it did"},
  {"TrSetCoil",            0x400, true,  {0x4000, 0x141C}, 0, 0, 0,
   "alike for a coil"},
  // What goes on from a box's output coil takes the box's result.
  {"SecondCoilAfterTimerOutput", 0x400, true, {0x4000, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0xC100}, 0,
   teWrittenOtherwise, 4, "the second coil takes FO0 as the first; the drawing hangs it from X0"},
  {"SecondCoilAfterIncOutput", 0x400, true, {0x4000, 0xF496, 0x0000, 0x6FFC, 0xC101, 0xC100}, 0,
   teWrittenOtherwise, 4, "alike after (+1)"},
  {"ContactAfterTimerOutput", 0x400, true, {0x4000, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0x8001, 0xC100}, 0,
   teWrittenOtherwise, 5, "a contact after the output coil ANDs with the box's result: Y0 is set otherwise"},
  // A branch line may not step into a row's line: it would join that row's path.
  {"TrLineThroughBoxInput", 0x400, true, {0x4000, 0xC400, 0x6001, 0xF940, 0x0005, 0x0590, 0x6400, 0xC100},
   teCrossing, teCrossing, 4, "TR0's line down from column 1 would cross X1's line to the counter"},
  // Words the controller reads otherwise than their drawing would say.
  {"OneByteClass",         0x400, true,  {0x4000, 0x2105, 0xC100}, teUnreadable, teUnreadable, 1,
   "the controller takes high bytes 0x20-0x3F as one byte that does nothing"},
  {"ExtensionOfNoInstruction", 0x400, true, {0x4000, 0xF07F, 0x0105, 0x0005, 0x0006, 0xC100}, teUnreadable,
   teUnreadable, 1, "the controller runs 0x0105 by its low byte as FSUB, where the tables name I->F"},
  {"ExtensionOfLowByteZero", 0x420, true, {0x4000, 0xF47F, 0x0100, 0x0000, 0x0A00, 0x0A04}, 0,
   teWrittenOtherwise, 1, "both read 0x0100 as I->F by its low byte; a compile writes 0x0000"},
  {"AscForeignBits",       0x400, true,  {0x4000, 0xF4F0, 0x0000, 0x4182, 0x4344, 0, 0, 0, 0, 0x0A00},
   teUnreadable, teUnreadable, 1, "the controller reads bit 7 into both characters of its word"},
  {"AscCharacters",        0x400, true,  {0x4000, 0xF4F0, 0x0000, 0x4142, 0x4344, 0, 0, 0, 0, 0x0A00}, 0, 0, 0,
   "without bits 15 and 7 both read the same characters"},
  {"AddOfOlderOsAt400",    0x400, true,  {0x4000, 0xF4DE, 0x0A00, 0x0A02, 0x0A04}, teUnreadable, teUnreadable, 1,
   "the later controller has no (+) at 0xDE"},
  {"AddOfNewerOsBelow400", 0x300, true,  {0x4000, 0xF462, 0x0A00, 0x0A02, 0x0A04}, teUnreadable, teUnreadable, 1,
   "0x62 is the (+) of two inputs, while the older tables draw one"},
  {"CodeOfNoInstruction",  0x400, true,  {0x4000, 0xF413, 0x0A00}, teUnreadable, teUnreadable, 1,
   "no instruction has code 0x13: the controller does not run it as MC"},
  {"OlderBshfCode",        0x400, true,  {0x4000, 0x6001, 0x6002, 0x6003, 0xF404, 0x0A00}, teUnreadable,
   teUnreadable, 4, "the controller does not run BSHF at 0x04"},
  {"NewerBshfCodeInOlderCoding", 0x400, false, {0x4000, 0x6001, 0x6002, 0x6003, 0xF428, 0x0A00}, 0,
   teWrittenOtherwise, 4, "the controller runs BSHF at 0x28 in every coding; a compile writes 0x04"},
};
// clang-format on

TEST(CodeFromElsewhere, EachClassIsDrawnWhereItsDrawingSaysWhatRuns) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.why);
    SetLadSysPara(0, uint8_t(c.os >> 8), c.os, 0);
    gEngineParams.newCoding = c.newCoding;
    const Drawing plain = Decode(c.words);
    const Drawing edit = DecodeForEditing(c.words);
    EXPECT_EQ(plain.error, c.decodeError) << Hex(c.words);
    EXPECT_EQ(edit.error, c.editError) << Hex(c.words);
    if (c.editError == 0) {
      EXPECT_TRUE(SameDrawing(plain, edit));
      continue;
    }
    const Drawing& refused = c.decodeError != 0 ? plain : edit;
    ASSERT_EQ(refused.count, 1);
    EXPECT_EQ(refused.rows[0].rowFlags & (rfFirst | rfError | rfLast), rfFirst | rfError | rfLast);
    EXPECT_EQ(RowErrorIndex(refused.rows[0]), c.index);
    if (c.decodeError != 0) EXPECT_TRUE(SameDrawing(plain, edit)) << "the decode for editing answers alike";
  }
}

// A coil after a box that passes the power on stands on the row below the box's last row,
// on a line that hangs from column 1 (the line right after X0); the compile writes it
// back past the box through a TR point, which decodes to the same drawing.
TEST(CodeFromElsewhere, ACoilAfterABoxThatPassesThePowerOnHangsBelowIt) {
  struct Box {
    const char* name;
    std::vector<uint16_t> words;  // the box's words
    int rows;                     // its height
  };
  const Box kBoxes[] = {
      {"timer", {0xFD81, 0x0064, 0x039A}, 1}, {"SET", {0xF882, 0x0005}, 1},
      {"RST", {0xF8C4, 0x0005}, 1},           {"END", {0xFCFE}, 1},
      {"MOV", {0xF4AC, 0x0005, 0x0000}, 2},
  };
  SetLadSysPara(0, 4, 0x400, 0);
  for (const Box& b : kBoxes) {
    SCOPED_TRACE(b.name);
    std::vector<uint16_t> words = {0x4000};
    words.insert(words.end(), b.words.begin(), b.words.end());
    words.push_back(0xC100);
    Drawing d = DecodeForEditing(words);
    ASSERT_EQ(d.error, 0);
    ASSERT_EQ(d.count, b.rows + 1);
    const NetNodeRow& box = d.rows[0];
    EXPECT_EQ(box.cells[0].kind, nkContact);
    EXPECT_TRUE(box.cells[1].links & lkDown);
    EXPECT_TRUE(IsBox(box.cells[7]));
    EXPECT_FALSE(IsPlainCoil(box.cells[10])) << "nothing at the box's output";
    const NetNodeRow& coil = d.rows[b.rows];
    EXPECT_EQ(coil.cells[0].kind, nkEmpty);
    EXPECT_TRUE(coil.cells[1].links & lkUp);
    for (int c = 1; c < 10; ++c) EXPECT_EQ(coil.cells[c].kind, nkLine) << "column " << c;
    EXPECT_EQ(coil.cells[10].kind, nkCoil);
    EXPECT_EQ(coil.cells[10].slotA, 256) << "Y0";

    const test::Compiled back = test::Encode(d);
    ASSERT_EQ(back.error, 0);
    std::vector<uint16_t> trForm = {0x4000, 0xC400};
    trForm.insert(trForm.end(), b.words.begin(), b.words.end());
    trForm.insert(trForm.end(), {0x6400, 0xC100});
    EXPECT_EQ(Hex(back.words), Hex(trForm));
    EXPECT_TRUE(SameDrawing(Decode(back.words), DecodeForEditing(words)));
    EXPECT_TRUE(SameDrawing(DecodeForEditing(back.words), DecodeForEditing(words)));
  }
}

}  // namespace
}  // namespace quillcore
