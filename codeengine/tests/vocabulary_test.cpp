// The engine's vocabulary: interrupt label names and vector slots, symbolic
// operand names, search names of functions, image facts and OS rules.
#include "vocab/Vocabulary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/WordBE.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "quillcore/Quillcore18.h"

namespace quillcore {
namespace {

// The exports' workspace: SetPLCCode keeps the configuration block there.
Workspace& Ws() { return EngineWorkspace(); }

// A V4.0 image built by the engine, loaded through SetPLCCode.
std::vector<uint16_t> LoadV4(uint16_t os, void (*edit)(uint8_t*) = nullptr) {
  // The system parameters come first because the header is built for the OS they name;
  // VectorTableBase and the other queries of a test then work under the same setting.
  SetLadSysPara(0, 5, os, 0);
  LoadImage(Ws().image, nullptr, 0);
  BuildImageHeader(Ws(), 3);
  // The edit falls between building the header and copying the bytes out, so it changes a finished
  // header and still reaches SetPLCCode through the copy.
  if (edit) edit(Ws().image.bytes);
  std::vector<uint16_t> img(kImageWords);
  std::memcpy(img.data(), Ws().image.bytes, kImageBytes);
  // SetPLCCode answers false when it takes the image. EXPECT is used since ASSERT's bare return
  // does not compile in a function that returns a value.
  EXPECT_FALSE(SetPLCCode(img.data(), kImageWords));
  return img;
}

// An old-layout image whose tag makes it a V2.0 image (generation 512).
void LoadV20() {
  SetLadSysPara(0, 2, 0x200, 0);
  std::vector<uint8_t> bytes(kImageBytes, 0xFF);
  const uint16_t code[1] = {0xFFFF};
  ASSERT_TRUE(MovCodeToLadBuf(code, 1, bytes.data(), kImageBytes));
  // The tag is written after MovCodeToLadBuf, which gets the whole buffer, so nothing that call
  // stores there can replace it.
  bytes[kOldTag] = 0xFF;
  std::vector<uint16_t> img(kImageWords);
  std::memcpy(img.data(), bytes.data(), kImageBytes);
  ASSERT_FALSE(SetPLCCode(img.data(), kImageWords));
}

// Runs first: before any configuration block was saved every slot is a counter.
TEST(Vocabulary, WithoutASavedConfigurationBlockEverySlotIsACounter) {
  // All tests share one workspace and a LoadV4 leaves its configuration block behind, so this
  // holds only while the test runs ahead of the loading ones, as gtest's default declaration order
  // gives.
  for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(IsTimerSlot(Ws(), slot));
  EXPECT_EQ(SymbolicOperandName(Ws(), 144, 2), "HSC2");
  EXPECT_EQ(HscNameToTimer(Ws(), "HST1I"), "HSC1I");
}

TEST(Vocabulary, InterruptLabelSlots) {
  LoadV4(0x400);
  const int base = VectorTableBase();
  EXPECT_EQ(base, 304);
  EXPECT_EQ(VectorOfName(Ws().image, "INT0", false), VectorOfName(Ws().image, "X0+I", false));
  EXPECT_EQ(VectorOfName(Ws().image, "INT0", false) - base, 16);
  EXPECT_EQ(VectorOfName(Ws().image, "10MS", false) - base, 42);
  EXPECT_EQ(VectorOfName(Ws().image, "HST2I", false) - base, 4);
  EXPECT_EQ(VectorOfName(Ws().image, "PSO3I", false) - base, 106);
  EXPECT_EQ(VectorOfName(Ws().image, "X15-I", false) - base, 94);
  // A result of 0 means the name has no vector; it cannot be mistaken for a slot, as the table
  // starts at 304.
  EXPECT_EQ(VectorOfName(Ws().image, "START", false), 0);
  LoadV20();
  EXPECT_EQ(ImageGeneration(Ws().image), 512);
  // The slot depends on the image's generation: 10MS is at offset 42 in the V4.0 image and at 32
  // here.
  EXPECT_EQ(VectorOfName(Ws().image, "10MS", false) - VectorTableBase(), 32);
  EXPECT_EQ(VectorOfName(Ws().image, "100MS", false) - VectorTableBase(), 50);
  // With the OS check on and no V3.00 features only the first list is known.
  SetLadSysPara(0, 2, 0x200, 0x80);
  // The last argument asks for the OS check: the same name in the same image is unknown with it
  // and found without it.
  EXPECT_EQ(VectorOfName(Ws().image, "INT8", true), 0);
  EXPECT_NE(VectorOfName(Ws().image, "INT8", false), 0);
}

TEST(Vocabulary, ReservedNamesAndV3Vectors) {
  LoadV4(0x400);
  EXPECT_TRUE(IsReservedIntName(Ws(), "HSC5I"));
  EXPECT_TRUE(IsReservedIntName(Ws(), "X3-I"));
  EXPECT_TRUE(IsReservedIntName(Ws(), "10MSI"));
  // INT0 is not reserved although it shares its vector with X0+I: the test is on the spelling, not
  // on the slot.
  EXPECT_FALSE(IsReservedIntName(Ws(), "INT0"));
  Ws().facts.requiredOS = 0x200;
  NeedsV3Vector(Ws().facts, VectorOfName(Ws().image, "INT9", false), "INT9");
  EXPECT_EQ(Ws().facts.requiredOS, 0x300);
  // Set back because the INT9 call raised it to 0x300, which would hide whether INT3 raises it
  // too.
  Ws().facts.requiredOS = 0x200;
  NeedsV3Vector(Ws().facts, VectorOfName(Ws().image, "INT3", false), "INT3");
  EXPECT_EQ(Ws().facts.requiredOS, 0x200);
}

TEST(Vocabulary, SymbolicOperandNames) {
  LoadV4(0x400);
  const struct {
    // The kind decides which texts are known: HSTA is 4 under kind 141 but -1, not a name, under
    // 144. HS without a digit still gives slot 0.
    int kind;
    const char* text;
    int value;
  } kCases[] = {
      {143, "HST2I", 39}, {143, "HSC2I", 39}, {143, "X15-I", 2},  {143, "X0+I", 33},
      {143, "INT15-", 2}, {143, "INT0", 33},  {143, "HSTAI", 43}, {143, "?", -1},
      {142, "CV", 0},     {142, "PV", 1},     {142, "XV", -1},    {144, "HSC3", 3},
      {144, "HS", 0},     {141, "HSTA", 4},   {144, "HSTA", -1},  {143, "INT16", -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(SymbolicOperandValue(Ws(), c.kind, c.text), c.value) << c.text;
  // Several texts share a value, but the way back gives one spelling: 2 comes from both X15-I and
  // INT15- and returns as X15-I.
  EXPECT_EQ(SymbolicOperandName(Ws(), 143, 2), "X15-I");
  EXPECT_EQ(SymbolicOperandName(Ws(), 143, 41), "HSC0I");
  EXPECT_EQ(SymbolicOperandName(Ws(), 142, 1), "PV");
}

TEST(Vocabulary, HighSpeedCounterModeByte) {
  // 0x0E is 1110 in binary: bit 0 is clear for slot 0, while bit 1 is set and keeps slot 1 a
  // counter.
  LoadV4(0x400, [](uint8_t* img) { img[420] = 0x0E; });  // slot 0 clear: a timer
  EXPECT_TRUE(IsTimerSlot(Ws(), 0));
  EXPECT_FALSE(IsTimerSlot(Ws(), 1));
  EXPECT_EQ(SymbolicOperandName(Ws(), 144, 0), "HST0");
  EXPECT_EQ(HscNameToTimer(Ws(), "HSC0I"), "HST0I");
  // Value 41 reads HSC0I while slot 0 is a counter; the name follows the saved mode byte, not the
  // number alone.
  EXPECT_EQ(SymbolicOperandName(Ws(), 143, 41), "HST0I");
  // Loading again replaces the saved configuration block, so slot 0 turns back into a counter.
  LoadV4(0x400, [](uint8_t* img) { img[420] = 0xFF; });
  EXPECT_FALSE(IsTimerSlot(Ws(), 0));
}

TEST(Vocabulary, InterruptInputs) {
  const struct {
    // Two neighbouring indexes share a byte and read it differently: 0x80 is on for index 3 and
    // off for 2, 0x05 on for 19 and off for 18.
    int index;
    uint8_t byte;
    bool on;
  } kCases[] = {
      {2, 0x81, true},  {2, 0x80, false}, {3, 0x80, true},   {3, 0x82, true},
      {18, 0x06, true}, {19, 0x05, true}, {18, 0x05, false}, {4, 0x06, false},
  };
  for (const auto& c : kCases) {
    // LoadV4 takes a plain function pointer, which a capturing lambda cannot become; statics reach
    // the lambda without a capture and must be set before each load.
    static uint8_t value;
    static int index;
    value = c.byte;
    index = c.index;
    LoadV4(0x400, [](uint8_t* img) {
      const bool low = index >= 18;
      // Integer division puts each pair on one byte: indexes 2 and 3 go to 412, 4 to 413, and 18
      // and 19 to 464.
      img[(low ? 464 : 412) + (index - (low ? 18 : 2)) / 2] = value;
    });
    EXPECT_EQ(InterruptInputEnabled(Ws().image, c.index), c.on) << c.index << " " << int(c.byte);
  }
}

TEST(Vocabulary, SearchNamesOfFunctions) {
  SetLadSysPara(0, 4, 0x400, 0);
  std::string text = "F8";
  int n = -1;
  EXPECT_TRUE(FunctionOfText(text, &n));
  EXPECT_EQ(n, 8);
  EXPECT_EQ(text, "MOV");
  // The text is set anew before each call because FunctionOfText rewrites it in place, as F8
  // became MOV above.
  text = "F222";
  EXPECT_FALSE(FunctionOfText(text, &n));
  // Trailing blanks do not count in the match, so a padded name finds its function.
  text = "ADD  ";
  EXPECT_TRUE(FunctionOfText(text, &n));
  EXPECT_EQ(n, 11);
  text = "MOV  ";
  EXPECT_TRUE(FunctionOfText(text, &n));
  EXPECT_EQ(n, 8);
  text = "BITRD";
  EXPECT_TRUE(FunctionOfText(text, &n));
  EXPECT_EQ(n, 40);
  EXPECT_EQ(MnemonicText(true, 8), "08 _.MOV");
  EXPECT_EQ(MnemonicText(false, 8), "MOV");
  // A number without a mnemonic gives an empty text.
  EXPECT_EQ(MnemonicText(false, 38), "");
}

TEST(Vocabulary, InstructionOsRules) {
  const struct {
    uint16_t os;
    uint8_t flags;
    int number;
    bool off;
  } kCases[] = {
      {0x520, 0x00, 84, true},                              // refused in the 0x500 family whatever the switch
      {0x520, 0x00, 23, false},                             // the switch is off
      {0x505, 0x80, 23, true},                              // needs 0x510 there
      {0x520, 0x80, 23, false},  {0x530, 0x80, 160, true},  // needs 0x535
      {0x551, 0x80, 150, true},                             // needs 0x552
      {0x552, 0x80, 150, false}, {0x400, 0x80, 72, true},   // up to 0x400 only
      {0x3FF, 0x80, 72, false},  {0x200, 0x80, 22, true},   // BREAK from 0x360
  };
  for (const auto& c : kCases) {
    // The OS and the switch (0x80 in the flags) are set for each row, since the check takes only
    // the instruction number as an argument.
    SetLadSysPara(0, 5, c.os, c.flags);
    EXPECT_EQ(InstructionOffOS(Ws().facts, true, false, c.number, false), c.off)
        << std::hex << c.os << " " << std::dec << c.number;
  }
  SetLadSysPara(0, 5, 0x400, 0x80);
  // Cleared first so that 0x460 can only come from this call, whose last argument is true where
  // the table's calls pass false.
  Ws().facts.instructionOS = 0;
  InstructionOffOS(Ws().facts, true, false, 98, true);
  EXPECT_EQ(Ws().facts.instructionOS, 0x460);
}

TEST(Vocabulary, FindVectorWordSearchesDownToTheVectorHead) {
  std::vector<uint16_t> img = LoadV4(0x400, [](uint8_t* b) {
    // The vector head is stored low byte first, unlike the searched words, which are big-endian.
    WriteLE16(b, kV4VectorHead, 0xA100);
    WriteWordBE(b + 0xA200, 0x1234);
    WriteWordBE(b + 0xA300, 0x1234);
    WriteWordBE(b + 0xA050, 0x5678);  // below the vector head
  });
  int slot = 0;
  EXPECT_TRUE(FindVectorWord(Ws().image, 0x1234, &slot));
  // 0x1234 stands at 0xA200 and 0xA300; the search starts from the top, so the higher byte offset
  // is found first.
  EXPECT_EQ(slot, 0xA300);
  EXPECT_FALSE(FindVectorWord(Ws().image, 0x5678, &slot));
}

TEST(Vocabulary, RequiredOsIsHeldAt0x290WithTheOldCoding) {
  SetLadSysPara(0, 2, 0x200, 0);
  // Set after SetLadSysPara, so that the coding under test is the one given here whatever that
  // call leaves.
  gEngineParams.newCoding = false;
  Ws().facts.requiredOS = 0;
  RaiseRequiredOS(Ws().facts, 0x300);
  EXPECT_EQ(Ws().facts.requiredOS, 0x290);
  gEngineParams.newCoding = true;
  // The same request now passes 0x290, and the value held earlier does not keep it from rising to
  // 0x300.
  RaiseRequiredOS(Ws().facts, 0x300);
  EXPECT_EQ(Ws().facts.requiredOS, 0x300);
}

}  // namespace
}  // namespace quillcore
