// The whole-program check: header, sums and networks, the instruction rules, the
// repairs it makes, the omit mask and limits, the order and cells of its findings.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "check/Findings.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "quillcore/Quillcore18.h"
#include "support/ProgramImage.h"

namespace quillcore {
namespace {

using namespace test;

// What GetLadSyntax hands back.
struct Report {
  bool passed = false;
  // Both counters work in two directions: they carry the limits into the check and the number of
  // findings out of it.
  int32_t errors = 0;
  int32_t warnings = 0;
  int32_t codes[kMaxFindings] = {};
  int32_t cells[kMaxFindings] = {};
  char texts[kMaxFindings][kFindingTextBytes] = {};

  // Errors and warnings share the arrays below, errors first, so the sum of both counters is the
  // number of filled entries.
  int Count() const { return errors + warnings; }
  // Index of the first finding with this number, -1 for none.
  int Find(int number) const {
    for (int i = 0; i < Count(); ++i)
      if (FindingNumber(uint32_t(codes[i])) == number) return i;
    return -1;
  }
  int Occurrences(int number) const {
    int n = 0;
    for (int i = 0; i < Count(); ++i) n += FindingNumber(uint32_t(codes[i])) == number;
    return n;
  }
  // The place is a byte address in the image, twice the word position, or kNoPlace when the
  // finding belongs to no instruction.
  uint16_t Place(int i) const { return FindingPlace(uint32_t(codes[i])); }
  FindingKind Kind(int i) const { return FindingKindOf(uint32_t(codes[i])); }
  // A text starts with two columns of fixed width, padded with spaces and without a terminator, so
  // the length must be given. The padded texts expected further down are 18 characters long.
  std::string Column(int i, int column) const {
    return std::string(texts[i] + column * kFindingColumn, kFindingColumn);
  }
  // The message follows the two columns and runs to its terminating zero.
  std::string Message(int i) const { return std::string(texts[i] + 2 * kFindingColumn); }
  std::string Numbers() const {
    std::string s;
    for (int i = 0; i < Count(); ++i) s += std::to_string(FindingNumber(uint32_t(codes[i]))) + " ";
    return s;
  }
};

// The image is not const because the check writes its repairs and its verdict into it. A test that
// needs the earlier state has to copy the image first. A limit of 0 does not suppress findings:
// LimitsStopCollectingButNotFailing gets its warning with one.
Report Check(ProgramImage& img, int32_t omitMask = 0, int32_t errorLimit = 0, int32_t warningLimit = 0) {
  Report r;
  r.errors = errorLimit;
  r.warnings = warningLimit;
  r.passed = GetLadSyntax(img.words.data(), kImageWords, &r.errors, &r.warnings, r.codes, r.cells,
                          &r.texts[0][0], omitMask);
  return r;
}

// The byte address of word position pos.
uint16_t At(int pos) { return uint16_t(2 * pos); }

class Syntax : public ::testing::Test {
 protected:
  // These parameters are kept outside the image and outlive a test, so they are set anew before
  // each one. The tests without this fixture set them in their first line, and a test that needs
  // another OS version calls this again.
  void SetUp() override { SetLadSysPara(0, 3, 0x300, 0); }
};

TEST_F(Syntax, CleanProgramPassesWithAnEmptyReport) {
  ProgramImage img = OldProgram(Join({Coil(0, 0), Coil(1, 1)}));
  // The copy shows that a passing check changes nothing. As the syntax byte is part of the
  // compared words, it also shows that OldProgram already stores that byte as 1.
  std::vector<uint16_t> before = img.words;
  Report r = Check(img);
  EXPECT_TRUE(r.passed) << r.Numbers();
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(r.codes[0], 0);
  EXPECT_EQ(r.texts[0][0], '\0');
  EXPECT_EQ(img.bytes()[kOldSyntax], 1);
  EXPECT_EQ(img.words, before);
}

TEST_F(Syntax, OmitBitsLeaveFindingsOutButNotTheResult) {
  // Two networks drive the same output Y0, from X0 and from X1, which gives the duplicate coil
  // warning 85.
  ProgramImage twoCoils = OldProgram(Join({Coil(0, 0), Coil(1, 0)}));
  Report r = Check(twoCoils);
  ASSERT_GE(r.Find(85), 0) << r.Numbers();
  EXPECT_EQ(r.Kind(r.Find(85)), FindingKind::InstructionWarning);
  EXPECT_TRUE(r.passed);
  // Bit 0 of the mask takes finding 85 out of the report.
  r = Check(twoCoils, 1 << 0);
  EXPECT_EQ(r.Find(85), -1) << r.Numbers();

  ProgramImage mceAlone = OldProgram(Box(fnMce, {3}));
  r = Check(mceAlone);
  EXPECT_GE(r.Find(55), 0) << r.Numbers();
  EXPECT_FALSE(r.passed);
  // Bit 7 takes out finding 55, which is an error. The program still fails and its syntax byte
  // becomes 0, so a caller can see a failed check whose report does not list the reason.
  r = Check(mceAlone, 1 << 7);
  EXPECT_EQ(r.Find(55), -1) << r.Numbers();
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(mceAlone.bytes()[kOldSyntax], 0);
}

// Block pairs and FOR nesting: each case a program, the finding it must give, the word
// position (from the program start) of the instruction it stands at, and its kind.
TEST_F(Syntax, BlockPairingAndForNesting) {
  struct Case {
    const char* name;
    Words main, sub;
    int number;
    int at;  // word of the main program, or of the subprograms when negative (-1 - word)
    FindingKind kind;
  };
  const Words mc5 = Guarded(fnMc, {5});  // ORG X0, then the MC at its second word
  const Words coil = Coil(0, 0);
  Words deep;
  // Each FOR box is two words long, so the 33rd one, the first beyond 32 nested levels, stands at
  // word 64. None of them has a NEXT, but the test looks only for number 34.
  for (int i = 0; i < 33; ++i) deep = Join({deep, Box(fnFor, {2})});
  const Case kCases[] = {
      {"McWithoutMce", Join({coil, mc5, coil}), {}, 56, 3, FindingKind::InstructionError},
      {"MceWithoutMc", Join({coil, Box(fnMce, {5})}), {}, 55, 2, FindingKind::InstructionError},
      {"McMainMceSub", Join({coil, mc5}), Join({Lbl("S1"), Box(fnMce, {5}), Box(fnRts, {})}), 61, 3,
       FindingKind::InstructionError},
      {"SkpWithoutSkpe", Join({Guarded(fnSkp, {9}), coil}), {}, 58, 1, FindingKind::InstructionError},
      {"SkpeWithoutSkp", Join({coil, Box(fnSkpe, {9})}), {}, 57, 2, FindingKind::InstructionError},
      {"SecondMc",
       Join({mc5, mc5, Box(fnMce, {5})}),
       {},
       51,
       int(mc5.size()) + 1,
       FindingKind::InstructionError},
      {"McAfterMce", Join({Box(fnMce, {5}), mc5}), {}, 59, 3, FindingKind::InstructionError},
      {"NextAlone", Join({coil, Box(fnNext, {})}), {}, 35, 2, FindingKind::InstructionError},
      {"ForOpenAtEnd", Join({coil, Box(fnFor, {2}), coil}), {}, 39, 2, FindingKind::InstructionError},
      {"BreakWithoutFor", Join({coil, Break(0x672E)}), {}, 36, 2, FindingKind::InstructionError},
      {"ThirtyThreeFors", deep, {}, 34, 32 * 2, FindingKind::InstructionError},
  };
  // The finding must turn up exactly once, so one broken pair may not be reported again from its
  // other half.
  for (const Case& c : kCases) {
    ProgramImage img = OldProgram(c.main, c.sub);
    Report r = Check(img);
    const int i = r.Find(c.number);
    ASSERT_GE(i, 0) << c.name << ": " << r.Numbers();
    EXPECT_EQ(r.Occurrences(c.number), 1) << c.name;
    // Negative values keep the two areas apart where both have a word 0: -1 is word 0 of the
    // subprograms and -3 is their word 2.
    const int pos = c.at >= 0 ? OldMainWord(c.at) : OldSubWord(c.main, -1 - c.at);
    EXPECT_EQ(r.Place(i), At(pos)) << c.name;
    EXPECT_EQ(r.Kind(i), c.kind) << c.name;
    EXPECT_FALSE(r.passed) << c.name;
  }
}

// The bytes that a check would change, as pairs of offset and new value, for callers whose image
// must stay as it is.
struct Corrections {
  bool passed = false;
  int32_t count = 0;
  ImageCorrection list[kMaxCorrections] = {};

  // The new value of an image byte, -1 when the list does not hold it.
  int ValueAt(int offset) const {
    // The count comes from the checked function, so the loop is also bounded by the size of the
    // list and cannot read past it.
    for (int i = 0; i < count && i < kMaxCorrections; ++i)
      if (list[i].offset == offset) return list[i].value;
    return -1;
  }
};

// Does the work of Check on a const image: the repairs come back as a list and are not written.
// The findings are dropped. The list is handed over as raw bytes, so the layout of ImageCorrection
// must match what the function writes.
Corrections CheckData(const ProgramImage& img) {
  Corrections c;
  Report r;
  c.passed = GetLadSyntaxDta(img.words.data(), kImageWords, &r.errors, &r.warnings, r.codes, r.cells,
                             &r.texts[0][0], &c.count, reinterpret_cast<uint8_t*>(c.list));
  return c;
}

TEST_F(Syntax, BreakInAForTakesItsNextAsTarget) {
  SetLadSysPara(0, 3, 0x360, 0);  // BREAK needs OS 0x360
  constexpr int kVector = 0x672E;
  const Words forBox = Box(fnFor, {2});
  const Words breakNet = Join({Org(X(1)), Break(kVector)});
  const Words main = Join({forBox, breakNet, Box(fnNext, {}), Coil(0, 0)});
  ProgramImage img = OldProgram(main);
  // The vector word starts with 0x1234, a wrong target, so the check has to find the NEXT itself
  // and replace the value.
  SetOldVectors(img, kVector, {{kVector, 0x1234}});
  const ProgramImage original = img;
  // The NEXT follows the FOR box and the network with the BREAK, so their sizes add up to its word
  // in the main program. The vector word holds the byte address, which is twice that position.
  const int nextWord = OldMainWord(int(forBox.size() + breakNet.size()));

  Report r = Check(img);
  EXPECT_TRUE(r.passed) << r.Numbers();
  EXPECT_EQ(img.LE(kVector), 2 * nextWord);
  EXPECT_EQ(img.bytes()[kVector], uint8_t(2 * nextWord)) << "low byte first";

  // The list is made from the copy taken before the check, as the checked image has nothing left
  // to correct. Changing the vector word also changes the program sum, so the sum has to be in the
  // list as well.
  const Corrections c = CheckData(original);
  EXPECT_TRUE(c.passed);
  EXPECT_EQ(c.ValueAt(kVector), (2 * nextWord) & 0xFF);
  EXPECT_EQ(c.ValueAt(kOldProgramSum), img.bytes()[kOldProgramSum]);
  EXPECT_NE(img.bytes()[kOldProgramSum], original.bytes()[kOldProgramSum]);
  // Comparing neighbours with a strict less-than also rules out an offset that is listed twice.
  for (int i = 1; i < c.count; ++i) EXPECT_LT(c.list[i - 1].offset, c.list[i].offset) << "sorted by offset";
}

TEST_F(Syntax, VectorWordsThatPointAtNothingAreCleared) {
  constexpr int kHead = 0x672A;
  ProgramImage img = OldProgram(Coil(0, 0), Join({Lbl("SUB1"), Coil(1, 1), Box(fnRts, {})}));
  const uint16_t label = At(OldSubWord(Coil(0, 0), 0));
  // Three kinds of vector word: 0x3000 leads to no label and must be cleared, the second holds the
  // address of SUB1 and must stay, and 0xFFFF is what a cleared word looks like.
  SetOldVectors(img, kHead, {{kHead, 0x3000}, {kHead + 2, label}, {kHead + 4, 0xFFFF}});
  const ProgramImage original = img;

  Report r = Check(img);
  const int i = r.Find(99);
  ASSERT_GE(i, 0) << r.Numbers();
  EXPECT_EQ(r.Kind(i), FindingKind::InstructionWarning);
  EXPECT_EQ(r.Place(i), kNoPlace);
  EXPECT_TRUE(r.passed) << r.Numbers();
  EXPECT_EQ(img.LE(kHead), 0xFFFF);
  EXPECT_EQ(img.LE(kHead + 2), label) << "the label's vector word stays";

  const Corrections c = CheckData(original);
  // Corrections are single bytes. 0x3000 is stored as 0x00 and 0x30, and both have to become 0xFF,
  // so both are listed. The label's word does not change and is therefore absent.
  EXPECT_EQ(c.ValueAt(kHead), 0xFF);
  EXPECT_EQ(c.ValueAt(kHead + 1), 0xFF);
  EXPECT_EQ(c.ValueAt(kHead + 2), -1);

  // Run on a fresh copy, the function returns true when it has cleared a word. On the second call
  // nothing is left to clear and it returns false.
  ProgramImage again = original;
  EXPECT_TRUE(GetLBLVectAddrChk(again.words.data(), kImageWords));
  EXPECT_EQ(again.LE(kHead), 0xFFFF);
  EXPECT_FALSE(GetLBLVectAddrChk(again.words.data(), kImageWords)) << "nothing left to clear";
}

// What TranLadderVer hands back.
Report VersionCheck(const ProgramImage& img, uint32_t target) {
  // The version check takes no warning counter, so warnings stays 0 and Count() gives the errors
  // alone. The image is const and is not repaired.
  Report r;
  r.passed =
      TranLadderVer(img.words.data(), kImageWords, target, &r.errors, r.codes, r.cells, &r.texts[0][0]);
  return r;
}

TEST(SyntaxVersion, TargetBelowV3OnAV4ImageGivesOnlyTheCapacityFinding) {
  SetLadSysPara(0, 4, 0x400, 0);
  const ProgramImage img = V4Program(0x400, Coil(0, 0));
  Report r = VersionCheck(img, 0x200);
  // The result is true although one error is listed, so a caller must look at the count as well.
  // Number 17 also stands for a network that cannot be drawn; the kind tells the two apart.
  EXPECT_TRUE(r.passed);
  ASSERT_EQ(r.errors, 1) << r.Numbers();
  EXPECT_EQ(FindingNumber(uint32_t(r.codes[0])), 17);
  EXPECT_EQ(r.Kind(0), FindingKind::ProgramError);
  EXPECT_EQ(r.Place(0), kNoPlace);
}

TEST(SyntaxVersion, InstructionOfALaterVersion) {
  SetLadSysPara(0, 4, 0x400, 0);
  // I->F needs OS 0x420.
  ProgramImage img = V4Program(0x400, Join({Org(X(0)), Fun(fnIntToFloat, {R(0), R(2)})}));
  const ProgramImage original = img;
  Report r = Check(img);
  const int i = r.Find(41);
  ASSERT_GE(i, 0) << r.Numbers();
  // The V4 program starts at word 256, byte 512. The ORG is there, and the function follows at
  // word 257.
  EXPECT_EQ(r.Place(i), At(257));
  EXPECT_EQ(r.Message(i), std::string("\xB4\xCB\xD6\xB8\xC1\xEE\xB0\xE6\xB1\xBE\xD0\xE8\xCE\xAA") + "V4.20");
  EXPECT_EQ(r.Column(i, 0).substr(0, 3), "FUN");
  EXPECT_FALSE(r.passed);
  // Asked of the copy taken before the check, so the answer 0x420 cannot come from the header byte
  // that the check has just stored. That byte keeps the version without its last hex digit: 0x420
  // becomes 0x42.
  EXPECT_EQ(GetLadVer(original.words.data(), kImageWords), 0x420);
  EXPECT_EQ(img.bytes()[kV4RequiredOS], 0x42) << "the header keeps the needed version";

  // With the system raised to 0x420 the same program has no version finding. A program without
  // newer instructions needs just the version at which its layout starts, 0x400.
  SetLadSysPara(0, 4, 0x420, 0);
  EXPECT_EQ(VersionCheck(original, 0x420).errors, 0);
  EXPECT_EQ(GetLadVer(V4Program(0x400, Coil(0, 0)).words.data(), kImageWords), 0x400) << "the layout's start";
}

TEST(SyntaxVersion, StationNumberOfAnOldImageBelowV3) {
  SetLadSysPara(0, 3, 0x300, 0);
  ProgramImage img = OldProgram(Coil(0, 0));
  // The byte is changed directly, so the sum must be stored again. Otherwise the image would also
  // carry a sum mismatch, and the test expects exactly one error.
  img.bytes()[0x67A8] = 1;
  StoreOldSum(img);
  Report r = VersionCheck(img, 0x200);
  const int i = r.Find(45);
  ASSERT_GE(i, 0) << r.Numbers();
  EXPECT_EQ(r.errors, 1) << r.Numbers();
  // The first column names the version asked for, 0x200 as V2.00, and the message ends with the
  // version that is needed.
  EXPECT_EQ(r.Column(i, 0), "Check_Ver:V2.00   ");
  EXPECT_EQ(r.Message(i).substr(r.Message(i).size() - 5), "V3.00");
  EXPECT_EQ(VersionCheck(img, 0x300).errors, 0);
}

TEST(SyntaxVersion, InvalidInputConfigurationOfAV4Image) {
  SetLadSysPara(0, 4, 0x400, 0);
  ProgramImage img = V4Program(0x400, Coil(0, 0));
  img.bytes()[464] = 0x87;
  Report r = Check(img);
  const int i = r.Find(48);
  ASSERT_GE(i, 0) << r.Numbers();
  EXPECT_EQ(r.Column(i, 0), "IO_Configration   ");
  EXPECT_FALSE(r.passed);
  // The image that has just failed is used again, so this also shows that one bad check does not
  // keep a corrected program from passing.
  img.bytes()[464] = 0x82;
  EXPECT_TRUE(Check(img).passed);
}

TEST(SyntaxVersion, ProgramTypeAnswersWhetherAnMcModelIsNeeded) {
  SetLadSysPara(0, 3, 0x300, 0);
  ProgramImage img = OldProgram(Coil(0, 0));
  EXPECT_FALSE(GetLadIsMAMBType(img.words.data(), kImageWords));
  img.bytes()[0x67A8] = 1;  // a station number setting: MC models only
  StoreOldSum(img);
  EXPECT_TRUE(GetLadIsMAMBType(img.words.data(), kImageWords));
  // With a damaged signature the station number cannot be relied on, and the function answers
  // true, the same as for a program that needs an MC model.
  img.bytes()[kOldSignature] = 0;
  EXPECT_TRUE(GetLadIsMAMBType(img.words.data(), kImageWords)) << "an invalid header";
}

TEST_F(Syntax, FindingsCarryTheCellOfTheirInstruction) {
  // The first network takes words 0 and 1, so the OUT of this one is at word 4 of the program and
  // at word 2 of its network. It drives Y0 a second time, which places finding 85 on it.
  const Words second = Join({Org(X(1)), And(X(2)), Out(Y(0))});
  ProgramImage img = OldProgram(Join({Coil(0, 0), second}));
  Report r = Check(img);
  const int i = r.Find(85);
  ASSERT_GE(i, 0) << r.Numbers();
  EXPECT_EQ(r.Place(i), At(OldMainWord(4)));
  // Where the drawing of that network puts its OUT (byte 4 of the network).
  const std::vector<uint16_t> code = Code(second, 128);
  // The expected cell is taken from the decoder's own drawing, not written down as a number, so
  // the test holds wherever the drawing puts the coil. The table gives the byte address within the
  // network for each cell.
  CellAddrTable cells;
  int32_t rows = 0, positions[194], count = 0;
  ASSERT_EQ(CodeTranXYAddrTab(code.data(), 128, &cells, &rows, positions, &count), 0);
  int32_t want = -1;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < kColumns; ++col)
      if (cells[row][col] == 4) want = row | (col << 8);
  ASSERT_GT(want, 0);
  EXPECT_EQ(r.cells[i], want);
}

TEST_F(Syntax, InvalidHeaderGivesOneFindingAndNothingElse) {
  // The program has a duplicate coil as well, so a report with a single entry proves that the
  // check stops at the header.
  ProgramImage img = OldProgram(Join({Coil(0, 0), Coil(1, 0)}));
  img.bytes()[kOldSignature + 1] = 0;
  const ProgramImage original = img;
  Report r = Check(img);
  EXPECT_FALSE(r.passed);
  ASSERT_EQ(r.Count(), 1) << r.Numbers();
  EXPECT_EQ(FindingNumber(uint32_t(r.codes[0])), 1);
  EXPECT_EQ(r.Kind(0), FindingKind::ProgramError);
  EXPECT_EQ(r.cells[0], 0);
  EXPECT_EQ(img.words, original.words);
  // True comes back here although the image is unchanged, so the return value alone does not prove
  // that a vector word was cleared.
  EXPECT_TRUE(GetLBLVectAddrChk(img.words.data(), kImageWords));
  EXPECT_EQ(img.words, original.words);
}

// A tag character outside the table is read as V4.0 with warning 106: the program is
// checked on, passes when nothing else is wrong, and gets its tag written anew.
TEST_F(Syntax, UnknownLayoutTagIsAWarning) {
  ProgramImage img = V4Program(0x400, Coil(0, 0));
  img.bytes()[256] = 'Q';
  Report r = Check(img);
  ASSERT_EQ(r.Count(), 1) << r.Numbers();
  EXPECT_EQ(FindingNumber(uint32_t(r.codes[0])), 106);
  EXPECT_EQ(r.Kind(0), FindingKind::InstructionWarning);
  EXPECT_EQ(r.errors, 0);
  EXPECT_TRUE(r.passed);
  EXPECT_EQ(img.bytes()[256], 0x40);
}

TEST_F(Syntax, SumMismatchAndUndrawableNetworks) {
  ProgramImage img = OldProgram(Coil(0, 0));
  // Flipping some bits gives a wrong sum whatever the stored value was. The finding concerns the
  // whole program and therefore has no place.
  img.bytes()[kOldProgramSum] ^= 0x55;
  Report r = Check(img);
  ASSERT_GE(r.Find(12), 0) << r.Numbers();
  EXPECT_EQ(r.Place(r.Find(12)), kNoPlace);
  EXPECT_FALSE(r.passed);

  // A V4.0 program without labels and read-only registers: both areas are empty and their
  // sums are 0xFFFF, as a fresh program image stores them; that is no mismatch.
  ProgramImage fresh = V4Program(0x400, Coil(0, 0));
  EXPECT_EQ(fresh.LE(204), 0xFFFF);
  EXPECT_EQ(fresh.LE(206), 0xFFFF);
  r = Check(fresh);
  EXPECT_EQ(r.Find(12), -1) << r.Numbers();
  fresh.SetLE(206, 0);
  EXPECT_GE(Check(fresh).Find(12), 0) << "an empty area's sum is not 0";

  // An ORLD with no block before it cannot be drawn; the duplicate coil after it is not
  // looked at.
  ProgramImage broken = OldProgram(Join({Coil(0, 0), Org(X(1)), Words{0xE400}, Out(Y(1)), Coil(1, 0)}));
  r = Check(broken);
  // The finding stands at the start of the network, word 2, and not at the ORLD one word later.
  // After such a network the instruction rules are not applied, so finding 85 is missing although
  // Y0 is driven twice.
  const int i = r.Find(17);
  ASSERT_GE(i, 0) << r.Numbers();
  EXPECT_EQ(r.Kind(i), FindingKind::NetworkUntranslatable);
  EXPECT_EQ(r.Place(i), At(OldMainWord(2)));
  EXPECT_EQ(r.Message(i).substr(0, 3), "17.");
  EXPECT_EQ(r.Find(85), -1);
  EXPECT_FALSE(r.passed);
}

// Coils right after a timer, SET, RST, MOV or END, as another tool writes them without a
// TR pair, and one after (+1): the check draws every one and finds nothing in them.
TEST_F(Syntax, CoilsRightAfterBoxesPassTheCheck) {
  // The coils run from 0xC100 to 0xC105 without repeating, so no duplicate coil warning can
  // disturb the empty report that is expected.
  const Words kRungs[] = {
      {0x4000, 0xFD81, 0x0064, 0x039A, 0xC100}, {0x4001, 0xFC82, 0x0874, 0xC101},
      {0x4002, 0xFCC4, 0x0874, 0xC102},         {0x4003, 0xF5AC, 0x0005, 0x0A00, 0xC103},
      {0x4004, 0xF496, 0x0A00, 0xC104},         {0x4005, 0xFCFE, 0xC105},
  };
  Words program;
  for (const Words& rung : kRungs) program = Join({program, rung});
  ProgramImage img = V4Program(0x400, program);
  const Report r = Check(img);
  EXPECT_TRUE(r.passed);
  EXPECT_EQ(r.errors, 0) << r.Numbers();
  EXPECT_EQ(r.warnings, 0) << r.Numbers();
}

// A word the decoder cannot read is reported as such, not as a missing ORG.
TEST_F(Syntax, UnreadableWordIsReportedByItsOwnNumber) {
  // The bad word is at word 3 of the program, but the finding is placed at word 2, where its
  // network begins.
  ProgramImage img = OldProgram(Join({Coil(0, 0), Org(X(1)), Words{0x2105}, Out(Y(1))}));
  Report r = Check(img);
  const int i = r.Find(33);
  ASSERT_GE(i, 0) << r.Numbers();
  EXPECT_EQ(r.Find(1), -1) << r.Numbers();
  EXPECT_EQ(r.Kind(i), FindingKind::NetworkUntranslatable);
  EXPECT_EQ(r.Place(i), At(OldMainWord(2)));
  EXPECT_EQ(r.Message(i),
            "33.\xD6\xB8\xC1\xEE\xC2\xEB\xCE\xDE\xB7\xA8\xB1\xE6\xCA\xB6");  // 33.指令码无法辨识
  EXPECT_FALSE(r.passed);
}

// An extension word of low byte 0 runs as I->F whatever its high byte, and passes as the
// I->F the compiler writes; one of another low byte with high bits runs as something else
// and stays unreadable.
TEST(SyntaxVersion, ExtensionWordsCheckedByTheirLowByte) {
  SetLadSysPara(0, 4, 0x420, 0);
  const Words iToF = Join({Org(X(0)), Fun(fnIntToFloat, {R(0), R(2)})});
  // Word 2 is the extension word, after the ORG and the function word. The loop below overwrites
  // it, so this line guards against a change in the layout that Fun writes.
  ASSERT_EQ(iToF[2], 0x0000);
  for (const uint16_t x : {0x0100, 0x8000, 0x0105}) {
    SCOPED_TRACE(x);
    Words rung = iToF;
    rung[2] = x;
    ProgramImage img = V4Program(0x420, Join({rung, Coil(1, 1)}));
    const Report r = Check(img);
    // 0x0100 and 0x8000 have a low byte of 0 and must pass; 0x0105 has 0x05 there and must give
    // finding 33.
    EXPECT_EQ(r.passed, (x & 0xFF) == 0) << r.Numbers();
    EXPECT_EQ(r.Find(33) >= 0, (x & 0xFF) != 0) << r.Numbers();
  }
}

TEST_F(Syntax, ProgramStoredAsFailedPassesAgain) {
  ProgramImage img = OldProgram(Coil(0, 0));
  // The image claims to have failed, with a sum that fits. The check must judge the program afresh
  // and not take over the stored verdict.
  img.bytes()[kOldSyntax] = 0;
  StoreOldSum(img);
  const ProgramImage original = img;
  EXPECT_TRUE(Check(img).passed);
  EXPECT_EQ(img.bytes()[kOldSyntax], 1);
  const Corrections c = CheckData(original);
  EXPECT_TRUE(c.passed);
  EXPECT_EQ(c.ValueAt(kOldSyntax), 1);
}

TEST_F(Syntax, LimitsStopCollectingButNotFailing) {
  ProgramImage img =
      OldProgram(Join({Box(fnMce, {1}), Box(fnMce, {2}), Box(fnMce, {3}), Coil(0, 0), Coil(1, 0)}));
  // Three single MCE boxes give three errors, and the two coils on Y0 give one warning. With an
  // error limit of 1 one error is kept, and the program still fails.
  Report r = Check(img, 0, 1, 0);
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.warnings, 1);
  r = Check(img, 0, 100, 100);
  EXPECT_EQ(r.errors, 3);
  // Errors stand before warnings.
  EXPECT_EQ(r.Kind(3), FindingKind::InstructionWarning);
}

// Vector words and addresses from the image are checked before they are used.
TEST_F(Syntax, JumpsAndBreaksThroughWordsOutsideTheirAreas) {
  SetLadSysPara(0, 3, 0x360, 0);
  constexpr int kHead = 0x672C;
  const Words main = Join({Coil(0, 0)});
  struct Case {
    const char* name;
    Words sub;
    uint16_t vectorValue;  // held by the word at kHead
    int number;
  };
  // An address of 0xFFFF leaves no room for a two-byte word, and 0x0010 lies in the header, so
  // neither may be used as a vector word. In the other cases the address is good and the value
  // held there is wrong: past the program, at an instruction that is no label, or 0 for not yet
  // assigned.
  const Case kCases[] = {
      {"JumpThroughTheLastByte", Join({Lbl("A"), Join({Org(X(0)), Jmp("A", 0xFFFF)}), Box(fnRts, {})}), 0, 8},
      {"CallThroughTheHeader", Join({Lbl("A"), Join({Org(X(0)), Call("A", 0x0010)}), Box(fnRts, {})}), 0, 7},
      {"CallToAnAddressPastTheProgram", Join({Lbl("A"), Join({Org(X(0)), Call("A", kHead)}), Box(fnRts, {})}),
       0xFFF0, 7},
      {"CallToAnotherInstruction", Join({Lbl("A"), Join({Org(X(0)), Call("A", kHead)}), Box(fnRts, {})}),
       uint16_t(At(OldMainWord(1))), 9},
      {"CallNotYetAssigned", Join({Lbl("A"), Join({Org(X(0)), Call("A", kHead)}), Box(fnRts, {})}), 0, 65},
      {"BreakThroughTheLastByte",
       Join({Lbl("A"), Box(fnFor, {1}), Join({Org(X(0)), Break(0xFFFF)}), Box(fnNext, {}), Box(fnRts, {})}),
       0, 11},
  };
  for (const Case& c : kCases) {
    ProgramImage img = OldProgram(main, c.sub);
    const uint16_t label = At(OldSubWord(main, 0));
    SetOldVectors(img, kHead, {{kHead, c.vectorValue}, {kHead + 2, label}});
    Report r = Check(img);
    EXPECT_GE(r.Find(c.number), 0) << c.name << ": " << r.Numbers();
  }
}

TEST_F(Syntax, ElementRules) {
  struct Case {
    const char* name;
    Words main;
    int number;
    int at;
  };
  const Words timer5 = Join({Org(X(0)), Special(skTimer01, {100, 5}, 1)});
  const Words set = Join({Org(X(0)), Special(skSet, {M(3)})});
  // For the doubled timer and the doubled SET the finding belongs to the second use: the size of
  // the first rung, plus 1 for the ORG of the second.
  const Case kCases[] = {
      {"OpenContactLeadsNowhere", Join({Open(0x4000, 3), Out(Y(0))}), 104, 0},
      {"TimerTwice", Join({timer5, timer5}), 87, int(timer5.size()) + 1},
      {"SetTwice", Join({set, set}), 93, int(set.size()) + 1},
      {"UnnumberedContact", Join({Org(X(0)), And(kUnnumbered), Out(Y(0))}), 103, 1},
      {"CoilOnAnInput", Join({Org(X(0)), Out(X(5))}), 15, 1},
  };
  for (const Case& c : kCases) {
    ProgramImage img = OldProgram(c.main);
    Report r = Check(img);
    const int i = r.Find(c.number);
    ASSERT_GE(i, 0) << c.name << ": " << r.Numbers();
    EXPECT_EQ(r.Place(i), At(OldMainWord(c.at))) << c.name;
  }
}

// Call flow: labels, jumps and calls through the vector words of an old image. Each piece
// of the program is one network; the vector word kSlot + 2i holds the address of the
// piece named by labels[i]; an interrupt label gets its interrupt-vector word too.
TEST_F(Syntax, CallFlow) {
  constexpr int kHead = 0x6720;
  // The interrupt label INT0 has its word 16 bytes into the table, at index 8.
  constexpr int kInt0Slot = kOldInterruptTable + 16;
  struct Case {
    const char* name;
    std::vector<Words> main, sub;
    std::vector<int> labels;  // pieces (main first, then sub) whose address vector word i holds
    int int0 = -1;            // piece holding the label INT0
    int number;               // 0: no finding at all
    bool error;               // the finding fails the check (else a warning)
    int at;                   // the piece the finding stands at
    int word = 0;             // and the word in it (1: the JMP or CALL after its contact)
  };
  const Words rts = Box(fnRts, {}), rti = Box(fnRti, {}), coil = Coil(0, 0), sub1 = Coil(1, 1);
  auto call = [](const char* name, int slot) {
    return Join({Org(X(0)), Call(name, uint16_t(kHead + 2 * slot))});
  };
  auto jump = [](const char* name, int slot) {
    return Join({Org(X(0)), Jmp(name, uint16_t(kHead + 2 * slot))});
  };
  // Pieces are counted through main and then sub. In JumpWithoutEntry piece 0 is the coil, 1 is
  // SUBB, 2 the jump and 4 is SUBC, hence the labels {1, 4} and the finding at piece 2.
  // JumpFromACall has the same jump, but SUBB is called there, and the warning goes away. Where
  // number is 0, the error and at fields are not looked at.
  const std::vector<Case> kCases = {
      {"CallReturns", {coil, call("SUBA", 0)}, {Lbl("SUBA"), sub1, rts}, {2}, -1, 0, false, 0},
      {"CallMeetsRti", {coil, call("SUBA", 0)}, {Lbl("SUBA"), sub1, rti}, {2}, -1, 80, true, 1, 1},
      {"CallWithoutReturn", {coil, call("SUBA", 0)}, {Lbl("SUBA"), sub1}, {2}, -1, 81, true, 1, 1},
      {"CallToTheMainProgram", {call("SUBA", 0), Lbl("SUBA"), coil}, {}, {1}, -1, 32, true, 0, 1},
      {"JumpToTheSubprograms", {coil, jump("SUBA", 0)}, {Lbl("SUBA"), sub1, rts}, {2}, -1, 33, true, 1, 1},
      {"JumpToTheMainProgram",
       {Lbl("MAINA"), coil},
       {Lbl("SUBA"), jump("MAINA", 0), rts},
       {0},
       -1,
       33,
       true,
       3,
       1},
      {"InterruptMeetsRts", {coil}, {Lbl("INT0"), sub1, rts}, {}, 1, 82, true, 1},
      {"InterruptReturns", {coil}, {Lbl("INT0"), sub1, rti}, {}, 1, 0, false, 0},
      {"InterruptWithoutReturn", {coil}, {Lbl("INT0"), sub1}, {}, 1, 83, true, 1},
      {"JumpWithoutEntry",
       {coil},
       {Lbl("SUBB"), jump("SUBC", 1), rts, Lbl("SUBC"), sub1, rts},
       {1, 4},
       -1,
       68,
       false,
       2,
       1},
      {"JumpFromACall",
       {coil, call("SUBB", 0)},
       {Lbl("SUBB"), jump("SUBC", 1), Lbl("SUBC"), sub1, rts},
       {2, 4},
       -1,
       0,
       false,
       0},
  };
  for (const Case& c : kCases) {
    Words main, sub;
    // Main pieces get their final position at once. Subprogram pieces are first stored relative to
    // their own area, because that area's position depends on the complete main program.
    std::vector<int> where;  // word position of each piece
    for (const Words& w : c.main) {
      where.push_back(OldMainWord(int(main.size())));
      main = Join({main, w});
    }
    for (const Words& w : c.sub) {
      where.push_back(int(sub.size()));
      sub = Join({sub, w});
    }
    // Now that main is complete, the relative positions become positions in the image.
    for (size_t k = c.main.size(); k < where.size(); ++k) where[k] = OldSubWord(main, where[k]);
    ProgramImage img = OldProgram(main, sub);
    // The call names no vector words; they are written one by one below. As that changes the image
    // after it was built, the sum has to be stored once more at the end.
    SetOldVectors(img, kHead, {});
    for (size_t i = 0; i < c.labels.size(); ++i)
      img.SetLE(kHead + 2 * int(i), At(where[size_t(c.labels[i])]));
    if (c.int0 >= 0) img.SetLE(kInt0Slot, At(where[size_t(c.int0)]));
    StoreOldSum(img);
    Report r = Check(img);
    if (c.number == 0) {
      EXPECT_EQ(r.Count(), 0) << c.name << ": " << r.Numbers();
      continue;
    }
    const int i = r.Find(c.number);
    ASSERT_GE(i, 0) << c.name << ": " << r.Numbers();
    EXPECT_EQ(r.Place(i), At(where[size_t(c.at)] + c.word)) << c.name;
    EXPECT_EQ(r.Kind(i), c.error ? FindingKind::InstructionError : FindingKind::InstructionWarning) << c.name;
    EXPECT_EQ(r.passed, !c.error) << c.name;
  }
}

// Damaged images: words of the program, the vector area and the header changed at
// random. Every check keeps inside the image (the sanitizer build would tell) and inside
// its report.
TEST(SyntaxRobustness, DamagedImagesKeepEveryCheckInsideTheImage) {
  SetLadSysPara(0, 3, 0x360, 0);
  const Words main =
      Join({Box(fnFor, {2}), Join({Org(X(1)), Break(0x6720)}), Box(fnNext, {}), Coil(0, 0),
            Join({Org(X(2)), Call("SUBA", 0x6722)}), Guarded(fnMc, {4}), Box(fnMce, {4}), Entry(0, 5),
            Step(0, {20, 21}, 6), Join({Stp(20), Out(Y(5))}), Join({Stp(21), Out(Y(6))}),
            Join({From(20), From(21), And(X(7)), To(22)}), Step(22, {0}, 8), StpEnd()});
  const Words sub = Join({Lbl("SUBA"), Coil(1, 1), Join({Org(X(3)), Jmp("SUBA", 0x6722)}), Box(fnRts, {}),
                          Lbl("INT0"), Coil(2, 2), Box(fnRti, {})});
  ProgramImage old = OldProgram(main, sub);
  SetOldVectors(old, 0x6720, {{0x6722, At(OldSubWord(main, 0))}});
  SetLadSysPara(0, 4, 0x400, 0);
  const ProgramImage v4 = V4Program(0x400, main, sub, {{0xA7FE, 0}});
  // Both images must be readable before they are damaged. If the header or a sum were already
  // wrong, the rounds below would exercise much less of the checks.
  for (int i = 0; i < 2; ++i) {
    ProgramImage copy = i == 0 ? old : v4;
    SetLadSysPara(0, i == 0 ? 3 : 4, i == 0 ? 0x360 : 0x400, 0);
    const Report r = Check(copy);
    EXPECT_EQ(r.Find(1), -1) << "the undamaged image reads: " << r.Numbers();
    EXPECT_EQ(r.Find(12), -1) << r.Numbers();
  }
  // The fixed seed makes the rounds repeat exactly, so a failure can be reproduced.
  std::mt19937 rng(17);
  struct Region {
    int from, to;
  };  // byte offsets to damage
  const Region kOldRegions[] = {{10240, 10240 + 500}, {0x6700, 0x6800}};
  const Region kV4Regions[] = {{0, 512}, {512, 1012}, {0xA700, 0xA800}};
  for (int round = 0; round < 400; ++round) {
    const bool useOld = round % 2 == 0;
    ProgramImage img = useOld ? old : v4;
    // Even rounds use the old image and odd ones the V4 image. As 3 is odd, the last parameter is
    // 0x80 for both in turn: round 0 is an old image, round 3 a V4 one.
    SetLadSysPara(0, useOld ? 3 : 4, useOld ? 0x360 : 0x400, uint8_t(round % 3 == 0 ? 0x80 : 0));
    const int changes = 1 + int(rng() % 8);
    for (int k = 0; k < changes; ++k) {
      const Region& r = useOld ? kOldRegions[rng() % 2] : kV4Regions[rng() % 3];
      // The range is one short so that at + 1 also stays in the region: for 10240 to 10740 the
      // highest position is 10738, and its neighbour 10739 is the last byte.
      const int at = r.from + int(rng() % uint32_t(r.to - r.from - 1));
      img.bytes()[at] = uint8_t(rng());
      if (rng() % 2) img.bytes()[at + 1] = (rng() % 2) ? 0xFF : 0x00;
    }
    // Check repairs what it is given, so it works on a copy, and the later checks still see the
    // damaged image.
    ProgramImage copy = img;
    Report r = Check(copy);
    ASSERT_LE(r.Count(), kMaxFindings);
    // The low byte of a cell is its row, which must lie within the network grid even when the
    // program is damaged.
    for (int i = 0; i < r.Count(); ++i) ASSERT_LT(r.cells[i] & 0xFF, kNetRows) << round;
    const Corrections c = CheckData(img);
    ASSERT_LE(c.count, kMaxCorrections);
    Report v = VersionCheck(img, 0x300);
    ASSERT_LE(v.Count(), kMaxFindings);
    // GetLBLVectAddrChk writes too, so the copy is made afresh from the damaged image. The results
    // of these last calls are ignored, because any answer will do as long as they keep inside the
    // image.
    copy = img;
    GetLBLVectAddrChk(copy.words.data(), kImageWords);
    GetLadIsMAMBType(img.words.data(), kImageWords);
    GetLadVer(img.words.data(), kImageWords);
  }
}

}  // namespace
}  // namespace quillcore
