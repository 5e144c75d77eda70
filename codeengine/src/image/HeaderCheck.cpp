// The header check of the working image.

#include <cstring>

#include "check/Findings.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "image/ProgramWalk.h"
#include "tables/Patching.h"

namespace quillcore {

namespace {

constexpr int kHeaderFinding = 1;
constexpr int kUnknownTagFinding = 106;
constexpr uint8_t kSignature[4] = {0x55, 0xAA, 0x00, 0xFF};

bool HasSignature(const CodeImage& image, int offset) {
  return std::memcmp(image.bytes + offset, kSignature, 4) == 0;
}

// What a tag stands for; areaStart is the byte offset where the program area begins.
struct Layout {
  uint8_t ladVersion;
  bool compact;
  uint16_t areaStart;
};

// Layout named by the tag character; false for a character outside the table.
bool LayoutOfTag(uint8_t tag, Layout* l) {
  switch (tag) {
    case 0x40:
    case 'C':
      *l = {3, false, 512};
      return true;
    case 'S':
      *l = {1, false, 10240};
      return true;
    case 'T':
      *l = {1, true, 256};
      return true;
    case 'U':
      *l = {2, false, 10240};
      return true;
    case 'V':
      *l = {2, true, 256};
      return true;
    case 0xFF:
      *l = {0, false, 10240};
      return true;
    // The layout is filled in here too, because CheckImageHeader goes on with it whatever the
    // result.
    default:
      *l = {3, false, 512};
      return false;
  }
}

// program, rorEnd and rorLength are the highest values allowed, vectorHead and commentHead the
// lowest.
struct V4Limits {
  uint16_t program, vectorHead, commentHead, rorEnd;
  int32_t rorLength;
};

// The ROR limits agree with each other: 0xA800-0xA9FF holds 256 words, 0xA800-0xBFFF holds 3072.
V4Limits LimitsFor(uint16_t os) {
  if (os >= 0x500 && os <= 0x54F) return {0x1FFF, 0xA400, 0xF000, 0xA9FF, 256};
  if (os >= 0x550) return {0x3FFF, 0xA000, 0xE000, 0xBFFF, 3072};
  return {0x9FFF, 0xA000, 0xC000, 0xBFFF, 3072};
}

// Copies the fields and sets engine parameters before it judges anything, so both are changed even
// when it returns false. The limits come from osVersion, which must be set beforehand.
bool ReadV4(const CodeImage& image, ProgramInfo& p) {
  const uint8_t* img = image.bytes;
  p.progStart = ReadLE16(img, kV4ProgStart);
  p.subStart = ReadLE16(img, kV4SubStart);
  p.progEnd = ReadLE16(img, kV4ProgEnd);
  p.vectorHead = ReadLE16(img, kV4VectorHead);
  p.vectorEnd1 = ReadLE16(img, kV4VectorEnd) + 1u;
  p.commentHead = ReadLE16(img, kV4CommentHead);
  p.rorStart = ReadLE16(img, kV4RorStart);
  p.rorEnd = ReadLE16(img, kV4RorEnd);
  p.rorLength = ReadLE16(img, kV4RorLength);
  p.syntaxByte = img[kV4Syntax];
  p.stepByte = img[kV4StepByte];
  p.flagsByte = img[kV4Flags];
  p.programSum = ReadLE16(img, kV4ProgramSum);
  p.vectorSum = ReadLE16(img, kV4VectorSum);
  p.rorSum = ReadLE16(img, kV4RorSum);
  p.timers001 = ReadLE16(img, kV4Timers001);
  p.timers01 = ReadLE16(img, kV4Timers01);
  gEngineParams.newCoding = true;
  gEngineParams.needsMC = (p.flagsByte & 0x02) != 0;
  gEngineParams.rorLength = p.rorLength;

  const V4Limits L = LimitsFor(gEngineParams.osVersion);
  // The program must lie in order: 512 <= start <= subprograms <= end <= limit. Equal positions
  // pass, as in a fresh header with 0x200, 0x202, 0x202. A vector head equal to kRorArea also
  // passes and means an empty area.
  return p.progStart >= 512 && p.progStart <= L.program && p.subStart >= p.progStart &&
         p.subStart <= L.program && p.progEnd >= p.subStart && p.progEnd <= L.program &&
         p.vectorHead >= L.vectorHead && p.vectorHead <= kRorArea && p.commentHead >= L.commentHead &&
         p.rorStart >= kRorArea && p.rorEnd <= L.rorEnd && p.rorLength >= 0 && p.rorLength <= L.rorLength;
}

// Needs p.areaStart from the tag's layout. Like ReadV4, it sets parameters before its checks, so
// they change on failure too.
bool ReadOld(const CodeImage& image, ProgramInfo& p) {
  const uint8_t* img = image.bytes;
  const uint16_t systemHead = ReadLE16(img, kOldSystemHead);
  p.commentHead = ReadLE16(img, kOldCommentHead);
  p.vectorHead = ReadLE16(img, kOldVectorHead);
  p.progStart = ReadLE16(img, kOldLadderHead);
  p.syntaxByte = img[kOldSyntax];
  p.stepByte = img[kOldStepByte];
  p.flagsByte = img[kOldFlags];
  p.programSum = img[kOldProgramSum];
  // The old header has no length field: the ROR words fill the gap before the program. A start of
  // 10340 in an area from 10240 gives 50 words. A start below the area gives a negative length,
  // which is clamped for the parameters and refused below.
  p.rorLength = (p.progStart - p.areaStart) / 2;
  // The flag bit serves as the ninth bit of the count: a byte of 50 with bit 7 set means 306.
  p.timers001 = static_cast<uint16_t>(img[kOldTimers001] + ((p.flagsByte & 0x80) ? 256 : 0));
  p.timers01 = static_cast<uint16_t>(img[kOldTimers01] + ((p.flagsByte & 0x40) ? 256 : 0));
  gEngineParams.bit3Coding = (p.flagsByte & 0x01) != 0;
  gEngineParams.needsMC = (p.flagsByte & 0x02) != 0;
  gEngineParams.newCoding = (p.flagsByte & 0x04) != 0;
  gEngineParams.rorLength = p.rorLength > 0 ? p.rorLength : 0;
  SetBit3Defaults(gEngineParams.bit3Coding);

  if (systemHead != 0x6730) return false;
  // 6144 bytes are 3072 ROR words, the maximum. This bound also keeps the start of the walk below
  // inside the image.
  if (p.progStart < p.areaStart || p.progStart > p.areaStart + 6144) return false;
  if (p.progStart + 2 >= p.vectorHead) return false;
  // Only programs with LBL, JMP, CALL or text definitions restrict the vector head: at most 0x6730
  // with the new coding, exactly 0x6780 without it.
  if (ProgramHasFlowInstructions(image, p.progStart / 2)) {
    if (gEngineParams.newCoding ? p.vectorHead > 0x6730 : p.vectorHead != 0x6780) return false;
  }
  if (p.progStart + 2 >= p.commentHead) return false;
  // The comment head may at most point at the 0x00 0xFF pair that the last line requires below the
  // vector head.
  if (p.commentHead >= p.vectorHead - 1) return false;
  return img[p.vectorHead - 2] == 0x00 && img[p.vectorHead - 1] == 0xFF;
}

}  // namespace

// Low byte first: bytes 34 12 (hex) read as 0x1234. The offset is not checked, so offset + 1 must
// lie inside the image.
uint16_t ReadLE16(const uint8_t* image, int offset) {
  return static_cast<uint16_t>(image[offset] | (image[offset + 1] << 8));
}

void WriteLE16(uint8_t* image, int offset, uint16_t value) {
  image[offset] = static_cast<uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Picks the layout from the tag, reads and checks its fields, then walks the networks. The layout
// parameters are replaced even when the header turns out invalid.
int CheckImageHeader(Workspace& ws) {
  const CodeImage& image = ws.image;
  ProgramInfo& p = ws.program;
  // Clears the last image's values, so fields the layout lacks, such as subStart in the old ones,
  // read as 0.
  p = ProgramInfo{};
  const bool v4Signature = HasSignature(image, kV4Signature);
  // The signature at 508 only decides which tag byte is read; the layout comes from the tag.
  p.tag = image.bytes[v4Signature ? kV4Tag : kOldTag];
  Layout layout;
  const bool knownTag = LayoutOfTag(p.tag, &layout);
  p.ladVersion = layout.ladVersion;
  p.compact = layout.compact;
  p.areaStart = layout.areaStart;
  gEngineParams.ladVersion = layout.ladVersion;
  gEngineParams.compactLayout = layout.compact;

  const bool v4 = layout.ladVersion == 3;
  // Checked again at the place the tag's layout expects: a tag of 0x40 found at the old position
  // selects V4.0 and fails here, since 508 holds no signature.
  const bool signature = HasSignature(image, v4 ? kV4Signature : kOldSignature);
  bool valid = signature && (v4 ? ReadV4(image, p) : ReadOld(image, p));
  // The image's syntax byte is where the check's result flag starts from.
  if (signature) ws.check.passed = p.syntaxByte != 0;
  // An unknown tag is read as V4.0 and only warned of: the check goes on and may pass.
  if (!knownTag) RecordFinding(ws.check, FindingKind::InstructionWarning, 0, kUnknownTagFinding, kNoPlace);
  if (valid) {
    // Main program networks up to its closing 0xFFFF, then the subprograms.
    p.progStartWord = p.progStart / 2;
    // The walk overwrites ws.network with each network it passes.
    const ProgramCount main = CountNetworks(image, p.progStartWord, ws.network);
    p.mainNetworks = main.networks;
    // Skips the 0xFFFF that closes the main program. A V4.0 program starting at byte 512 with no
    // networks ends at word 256, so its subprograms start at 257.
    p.subStartWord = main.endWord + 1;
    const ProgramCount sub = CountNetworks(image, p.subStartWord, ws.network);
    p.subNetworks = sub.networks;
    p.progEndWord = sub.endWord;
    // Reaching the image's end means no closing 0xFFFF was found, which makes the header invalid
    // after all.
    valid = p.progEndWord < kImageWords;
  }
  if (!valid) {
    RecordFinding(ws.check, FindingKind::ProgramError, 0, kHeaderFinding, kNoPlace);
    return 1;
  }
  return 0;
}

}  // namespace quillcore
