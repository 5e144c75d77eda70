// The program image: fresh images per layout family, area words, memory
// parameters, the family converters and the sums, checked against the real engine.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/ImageBytes.h"
#include "model/TPLCMem.h"
#include "quillcore/Quillcore18.h"
#include "support/ImageFixture.h"

namespace {

using model_test::DescribeDifferences;
using model_test::LoadImageFixture;

// Builds program images in memory for several model classes and OS versions and holds them against
// recorded images, fixed offsets and the answers of the ladder engine. The helper runs Init on a
// heap object; the tests then change bytes, header words or fields such as ProgramEnd and read the
// result back through the getters or straight from Image. Parameter setters leave the sums stale,
// so UpdateChecksums has to run before sums are compared or the engine judges a changed header.
// The engine learns generation and OS version from SetLadSysPara, which therefore comes before its
// checks.
std::unique_ptr<TPLCMem> MakeImage(uint8_t modelClass, uint16_t os) {
  auto mem = std::make_unique<TPLCMem>();
  mem->Init(modelClass, os);
  return mem;
}

// What Init must give for one class and OS version. The fixture belongs to the layout family, so
// both classes name the same file, while the usage text and the syntax answer are stated per
// class.
struct InitCase {
  uint8_t modelClass;
  uint16_t os;
  const char* fixture;
  const char* usage;
  bool syntaxOK;
};

// From 0x400 up the free count of an empty program is the capacity less one: 0x4F00 - 1 = 20223,
// 0x0F00 - 1 = 3839, 0x1F00 - 1 = 7935. The Doc count is the span from the start of the comment
// area to 0xFFFE in words: for 0x400 that is (0xFFFE - 0xC000) / 2 = 8191, for 0x500 (0xFFFE -
// 0xF000) / 2 = 2047. An old-layout image starts with one word in use and its syntax flag not OK.
const InitCase kInitCases[] = {
    {16, 0x3F0, "init_3f0.txt", "U:1 F:8082 S:N (Doc U:0 F:8082)", false},
    {64, 0x3F0, "init_3f0.txt", "U:1 F:8082 S:N (Doc U:0 F:8082)", false},
    {16, 0x400, "init_400.txt", "U:0 F:20223 S:A (Doc U:0 F:8191)", true},
    {64, 0x400, "init_400.txt", "U:0 F:20223 S:C (Doc U:0 F:8191)", true},
    {16, 0x500, "init_500.txt", "U:0 F:3839 S:A (Doc U:0 F:2047)", true},
    {64, 0x500, "init_500.txt", "U:0 F:3839 S:A (Doc U:0 F:2047)", true},
    {16, 0x550, "init_550.txt", "U:0 F:7935 S:A (Doc U:0 F:4095)", true},
    {64, 0x550, "init_550.txt", "U:0 F:7935 S:A (Doc U:0 F:4095)", true},
};

TEST(ImageInit, EachFamilyGivesItsHeaderSumsAndUsageAndTheEngineAcceptsIt) {
  for (const InitCase& c : kInitCases) {
    SCOPED_TRACE(testing::Message() << "class " << int(c.modelClass) << " OS " << std::hex << c.os);
    auto mem = MakeImage(c.modelClass, c.os);
    // The class goes to the loader too, because one fixture serves both classes of a family.
    const std::vector<uint8_t> want = LoadImageFixture(c.fixture, c.modelClass);
    EXPECT_EQ(std::memcmp(want.data(), mem->Image, want.size()), 0)
        << DescribeDifferences(want.data(), mem->Image, want.size());
    EXPECT_EQ(mem->GetUsageText(), c.usage);
    EXPECT_EQ(mem->IsSyntaxOK(), c.syntaxOK);

    // The header check takes no model argument, so the engine must be told generation and OS
    // version first; without this it would judge the image by the settings of the previous case.
    // An answer of 0 means accepted.
    SetLadSysPara(0, mem->GetModelGeneration(), c.os, 0);
    EXPECT_EQ(GetLadHeadSyntax(CodeWords(mem->Image), mem->GetMemWords()), 0);
  }
}

// Pins the limit from both sides: 3072 words pass and 3073 fail. The sums are refreshed after each
// size, so that the size alone decides the engine's answer and not a stale sum.
TEST(ImageInit, The550FamilysROROf3072WordsPassesTheEnginesHeaderCheck) {
  auto mem = MakeImage(16, 0x550);
  SetLadSysPara(0, mem->GetModelGeneration(), 0x550, 0);
  mem->SetRORSize(3072);
  mem->UpdateChecksums(false);
  EXPECT_EQ(GetLadHeadSyntax(CodeWords(mem->Image), mem->GetMemWords()), 0);
  mem->SetRORSize(3073);
  mem->UpdateChecksums(false);
  EXPECT_NE(GetLadHeadSyntax(CodeWords(mem->Image), mem->GetMemWords()), 0);
}

// No Init call here: a TPLCMem that was just constructed must already equal the 0x3F0 fixture of
// class 64.
TEST(ImageInit, ConstructorBuildsAnEmptyOldLayoutMCImage) {
  auto mem = std::make_unique<TPLCMem>();
  EXPECT_EQ(mem->ModelClass, 64);
  EXPECT_EQ(mem->OSVersion, 0x3F0);
  const std::vector<uint8_t> want = LoadImageFixture("init_3f0.txt", 64);
  EXPECT_EQ(std::memcmp(want.data(), mem->Image, want.size()), 0);
}

// 0x2A5 lies below 0x300, where bytes 0x67A7 and 0x679C stay at 0xFF; for class 64 at 0x3F0
// SetModel puts a letter into 0x67A7. The 5 in 0x67FA is the model mark of class 16, against 7 for
// class 64.
TEST(ImageInit, OldLayoutBelowOS300KeepsTheInterruptBytesAndMarksNoCodeSize) {
  auto mem = MakeImage(16, 0x2A5);
  EXPECT_EQ(mem->Image[0x67A7], 0xFF);
  EXPECT_EQ(mem->Image[0x679C], 0xFF);
  EXPECT_EQ(mem->Image[0x67FA], 5);
}

// Init is run a second time on the same object, so the records hold old contents when it starts.
// The clear stops after 128 bytes, which is 64 words: index 63 is the last one reset and index 64
// keeps its 9. The records differ in length, 188 words in the first and 92 in the third.
TEST(ImageInit, InitClearsTheIOConfigRecords) {
  auto mem = MakeImage(16, 0x400);
  mem->ConfigRecords[0].Ref = 7;
  mem->ConfigRecords[0].Count = 3;
  mem->ConfigRecords[1].Words[63] = 9;
  mem->ConfigRecords[1].Words[64] = 9;
  mem->Init(16, 0x400);
  EXPECT_EQ(mem->ConfigRecords[0].Ref, -1);
  EXPECT_EQ(mem->ConfigRecords[0].Count, 0);
  EXPECT_EQ(mem->ConfigRecords[1].Words[63], 0);
  EXPECT_EQ(mem->ConfigRecords[1].Words[64], 9) << "only the first 128 data bytes are cleared";
  EXPECT_EQ(mem->ConfigRecords[0].Words.size(), 188u);
  EXPECT_EQ(mem->ConfigRecords[2].Words.size(), 92u);
}

// For class 16 below 0x500 the generation is the high digit of the OS version, for class 64 it is
// that digit plus 16: 0x2A0 gives 18, 0x460 gives 20. From 0x500 on both classes share generation
// 5, and another class such as 32 gives 255.
TEST(ImageModel, GenerationByClassAndOS) {
  struct Case {
    uint8_t modelClass;
    uint16_t os;
    uint8_t generation;
  };
  const Case cases[] = {
      {16, 0x2FF, 2}, {16, 0x300, 3}, {16, 0x3FF, 3},   {16, 0x400, 4},  {16, 0x4FF, 4},
      {16, 0x500, 5}, {16, 0x550, 5}, {64, 0x2A0, 18},  {64, 0x3F0, 19}, {64, 0x460, 20},
      {64, 0x500, 5}, {64, 0x560, 5}, {32, 0x400, 255},
  };
  // One object serves all cases, since SetModel replaces class and OS version together and the
  // generation follows from these two.
  auto mem = std::make_unique<TPLCMem>();
  for (const Case& c : cases) {
    mem->SetModel(c.modelClass, c.os);
    EXPECT_EQ(mem->GetModelGeneration(), c.generation) << int(c.modelClass) << " " << std::hex << c.os;
  }
}

// SetModel may be called on an image that already holds a program, so this follows bytes 256
// (format mark) and 259 through a chain of calls; each step starts from the bytes the previous one
// left. Byte 259 is 2 for class 64 at 0x460 and returns to 0 for class 16 or from 0x500 on.
TEST(ImageModel, SetModelMarksTheModelBytes) {
  auto mem = MakeImage(16, 0x400);
  mem->SetModel(64, 0x460);
  EXPECT_EQ(mem->Image[259], 2);
  // Set by hand to tell keeping from rewriting: 0x42 survives the change to 0x4A0 but is raised to
  // 0x43 at 0x520.
  mem->Image[256] = 0x42;
  mem->SetModel(16, 0x4A0);
  EXPECT_EQ(mem->Image[256], 0x42) << "a format mark from 0x40 up is kept";
  EXPECT_EQ(mem->Image[259], 0);
  mem->SetModel(64, 0x520);
  EXPECT_EQ(mem->Image[256], 0x43);
  EXPECT_EQ(mem->Image[259], 0);
  // The class field still takes the 7, so class and image bytes no longer agree after such a call.
  mem->SetModel(7, 0x400);
  EXPECT_EQ(mem->Image[256], 0x43) << "another class changes no byte";
  EXPECT_EQ(mem->ModelClass, 7);

  auto old = MakeImage(16, 0x3F0);
  old->ProgramStart = 256;
  old->SetModel(64, 0x3F0);
  EXPECT_EQ(old->Image[0x67A7], 'T');
  EXPECT_EQ(old->Image[0x67FA], 7);
  EXPECT_EQ(old->GetOSVersion(true), 0x3F0);
  old->SetModel(64, 0x312);
  // The middle digit is not kept: 0x312 reads back as 0x3F2, with the high digit 3 and the low
  // digit 2 unchanged.
  EXPECT_EQ(old->GetOSVersion(false), 0x3F2);
}

// Checks the order of the tests in DetectLayoutFamily: the old signature first, then the capacity
// in word 260 (0x4F00, 0x0F00 or 0x1F00), and OSVersion when no signature is found.
TEST(ImageModel, DetectLayoutFamilyReadsTheImageNotTheOSVersion) {
  auto mem = MakeImage(16, 0x400);
  EXPECT_EQ(mem->DetectLayoutFamily(), 0x400);
  mem->SetWord(260, 0x0F00);
  EXPECT_EQ(mem->DetectLayoutFamily(), 0x500);
  mem->SetWord(260, 0x1F00);
  EXPECT_EQ(mem->DetectLayoutFamily(), 0x550);
  // Word 260 still says 0x1F00 at this point, so the answer 0x300 proves that the signature at
  // 0x67FC is looked at before the capacity.
  mem->Image[0x67FC] = 0x55, mem->Image[0x67FD] = 0xAA, mem->Image[0x67FE] = 0, mem->Image[0x67FF] = 0xFF;
  EXPECT_EQ(mem->DetectLayoutFamily(), 0x300) << "the old signature wins";
  std::memset(mem->Image + 0x67FC, 0xFF, 4);
  // Breaks the new layout's signature after the old one was wiped. The capacity in word 260 is
  // left in place and must now be disregarded.
  mem->Image[508] = 0;
  // 0x512 is no family value, so getting it back shows that the OS version is returned unrounded.
  mem->OSVersion = 0x512;
  EXPECT_EQ(mem->DetectLayoutFamily(), 0x512) << "no signature: the OS version itself";
}

// Positions are byte offsets, sizes are counts of words: 0x8000 memory words are 64 KB, and the
// capacity 0x4F00 equals (0xA000 - 0x200) / 2. In the empty program the first word after the
// ladder head is taken by an end mark, so subroutine start and program end both stand at 514.
TEST(ImageAreas, NewLayoutWordsAndOldLayoutDerivedValues) {
  auto mem = MakeImage(16, 0x400);
  EXPECT_EQ(mem->GetLadderHead(), 512);
  EXPECT_EQ(mem->GetProgramStart(), 512);
  EXPECT_EQ(mem->GetSubRoutineStart(), 514);
  EXPECT_EQ(mem->GetProgramEnd(), 514);
  EXPECT_EQ(mem->GetVectorLimit(), 0xA000);
  EXPECT_EQ(mem->GetVectorEnd(), 0xA7FF);
  EXPECT_EQ(mem->GetVectorHead(), 0xA800);
  EXPECT_EQ(mem->GetRORHead(), 0xA800);
  EXPECT_EQ(mem->GetDocStart(), 0xC000);
  EXPECT_EQ(mem->GetDocHead(), 0xFFFE);
  EXPECT_EQ(mem->GetSysHead(), 0x130);
  EXPECT_EQ(mem->GetMemWords(), 0x8000);
  EXPECT_EQ(mem->GetProgramCapacity(), 0x4F00);
  EXPECT_EQ(mem->GetSyntaxFlagOffset(), 257);

  // The old layout has no header words for these areas. Getters with nothing to read answer
  // 0xFFFF, others work the value out from fixed limits, so callers must be ready for 0xFFFF as
  // "not present".
  auto old = MakeImage(16, 0x3F0);
  EXPECT_EQ(old->GetProgramStart(), 0xFFFF);
  EXPECT_EQ(old->GetSubRoutineStart(), 0xFFFF);
  EXPECT_EQ(old->GetVectorLimit(), 0xFFFF);
  EXPECT_EQ(old->GetDocStart(), 0xFFFF);
  EXPECT_EQ(old->GetSysHead(), 0x6730);
  EXPECT_EQ(old->GetMemWords(), 0x3400);
  EXPECT_EQ(old->GetProgramCapacity(), (0x6800 - 10240) / 2);
  EXPECT_EQ(old->GetRORHead(), 10240);
  old->SetRORSize(100);
  EXPECT_EQ(old->GetLadderHead(), 10240 + 200) << "the ROR words lie before the ladder";
  EXPECT_EQ(old->GetRORSize(), 100);
  // Here the use is the plain distance from the ladder head, 20 bytes or 10 words; the new layout
  // takes off one more word for the main program's end mark.
  old->ProgramEnd = 10240 + 200 + 20;
  EXPECT_EQ(old->GetProgramUsed(), 10);
  // Both setters must be without effect. The ProgramEnd field assigned above is separate from the
  // header word that GetProgramEnd reads, which is why the getter still gives 0xFFFF.
  old->SetProgramEnd(1);
  old->SetSubRoutineStart(1);
  EXPECT_EQ(old->GetProgramEnd(), 0xFFFF) << "no such word in the old layout";
}

// Setter and getter as member pointers, so that the two timer counts run through the same checks.
// flagBit is the bit in byte 0x67FA that stands for a count of 256.
struct TimerCase {
  const char* name;
  void (TPLCMem::*set)(uint16_t);
  uint16_t (TPLCMem::*get)() const;
  uint32_t offset;
  uint8_t flagBit;
};

// The count has a single byte, which cannot hold 256, so 256 is stored as 0 plus a flag bit. Byte
// 0x67FA is shared: 0x80 and 0x40 are the two flags and the low six bits carry the model mark, so
// a setter may change no more than its own bit.
TEST(ImageParameters, OldLayoutTimerCountOf256IsZeroWithAFlagBit) {
  const TimerCase cases[] = {
      {"0.01 s", &TPLCMem::SetTimer001Count, &TPLCMem::GetTimer001Count, 0x67E6, 0x80},
      {"0.1 s", &TPLCMem::SetTimer01Count, &TPLCMem::GetTimer01Count, 0x67E7, 0x40},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto mem = MakeImage(16, 0x3F0);
    (*mem.*c.set)(256);
    EXPECT_EQ(mem->Image[c.offset], 0);
    EXPECT_EQ(mem->Image[0x67FA] & c.flagBit, c.flagBit);
    EXPECT_EQ(mem->Image[0x67FA] & 0x3F, 5) << "the model bits stay";
    EXPECT_EQ((*mem.*c.get)(), 256);
    (*mem.*c.set)(50);
    EXPECT_EQ(mem->Image[c.offset], 50);
    // The flag has to go when a smaller count is set, or the byte would still carry the mark of
    // 256.
    EXPECT_EQ(mem->Image[0x67FA] & c.flagBit, 0);
    EXPECT_EQ((*mem.*c.get)(), 50);
  }
}

// The parameters lie between 208 and 511, the range of the system sum in word 200. That sum must
// stay as it was through all seven setters and change when UpdateChecksums runs, so a caller can
// set several values and pay for one recomputation.
TEST(ImageParameters, SettersWriteTheirWordsWithoutRecomputingSums) {
  auto mem = MakeImage(16, 0x400);
  const uint16_t sysSum = mem->Word(200);
  mem->SetRetentiveRCount(1234);
  mem->SetRetentiveMCount(321);
  mem->SetRetentiveSCount(99);
  mem->SetTimer001Count(256);
  mem->SetTimer01Count(0);
  mem->SetRetentiveC16Count(7);
  mem->SetRetentiveC32Count(3);
  EXPECT_EQ(mem->Word(480), 1234);
  EXPECT_EQ(mem->Word(482), 321);
  EXPECT_EQ(mem->Word(484), 99);
  EXPECT_EQ(mem->Word(474), 256) << "the new layout keeps 256 as a word";
  EXPECT_EQ(mem->GetTimer01Count(), 0);
  EXPECT_EQ(mem->Image[488], 7);
  EXPECT_EQ(mem->Image[489], 3);
  EXPECT_EQ(mem->Word(200), sysSum);
  mem->UpdateChecksums(false);
  EXPECT_NE(mem->Word(200), sysSum);
}

// Runs one image through 0x400, 0x550, 0x500 and back to 0x400. Conversion rewrites header words
// and memory parameters to the target family's values, while the code at 512 stays.
TEST(ImageConverters, WriteTheTargetFamilysFieldsAndKeepTheProgram) {
  auto mem = MakeImage(16, 0x400);
  const uint8_t code[] = {0x40, 0x00, 0xC1, 0x00};
  std::memcpy(mem->Image + 512, code, sizeof code);
  // Two code words and the main end mark: (518 - 512) / 2 - 1 gives the 2 words in use that the
  // free count below subtracts.
  mem->ProgramEnd = 518;
  mem->UpdateChecksums(false);

  mem->ConvertToLayout550();
  EXPECT_EQ(std::memcmp(mem->Image, "VKS40110", 8), 0);
  EXPECT_EQ(mem->Image[256], 0x43);
  EXPECT_EQ(mem->Word(260), 0x1F00);
  EXPECT_EQ(mem->Word(264), 0x1F00 - 2 - 1) << "free follows capacity and use";
  EXPECT_EQ(mem->Word(272), 0xA000);
  // Word 280 is the last byte of the ROR: 0xA800 + 2 * 1000 - 1 = 0xAFCF. By the same rule 0xA9FF
  // further down stands for 256 words and 0xBFFF for 3072.
  EXPECT_EQ(mem->Word(280), 0xAFCF) << "the converter limits the ROR to 1,000 words";
  EXPECT_EQ(mem->Word(282), 0xE000);
  EXPECT_EQ(mem->Word(480), 3000);
  EXPECT_EQ(mem->Word(474), 50);
  EXPECT_EQ(mem->Word(476), 100);
  EXPECT_EQ(mem->Image[488], 48);
  EXPECT_EQ(mem->Image[489], 16);
  EXPECT_EQ(mem->Image[257], 0);
  EXPECT_EQ(std::memcmp(mem->Image + 500, "____\3\3", 6), 0);
  EXPECT_EQ(std::memcmp(mem->Image + 512, code, sizeof code), 0);
  EXPECT_EQ(mem->DetectLayoutFamily(), 0x550);

  // Already of the family: nothing changes, not even the parameters set since.
  mem->SetRetentiveRCount(77);
  // The system sum is stale now, because the count was changed without an update. Comparing the
  // whole image therefore also shows that the early return does not refresh the sums.
  std::vector<uint8_t> before(mem->Image, mem->Image + TPLCMem::kImageSize);
  mem->ConvertToLayout550();
  EXPECT_EQ(std::memcmp(before.data(), mem->Image, before.size()), 0);

  mem->ConvertToLayout500();
  EXPECT_EQ(std::memcmp(mem->Image, "VKS40109", 8), 0);
  EXPECT_EQ(mem->Word(260), 0x0F00);
  EXPECT_EQ(mem->Word(272), 0xA400);
  EXPECT_EQ(mem->Word(280), 0xA9FF);
  EXPECT_EQ(mem->Word(282), 0xF000);
  // The 77 set above is lost: a real conversion puts in the target family's own counts.
  EXPECT_EQ(mem->Word(480), 128);
  EXPECT_EQ(mem->Word(476), 150);
  EXPECT_EQ(mem->Image[488], 32);

  // Set by hand, since the earlier conversion left the flag at 0 and keeping could not be told
  // from clearing.
  mem->Image[257] = 1;
  mem->ConvertToLayout400();
  EXPECT_EQ(std::memcmp(mem->Image, "VKS40003", 8), 0);
  EXPECT_EQ(mem->Image[256], 0x43) << "the 0x400 converter keeps the format mark";
  EXPECT_EQ(mem->Image[257], 1) << "and the syntax flag";
  EXPECT_EQ(mem->Word(260), 0x4F00);
  EXPECT_EQ(mem->Word(280), 0xBFFF);
  EXPECT_EQ(std::memcmp(mem->Image + 500, "////\2\2", 6), 0);
  EXPECT_EQ(mem->Image[488], 140);
}

TEST(ImageConverters, RaiseALowFormatMarkToC) {
  auto mem = MakeImage(64, 0x400);
  ASSERT_EQ(mem->Image[256], 0x40);
  mem->ConvertToLayout500();
  EXPECT_EQ(mem->Image[256], 'C');
}

TEST(ImageSums, UsedFreeAndProgramSumFollowTheProgram) {
  auto mem = MakeImage(16, 0x400);
  // Main program of two words, end mark, one subroutine word, end mark.
  const uint8_t code[] = {0x40, 0x00, 0xC1, 0x00, 0xFF, 0xFF, 0x60, 0x01, 0xFF, 0xFF};
  std::memcpy(mem->Image + 512, code, sizeof code);
  mem->SubStart = 518;
  // Offset of the last end mark, not of the byte behind it. Use is (520 - 512) / 2 - 1 = 3 words:
  // the mark that closes the main program is taken off and the last one lies outside the range.
  mem->ProgramEnd = 520;
  mem->UpdateChecksums(true, 0);
  EXPECT_EQ(mem->Image[257], 0);
  EXPECT_EQ(mem->Word(268), 518);
  EXPECT_EQ(mem->Word(270), 520);
  EXPECT_EQ(mem->GetProgramUsed(), 3);
  EXPECT_EQ(mem->GetProgramFree(), 0x4F00 - 3 - 1);
  // Words read low byte first: 0x0040 + 0x00C1 + 0xFFFF + 0x0160.
  EXPECT_EQ(mem->Word(202), uint16_t(0x0040 + 0x00C1 + 0xFFFF + 0x0160));
  // The sum wraps at 16 bits: 0x0040 + 0x00C1 = 0x0101, plus 0xFFFF gives 0x0100, plus 0x0160
  // gives 0x0260. The byte form keeps the low half, 0x60. The inner end mark counts, the closing
  // one at 520 does not.
  EXPECT_EQ(mem->GetProgramSumByte(), uint8_t(0x0040 + 0x00C1 + 0xFFFF + 0x0160));
}

TEST(ImageSums, VectorAndRORSumsCoverTheAreasInUse) {
  auto mem = MakeImage(16, 0x400);
  // The vector sum starts at the vector head, so the head must be lowered by two slots before
  // their words 0x0200 and 0x0300 can count.
  mem->SetVectorHead(0xA7FC);
  mem->SetWord(0xA7FC, 0x0200);
  mem->SetWord(0xA7FE, 0x0300);
  mem->SetRORSize(2);
  mem->SetWord(0xA800, 5);
  mem->SetWord(0xA802, 6);
  mem->UpdateChecksums(false);
  EXPECT_EQ(mem->Word(204), 0x0500);
  EXPECT_EQ(mem->Word(206), 11);
  // The system sum covers 208-511, not the sums themselves.
  uint16_t sum = 0;
  for (uint32_t i = 208; i < 512; i += 2) sum = uint16_t(sum + mem->Word(i));
  EXPECT_EQ(mem->Word(200), sum);
}

TEST(ImageSums, OldLayoutProgramSumAgreesWithTheEngines) {
  // A few networks built by the engine into its own old-layout image.
  const uint8_t program[] = {0x40, 0x00, 0xC1, 0x00, 0x40, 0x01, 0x80, 0x02, 0xC1, 0x01, 0xFF, 0xFF};
  // The engine reads the code as 16-bit words, and a plain byte array need not start at an even
  // address.
  alignas(2) uint8_t code[sizeof program];
  std::memcpy(code, program, sizeof program);
  std::vector<uint8_t> engineImage(0x10000);
  // Generation 3 with OS 0x3FF makes the engine build in the old layout, with the ladder at 10240.
  SetLadSysPara(0, 3, 0x3FF, 0);
  ASSERT_TRUE(
      MovCodeToLadBuf(CodeWords(code), sizeof code / 2, engineImage.data(), int32_t(engineImage.size())));
  ASSERT_EQ(engineImage[0x67FA], 5) << "the engine marks an MA program";

  auto mem = MakeImage(16, 0x3F0);
  std::memcpy(mem->Image, engineImage.data(), TPLCMem::kImageSize);
  // The copy carries the bytes of the image but not the object's own fields, so the end has to be
  // set by hand: 10240 + 12 = 10252.
  mem->ProgramEnd = uint16_t(10240 + sizeof program);
  // Cleared so that the match below cannot come from the engine's sum that was copied along with
  // the image.
  mem->Image[0x67FB] = 0;
  mem->UpdateChecksums(false);
  EXPECT_EQ(mem->Image[0x67FB], engineImage[0x67FB]) << "both sums run up to and include 0x67FA";
}

// The header bytes give an OS version when multiplied by 16: 0x47 demands 0x470, 0x48 demands
// 0x480. The answer is the larger of that floor and what the engine finds in the code. In the
// second case the mark 0x47 does not count at 0x420, so the floor falls back to 0x400 from the
// required-OS byte.
TEST(ImageRequiredOS, HeaderBytesRaiseTheEnginesAnswer) {
  struct Case {
    uint16_t os;
    uint8_t formatMark, requiredOS;
    uint16_t floor;  // what the header bytes alone demand
  };
  const Case cases[] = {
      {0x460, 0x47, 0x40, 0x470},  // from 0x430 the format mark counts
      {0x420, 0x47, 0x40, 0x400},  // below 0x430 it does not
      {0x460, 0x40, 0x48, 0x480},  // the required-OS byte always counts
      {0x420, 0x40, 0x45, 0x450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.os);
    auto mem = MakeImage(16, c.os);
    mem->Image[256] = c.formatMark;
    mem->Image[258] = c.requiredOS;
    SetLadSysPara(0, mem->GetModelGeneration(), c.os, 0);
    // Asked after both header bytes are written, so that the engine sees the same image as
    // GetRequiredOSVersion.
    const uint16_t engine = GetLadVer(CodeWords(mem->Image), mem->GetMemWords());
    EXPECT_EQ(mem->GetRequiredOSVersion(), std::max(engine, c.floor));
  }
  auto old = MakeImage(16, 0x3F0);
  old->Image[0x67A7] = 'S';
  SetLadSysPara(0, old->GetModelGeneration(), 0x3F0, 0);
  EXPECT_EQ(old->GetRequiredOSVersion(), GetLadVer(CodeWords(old->Image), old->GetMemWords()))
      << "the old layout takes the engine's answer as it is";
}

}  // namespace
