// Writing decoded instruction records as code words, and reading them back
// with the decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "compile/Compiler.h"
#include "decode/Decoder.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/TranslationErrors.h"
#include "frame/WordBE.h"
#include "quillcore/Quillcore18.h"
#include "tables/Patching.h"
#include "tables/Tables.h"

namespace quillcore {
namespace {

// Builds instruction records by hand, writes them with the emitter and checks the exact words,
// then feeds such words to the decoder and expects the same record back. Two kinds of test
// complement each other: literal word lists pin the coding itself, while the round trips check
// that writer and reader agree. Both depend on engine parameters and a selected code variant that
// are global, so the fixture sets them before each test, and tests that change the OS or coding
// select again. The last tests write into a shared output buffer and check its limits and the end
// position reported.
DecodedInstr Rec(uint8_t cls, uint8_t kind, std::initializer_list<uint16_t> ops, uint8_t flags = 0,
                 uint16_t constFlags = 0, uint16_t omitFlags = 0) {
  DecodedInstr r{};
  r.cls = cls;
  r.kind = kind;
  int i = 0;
  for (uint16_t v : ops) r.operands[i++] = v;
  r.flags = flags;
  r.constFlags = constFlags;
  r.omitFlags = omitFlags;
  return r;
}

// The returned vector holds just the words the emitter counted, so comparing it also checks the
// instruction's length. Only a text definition needs the text argument.
std::vector<uint16_t> Emit(const DecodedInstr& r, TextWords text = {}) {
  uint16_t out[kMaxInstrWords];
  const int n = EmitInstruction(r, text, out);
  return std::vector<uint16_t>(out, out + n);
}

// Shared by all decodes here. DecodeWords leaves its words in the image, and the test of the
// instruction behind a box decodes from it a second time.
CodeImage gImage;
EmittedCode gEmitted;

// Decodes words placed at word 0 of an image.
DecodedInstr DecodeWords(const std::vector<uint16_t>& words) {
  LoadImage(gImage, nullptr, 0);
  for (size_t i = 0; i < words.size(); ++i) gImage.SetWord(int32_t(i), words[i]);
  const std::optional<DecodedInstr> d = DecodeInstr(gImage, 0);
  EXPECT_TRUE(d);
  // EXPECT_TRUE does not stop the test, so a failed decode yields a zeroed record instead of
  // reading an empty optional; the caller's comparisons then go on.
  return d.value_or(DecodedInstr{});
}

// The operand count limits the comparison to operands the instruction really has, while high words
// are compared in full. The word count must match too: a decoder that took one word more or less
// would misread whatever follows.
void ExpectDecodesBack(const DecodedInstr& r, const char* name, int operands) {
  const std::vector<uint16_t> words = Emit(r);
  const DecodedInstr d = DecodeWords(words);
  EXPECT_EQ(d.cls, r.cls) << name;
  EXPECT_EQ(d.kind, r.kind) << name;
  EXPECT_EQ(d.wordCount, int(words.size())) << name;
  // Only these four flags take part; other bits the decoder may set in the record are ignored.
  EXPECT_EQ(d.flags & (dfPulse | dfDouble | dfSpecial | dfCompare),
            r.flags & (dfPulse | dfDouble | dfSpecial | dfCompare))
      << name;
  EXPECT_EQ(d.constFlags, r.constFlags) << name;
  EXPECT_EQ(d.omitFlags, r.omitFlags) << name;
  for (int i = 0; i < operands; ++i) EXPECT_EQ(d.operands[i], r.operands[i]) << name << " operand " << i;
  for (int i = 0; i < kHighWords; ++i) EXPECT_EQ(d.highWords[i], r.highWords[i]) << name << " high " << i;
  EXPECT_EQ(d.compareCode, r.compareCode) << name;
}

// These tests call the emitter directly, without going through an export, so the fixture has to
// select the variant itself.
class Compile : public ::testing::Test {
 protected:
  // The translation exports select the code variant before they compile.
  void SetUp() override {
    SetLadSysPara(0, 4, 0x400, 0);
    SelectCodeVariant();
  }
  static void OldCoding() {
    // The flag alone is not enough here: the variant is selected again after it changes.
    gEngineParams.newCoding = false;
    SelectCodeVariant();
  }
};

using W = std::vector<uint16_t>;

TEST_F(Compile, ContactsAndCoils) {
  EXPECT_EQ(Emit(Rec(icLd, ekContactUp, {0})), (W{0xE000, 0x6000}));
  EXPECT_EQ(Emit(Rec(icLd, ekContactDown, {18})), (W{0xE000, 0x7012}));
  EXPECT_EQ(Emit(Rec(icLd, ekContact, {18})), (W{0x6012}));
  EXPECT_EQ(Emit(Rec(icAnd, ekContactNot, {18})), (W{0x9012}));
  EXPECT_EQ(Emit(Rec(icLd, ekShort, {0})), (W{0x6FE2}));
  EXPECT_EQ(Emit(Rec(icLd, ekOpen, {0})), (W{0x7FE2}));
  EXPECT_EQ(Emit(Rec(icLd, ekFo, {0})), (W{0x6FFC}));
  EXPECT_EQ(Emit(Rec(icOut, ekTr, {0})), (W{0xC400}));
  EXPECT_EQ(Emit(Rec(icOut, ekOutSet, {5})), (W{0x1005}));
  EXPECT_EQ(Emit(Rec(icOut, ekOutReset, {5})), (W{0x0005}));
  EXPECT_EQ(Emit(Rec(icAnd, ekFlowUp, {})), (W{0xEA00}));
  // The two operands share one word: 9 * 32 + 3 = 0x123, added to 0xE400.
  EXPECT_EQ(Emit(Rec(icOrLd, 0, {9, 3})), (W{0xE523}));
  EXPECT_EQ(Emit(Rec(icLayout, ekLayoutEnd, {4})), (W{0xEE84}));
  EXPECT_EQ(Emit(Rec(icLd, 7, {1})), (W{0xFFFF}));  // unknown kind: one empty word
  OldCoding();
  // In the old coding an edge contact has a closing word besides its prefix, so it takes three
  // words instead of two.
  EXPECT_EQ(Emit(Rec(icLd, ekContactUp, {0})), (W{0xE000, 0x6000, 0xCFFB}));
}

TEST_F(Compile, SpecialBoxes) {
  // The constant flag word has one bit per operand, so 0x01 marks the 100. The timer number 5 is
  // not written as such but as the register word 0x039A.
  EXPECT_EQ(Emit(Rec(icFunction, 1, {100, 5}, dfSpecial, 0x01)), (W{0xFD81, 0x0064, 0x039A}));
  EXPECT_EQ(Emit(Rec(icFunction, 5, {256}, dfSpecial)), (W{0xFC82, 0x0100}));
  DecodedInstr c200 = Rec(icFunction, 4, {0x86A0, 200}, dfSpecial, 0x01);
  // A 32-bit constant is split in the record: the operand holds the low word and highWords the
  // high one. 0x0001 and 0x86A0 make 100000, and the code carries the high word first.
  c200.highWords[0] = 1;
  EXPECT_EQ(Emit(c200), (W{0xFB4F, 0x0001, 0x86A0, 0x0720}));
  EXPECT_EQ(Emit(Rec(icFunction, 12, {3}, dfSpecial)).back(), 0x6003);
  EXPECT_EQ(Emit(Rec(icFunction, 7, {}, dfSpecial)).size(), 1u);
  OldCoding();
  EXPECT_EQ(Emit(Rec(icFunction, 5, {256}, dfSpecial)), (W{0xF482, 0x0100}));
}

TEST_F(Compile, LabelsJumpsCalls) {
  // Characters are packed at seven bits each. The label keeps 'S' in the low byte of its first
  // word, then pairs follow: 'T' * 128 + 'A' = 0x2A41.
  EXPECT_EQ(Emit(Rec(icFunction, 65, {'S', 'T', 'A', 'R', 'T', 0})), (W{0xEF53, 0x2A41, 0x2954, 0x0000}));
  const W jmp = Emit(Rec(icFunction, 66, {'S', 'T', 'A', 'R', 'T', 0, 0x0204}));
  // A jump has its seventh operand, 0x0204, right after the first word, and pairs the characters
  // from the start: 'S' * 128 + 'T' = 0x29D4. The last 'T' is paired with 0.
  EXPECT_EQ(jmp, (W{0xF78C, 0x0204, 0x29D4, 0x20D2, 0x2A00}));
  EXPECT_EQ(Emit(Rec(icFunction, 66, {'A', 0, 0, 0, 0, 0, 0}, dfPulse))[0], 0xF38C);
  EXPECT_EQ(Emit(Rec(icFunction, 67, {'A', 0, 0, 0, 0, 0, 0}))[0], 0xF78D);
}

TEST_F(Compile, FunctionBoxesAndTheOmissionPrefix) {
  // MOV K100 R0: no prefix when nothing is omitted.
  EXPECT_EQ(Emit(Rec(icFunction, 8, {100, 2560}, 0, 0x01)), (W{0xF5AC, 0x0064, 0x0A00}));
  // An omitted operand brings the prefix with the length in bytes.
  EXPECT_EQ(Emit(Rec(icFunction, 8, {100, 2560}, 0, 0x01, 0x02)),
            (W{0xFCD7, 0x0206, 0xF5AC, 0x0064, 0x0A00}));
  // CMP below the D form ends with a 0 word.
  EXPECT_EQ(Emit(Rec(icFunction, 17, {2560, 2562}, 0)).back(), 0);
}

TEST_F(Compile, TextDefinition) {
  const uint8_t text[4] = {'A', 'B', 'C', 0};
  // The length is given in words, not bytes, and shows up as the high byte of 0x022D. Text bytes
  // go high byte first, so 'A', 'B' become 0x4142.
  EXPECT_EQ(Emit(Rec(icFunction, 199, {}), TextWords{text, 2}), (W{0xF07F, 0x022D, 0x4142, 0x4300}));
}

TEST_F(Compile, EveryExampleDecodesBack) {
  struct Case {
    const char* name;
    DecodedInstr r;
    int operands;
  };
  DecodedInstr c32 = Rec(icFunction, 4, {0x86A0, 200}, dfSpecial, 0x01);
  c32.highWords[0] = 1;
  DecodedInstr dmov = Rec(icFunction, 8, {0x5678, 0x4000}, dfDouble, 0x01);
  dmov.highWords[0] = 0x1234;
  // Both sources are constants whose value lies wholly in the high words: 0x3FC00000 is 1.5 and
  // 0x40000000 is 2.0 as single-precision floats.
  DecodedInstr fadd = Rec(icFunction, 202, {0x0000, 0x0000, 0x4000}, 0, 0x03);
  fadd.highWords[0] = 0x3FC0;
  fadd.highWords[1] = 0x4000;
  fadd.highWords[2] = 0;
  DecodedInstr cmp = Rec(icFunction, 170, {2560, 2562}, dfCompare);
  // The compare code has its own field in the record, outside the operands, and must survive the
  // round trip as well.
  cmp.compareCode = 27;
  const Case kCases[] = {
      {"LdContact", Rec(icLd, ekContact, {18}), 1},
      {"OrgNot", Rec(icOrg, ekContactNot, {300}), 1},
      {"TuContact", Rec(icLd, ekContactUp, {0}), 1},
      {"TdContact", Rec(icAnd, ekContactDown, {5}), 1},
      {"Short", Rec(icAnd, ekShort, {3}), 1},
      {"Open", Rec(icOr, ekOpen, {3}), 1},
      {"Fo", Rec(icLd, ekFo, {2}), 1},
      {"TrLoad", Rec(icLd, ekTr, {7}), 1},
      {"TrOut", Rec(icOut, ekTr, {7}), 1},
      {"Out", Rec(icOut, ekOut, {256}), 1},
      {"OutNot", Rec(icOut, ekOutNot, {256}), 1},
      {"OutSet", Rec(icOut, ekOutSet, {2070}), 1},
      {"OutReset", Rec(icOut, ekOutReset, {2070}), 1},
      {"FlowDown", Rec(icAnd, ekFlowDown, {}), 0},
      {"AndLd", Rec(icAndLd, 0, {}), 0},
      {"OrLd", Rec(icOrLd, 0, {9, 3}), 2},
      {"Layout", Rec(icLayout, ekLayout, {5}), 1},
      {"Timer", Rec(icFunction, 1, {100, 5}, dfSpecial, 0x01), 2},
      {"Counter", Rec(icFunction, 3, {10, 7}, dfSpecial, 0x01), 2},
      {"Counter32", c32, 2},
      {"Set", Rec(icFunction, 5, {256}, dfSpecial), 1},
      {"ResetD", Rec(icFunction, 6, {2560}, dfSpecial | dfDouble), 1},
      {"Stp", Rec(icFunction, 8, {1070}, dfSpecial), 1},
      {"End", Rec(icFunction, 7, {}, dfSpecial), 0},
      {"Label", Rec(icFunction, 65, {'S', 'T', 'A', 'R', 'T', 0}), 6},
      {"Jump", Rec(icFunction, 66, {'S', 'T', 'A', 'R', 'T', 0, 0x0204}), 7},
      {"CallPulse", Rec(icFunction, 67, {'S', 'U', 'B', 0, 0, 0, 0x0300}, dfPulse), 7},
      {"Mov", Rec(icFunction, 8, {100, 2560}, 0, 0x01), 2},
      {"MovPulse", Rec(icFunction, 8, {2562, 2560}, dfPulse), 2},
      {"MovOmitted", Rec(icFunction, 8, {100, 2560}, 0, 0x01, 0x02), 2},
      {"DMov", dmov, 2},
      {"Add", Rec(icFunction, 11, {2560, 5, 2564}, 0, 0x02), 3},
      {"Cmp", Rec(icFunction, 17, {2560, 2562}), 2},
      {"FloatAdd", fadd, 3},
      {"Compare", cmp, 2},
      {"MBusMode1", Rec(icFunction, 150, {1, 2560, 2570}), 3},
      {"Break", Rec(icFunction, 22, {0, 0, 0, 0, 0, 0, 9}), 7},
      {"Sum", Rec(icFunction, 24, {2560, 10, 2600}, 0, 0x02), 3},
      {"SevenSegmentDelay", Rec(icFunction, 79, {0, 272, 1, 2572}), 4},
      {"Muxi", Rec(icFunction, 80, {0, 272, 1, 2572, 2576}), 5},
  };
  for (const Case& c : kCases) ExpectDecodesBack(c.r, c.name, c.operands);
}

// MUXI ends with a 0 word on every OS (7SGDL only below OS 0x400), so the
// instruction behind it is read from its own first word.
TEST_F(Compile, InstructionAfterSevenSegmentAndMuxiBoxesDecodes) {
  for (uint16_t os : {uint16_t(0x300), uint16_t(0x400), uint16_t(0x550)}) {
    SetLadSysPara(0, os < 0x400 ? 3 : 5, os, 0);
    SelectCodeVariant();
    for (int j : {79, 80}) {
      const int n = GetOperandCount(false, j);
      DecodedInstr box = Rec(icFunction, uint8_t(j), {0, 272, 1, 2572, 2576});
      // Clears what the shorter box does not use: 7SGDL has four operands, so 2576 is meant for
      // MUXI alone.
      for (int k = n; k < 5; ++k) box.operands[k] = 0;
      W words = Emit(box);
      const bool closingWord = j == 80 || os < 0x400;
      if (closingWord) {
        EXPECT_EQ(words.back(), 0) << os << " " << j;
      }
      // First word plus operands plus closing word: MUXI takes 7 words on each OS, 7SGDL 6 below
      // OS 0x400 and 5 from there on.
      EXPECT_EQ(words.size(), size_t(n + 1 + (closingWord ? 1 : 0))) << os << " " << j;
      words.push_back(0x6012);  // LD X18 behind the box
      const DecodedInstr d = DecodeWords(words);
      // The decoder must count the closing word as part of the box; otherwise the next decode
      // would start on the 0 word instead of the LD.
      EXPECT_EQ(d.wordCount, int(words.size()) - 1) << os << " " << j;
      const std::optional<DecodedInstr> behind = DecodeInstr(gImage, d.wordCount);
      ASSERT_TRUE(behind);
      EXPECT_EQ(behind->cls, icLd) << os << " " << j;
      EXPECT_EQ(behind->operands[0], 18) << os << " " << j;
    }
  }
}

TEST_F(Compile, ThirtyTwoBitConstantsTravelInTheIndexWordBelowOs400) {
  SetLadSysPara(0, 3, 0x300, 0);
  SelectCodeVariant();
  // 32-bit (+) with two constants whose top bits are set: code 0xDF carries an index word.
  DecodedInstr add = Rec(icFunction, 11, {0xC001, 0x4002, 2560}, dfDouble, 0x03);
  add.highWords[0] = 0xC000;
  add.highWords[1] = 0x8000;
  const W words = Emit(add);
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[0] & 0xFF, 0xDF);
  // Each constant gives the top two bits of its high word, then of its low word. 0xC000 and 0xC001
  // give 11 and 11, so 0xF000; 0x8000 and 0x4002 give 10 and 01, so 0x0090.
  EXPECT_EQ(words[1], 0xC000 | 0x3000 | 0x0080 | 0x0010);
  ExpectDecodesBack(add, "DAddBelow400", 3);
}

TEST_F(Compile, TextDefinitionThatWouldOverrunTheBufferFails) {
  std::vector<uint8_t> text(2 * 255, 'x');
  const DecodedInstr txt = Rec(icFunction, 199, {});
  // Filled with a known pattern so that the loop below can prove a refused instruction writes
  // nothing, not even its first words.
  std::memset(gEmitted.bytes, 0xFF, sizeof gEmitted.bytes);
  int32_t end = -1;
  EXPECT_EQ(EmitInstructions(&txt, 1, 0, &end, gEmitted, TextWords{text.data(), 255}), teCodeLength400);
  // On failure the end position is still set, to the start position passed in.
  EXPECT_EQ(end, 0);
  for (int i = 0; i < kEmittedWords; ++i) ASSERT_EQ(gEmitted.Word(i), 0xFFFF);
  SetLadSysPara(0, 3, 0x300, 0);
  // The same refusal has a different error code below OS 0x400.
  EXPECT_EQ(EmitInstructions(&txt, 1, 0, &end, gEmitted, TextWords{text.data(), 255}), teCodeLength);
  // A text that fits is written.
  SetLadSysPara(0, 4, 0x400, 0);
  EXPECT_EQ(EmitInstructions(&txt, 1, 0, &end, gEmitted, TextWords{text.data(), 100}), 0);
  // Two words of its own plus 100 of text.
  EXPECT_EQ(end, 102);
}

TEST_F(Compile, RecordListStopsPastTwoHundredAndOneWords) {
  std::vector<DecodedInstr> list(250, Rec(icLd, ekContact, {1}));
  int32_t end = -1;
  // Running past the limit with a list is no error: writing stops after the record that starts at
  // word 201, and the result is still 0. Only the end position tells that 48 of the 250 records
  // were left out.
  EXPECT_EQ(EmitInstructions(list.data(), int(list.size()), 0, &end, gEmitted), 0);
  EXPECT_EQ(end, 202);
  EXPECT_EQ(gEmitted.Word(0), 0x6001);
  // Starting near the end: the record that would not fit is refused.
  const DecodedInstr timer = Rec(icFunction, 1, {100, 5}, dfSpecial, 0x01);
  // The timer needs three words and would end at 203, so here the result is an error and the end
  // stays at 200.
  EXPECT_EQ(EmitInstructions(&timer, 1, 200, &end, gEmitted), teCodeLength400);
  EXPECT_EQ(end, 200);
}

}  // namespace
}  // namespace quillcore
