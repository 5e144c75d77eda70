// Every instruction the decoder reads, written again by the compiler, reads back the
// same: each function number and special kind in its 16-bit and 32-bit forms, on three
// OS versions, with varied head bits, omission prefixes and operand words.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "compile/Compiler.h"
#include "decode/Decoder.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "instr/Predicates.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Drawing.h"
#include "tables/Patching.h"
#include "tables/Tables.h"

namespace quillcore {
namespace {

using test::Hex;

CodeImage gImage;

// Decodes words standing at word 0 of an otherwise empty image.
std::optional<DecodedInstr> DecodeWords(const std::vector<uint16_t>& words, DecodedText* text = nullptr) {
  LoadImage(gImage, nullptr, 0);
  for (size_t i = 0; i < words.size(); ++i) gImage.SetWord(int32_t(i), words[i]);
  return DecodeInstr(gImage, 0, text);
}

std::vector<uint16_t> Emit(const DecodedInstr& d, const DecodedText& text) {
  uint16_t out[kMaxInstrWords];
  const int n = EmitInstruction(d, TextWords{text.bytes, text.words}, out);
  return std::vector<uint16_t>(out, out + n);
}

// Constant and omission flags count for the operands the instruction has; a prefix
// may name others, which no drawing can hold.
uint16_t OperandMask(const DecodedInstr& d) {
  const int n = GetOperandCount(IsSpecial(d), d.kind);
  return n >= 16 ? 0xFFFF : uint16_t((1u << n) - 1);
}

// Special boxes, jumps and calls, BREAK, ->ASC and text definitions hold no omission
// marks in their boxes: a prefix before them is not kept.
bool KeepsOmissions(const DecodedInstr& d) {
  if (d.cls != icFunction || IsSpecial(d) || d.kind == fnTextDef) return false;
  const OperandLayout l = GetLayoutRow(d.kind).layout;
  return l != OperandLayout::JumpCall && l != OperandLayout::BreakNumber && l != OperandLayout::AsciiText;
}

testing::AssertionResult SameRecord(const DecodedInstr& a, const DecodedInstr& b) {
  testing::Message why;
  const uint16_t mask = OperandMask(a);
  const uint16_t omitMask = KeepsOmissions(a) ? mask : 0;
  bool same = a.cls == b.cls && a.kind == b.kind;
  if (!same) why << "kind " << int(a.kind) << " vs " << int(b.kind) << "; ";
  for (int i = 0; i < kOperands; ++i)
    if (a.operands[i] != b.operands[i]) {
      same = false;
      why << "operand " << i << ": " << std::hex << a.operands[i] << " vs " << b.operands[i] << std::dec
          << "; ";
    }
  for (int i = 0; i < kHighWords; ++i)
    if (a.highWords[i] != b.highWords[i]) {
      same = false;
      why << "high word " << i << ": " << std::hex << a.highWords[i] << " vs " << b.highWords[i] << std::dec
          << "; ";
    }
  const uint8_t kFlags = dfPulse | dfDouble | dfSpecial | dfCompare;
  if ((a.flags & kFlags) != (b.flags & kFlags)) {
    same = false;
    why << "flags " << std::hex << int(a.flags) << " vs " << int(b.flags) << std::dec << "; ";
  }
  if ((a.constFlags & mask) != (b.constFlags & mask)) {
    same = false;
    why << "constant flags " << std::hex << a.constFlags << " vs " << b.constFlags << std::dec << "; ";
  }
  if ((a.omitFlags & omitMask) != (b.omitFlags & omitMask)) {
    same = false;
    why << "omission flags " << std::hex << a.omitFlags << " vs " << b.omitFlags << std::dec << "; ";
  }
  if (a.compareCode != b.compareCode) {
    same = false;
    why << "compare code " << int(a.compareCode) << " vs " << int(b.compareCode) << "; ";
  }
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure() << why;
}

// A small deterministic generator of operand words and head bits.
class Words {
 public:
  explicit Words(uint32_t seed) : seed_(seed) {}
  uint32_t Pick(uint32_t n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % n;
  }
  // Register numbers, small constants, zeros and any word.
  uint16_t Operand() {
    switch (Pick(5)) {
      case 0:
        return 0;
      case 1:
        return uint16_t(Pick(16));
      case 2:
        return uint16_t(0x0A00 + Pick(512));
      case 3:
        return uint16_t(Pick(0x10000));
      default:
        return uint16_t(Pick(300));
    }
  }

 private:
  uint32_t seed_;
};

// The code of one instruction: an omission prefix now and then, the head word with
// head bits h, the extension word for the extension code, then operand words.
std::vector<uint16_t> Instruction(uint8_t code, int number, bool d32, Words& gen) {
  std::vector<uint16_t> w;
  if (gen.Pick(4) == 0) w.insert(w.end(), {uint16_t(0xFC00 | kOmitPrefixCode), uint16_t(gen.Pick(256) << 8)});
  w.push_back(uint16_t(0xF000 | (gen.Pick(16) << 8) | code));
  if (code == kExtensionCode) {
    if (IsFloatNumber(number))
      w.push_back(uint16_t(number - fnFloatFirst));
    else if (IsCompareNumber(number))
      w.push_back(uint16_t((d32 ? 0x100 : 0) | CompareCodeOf(uint8_t(0x40 + 0x20 * gen.Pick(4)), number)));
    else if (number == fnTextDef)
      w.push_back(uint16_t((gen.Pick(6) << 8) | kTextDefCode));
  }
  for (int i = 0; i < 24; ++i) w.push_back(gen.Operand());
  // Below OS 0x400 the compiler moves bits 15-14 of a 32-bit form's constants into the
  // index word (the first word after the head) and leaves them clear in the operand words.
  if (d32 && !OsFrom400() && code != kExtensionCode)
    for (size_t i = w.size() - 24 + 1; i < w.size(); ++i) w[i] &= 0x3FFF;
  // ->ASC text words carry characters in bits 14-7 and 6-0 only.
  if (number == fnToAsc)
    for (size_t i = w.size() - 24 + 1; i < w.size() - 24 + 7; ++i) w[i] &= uint16_t(~kAsciiForeignBits);
  return w;
}

struct Form {
  bool special;
  int number;
  bool d32;
};

// Decodes the words, compiles the record, decodes the result: the two records agree,
// and the compiled words compile to themselves. (Words a compile writes otherwise, such
// as index-word bits of an older code, keep their network from being offered for
// editing: editguard_test.)
void ExpectRoundTrip(const std::vector<uint16_t>& words, const Form& f) {
  DecodedText text{};
  const std::optional<DecodedInstr> first = DecodeWords(words, &text);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->kind, f.number) << Hex(words);
  const std::vector<uint16_t> again = Emit(*first, text);
  DecodedText text2{};
  const std::optional<DecodedInstr> second = DecodeWords(again, &text2);
  ASSERT_TRUE(second) << Hex(words);
  EXPECT_TRUE(SameRecord(*first, *second)) << "code " << Hex(words) << "\n  compiled " << Hex(again);
  EXPECT_EQ(second->wordCount, int(again.size())) << "code " << Hex(words) << "\n  compiled " << Hex(again);
  EXPECT_EQ(text2.words, text.words);
  EXPECT_EQ(Emit(*second, text2), again) << "code " << Hex(words);
}

TEST(RoundTrip, EveryFunctionAndSpecialInBothWidthsOnThreeOsVersions) {
  Words gen(20240);
  int checked = 0;
  for (uint16_t os : {uint16_t(0x300), uint16_t(0x400), uint16_t(0x550)}) {
    SetLadSysPara(0, os < 0x400 ? 3 : 5, os, 0);
    SelectCodeVariant();
    std::vector<Form> forms;
    for (int n = 0; n < kFunctionCount; ++n)
      if (FindFunction(n) != nullptr)
        for (bool d32 : {false, true}) forms.push_back({false, n, d32});
    for (int k = 0; k < kSpecialCount; ++k)
      for (bool d32 : {false, true}) forms.push_back({true, k, d32});
    for (const Form& f : forms) {
      if (f.number == fnLbl && !f.special) continue;  // a label has a class of its own (below)
      const uint16_t code = GetCodeByte(f.special, f.number, f.d32);
      if (code == kNone16) continue;
      // A 32-bit form marked in the head word shares the 16-bit code, whose head bits
      // vary anyway.
      if (f.d32 && !IsCompareNumber(f.number) && code == GetCodeByte(f.special, f.number, false)) continue;
      // A code another instruction has taken on this OS (0x72: TPSNS below 0x400, STAT from it).
      if (code != kExtensionCode && gTables.attr[code].number != f.number) continue;
      SCOPED_TRACE(testing::Message() << (f.special ? "special " : "function ") << f.number
                                      << (f.d32 ? " D" : "") << " os " << std::hex << os);
      for (int variant = 0; variant < 64; ++variant) {
        ExpectRoundTrip(Instruction(uint8_t(code), f.number, f.d32, gen), f);
        ++checked;
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(checked, 3 * 200 * 64) << checked;
}

TEST(RoundTrip, Labels) {
  SetLadSysPara(0, 5, 0x400, 0);
  Words gen(7);
  for (int i = 0; i < 64; ++i) {
    const std::vector<uint16_t> w = {uint16_t(0xEF00 | gen.Pick(128)), uint16_t(gen.Pick(0x4000)),
                                     uint16_t(gen.Pick(0x4000)), uint16_t(gen.Pick(128) << 7)};
    ExpectRoundTrip(w, {false, fnLbl, false});
  }
}

// Whole networks drawn and compiled again come back word for word: the cells keep what
// the compiler reads.
TEST(RoundTrip, NetworksComeBackWordForWord) {
  struct Case {
    const char* name;
    std::vector<uint16_t> words;
  };
  const Case kNetworks[] = {
      // Z-WR keeps the constant flag of its first operand where the compiler reads it:
      // a register there stays a register, a constant a constant.
      {"ZWriteRegister", {0x4000, 0x6001, 0xF45C, 0x0A0A, 0x0101}},
      {"ZWriteConstant", {0x4000, 0x6001, 0xF65C, 0x0005, 0x0101}},
  };
  SetLadSysPara(0, 4, 0x400, 0);
  for (const Case& c : kNetworks) {
    SCOPED_TRACE(c.name);
    test::Drawing d = test::Decode(c.words);
    ASSERT_EQ(d.error, 0);
    std::vector<uint16_t> code(256, 0xFFFF);
    int32_t words = 0;
    ASSERT_EQ(NodeTranCode(d.rows, d.count, code.data(), &words), 0);
    std::vector<uint16_t> again;
    for (int32_t i = 0; i < words; ++i) again.push_back(test::WordAt(code, size_t(i)));
    EXPECT_EQ(Hex(again), Hex(c.words));
  }
}

}  // namespace
}  // namespace quillcore
