// Program image header: layouts, the header check, the built headers, the sums
// and the configuration conversions of the old layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "check/Findings.h"
#include "frame/CopyIn.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "quillcore/Quillcore18.h"

namespace quillcore {
namespace {

// The exports' workspace, whose check results and header fields the tests read.
Workspace& Ws() { return EngineWorkspace(); }

// A caller's image: 32,768 code words whose bytes are the image bytes.
struct Image {
  std::vector<uint16_t> words = std::vector<uint16_t>(kImageWords, 0xFFFF);
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words.data()); }
  void SetLE(int offset, uint16_t v) { WriteLE16(bytes(), offset, v); }
  uint16_t LE(int offset) { return ReadLE16(bytes(), offset); }
  void SetCode(int byteOffset, std::initializer_list<uint16_t> code) {
    for (uint16_t w : code) {
      bytes()[byteOffset++] = uint8_t(w >> 8);
      bytes()[byteOffset++] = uint8_t(w);
    }
  }
};

// A V4.0 image as the engine builds it for an OS version.
Image V4Image(uint16_t os) {
  SetLadSysPara(0, 5, os, 0);
  LoadImage(Ws().image, nullptr, 0);
  BuildImageHeader(Ws(), 3);
  Image img;
  std::memcpy(img.bytes(), Ws().image.bytes, kImageBytes);
  return img;
}

// An old-layout (V3.0, tag "S") image holding code at byte 10240.
Image OldImage(std::initializer_list<uint16_t> code) {
  std::vector<uint16_t> program;
  Image words;
  words.SetCode(0, code);
  Image img;
  EXPECT_TRUE(MovCodeToLadBuf(words.words.data(), int32_t(code.size()), img.bytes(), kImageBytes));
  return img;
}

bool HasHeaderFinding() {
  for (int i = 0; i < Ws().check.count; ++i)
    if (FindingNumber(Ws().check.findings[i]) == 1) return true;
  return false;
}

TEST(Header, V4SignatureAndTagMakeAV4ImageWhateverTheTagText) {
  Image img = V4Image(0x550);
  std::memcpy(img.bytes(), "XXXXXXXX", 8);
  ASSERT_EQ(img.bytes()[256], 'C');
  EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);
  EXPECT_EQ(gEngineParams.ladVersion, 3);
  EXPECT_TRUE(gEngineParams.newCoding);
  EXPECT_EQ(Ws().program.progEndWord, 0x101);
}

TEST(Header, InvalidV4Fields) {
  struct Case {
    const char* name;
    uint16_t os;
    int offset;
    uint16_t value;
    int want;
  };
  const Case kCases[] = {
      {"ProgramEndBelowSubStart", 0x400, kV4ProgEnd, 0x0200, 1},
      {"RorLength3073", 0x400, kV4RorLength, 3073, 1},
      {"RorLength3072", 0x400, kV4RorLength, 3072, 0},
      {"RorLength257In500Family", 0x520, kV4RorLength, 257, 1},
      {"ProgramStartBelow512", 0x400, kV4ProgStart, 0x01FE, 1},
      {"VectorHeadPastRorArea", 0x400, kV4VectorHead, 0xA802, 1},
      {"CommentHeadTooLow", 0x550, kV4CommentHead, 0xC000, 1},
      {"SubStartPastLimit", 0x520, kV4SubStart, 0x2000, 1},
  };
  for (const Case& c : kCases) {
    Image img = V4Image(c.os);
    img.SetLE(c.offset, c.value);
    EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), c.want) << c.name;
    EXPECT_EQ(HasHeaderFinding(), c.want == 1) << c.name;
  }
}

TEST(Header, MissingSignatureOrUnknownTag) {
  Image img = V4Image(0x400);
  img.bytes()[511] = 0;
  EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 1);
  img = V4Image(0x400);
  img.bytes()[256] = 'Q';  // read as V4.0 with warning 106; the syntax byte still starts the flag
  EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);
  EXPECT_EQ(Ws().check.count, 1);
  EXPECT_EQ(FindingNumber(Ws().check.findings[0]), 106);
  EXPECT_EQ(FindingKindOf(Ws().check.findings[0]), FindingKind::InstructionWarning);
  EXPECT_EQ(Ws().check.errors, 0);
  EXPECT_TRUE(Ws().check.passed);
}

TEST(Header, SyntaxByteStartsTheResultFlag) {
  Image img = V4Image(0x400);
  EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);
  EXPECT_TRUE(Ws().check.passed);
  img.bytes()[kV4Syntax] = 0;
  EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);
  EXPECT_FALSE(Ws().check.passed);
}

TEST(Header, OldLayoutChecks) {
  SetLadSysPara(0, 3, 0x300, 0);
  Image img = OldImage({0x6000, 0xC100, 0xFFFF});
  EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0);
  EXPECT_EQ(gEngineParams.ladVersion, 1);
  EXPECT_EQ(Ws().program.mainNetworks, 1);
  EXPECT_EQ(Ws().program.progStartWord, 5120);
  EXPECT_EQ(Ws().program.subStartWord, 5123);

  Image bad = img;
  bad.SetLE(kOldSystemHead, 0x6732);
  EXPECT_EQ(GetLadHeadSyntax(bad.words.data(), kImageWords), 1);
  bad = img;
  bad.SetLE(kOldLadderHead, 10240 + 6146);  // past the read-only room
  EXPECT_EQ(GetLadHeadSyntax(bad.words.data(), kImageWords), 1);
  bad = img;
  bad.bytes()[0x672F] = 0x00;  // the marker before the vector head
  EXPECT_EQ(GetLadHeadSyntax(bad.words.data(), kImageWords), 1);
}

// With the new coding an old image may not have its vector head above 0x6730
// when the program holds a label: a subprogram's label counts as well.
TEST(Header, OldLayoutVectorHeadWithLabelsInEitherSection) {
  const uint16_t kLbl[] = {0xEF53, 0x2A41, 0x2954, 0x0000};  // LBL START
  const struct {
    const char* name;
    std::initializer_list<uint16_t> code;
    int want;
  } kCases[] = {
      {"NoLabel", {0x6000, 0xC100, 0xFFFF, 0xFFFF}, 0},
      {"LabelInMain", {kLbl[0], kLbl[1], kLbl[2], kLbl[3], 0x6000, 0xC100, 0xFFFF, 0xFFFF}, 1},
      {"LabelInSubprogram", {0x6000, 0xC100, 0xFFFF, kLbl[0], kLbl[1], kLbl[2], kLbl[3], 0xFFFF}, 1},
  };
  for (const auto& c : kCases) {
    SetLadSysPara(0, 3, 0x300, 0);
    Image img = OldImage(c.code);
    ASSERT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), 0) << c.name;  // vector head 0x6730
    // Move the vector head to 0x6780 with its marker in front of it.
    img.SetLE(kOldVectorHead, 0x6780);
    img.bytes()[0x677E] = 0x00;
    img.bytes()[0x677F] = 0xFF;
    EXPECT_EQ(GetLadHeadSyntax(img.words.data(), kImageWords), c.want) << c.name;
  }
}

TEST(Header, MovCodeToLadBufRefusesASmallBufferAndTouchesNothing) {
  std::vector<uint8_t> buffer(65535, 0x5A);
  const uint16_t code[2] = {0x0060, 0xFFFF};
  EXPECT_FALSE(MovCodeToLadBuf(code, 2, buffer.data(), 65535));
  for (uint8_t b : buffer) ASSERT_EQ(b, 0x5A);
}

TEST(Header, MovCodeToLadBufRefusesCodeThatWouldReachTheSystemBlock) {
  std::vector<uint16_t> code(9000, 0x0060);
  std::vector<uint8_t> buffer(kImageBytes, 0x5A);
  EXPECT_FALSE(MovCodeToLadBuf(code.data(), 9000, buffer.data(), kImageBytes));
  EXPECT_EQ(buffer[0], 0x5A);
}

// The program area of the built image ends at the system block's marker
// (0x672E): 8,087 words fill it exactly, one more is refused.
TEST(Header, MovCodeToLadBufFillsTheProgramAreaUpToTheSystemBlock) {
  constexpr int kRoom = (0x672E - 10240) / 2;
  std::vector<uint16_t> code(kRoom + 1, 0x0060);
  std::vector<uint8_t> buffer(kImageBytes, 0x5A);
  ASSERT_TRUE(MovCodeToLadBuf(code.data(), kRoom, buffer.data(), kImageBytes));
  EXPECT_EQ(buffer[0x672C], 0x60);
  EXPECT_EQ(buffer[0x672E], 0x00);  // the marker stays
  EXPECT_EQ(buffer[0x672F], 0xFF);
  std::vector<uint16_t> image(kImageWords);
  std::memcpy(image.data(), buffer.data(), kImageBytes);
  EXPECT_EQ(GetLadHeadSyntax(image.data(), kImageWords), 0);
  std::fill(buffer.begin(), buffer.end(), 0x5A);
  EXPECT_FALSE(MovCodeToLadBuf(code.data(), kRoom + 1, buffer.data(), kImageBytes));
  EXPECT_EQ(buffer[0], 0x5A);
}

TEST(Header, MovCodeToLadBufBuildsAV3Image) {
  Image img = OldImage({0x6000, 0xC100});
  EXPECT_EQ(img.bytes()[kOldTag], 'S');
  EXPECT_EQ(img.LE(kOldLadderHead), 10240);
  EXPECT_EQ(img.bytes()[10240], 0x60);
  uint8_t sum = 0;
  for (int a = 10240; a < kOldProgramSum; ++a) sum = uint8_t(sum + img.bytes()[a]);
  EXPECT_EQ(img.bytes()[kOldProgramSum], sum);
}

// The V4.0 program sum covers [program start, program end): the word at the
// program end is the closing 0xFFFF and is not summed.
TEST(Header, V4ProgramSumExcludesTheEndWord) {
  Image img = V4Image(0x400);
  img.SetCode(0x200, {0x6000, 0xC100, 0xFFFF, 0xFFFF});
  img.SetLE(kV4SubStart, 0x206);
  img.SetLE(kV4ProgEnd, 0x206);
  CodeImage& image = Ws().image;
  LoadImage(image, img.words.data(), kImageWords);
  gEngineParams.ladVersion = 3;
  const uint16_t withFFFF = ProgramSum(image);
  EXPECT_EQ(withFFFF, uint16_t(0x0060 + 0x00C1 + 0xFFFF));
  WriteLE16(image.bytes, 0x206, 0x1234);  // the word at the program end
  EXPECT_EQ(ProgramSum(image), withFFFF);
  image.bytes[0x204] = 0;  // a word inside the program
  EXPECT_NE(ProgramSum(image), withFFFF);
}

TEST(Header, SumsStayInsideTheImage) {
  Image img = V4Image(0x400);
  img.SetLE(kV4VectorEnd, 0xFFFF);
  img.SetLE(kV4VectorHead, 0xA000);
  CodeImage& image = Ws().image;
  LoadImage(image, img.words.data(), kImageWords);
  gEngineParams.ladVersion = 3;
  uint16_t expect = 0;
  for (int a = 0xA000; a < 0x10000; a += 2) expect = uint16_t(expect + ReadLE16(image.bytes, a));
  EXPECT_EQ(VectorSum(image), expect);
}

TEST(Header, CorrectLadCodeFillsTheFieldsFromTheImage) {
  Image img = V4Image(0x400);
  img.SetCode(0x200, {0x6000, 0xC100, 0xFFFF, 0x6001, 0xC101, 0xFFFF});
  img.SetCode(0xA800, {0x1234});  // one read-only register
  std::vector<uint16_t> in = img.words;
  EXPECT_FALSE(CorrectLadCode(4, 0x400, 0, in.data(), kImageWords));
  Image out;
  out.words = in;
  EXPECT_EQ(out.LE(kV4VectorHead), 0xA800);  // every vector word 0xFFFF
  EXPECT_EQ(out.LE(kV4SubStart), 0x206);
  EXPECT_EQ(out.LE(kV4ProgEnd), 0x20A);
  EXPECT_EQ(out.LE(kV4Used), 10);
  EXPECT_EQ(out.LE(kV4Free), 0x4DFF - 10);
  EXPECT_EQ(out.LE(kV4RorLength), 1);
  EXPECT_EQ(out.LE(kV4CommentHead), 0xFFFE);
  EXPECT_EQ(out.LE(kV4ProgramSum), uint16_t(0x0060 + 0x00C1 + 0xFFFF + 0x0160 + 0x01C1));
  // With a vector word in use the head is that word.
  img.SetCode(0xA010, {0x0200});
  in = img.words;
  EXPECT_FALSE(CorrectLadCode(4, 0x400, 0, in.data(), kImageWords));
  out.words = in;
  EXPECT_EQ(out.LE(kV4VectorHead), 0xA010);
  // An old-layout image below V4.0: nothing is written back.
  SetLadSysPara(0, 3, 0x300, 0);
  Image old = OldImage({0x6000, 0xC100});
  in = old.words;
  EXPECT_FALSE(CorrectLadCode(3, 0x300, 0, in.data(), kImageWords));
  EXPECT_EQ(in, old.words);
}

// From OS 0x500 the build marks the image end at 0xCFFE, below the comment
// area (0xF000 / 0xE000): the comment head is searched inside the comment area,
// so the corrected header passes its own check.
TEST(Header, CorrectLadCodeFindsTheCommentHeadInsideTheCommentArea) {
  const struct {
    uint16_t os;
    int commentStart;
  } kFamilies[] = {{0x400, 0xC000}, {0x520, 0xF000}, {0x550, 0xE000}};
  for (const auto& f : kFamilies) {
    Image img = V4Image(f.os);
    std::vector<uint16_t> in = img.words;
    EXPECT_FALSE(CorrectLadCode(5, f.os, 0, in.data(), kImageWords)) << std::hex << f.os;
    Image out;
    out.words = in;
    EXPECT_EQ(out.LE(kV4CommentHead), 0xFFFE) << std::hex << f.os;
    EXPECT_EQ(GetLadHeadSyntax(out.words.data(), kImageWords), 0) << std::hex << f.os;
    // A comment marker (00 FF) inside the area is the head.
    img.SetCode(f.commentStart + 0x100, {0x00FF});
    in = img.words;
    EXPECT_FALSE(CorrectLadCode(5, f.os, 0, in.data(), kImageWords)) << std::hex << f.os;
    out.words = in;
    EXPECT_EQ(out.LE(kV4CommentHead), f.commentStart + 0x100) << std::hex << f.os;
    EXPECT_EQ(GetLadHeadSyntax(out.words.data(), kImageWords), 0) << std::hex << f.os;
  }
}

// The vector head and the read-only length are found inside the vector and
// ROR areas of the OS family (vectors from 0xA400, ROR up to 0xA9FF for OS
// 0x500-0x54F): a word outside them is no vector and no read-only register.
TEST(Header, CorrectLadCodeFindsVectorsAndReadOnlyRegistersInsideTheirAreas) {
  const struct {
    uint16_t os;
    int word;
    int field;
    uint16_t want;
  } kCases[] = {
      {0x400, 0xA100, kV4VectorHead, 0xA100}, {0x520, 0xA100, kV4VectorHead, 0xA800},
      {0x520, 0xA500, kV4VectorHead, 0xA500}, {0x550, 0xA100, kV4VectorHead, 0xA100},
      {0x400, 0xB000, kV4RorLength, 0x401},   {0x520, 0xB000, kV4RorLength, 0},
      {0x520, 0xA9FE, kV4RorLength, 256},     {0x550, 0xBFFE, kV4RorLength, 3072},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.os << " " << c.word);
    Image img = V4Image(c.os);
    img.SetCode(c.word, {0x1234});
    std::vector<uint16_t> in = img.words;
    EXPECT_FALSE(CorrectLadCode(5, c.os, 0, in.data(), kImageWords));
    Image out;
    out.words = in;
    EXPECT_EQ(out.LE(c.field), c.want);
    EXPECT_EQ(GetLadHeadSyntax(out.words.data(), kImageWords), 0);
  }
}

// A caller handing fewer than 256 words gets only those words back.
TEST(Header, CorrectLadCodeWritesNoMoreThanTheCallerHanded) {
  Image img = V4Image(0x400);
  std::vector<uint16_t> shortImage(img.words.begin(), img.words.begin() + 200);
  EXPECT_FALSE(CorrectLadCode(4, 0x400, 0, shortImage.data(), 200));
  Image out;
  std::copy(shortImage.begin(), shortImage.end(), out.words.begin());
  EXPECT_EQ(out.LE(kV4ProgEnd), 0x202);
  EXPECT_EQ(out.LE(kV4CommentHead), 0xFFFE);
}

TEST(Header, SetPlcCodeAndGetLadVer) {
  Image v4 = V4Image(0x400);
  EXPECT_FALSE(SetPLCCode(v4.words.data(), kImageWords));
  EXPECT_EQ(GetLadVer(v4.words.data(), kImageWords), 0x400);
  SetLadSysPara(0, 3, 0x300, 0);
  Image old = OldImage({0x6000, 0xC100});
  EXPECT_EQ(GetLadVer(old.words.data(), kImageWords), 0x300);
  old.bytes()[kOldFlags] = 0x01;  // old coding: a V3.0 image held at 0x290
  EXPECT_EQ(GetLadVer(old.words.data(), kImageWords), 0x290);
  old.bytes()[kOldTag] = 0xFF;
  EXPECT_EQ(GetLadVer(old.words.data(), kImageWords), 0x100);
  Image broken = v4;
  broken.bytes()[508] = 0;
  EXPECT_TRUE(SetPLCCode(broken.words.data(), kImageWords));
  EXPECT_EQ(GetLadVer(broken.words.data(), kImageWords), 0);
}

TEST(Header, OldConfigurationConversions) {
  SetLadSysPara(0, 3, 0x300, 0);
  Image img = OldImage({0x6000, 0xC100});
  std::vector<uint16_t> io = img.words;
  EXPECT_FALSE(ChgLadV20ToV30(io.data(), kImageWords));  // needs 0x300 already
  EXPECT_TRUE(ChgLadV30ToV20(io.data(), kImageWords));
  Image out;
  out.words = io;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out.bytes()[kOldInputsHigh + i], 0);
  EXPECT_EQ(out.bytes()[0x67A4], 0xFF);
  EXPECT_EQ(out.bytes()[kOldTag], 'S');
  EXPECT_EQ(out.bytes()[kOldRequiredOS], 0xFF);  // 0x300 is below 0x320

  img.bytes()[kOldFlags] = 0x01;          // old coding: needs 0x290
  img.bytes()[kOldInputsLow] = 0x83;      // bit 7 with a mode in bits 0-1
  img.bytes()[kOldInputsLow + 1] = 0x11;  // group 2, mode 1
  io = img.words;
  EXPECT_TRUE(ChgLadV20ToV30(io.data(), kImageWords));
  out.words = io;
  EXPECT_EQ(out.bytes()[kOldInputsLow], 0x80);
  EXPECT_EQ(out.bytes()[kOldInputsLow + 1], 0x00);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out.bytes()[kOldInputsHigh + i], 0xFF);
  EXPECT_EQ(out.bytes()[kOldTag], 0xFF);

  Image v4 = V4Image(0x400);
  io = v4.words;
  EXPECT_FALSE(ChgLadV30ToV20(io.data(), kImageWords));
  EXPECT_EQ(io, v4.words);
}

}  // namespace
}  // namespace quillcore
