// Code written by another tool or read from a controller: how the decode draws a coil
// after a box that passes the power on. What the decode and the decode for editing make
// of each class of such code, with both codes run in the simulator: whatruns_test.cpp.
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
