// The header the engine builds, the sums, and the header rewrite of the
// conversions.

#include <cstring>

#include "check/Findings.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"

namespace quillcore {
namespace {

// V4.0 header values by OS family: below 0x500, 0x500-0x54F, from 0x550.
struct V4Values {
  // Exactly eight characters, copied without a terminating zero.
  const char* tagText;
  uint8_t tag;
  uint16_t capacity, free, vectorStart, rorEnd, commentStart;
  // Number of bytes zeroed from offset 432: 32 reaches byte 463, 8 only byte 439.
  int clearedBytes;
  uint16_t mem476, mem480, mem482, mem484;
  uint8_t mem488, mem489, fill;
  bool below500;
};

// clang-format off
constexpr V4Values kV4Families[] = {
  {"VKS40003", 0x40, 0x4F00, 0x4EFF, 0xA000, 0xBFFF, 0xC000, 32, 150, 3000, 600, 500, 140, 40, 0x2F, true},
  {"VKS40109", 'C',  0x0F00, 0x0EFF, 0xA400, 0xA9FF, 0xF000,  8,  64,  128, 256, 128,  32,  8, 0x5F, false},
  {"VKS40110", 'C',  0x1F00, 0x1EFF, 0xA000, 0xBFFF, 0xE000, 32, 150, 3000, 600, 500,  48, 16, 0x5F, false},
};
// clang-format on

const V4Values& FamilyOf(uint16_t os) {
  // There is no lower bound, so an OS word of 0 takes the first row too; 0x54F is the last to take
  // the second row and 0x550 the first to take the third.
  if (os < 0x500) return kV4Families[0];
  return os <= 0x54F ? kV4Families[1] : kV4Families[2];
}

constexpr uint8_t kSignature[4] = {0x55, 0xAA, 0x00, 0xFF};

// Writes single fields into the working image; bytes it does not name keep what they held.
// ladVersion must already be 3, because StoreProgramSum picks its layout and sum from it.
void BuildV4(Workspace& ws) {
  uint8_t* img = ws.image.bytes;
  const V4Values& v = FamilyOf(gEngineParams.osVersion);
  std::memcpy(img, v.tagText, 8);
  img[128] = 0x44;
  img[129] = 0x69;
  img[kV4Tag] = v.tag;
  img[kV4Syntax] = 1;
  img[kV4RequiredOS] = 0x40;
  img[kV4Flags] = 0;
  WriteLE16(img, 260, v.capacity);
  WriteLE16(img, kV4Used, 0);
  WriteLE16(img, kV4Free, v.free);
  WriteLE16(img, kV4ProgStart, 0x0200);
  // An empty main program is just its closing word at 0x200, so the subprograms start two bytes
  // later, at 0x202, and end there as well. The closing words themselves are not written here.
  WriteLE16(img, kV4SubStart, 0x0202);
  WriteLE16(img, kV4ProgEnd, 0x0202);
  WriteLE16(img, kV4VectorStart, v.vectorStart);
  WriteLE16(img, kV4VectorEnd, 0xA7FF);
  // The head stands one past the inclusive end 0xA7FF, which is how VectorSum recognises an empty
  // area.
  WriteLE16(img, kV4VectorHead, 0xA800);
  WriteLE16(img, kV4RorStart, 0xA800);
  WriteLE16(img, kV4RorEnd, v.rorEnd);
  WriteLE16(img, kV4CommentStart, v.commentStart);
  WriteLE16(img, 284, 0xFFFF);
  WriteLE16(img, kV4CommentHead, 0xFFFE);
  std::memset(img + 432, 0, v.clearedBytes);
  WriteLE16(img, 474, 50);
  // With 50 in the word before, the first row's 150 puts T0-T49 on 0.01 s and T50-T199 on 0.1 s.
  WriteLE16(img, 476, v.mem476);
  WriteLE16(img, kV4RorLength, 0);
  WriteLE16(img, 480, v.mem480);
  WriteLE16(img, 482, v.mem482);
  WriteLE16(img, 484, v.mem484);
  img[488] = v.mem488;
  img[489] = v.mem489;
  img[490] = 0xFF;
  img[kV4StepByte] = 0;
  img[493] = 0;
  std::memset(img + 500, v.fill, 4);
  if (v.below500) {
    img[504] = 2;
    img[505] = 2;
  }
  std::memcpy(img + kV4Signature, kSignature, 4);
  const int last = v.below500 ? 0xFFFE : 0xCFFE;
  img[last] = 0x00;
  img[last + 1] = 0xFF;
  // Needs the program start and end written above: from 0x200 to 0x202 it sums the single word at
  // 0x200.
  StoreProgramSum(ws.image);
  // Both area sums are copied from ws.program, not computed from the image, so they must be set
  // there before the build.
  WriteLE16(img, kV4VectorSum, ws.program.vectorSum);
  WriteLE16(img, kV4RorSum, ws.program.rorSum);
}

void BuildOld(CodeImage& image, uint8_t tag) {
  uint8_t* img = image.bytes;
  if (tag != 0xFF) std::memset(img + kOldInputsHigh, 0, 8);
  img[kOldTag] = tag;
  // Clears 0x67B0-0x67CF; the next call goes on from 0x67D0 to 0x67D7, ending just below the
  // system head field.
  std::memset(img + 0x67B0, 0, 32);
  std::memset(img + kOldInputsLow, 0, 8);
  // ReadOld demands the bytes 0x00 0xFF directly below the vector head, here 0x6730, and the
  // comment head points at the first of them.
  img[0x672E] = 0x00;
  img[0x672F] = 0xFF;
  WriteLE16(img, kOldSystemHead, 0x6730);
  WriteLE16(img, kOldCommentHead, 0x672E);
  WriteLE16(img, kOldVectorHead, 0x6730);
  WriteLE16(img, kOldLadderHead, gEngineParams.compactLayout ? 256 : 10240);
  WriteLE16(img, 0x67E0, 3000);
  WriteLE16(img, 0x67E2, 600);
  WriteLE16(img, 0x67E4, 500);
  img[0x67E6] = 50;
  img[0x67E7] = 150;
  img[0x67E8] = 140;
  img[0x67E9] = 40;
  img[0x67EA] = 0;
  img[kOldSyntax] = 1;
  img[kOldStepByte] = 0;
  img[0x67ED] = 0;
  std::memset(img + 0x67EE, 0, 12);
  // Bits 0 and 2: ReadOld takes them as bit3Coding and newCoding. Bits 6 and 7 stay clear, so the
  // timer counts 50 and 150 get no 256 added.
  img[kOldFlags] = 5;
  std::memcpy(img + kOldSignature, kSignature, 4);
  // Must come last: the byte sum runs over the system block up to its own byte, so a later change
  // to a field below it would make it stale.
  StoreProgramSum(image);
}

bool IsV4() { return gEngineParams.ladVersion == 3; }

// Adds little-endian words from `from` up to, not including, `to`, wrapping at 65536; an empty
// range gives 0. Bytes 12 34 (hex) add 0x3412. The second loop condition keeps the last read
// inside the image.
uint16_t SumWordsLE(const CodeImage& image, uint32_t from, uint32_t to) {
  if (to > kImageBytes) to = kImageBytes;
  uint16_t sum = 0;
  for (uint32_t a = from; a < to && a + 1 < kImageBytes; a += 2)
    sum = static_cast<uint16_t>(sum + ReadLE16(image.bytes, static_cast<int>(a)));
  return sum;
}

// Pairs the write with its entry in the correction list, so that the list and the image agree.
void SetRecorded(Workspace& ws, int offset, uint8_t value) {
  ws.image.bytes[offset] = value;
  AddImageCorrection(ws.check, static_cast<uint16_t>(offset), value);
}

}  // namespace

// Types 0 and 1 both build the 'S' header with ladVersion 1. The layout parameters are set before
// the bytes are written, because the builders and the sum depend on them.
void BuildImageHeader(Workspace& ws, int type) {
  uint8_t tag = 'S';
  if (type == 2) tag = 'U';
  if (type == 3) tag = gEngineParams.osVersion < 0x500 ? 0x40 : 'C';
  gEngineParams.ladVersion = type == 3 ? 3 : (type == 2 ? 2 : 1);
  gEngineParams.compactLayout = false;
  ws.program.tag = tag;
  ws.program.ladVersion = gEngineParams.ladVersion;
  ws.program.compact = false;
  if (type == 3)
    BuildV4(ws);
  else
    BuildOld(ws.image, tag);
}

uint16_t ProgramSum(const CodeImage& image) {
  const uint8_t* img = image.bytes;
  if (IsV4()) return SumWordsLE(image, ReadLE16(img, kV4ProgStart), ReadLE16(img, kV4ProgEnd));
  const int from = gEngineParams.compactLayout ? 256 : 10240;
  // The old layout sums bytes and wraps at 256, so 0xF0 + 0x20 gives 0x10. The sum's own byte is
  // left out.
  uint8_t sum = 0;
  for (int a = from; a < kOldProgramSum; ++a) sum = static_cast<uint8_t>(sum + img[a]);
  return sum;
}

// An empty vector or ROR area has the sum 0xFFFF, as the program image stores it
// (a fresh program has both empty and must pass its own sum check).
constexpr uint16_t kEmptyAreaSum = 0xFFFF;

uint16_t VectorSum(const CodeImage& image) {
  const uint32_t head = ReadLE16(image.bytes, kV4VectorHead);
  // The stored end is inclusive; adding 1 in 32 bits keeps an end of 0xFFFF from wrapping to 0.
  const uint32_t top = ReadLE16(image.bytes, kV4VectorEnd) + 1u;
  return head < top ? SumWordsLE(image, head, top) : kEmptyAreaSum;
}

uint16_t RorSum(const CodeImage& image) {
  const uint32_t words = ReadLE16(image.bytes, kV4RorLength);
  // The length counts words: 3072 of them cover 0xA800 to 0xBFFF.
  return words > 0 ? SumWordsLE(image, kRorArea, kRorArea + 2 * words) : kEmptyAreaSum;
}

void StoreProgramSum(CodeImage& image) {
  const uint16_t sum = ProgramSum(image);
  if (IsV4())
    WriteLE16(image.bytes, kV4ProgramSum, sum);
  else
    image.bytes[kOldProgramSum] = static_cast<uint8_t>(sum);
}

// The engine parameters and ws.check.passed must be final before this call, since the flags,
// syntax and tag bytes are derived from them.
void RewriteHeaderBytes(Workspace& ws, uint16_t neededOS) {
  uint8_t* img = ws.image.bytes;
  const bool v4 = IsV4();
  uint8_t required;
  // Dividing by 16 drops the last hex digit: 0x550 becomes 0x55. Lower needs fall back to a fixed
  // byte, 0x40 for V4.0 and 0xFF for the old layouts.
  if (v4)
    required = neededOS >= 0x400 ? static_cast<uint8_t>(neededOS / 16) : 0x40;
  else
    required = neededOS >= 0x320 ? static_cast<uint8_t>(neededOS / 16) : 0xFF;
  SetRecorded(ws, v4 ? kV4RequiredOS : kOldRequiredOS, required);
  const int flags = v4 ? kV4Flags : kOldFlags;
  // Only bit 1 changes: flags of 5 become 7 when needsMC is set.
  SetRecorded(ws, flags, static_cast<uint8_t>((img[flags] & ~0x02) | (gEngineParams.needsMC ? 0x02 : 0)));
  SetRecorded(ws, v4 ? kV4Syntax : kOldSyntax, ws.check.passed ? 1 : 0);

  uint8_t tag = 0xFF;
  const bool compact = gEngineParams.compactLayout;
  switch (gEngineParams.ladVersion) {
    case 1:
      // The tag also tells LayoutOfTag the version: with 0xFF the image is next read as ladVersion
      // 0, with 'S' as 1.
      tag = compact ? 'T' : (neededOS < 0x300 ? 0xFF : 'S');
      break;
    case 2:
      tag = compact ? 'V' : 'U';
      break;
    case 3:
      // Chosen by the OS set in the parameters, not by neededOS.
      tag = gEngineParams.osVersion < 0x500 ? 0x40 : 'C';
      break;
    default:
      break;
  }
  SetRecorded(ws, v4 ? kV4Tag : kOldTag, tag);

  // In the old layouts the bytes rewritten above lie inside the summed range, so the sum has to
  // follow them. It is stored directly, hence the separate entries below: two bytes for V4.0, one
  // otherwise.
  StoreProgramSum(ws.image);
  if (v4) {
    AddImageCorrection(ws.check, kV4ProgramSum, img[kV4ProgramSum]);
    AddImageCorrection(ws.check, kV4ProgramSum + 1, img[kV4ProgramSum + 1]);
  } else {
    AddImageCorrection(ws.check, kOldProgramSum, img[kOldProgramSum]);
  }
}

}  // namespace quillcore
