// The V3.0 to V4.0 code conversion: the instructions V4.0 dropped, new codes, recompiled
// arithmetic boxes, grown instructions and the addresses behind them, one network alone.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "check/Findings.h"
#include "decode/Decoder.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "quillcore/Quillcore18.h"
#include "support/ProgramImage.h"

namespace quillcore {
namespace {

using namespace test;

constexpr int kHead = 0x672C;  // vector words of the test images: 0x672C, 0x672E

class Convert : public ::testing::Test {
 protected:
  void SetUp() override { SetLadSysPara(0, 3, 0x330, 0); }
};

// The instructions of code as the V4.0 tables read them: their first words' positions.
std::vector<int> V4Instructions(const Words& code) {
  SetLadSysPara(0, 4, 0x400, 0);
  CodeImage image;
  LoadImage(image, nullptr, 0);
  for (size_t i = 0; i < code.size(); ++i) image.SetWord(int32_t(i), code[i]);
  std::vector<int> starts;
  for (int32_t pos = 0; pos < int32_t(code.size());) {
    const std::optional<DecodedInstr> d = DecodeInstr(image, pos);
    if (!d) break;
    starts.push_back(pos);
    pos += d->wordCount;
  }
  SetLadSysPara(0, 3, 0x330, 0);
  return starts;
}

Words MainWords(const ProgramImage& img, int from, int count) {
  Words w;
  for (int i = 0; i < count; ++i) w.push_back(img.Word(OldMainWord(from + i)));
  return w;
}

TEST_F(Convert, DroppedInstructionsAreListed) {
  const Words tstc =
      Join({Org(X(0)), Ld(X(1)), Fun(fnTstc, {1, 2, 3, R(0), R(1), R(2), R(3), 4, 5, R(4)}, 0)});
  ProgramImage img = OldProgram(Join({tstc, Coil(2, 2)}));
  ASSERT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);  // the program area comes from a check
  int32_t errors = 7, warnings = 7, codes[100], cells[100];
  char texts[100][128];
  EXPECT_TRUE(
      ChkMCV30ToV40Del(img.words.data(), kImageWords, &errors, &warnings, codes, cells, &texts[0][0]));
  ASSERT_EQ(errors, 1);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(FindingNumber(uint32_t(codes[0])), 16);
  EXPECT_EQ(FindingPlace(uint32_t(codes[0])), 2 * OldMainWord(2));
  EXPECT_EQ(cells[0], 0);
  EXPECT_EQ(std::string(texts[0], 3), "FUN");

  ProgramImage clean = OldProgram(Coil(0, 0));
  ASSERT_EQ(GetLadHeadSyntax(clean.words.data(), kImageWords), 0);
  EXPECT_FALSE(
      ChkMCV30ToV40Del(clean.words.data(), kImageWords, &errors, &warnings, codes, cells, &texts[0][0]));
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(codes[0], 0);
}

TEST_F(Convert, CallOperandMovesWithTheVectorArea) {
  ProgramImage img = OldProgram(Join({Coil(0, 0), Org(X(1)), Call("A", 0x2000)}));
  EXPECT_TRUE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
  EXPECT_EQ(img.Word(OldMainWord(4)), 0x60D0);
}

TEST_F(Convert, DswGrowsAndTheAddressesBehindItFollow) {
  const Words dsw = Join({Org(X(0)), Fun(fnDsw, {X(0), Y(0), R(0)}, 0)});
  const Words main = Join({dsw, Coil(1, 1)});
  const Words sub = Join({Lbl("SUBA"), Coil(2, 2), Box(fnRts, {})});
  ProgramImage img = OldProgram(main, sub);
  const uint16_t label = uint16_t(2 * OldSubWord(main, 0));
  const uint16_t before = uint16_t(2 * OldMainWord(0));  // an address in front of the DSW
  SetOldVectors(img, kHead, {{kHead, label}, {kHead + 2, before}});
  const Words oldDsw = MainWords(img, 1, 4);
  EXPECT_TRUE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
  EXPECT_EQ(img.Word(OldMainWord(1)), oldDsw[0] | 0x0200) << "bit 1 of the first byte";
  EXPECT_EQ(img.Word(OldMainWord(5)), 0x0000) << "the word added behind it";
  EXPECT_EQ(MainWords(img, 6, 2), Coil(1, 1)) << "the program moved up a word";
  EXPECT_EQ(img.LE(kHead), label + 2);
  EXPECT_EQ(img.LE(kHead + 2), before);
  // The converted image still reads: one word longer, sums right.
  SetLadSysPara(0, 3, 0x330, 0);
  EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);
  int32_t errors = 0, warnings = 0, codes[100], cells[100];
  static char texts[100][128];
  GetLadSyntax(img.words.data(), kImageWords, &errors, &warnings, codes, cells, &texts[0][0], 0);
  for (int i = 0; i < errors + warnings; ++i) EXPECT_NE(FindingNumber(uint32_t(codes[i])), 12);
}

TEST_F(Convert, ArithmeticBoxGetsASecondInputAndItsNewCode) {
  const Words add = Join({Org(X(0)), Fun(fnAdd, {R(0), R(1), R(2)}, 0), Ld(kFoOperand), Out(Y(0))});
  ProgramImage img = OldProgram(add);
  EXPECT_TRUE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
  const Words converted = MainWords(img, 0, int(add.size()) + 1);
  EXPECT_EQ(converted[0], 0x4000);
  EXPECT_EQ(converted[1] & 0xF000, 0x7000) << "an LD of an OPEN run feeds the second input";
  EXPECT_EQ(converted[2] & 0xFF, 98);
  const std::vector<int> starts = V4Instructions(converted);
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 2, 6, 7}));
}

TEST_F(Convert, DoubleWordConstantBitsSpreadIntoTheOperandWords) {
  // AND D with a constant operand 0: the index word's high byte carries its bits 15-12.
  const Words andD = Fun(fnAnd, {0x1234, R(0), R(2)}, 0x01, dfDouble);
  ASSERT_GE(andD.size(), 6u);
  ProgramImage img = OldProgram(Join({Org(X(0)), andD, Ld(kFoOperand), Out(Y(0))}));
  const int head = OldMainWord(1);
  img.SetCode(head + 1, {uint16_t((0xF0 << 8) | (img.Word(head + 1) & 0xFF))});
  StoreOldSum(img);
  const uint16_t high = img.Word(head + 2), low = img.Word(head + 3);
  EXPECT_TRUE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
  EXPECT_EQ(img.Word(head + 2), high | 0xC000);
  EXPECT_EQ(img.Word(head + 3), low | 0xC000);
}

TEST_F(Convert, ZncmpConstantBitsGoIntoTheConstantsOwnWords) {
  // ZNCMP's compared operands are shown as operands 1 and 2 and stored first and second in
  // the code: a constant's bits land in its own words, whichever operand it is.
  struct Case {
    uint16_t constants;     // display-order constant marks
    int highWord, lowWord;  // words past the head that gain the bits; 0 none
  };
  for (const Case& c : {Case{0x02, 2, 3}, Case{0x04, 4, 5}, Case{0x01, 0, 0}}) {
    SCOPED_TRACE(c.constants);
    const Words zncmp = Fun(fnZncmp, {R(0), 0x1234, 0x0056}, c.constants, dfDouble);
    ProgramImage img = OldProgram(Join({Org(X(0)), zncmp, Ld(kFoOperand), Out(Y(0))}));
    const int head = OldMainWord(1);
    img.SetCode(head + 1, {0xF0F0});
    StoreOldSum(img);
    std::vector<uint16_t> before;
    for (int i = 2; i < 8; ++i) before.push_back(img.Word(head + i));
    EXPECT_TRUE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
    for (int i = 2; i < 8; ++i) {
      const bool gains = i == c.highWord || i == c.lowWord;
      EXPECT_EQ(img.Word(head + i), uint16_t(before[size_t(i - 2)] | (gains ? 0xC000 : 0))) << "word " << i;
    }
  }
}

TEST_F(Convert, TheInstructionAfterA7sgdlOrMuxiStaysInPlace) {
  struct Case {
    const char* name;
    Words box;
  };
  const Case kCases[] = {
      {"7SGDL", Fun(fnSevenSegDelay, {R(0), Y(0), 4}, 0x04)},
      {"MUXI", Fun(fnMuxi, {X(0), Y(0), 4, R(0)}, 0x04)},
  };
  for (const Case& c : kCases) {
    const Words net = Join({Org(X(0)), c.box});
    ProgramImage img = OldProgram(Join({net, Coil(1, 1)}));
    ASSERT_TRUE(ChgMCV30ToV40(img.words.data(), kImageWords, 0)) << c.name;
    const Words converted = MainWords(img, 0, int(net.size()) + 3);
    const std::vector<int> starts = V4Instructions(converted);
    ASSERT_EQ(starts.size(), 4u) << c.name;
    EXPECT_EQ(starts[2], int(net.size()) + 1) << c.name;
    EXPECT_EQ(converted[size_t(starts[2])], 0x4001) << c.name << ": ORG X1 where it belongs";
    EXPECT_EQ(converted[size_t(starts[2]) - 1], 0x0000) << c.name << ": the added word";
  }
}

// A converted 16-bit 7SGDL has six words: the check on OS 0x400 asks for it to be entered again.
TEST_F(Convert, Converted7sgdlIsReportedForReentry) {
  ProgramImage img = OldProgram(Join({Org(X(0)), Fun(fnSevenSegDelay, {R(0), Y(0), 4}, 0x04), Coil(1, 1)}));
  ASSERT_TRUE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
  SetLadSysPara(0, 4, 0x400, 0);
  int32_t errors = 0, warnings = 0, codes[100], cells[100];
  static char texts[100][128];
  GetLadSyntax(img.words.data(), kImageWords, &errors, &warnings, codes, cells, &texts[0][0], 0);
  bool found = false;
  for (int i = 0; i < errors + warnings; ++i) found = found || FindingNumber(uint32_t(codes[i])) == 97;
  EXPECT_TRUE(found);
}

TEST_F(Convert, OneNetworkAlone) {
  const Words add = Join({Org(X(0)), Fun(fnAdd, {R(0), R(1), R(2)}, 0), Ld(kFoOperand), Out(Y(0))});
  std::vector<uint16_t> code = Code(add, 64);
  int32_t words = 0, rowCount = 0;
  static NetNodeRow rows[kMaxRows];
  ASSERT_TRUE(ChgMCV30ToV40Net(code.data(), int32_t(add.size()), &words, rows, &rowCount));
  EXPECT_EQ(words, int32_t(add.size()) + 1);
  EXPECT_EQ(WordAt(code, 2) & 0xFF, 98);
  ASSERT_GT(rowCount, 1);
  EXPECT_EQ(rows[0].rowFlags & rfError, 0) << "the converted network draws on the V4.0 tables";
  EXPECT_EQ(gEngineParams.osVersion, 0x330) << "the engine's OS is back";

  // Nothing to convert: false, the code as it was.
  const Words plain = Coil(0, 0);
  std::vector<uint16_t> same = Code(plain, 64);
  const std::vector<uint16_t> before = same;
  EXPECT_FALSE(ChgMCV30ToV40Net(same.data(), int32_t(plain.size()), &words, rows, &rowCount));
  EXPECT_EQ(same, before);
  EXPECT_EQ(words, 0);
  EXPECT_EQ(rowCount, 0);
}

// Every instruction the conversion changes gives a network that the decode for editing
// still draws on OS 0x400: the words it writes are those a compile writes for the drawing,
// or words that run the same (TKEY's head bit 1, which the conversion sets and no
// controller reads). Else a converted project's networks show as not drawn once reopened.
// 7SGDL's closing 0 is the exception: the controller runs it as an instruction.
TEST_F(Convert, EveryConvertedNetworkDrawsForEditing) {
  const Words fo = Join({Ld(kFoOperand), Out(Y(0))});
  const Words threeOutputs =
      Join({Ld(kFoOperand), Out(Y(0)), Ld(kFoOperand + 1), Out(Y(1)), Ld(kFoOperand + 2), Out(Y(2))});
  struct Case {
    const char* name;
    Words network;
    int head;       // word of the converted box's head
    uint16_t want;  // the converted head word; 0 when not pinned
    bool drawn = true;
  };
  const Case kCases[] = {
      {"TKEY", Join({Org(X(0)), Fun(fnTkey, {X(0), R(0), M(0)})}), 1, 0xF6EA},
      {"HSCTW HSC1 PV", Join({Org(X(0)), Fun(fnHsctw, {1, 1}, 0x3)}), 1, 0xF6E7},
      {"HSCTW HSTA CV", Join({Org(X(0)), Fun(fnHsctw, {4, 0}, 0x3)}), 1, 0xF6E7},
      {"HKEY", Join({Org(X(0)), Fun(fnHkey, {X(0), Y(0), R(0), M(0)})}), 1, 0xF6EC},
      {"DSW", Join({Org(X(0)), Fun(fnDsw, {X(0), Y(0), R(0)})}), 1, 0xF6EE},
      // The closing 0 word the conversion keeps is a reset coil of X0 to the controller,
      // which steps over 7SGDL by its own length: a compile would drop it.
      {"7SGDL", Join({Org(X(0)), Fun(fnSevenSegDelay, {R(0), Y(0), 4}, 0x04)}), 1, 0xF6FC, false},
      {"MUXI", Join({Org(X(0)), Fun(fnMuxi, {X(0), Y(0), 4, R(0)}, 0x04)}), 1, 0xF6FA},
      {"LINK2", Join({Org(X(0)), Ld(X(1)), Ld(X(2)), Fun(fnLink2, {1, R(0), R(10)}, 0x1), threeOutputs}), 3,
       0},
      {"LINK", Join({Org(X(0)), Ld(X(1)), Ld(X(2)), Fun(fnLink, {2, R(0), R(10)}, 0x1), threeOutputs}), 3, 0},
      {"ADD", Join({Org(X(0)), Fun(fnAdd, {R(0), R(1), R(2)}), fo}), 2, 0},
      {"AND D", Join({Org(X(0)), Fun(fnAnd, {0x1234, R(0), R(2)}, 0x01, dfDouble), fo}), 1, 0},
  };
  static NetNodeRow rows[kMaxRows];
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, 3, 0x330, 0);
    std::vector<uint16_t> code = Code(c.network, 64);
    int32_t words = 0, rowCount = 0;
    ASSERT_TRUE(ChgMCV30ToV40Net(code.data(), int32_t(c.network.size()), &words, rows, &rowCount));
    if (c.want != 0) EXPECT_EQ(WordAt(code, c.head), c.want);
    SetLadSysPara(0, 4, 0x400, 0);
    int32_t drawn = 0;
    EXPECT_EQ(CodeTranNodeEdit(code.data(), words, rows, &drawn), c.drawn ? 0 : teWrittenOtherwise);
    if (!c.drawn) continue;
    EXPECT_EQ(drawn, rowCount);
    EXPECT_EQ(rows[0].rowFlags & rfError, 0);
  }
}

// Only a network whose drawing writes back as its code, or differs from it only in a form
// the engine makes equal, is compiled again with its second input. An ADD D whose index
// word names an index register for operand 0, which a compile of its drawing would drop,
// cannot be: the network is refused, its words as they were.
TEST_F(Convert, ANetworkWrittenBackOtherwiseIsNotCompiledAgain) {
  const auto add = [](uint16_t head, uint16_t index) {
    return Words{0x4000, head, index, 0x0A00, 0x0A02, 0x0A04, 0x0A06, 0x0A08, 0x6FFC, 0xC100};
  };
  int32_t words = 0, rowCount = 0;
  static NetNodeRow rows[kMaxRows];
  for (const uint16_t head : {0xF4DF, 0xFCDF}) {  // bit 3 of a box's head is an equal form
    SCOPED_TRACE(head);
    std::vector<uint16_t> code = Code(add(head, 0x0000), 64);
    ASSERT_TRUE(ChgMCV30ToV40Net(code.data(), 10, &words, rows, &rowCount));
    ASSERT_EQ(words, 11) << "compiled again with an LD feeding the second input";
    EXPECT_EQ(WordAt(code, 2), 0xF463);
  }

  const std::vector<uint16_t> indexed = Code(add(0xF4DF, 0x2000), 64);
  std::vector<uint16_t> code = indexed;
  EXPECT_FALSE(ChgMCV30ToV40Net(code.data(), 10, &words, rows, &rowCount));
  EXPECT_EQ(words, kNetworkRefused);
  EXPECT_EQ(rowCount, 0);
  EXPECT_EQ(code, indexed) << "nothing written";
}

// A network with an arithmetic or compare box that cannot be compiled again with its second
// input is refused, alone and in a whole program (the program then stays as it was): the
// word pass would give its box the V4.0 code without the input line that code needs.
TEST_F(Convert, ANetworkThatCannotTakeTheSecondInputIsRefused) {
  const Words add = Fun(fnAdd, {R(0), R(1), R(2)}, 0);
  struct Case {
    const char* name;
    Words network;
  };
  const Case kCases[] = {
      {"written back otherwise (an index register)",
       {0x4000, 0xF4DF, 0x2000, 0x0A00, 0x0A02, 0x0A04, 0x0A06, 0x0A08, 0x6FFC, 0xC100}},
      {"does not decode (a coil right after the box)", Join({Org(X(0)), add, Out(Y(0))})},
      {"the compile refuses the drawing (eleven contacts widen it past the box)",
       Join({Org(X(0)), add, Ld(kFoOperand), Out(Y(0)), And(X(1)), And(X(2)), And(X(3)), And(X(4)), And(X(5)),
             And(X(6)), And(X(7)), And(X(8)), And(X(9)), And(X(10)), And(X(11)), Out(Y(1))})},
      {"no room for the second input line (a contact ORed in below the box's input)",
       Join({Org(X(0)), Or(X(1)), add, Ld(kFoOperand), Out(Y(0))})},
  };
  static NetNodeRow rows[kMaxRows];
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, 3, 0x330, 0);
    const std::vector<uint16_t> original = Code(c.network, 64);
    std::vector<uint16_t> code = original;
    int32_t words = 0, rowCount = 0;
    EXPECT_FALSE(ChgMCV30ToV40Net(code.data(), int32_t(c.network.size()), &words, rows, &rowCount));
    EXPECT_EQ(words, kNetworkRefused);
    EXPECT_EQ(rowCount, 0);
    EXPECT_EQ(code, original) << "nothing written";

    // In a program, behind a network that converts: the whole program is refused.
    ProgramImage img = OldProgram(Join({Org(X(2)), add, Ld(kFoOperand), Out(Y(2)), c.network}));
    const ProgramImage before = img;
    EXPECT_FALSE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
    EXPECT_EQ(img.words, before.words);
  }
}

TEST_F(Convert, InvalidHeaderOrNoRoom) {
  ProgramImage img = OldProgram(Join({Org(X(0)), Fun(fnDsw, {X(0), Y(0), R(0)}, 0)}));
  ProgramImage broken = img;
  broken.bytes()[kOldSignature] = 0;
  const ProgramImage original = broken;
  EXPECT_TRUE(ChgMCV30ToV40(broken.words.data(), kImageWords, 0));
  EXPECT_EQ(broken.words, original.words);

  // The comment area starts right behind the program: the DSW cannot grow.
  const int end = OldMainWord(int(Join({Org(X(0)), Fun(fnDsw, {X(0), Y(0), R(0)}, 0)}).size())) + 1;
  SetOldVectors(img, 2 * end + 4, {});
  img.SetLE(kOldCommentHead, uint16_t(2 * end + 2));
  img.bytes()[2 * end + 2] = 0x00;
  img.bytes()[2 * end + 3] = 0xFF;
  StoreOldSum(img);
  ASSERT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);
  const ProgramImage full = img;
  EXPECT_FALSE(ChgMCV30ToV40(img.words.data(), kImageWords, 0));
  EXPECT_EQ(img.words, full.words);
}

// The address map of an online edit: a network inserted in front moves every row down
// by one, as a row insertion at row 0 does.
TEST_F(Convert, AddressMapOfARowInsertion) {
  const Words edge = Join({Words{0xE000}, Org(X(0)), Out(Y(0))});      // a rising-edge contact
  const Words pulse = Join({Org(X(2)), Fun(15, {R(5)}, 0, dfPulse)});  // (+1) in its pulse form
  const Words plain = Coil(1, 1);
  const Words inserted = Coil(3, 3);
  const Words before = Join({plain, edge, pulse});
  const Words after = Join({inserted, plain, edge, pulse});
  const std::vector<uint16_t> oldCode = Code(before), newCode = Code(after);
  std::vector<uint8_t> marks(after.size(), 7);
  std::vector<uint16_t> map(after.size(), 7);
  ASSERT_EQ(GetMCNodePosMov(oldCode.data(), int32_t(before.size()), newCode.data(), int32_t(after.size()), 4,
                            0, 0, marks.data(), map.data()),
            1);
  const int shift = int(inserted.size());
  const int edgeAt = int(plain.size());                   // the prefix word of the edge contact
  const int boxAt = int(plain.size() + edge.size()) + 1;  // the (+1) after its contact
  EXPECT_EQ(map[size_t(shift + edgeAt)], 2 * edgeAt);
  EXPECT_EQ(map[size_t(shift + boxAt)], 2 * boxAt);
  EXPECT_EQ(map[0], 0xFFFF) << "the inserted network was nowhere before";
  EXPECT_EQ(marks[size_t(shift + edgeAt)], 1);
  EXPECT_EQ(marks[size_t(shift + boxAt)], 1);
  EXPECT_EQ(marks[size_t(shift)], 0) << "a plain contact keeps no edge";

  // Nothing in the new code was there before: 0, and the map holds no address.
  const std::vector<uint16_t> other = Code(Join({Coil(5, 5), Coil(6, 6)}));
  EXPECT_EQ(GetMCNodePosMov(oldCode.data(), int32_t(before.size()), other.data(), 4, 0, 0, 0, marks.data(),
                            map.data()),
            0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(map[size_t(i)], 0xFFFF);
}

TEST_F(Convert, AddressMapRefusesDrawingsOfMoreThan48Rows) {
  Words many;
  for (int i = 0; i < 49; ++i) many = Join({many, Coil(i % 200, i % 200)});
  const std::vector<uint16_t> code = Code(many);
  std::vector<uint8_t> marks(many.size(), 7);
  std::vector<uint16_t> map(many.size(), 7);
  EXPECT_EQ(GetMCNodePosMov(code.data(), int32_t(many.size()), code.data(), int32_t(many.size()), 0, 0, 0,
                            marks.data(), map.data()),
            0);
  EXPECT_EQ(marks[0], 7) << "nothing written";
  EXPECT_EQ(map[0], 7);
  // 48 rows fit.
  const int32_t words48 = int32_t(many.size()) - 2;
  EXPECT_EQ(GetMCNodePosMov(code.data(), words48, code.data(), words48, 0, 0, 0, marks.data(), map.data()),
            1);
}

// Damaged code: random words in the networks and vector words. The conversions and the
// address map keep inside their buffers (the sanitizer build would tell).
TEST_F(Convert, DamagedCodeStaysInsideItsBuffers) {
  const Words main = Join({Org(X(0)), Fun(fnAdd, {R(0), R(1), R(2)}, 0), Ld(kFoOperand), Out(Y(0)), Org(X(1)),
                           Fun(fnDsw, {X(0), Y(0), R(0)}, 0), Org(X(2)), Call("A", 0x672C), Org(X(3)),
                           Fun(fnSevenSegDelay, {R(0), Y(0), 4}, 0x04)});
  const Words sub = Join({Lbl("A"), Coil(4, 4), Box(fnRts, {})});
  ProgramImage base = OldProgram(main, sub);
  SetOldVectors(base, kHead, {{kHead, uint16_t(2 * OldSubWord(main, 0))}});
  std::mt19937 rng(18);
  static NetNodeRow rows[kMaxRows];
  for (int round = 0; round < 300; ++round) {
    SetLadSysPara(0, 3, 0x330, 0);
    ProgramImage img = base;
    const int changes = 1 + int(rng() % 6);
    for (int k = 0; k < changes; ++k) {
      const int at = (rng() % 4 == 0) ? kHead + int(rng() % 4)
                                      : 2 * OldMainWord(int(rng() % (main.size() + sub.size())));
      img.bytes()[at] = uint8_t(rng());
    }
    ChgMCV30ToV40(img.words.data(), kImageWords, 0);
    std::vector<uint16_t> network(kImageWords, 0xFFFF);
    std::memcpy(network.data(), img.words.data() + OldMainWord(0), 2 * main.size());
    int32_t words = 0, rowCount = 0;
    ChgMCV30ToV40Net(network.data(), int32_t(main.size()), &words, rows, &rowCount);
    ASSERT_LE(rowCount, kMaxRows);
    std::vector<uint8_t> marks(main.size());
    std::vector<uint16_t> map(main.size());
    GetMCNodePosMov(network.data(), int32_t(main.size()), img.words.data() + OldMainWord(0),
                    int32_t(main.size()), uint8_t(rng() % 8), int(rng() % 20), int(rng() % 22), marks.data(),
                    map.data());
  }
}

}  // namespace
}  // namespace quillcore
