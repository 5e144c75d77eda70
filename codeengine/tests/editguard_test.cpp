// The decode for editing (CodeTranNodeEdit): a network is drawn for the editor only when
// its drawing, compiled back with the engine's parameters, gives its words again or
// words that run the same by the controller's rules; otherwise it comes back as the one
// row of a failed decode with error 32, so that it is kept as read. The plain decode,
// which the program check, the conversions and the search use, draws such networks as
// before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "decode/ScanNetwork.h"
#include "frame/CopyIn.h"
#include "frame/TranslationErrors.h"
#include "frame/Workspace.h"
#include "instr/Numbers.h"
#include "ladder/EqualForms.h"
#include "ladder/NodeGrid.h"
#include "quillcore/Quillcore18.h"
#include "support/CodeWords.h"
#include "support/Drawing.h"
#include "support/RungGenerator.h"

namespace quillcore {
namespace {

using test::Code;
using test::Decode;
using test::DecodeForEditing;
using test::Drawing;
using test::Hex;
using test::SameDrawing;

// What a compile writes for a drawing, the drawing left as it is.
test::Compiled Compile(Drawing d) { return test::Encode(d); }

struct FormCase {
  const char* name;
  const char* form;  // the form of the engine's table it shows (the start of its name)
  uint8_t model;
  uint16_t os;
  std::vector<uint16_t> words;
  bool writtenOtherwise;  // a compile writes other words (else the words come back)
  const char* refused;    // why the comparison does not find the two the same; null: offered
};

// One network in each form the engine's table lists, as code from elsewhere holds it: the
// compile writes the other form, and the comparison of what both run decides. Where it
// finds them the same the network draws as before; where not, the row says why.
// clang-format off
const FormCase kEqualForms[] = {
  // A counter whose head bit 3 is not the code variant's (the program check asks for it
  // to be entered again) and a box with bit 3 set where the compile clears it.
  {"CounterHeadBit3",      "bit 3",          3, 0x300, {0x4000, 0x6001, 0xF140, 0x0005, 0x05A0}, true, nullptr},
  {"BoxHeadBit3",          "bit 3",          4, 0x400, {0x4000, 0xFCF8, 0x4000, 0x4003, 0x4006}, true, nullptr},
  // TKEY's head bit 1, which the conversion of V3.0 code sets and the compile leaves clear.
  {"TkeyHeadBit1",         "bit 1 of TKEY",  4, 0x400, {0x4000, 0xF6EA, 0x0000, 0x0A00, 0x0810}, true, nullptr},
  // FROM's second word other than the step with 0x6000.
  {"FromSecondWord",       "FROM",           4, 0x400, {0xFC84, 0x0428, 0xC100, 0xFC87, 0x0428, 0x0000, 0x8003, 0xFC86, 0x043C}, true, nullptr},
  // A converted 7SGDL keeps its closing 0 (the program check asks for it to be entered again).
  {"SevenSegClosingZero",  "the closing 0",  4, 0x400, {0x4000, 0xF6FC, 0x0A00, 0x0A02, 0x0A04, 0x0000, 0x0000}, true,
   "7SGDL has no handler in the controller's rules, and the controller, stepping over it by its own "
   "length, runs the closing 0 word as a reset coil of X0"},
  // An ORLD without a row, in both generations.
  {"OrLdWithoutRow",       "an ORLD",        4, 0x400, {0x4000, 0x8001, 0x6002, 0x8003, 0xE400, 0xC100}, true, nullptr},
  {"OrLdWithoutRowOs300",  "an ORLD",        3, 0x300, {0x4000, 0x8001, 0x6002, 0x8003, 0xE400, 0xC100}, true, nullptr},
  // Lines the decoder draws itself, and open runs written in two.
  {"LineBeforeCoil",       "lines",          4, 0x400, {0x4000, 0x8FE4, 0xC100}, true, nullptr},
  {"OpenRunInTwo",         "lines",          4, 0x400, {0x4000, 0x9FE2, 0x9FE3, 0xC100}, true, nullptr},
  // A second output branched from a TR point its first output leads to directly.
  {"OutputAnchorAsTrPair", "the output anchor", 4, 0x400, {0x4000, 0x8001, 0xC400, 0xC100, 0x6400, 0x8003, 0xC101}, true, nullptr},
  {"CoilsEachFromTrPoint", "the output anchor", 4, 0x400, {0x4000, 0x8001, 0xC400, 0xC100, 0x6400, 0xC101, 0x6400, 0x9002, 0xC102}, true, nullptr},
  // A parallel pair after a contact written as a TR pair.
  {"TrPairAsBlocks",       "a TR pair",      4, 0x400, {0x4000, 0xC400, 0x8001, 0x6400, 0x8002, 0xE400, 0xC100}, true, nullptr},
  {"TrPairAsBlocksOs300",  "a TR pair",      3, 0x300, {0x4000, 0xC400, 0x8001, 0x6400, 0x8002, 0xE400, 0xC100}, true, nullptr},
  // A contact in parallel written as LD and ORLD.
  {"LdOrLdAsOr",           "OR against",     4, 0x400, {0x4000, 0x6001, 0xE400, 0xC100}, true, nullptr},
  // TR 5 where the compile numbers from 0; a step line's TR 35 where it writes 36.
  {"TrNumbers",            "TR numbers",     4, 0x400, {0x4000, 0x8001, 0xC405, 0x8002, 0xC100, 0x6405, 0x8003, 0xC101}, true, nullptr},
  {"StepLineTr35",         "TR numbers",     4, 0x400, {0xFC84, 0x0428, 0xC423, 0x8001, 0xC100, 0x6423, 0x8002, 0xC101,
                                                        0xFC87, 0x0428, 0x6428, 0x8003, 0xFC86, 0x043C}, true, nullptr},
  // A coil right after a timer, SET, RST, END or a one-input box without outputs, hung from
  // the line before the box: the compile goes past the box through a TR point.
  {"CoilPastTimer",        "the power past", 4, 0x400, {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100}, true, nullptr},
  {"CoilsPastSet",         "the power past", 4, 0x400, {0x4000, 0x8001, 0xF882, 0x0005, 0xC100, 0xC101}, true, nullptr},
  {"ChainPastMov",         "the power past", 3, 0x300, {0x4000, 0xF4AC, 0x0A00, 0x0A02, 0x8002, 0xC100}, true, nullptr},
  // An LD of 4095 before an OUT is FO 3, which the compile writes as the same word.
  {"LdOf4095BeforeOut",    "",               4, 0x400, {0x4000, 0xF4DA, 0x0A00, 0x0A02, 0x0A04, 0x6FFF, 0xC100}, false, nullptr},
};
// clang-format on

TEST(EditGuard, EveryEqualFormIsProvenByTheComparison) {
  for (const FormCase& c : kEqualForms) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, c.model, c.os, 0);
    const Drawing plain = Decode(c.words);
    ASSERT_EQ(plain.error, 0);
    const test::Compiled compiled = Compile(plain);
    ASSERT_EQ(compiled.error, 0);
    EXPECT_EQ(compiled.words != c.words, c.writtenOtherwise) << Hex(compiled.words);
    const Drawing edit = DecodeForEditing(c.words);
    const WriteBackCheck& guard = EngineWorkspace().guard;
    if (c.refused != nullptr) {
      EXPECT_EQ(edit.error, teWrittenOtherwise) << c.refused;
      continue;
    }
    EXPECT_EQ(edit.error, 0) << "written back as " << Hex(compiled.words);
    EXPECT_TRUE(SameDrawing(plain, edit));
    if (c.writtenOtherwise) {
      EXPECT_EQ(guard.path, WriteBackPath::Comparison);
      EXPECT_EQ(guard.verdict.kind, RunVerdictKind::Same);
    }
  }
}

// Each form of the table says what differs and why the two run the same, and has a case
// above that puts it to the comparison.
TEST(EditGuard, EveryFormOfTheTableGivesItsReason) {
  ASSERT_GE(EqualForms().size(), 9u);
  for (const EqualForm& form : EqualForms()) {
    EXPECT_GT(std::string(form.name).size(), 10u);
    EXPECT_GT(std::string(form.reason).size(), 30u) << form.name;
    EXPECT_NE(form.rewrite, nullptr) << form.name;
    const bool shown = std::any_of(std::begin(kEqualForms), std::end(kEqualForms), [&](const FormCase& c) {
      return *c.form != 0 && std::string(form.name).rfind(c.form, 0) == 0;
    });
    EXPECT_TRUE(shown) << form.name;
  }
}

// The two codes of a network as the comparison holds them.
struct TwoCodes {
  CodeImage image[2];
  DecodedNetwork network[2];
  FormList list[2];
};

// Whether the comparison takes one code for the other (their first difference is none).
bool TakenAlike(TwoCodes& t, const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  const std::vector<uint16_t>* codes[2] = {&a, &b};
  for (int k = 0; k < 2; ++k) {
    const std::vector<uint16_t> words = Code(*codes[k], 1);
    LoadImage(t.image[k], words.data(), int32_t(words.size()));
    int32_t end = 0;
    EXPECT_EQ(ScanNetwork(t.image[k], 0, end, t.network[k]), 0);
    EXPECT_EQ(end, int32_t(codes[k]->size())) << Hex(*codes[k]);
    BuildFormList(t.image[k], t.network[k], t.list[k]);
  }
  return FirstDifference(t.list[0], t.list[1]) < 0;
}

// The power past a box against a TR pair: alike only after the boxes that pass the power
// on, only where the LD TRs follow the box directly or a run of coils, and only where no
// box's skipped outputs stand before the TR point.
TEST(EditGuard, ThePowerPastABoxIsAlikeOnlyAfterTheBoxesThatPassItOn) {
  struct Case {
    const char* name;
    std::vector<uint16_t> withoutPair, withPair;
    bool alike;
  };
  // clang-format off
  const Case kCases[] = {
    {"Timer",         {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100},
                      {0x4000, 0xC400, 0xFD81, 0x0064, 0x039A, 0x6400, 0xC100}, true},
    {"Set",           {0x4000, 0xF882, 0x0005, 0xC100},
                      {0x4000, 0xC400, 0xF882, 0x0005, 0x6400, 0xC100}, true},
    {"Rst",           {0x4000, 0xF8C4, 0x0005, 0xC100},
                      {0x4000, 0xC400, 0xF8C4, 0x0005, 0x6400, 0xC100}, true},
    {"End",           {0x4000, 0xFCFE, 0xC100},
                      {0x4000, 0xC400, 0xFCFE, 0x6400, 0xC100}, true},
    {"Mov",           {0x4000, 0xF4AC, 0x0005, 0x0000, 0xC100},
                      {0x4000, 0xC400, 0xF4AC, 0x0005, 0x0000, 0x6400, 0xC100}, true},
    {"ContactThenCoil", {0x4000, 0xFD81, 0x0064, 0x039A, 0x8001, 0xC100},
                      {0x4000, 0xC400, 0xFD81, 0x0064, 0x039A, 0x6400, 0x8001, 0xC100}, true},
    // Each further LD TR after a coil loads the power the coil left.
    {"TwoCoils",      {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100, 0xC101},
                      {0x4000, 0xC400, 0xFD81, 0x0064, 0x039A, 0x6400, 0xC100, 0x6400, 0xC101}, true},
    // After a contact the second LD TR loads the power from before it.
    {"AfterAContact", {0x4000, 0xFD81, 0x0064, 0x039A, 0x8001, 0xC100, 0xC101},
                      {0x4000, 0xC400, 0xFD81, 0x0064, 0x039A, 0x6400, 0x8001, 0xC100, 0x6400, 0xC101}, false},
    // (+1) may not run: the controller then leaves a coil right after it alone.
    {"Inc",           {0x4000, 0xF496, 0x0A00, 0xC100},
                      {0x4000, 0xC400, 0xF496, 0x0A00, 0x6400, 0xC100}, false},
    // After the box's own output coil the power is the box's result.
    {"AfterOutputs",  {0x4000, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0xC100},
                      {0x4000, 0xC400, 0xFD81, 0x0064, 0x039A, 0x6FFC, 0xC101, 0x6400, 0xC100}, false},
    // A TR point among the skipped outputs of a box that did not run is not set.
    {"PointAfterSkippedOutputs",
                      {0x4000, 0xF496, 0x0A00, 0x6FFC, 0xC102, 0xFD81, 0x0064, 0x039A, 0xC100},
                      {0x4000, 0xF496, 0x0A00, 0x6FFC, 0xC102, 0xC400, 0xFD81, 0x0064, 0x039A, 0x6400, 0xC100}, false},
  };
  // clang-format on
  SetLadSysPara(0, 4, 0x400, 0);
  static TwoCodes t;  // two images: too large for the stack
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TakenAlike(t, c.withoutPair, c.withPair), c.alike);
  }
}

struct RefusedCase {
  const char* name;
  uint8_t model;
  uint16_t os;
  std::vector<uint16_t> words;
  int index;  // the instruction of the code whose effect first differs
};

// Networks whose drawing a compile writes in words the controller runs otherwise, or in
// words whose run its rules do not tell, with the instruction of the code whose effect
// first differs (or the box the comparison cannot follow).
// clang-format off
const RefusedCase kWrittenOtherwise[] = {
  // An omission prefix whose length the compile writes otherwise: the controller's rules
  // give the prefix no length, so where it goes on is open.
  {"OmissionPrefixLength",     4, 0x400, {0x4000, 0xFCD7, 0x0210, 0xF4F3, 0x4000, 0x4003, 0x4006, 0x6FFC, 0xC100}, 1},
  // Below OS 0x400, index-word bits of a register operand, which a compile drops.
  {"IndexWordBitsOfRegister",  3, 0x300, {0x4000, 0xF4DF, 0x2000, 0x0A00, 0x0A02, 0x0A04, 0x0A06, 0x0A08}, 1},
  // At OS 0x400, a function instruction whose index word holds a register's bits.
  {"FunctionIndexWordOs400",   4, 0x400, {0x4000, 0xF67E, 0x4000, 0x4003, 0x4006, 0x4009, 0x400C, 0x400F, 0x4012}, 1},
  // An HSCTW without the head bit 1 that every V4.0 HSCTW carries.
  {"HsctwWithoutHeadBit1",     4, 0x400, {0x4000, 0xF4E7, 0x0101, 0x0000, 0x030C}, 1},
  // A constant flag for an operand the instruction has no constant for.
  {"ConstantFlagWithoutConstant", 4, 0x400, {0x4000, 0xF6A8, 0x4000, 0x4003, 0x4006, 0x4009, 0x6FFC, 0xC100}, 1},
  // A compare whose register the controller may refuse, in the LD form of a block a
  // compile writes as a branch from a TR point.
  {"SkippableCompareInOtherForm", 4, 0x400, {0x4000, 0xF47F, 0x001B, 0x0005, 0x0006, 0xA09F, 0x9F9F, 0x9F2D,
                                             0x9F9F, 0x9F9F, 0x9F9F, 0x9F9F, 0x9F9F, 0x9F9F, 0x9F9F, 0x9F9F,
                                             0xA029, 0xE200, 0xC500}, 15},
};
// clang-format on

TEST(EditGuard, WrittenBackOtherwiseIsKeptAsReadWithError32) {
  for (const RefusedCase& c : kWrittenOtherwise) {
    SCOPED_TRACE(c.name);
    SetLadSysPara(0, c.model, c.os, 0);
    const Drawing plain = Decode(c.words);
    ASSERT_EQ(plain.error, 0) << "the plain decode draws it as before";
    const test::Compiled compiled = Compile(plain);
    ASSERT_EQ(compiled.error, 0);
    ASSERT_NE(compiled.words, c.words);
    const Drawing edit = DecodeForEditing(c.words);
    EXPECT_EQ(edit.error, teWrittenOtherwise);
    ASSERT_EQ(edit.count, 1);
    EXPECT_EQ(edit.rows[0].rowFlags, rfFirst | rfError | rfLast);
    EXPECT_EQ(RowError(edit.rows[0]), teWrittenOtherwise);
    EXPECT_EQ(RowErrorIndex(edit.rows[0]), c.index);
    for (const NodeCell& cell : edit.rows[0].cells) {
      EXPECT_EQ(cell.kind, 0);
      EXPECT_EQ(cell.flags & cfBox, 0);
    }
  }
}

// What the plain decode refuses, the decode for editing refuses alike.
TEST(EditGuard, UndecodableNetworksAnswerAsThePlainDecode) {
  SetLadSysPara(0, 4, 0x400, 0);
  const std::vector<uint16_t> kNetworks[] = {
      {0xC100},
      {0x4000, 0x6001, 0xC100},
      {},
      {0x4000, 0xC400, 0x6001, 0xF940, 0x0005, 0x0590, 0x6400, 0xC100}};
  for (const std::vector<uint16_t>& words : kNetworks) {
    const Drawing plain = Decode(words);
    const Drawing edit = DecodeForEditing(words);
    EXPECT_EQ(edit.error, plain.error) << Hex(words);
    EXPECT_TRUE(SameDrawing(plain, edit)) << Hex(words);
  }
}

// A drawing the compile refuses stays drawn: only an edit must compile. ORG X0, a TR point,
// a one-row box with its output coil, then from the TR point eleven contacts and a second
// coil: the second chain widens the network while the box stays in columns 7-9, which the
// compile refuses (112). It stays drawn while each instruction written alone gives its
// words again (a head bit 3 aside), so that an edit elsewhere changes no instruction the
// user did not touch.
TEST(EditGuard, ADrawingTheCompileRefusesStaysDrawnWhileItsInstructionsWriteBack) {
  SetLadSysPara(0, 4, 0x400, 0);
  const auto network = [](uint16_t head) {
    return std::vector<uint16_t>{0x4000, 0xC400, head,   0x0A00, 0x6FFC, 0xC100, 0x6400,
                                 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007,
                                 0x8008, 0x8009, 0x800A, 0x800B, 0xC101};
  };
  for (uint16_t head : {0xF496, 0xFC96}) {
    const Drawing plain = Decode(network(head));
    ASSERT_EQ(plain.error, 0);
    EXPECT_EQ(Compile(plain).error, teBoxPlace);
    const Drawing edit = DecodeForEditing(network(head));
    EXPECT_EQ(edit.error, 0);
    EXPECT_TRUE(SameDrawing(plain, edit));
  }
  // (+1) takes no constant: a constant flag in its head is written back without.
  const Drawing edit = DecodeForEditing(network(0xF696));
  EXPECT_EQ(edit.error, teWrittenOtherwise);
  EXPECT_EQ(RowErrorIndex(edit.rows[0]), 2);
  // Without the TR point the contacts go on from the box's output coil: the controller
  // ANDs them with the box's result, while the drawing hangs them from X0's line, so the
  // second coil is set otherwise.
  const std::vector<uint16_t> fromTheOutput = {0x4000, 0xF496, 0x0A00, 0x6FFC,
                                               0xC100, 0x8001, 0x8002, 0xC101};
  EXPECT_EQ(Decode(fromTheOutput).error, 0);
  const Drawing refused = DecodeForEditing(fromTheOutput);
  EXPECT_EQ(refused.error, teWrittenOtherwise);
  EXPECT_EQ(RowErrorIndex(refused.rows[0]), 6);
}

// Networks the compile itself wrote lose nothing: generated rungs and a box of every
// instruction kind, written by a compile on each OS generation, all draw for editing and
// are written back word for word.
struct Lost {
  int tried = 0, notDrawn = 0;
};

void ExpectCompiledNetworkDraws(const std::vector<uint16_t>& words, Lost& lost) {
  const Drawing plain = Decode(words);
  if (plain.error != 0 || plain.count <= 0) return;
  const test::Compiled compiled = Compile(plain);
  if (compiled.error != 0 || compiled.words.empty()) return;
  ++lost.tried;
  const Drawing edit = DecodeForEditing(compiled.words);
  if (edit.error != 0) {
    ++lost.notDrawn;
    ADD_FAILURE() << "written by a compile, not drawn (" << edit.error << "): " << Hex(compiled.words);
    return;
  }
  EXPECT_TRUE(SameDrawing(Decode(compiled.words), edit));
  EXPECT_EQ(Compile(edit).words, compiled.words);
}

struct Generation {
  uint8_t model;
  uint16_t os;
};
constexpr Generation kGenerations[] = {{2, 0x200}, {3, 0x300}, {4, 0x400}, {5, 0x550}};

TEST(EditGuard, GeneratedRungsWrittenByACompileAllDraw) {
  Lost lost;
  for (const Generation& g : kGenerations) {
    SetLadSysPara(0, g.model, g.os, 0);
    test::RungGenerator gen(g.os);
    for (int i = 0; i < 2000 && !HasFailure(); ++i) ExpectCompiledNetworkDraws(gen.Rung(), lost);
  }
  std::printf("compile-written rungs: %d tried, %d not drawn\n", lost.tried, lost.notDrawn);
  EXPECT_GT(lost.tried, 6000);
  EXPECT_EQ(lost.notDrawn, 0);
}

// A box of every code byte and head form, with its output coil, as a compile writes it.
TEST(EditGuard, EveryInstructionKindWrittenByACompileDraws) {
  Lost lost;
  for (const Generation& g : kGenerations) {
    SetLadSysPara(0, g.model, g.os, 0);
    std::vector<std::vector<uint16_t>> heads;
    for (int code = 0; code < 256; ++code)
      for (int bits : {0x4, 0x0, 0x6, 0x5, 0x7}) {
        const uint16_t head = uint16_t(0xF000 | bits << 8 | code);
        if (code != kExtensionCode) heads.push_back({head});
        // floating-point numbers, then the compare codes of each form in both widths
        for (int x = 0; code == kExtensionCode && x <= 20; ++x) heads.push_back({head, uint16_t(x)});
        for (int x = 21; code == kExtensionCode && x <= 44; ++x)
          heads.insert(heads.end(), {{head, uint16_t(x)}, {head, uint16_t(0x100 | x)}});
      }
    for (const std::vector<uint16_t>& head : heads) {
      if (HasFailure()) break;
      std::vector<uint16_t> words = {0x4000};
      words.insert(words.end(), head.begin(), head.end());
      // D0, D1, ...: registers as operands, and where the box ends an ORG that ends the network
      for (int k = 0; k < 24; ++k) words.push_back(uint16_t(0x4000 + 2 * k));
      const std::vector<uint16_t> padded = Code(words, 300);
      const int32_t length = GetNetLen(padded.data());
      if (length <= 1) continue;
      words.resize(size_t(length));
      ExpectCompiledNetworkDraws(words, lost);
      words.insert(words.end(), {0x6FFC, 0xC100});
      ExpectCompiledNetworkDraws(words, lost);
    }
  }
  std::printf("compile-written boxes: %d tried, %d not drawn\n", lost.tried, lost.notDrawn);
  EXPECT_GT(lost.tried, 3000);
  EXPECT_EQ(lost.notDrawn, 0);
}

}  // namespace
}  // namespace quillcore
