#pragma once
// Offsets of the two program-image layouts and the table of the new layout's
// families. Data only; TPLCMem reads and writes the image through these names.
#include <array>
#include <cstdint>

namespace image_layout {

inline constexpr uint8_t kSignature[4] = {0x55, 0xAA, 0x00, 0xFF};

// New layout: the 512-byte system block at the start of the image.
namespace sys {
inline constexpr uint32_t kTag = 0;
inline constexpr uint32_t kProtectMarks = 19;
inline constexpr uint32_t kHeaderSum = 128;
inline constexpr uint32_t kHeaderFirst = 130;  // header sum covers 130-191
inline constexpr uint32_t kHeaderEnd = 192;
inline constexpr uint32_t kProgramID = 132;
inline constexpr uint32_t kPassword0 = 140;
inline constexpr uint32_t kPassword1 = 148;
inline constexpr uint32_t kPassword2 = 156;
inline constexpr uint32_t kDataPassword = 164;
inline constexpr uint32_t kIDBlockFirst = 130;  // the ID snapshot covers 130-179
inline constexpr uint32_t kSysSum = 200;
inline constexpr uint32_t kProgramSum = 202;
inline constexpr uint32_t kVectorSum = 204;
inline constexpr uint32_t kRORSum = 206;
inline constexpr uint32_t kSysSumFirst = 208;
inline constexpr uint32_t kFormatMark = 256;
inline constexpr uint32_t kSyntax = 257;
inline constexpr uint32_t kRequiredOS = 258;
inline constexpr uint32_t kModelFlags = 259;
inline constexpr uint32_t kCapacity = 260;
inline constexpr uint32_t kUsed = 262;
inline constexpr uint32_t kFree = 264;
inline constexpr uint32_t kLadderHead = 266;
inline constexpr uint32_t kSubStart = 268;
inline constexpr uint32_t kProgramEnd = 270;
inline constexpr uint32_t kVectorLimit = 272;
inline constexpr uint32_t kVectorEnd = 274;
inline constexpr uint32_t kVectorHead = 276;
inline constexpr uint32_t kRORHead = 278;
inline constexpr uint32_t kROREnd = 280;
inline constexpr uint32_t kDocStart = 282;
inline constexpr uint32_t kDocEnd = 284;
inline constexpr uint32_t kDocHead = 286;
inline constexpr uint32_t kCleared = 432;  // 32 bytes
inline constexpr uint32_t kTimer001 = 474;
inline constexpr uint32_t kTimer01 = 476;
inline constexpr uint32_t kRORSize = 478;
inline constexpr uint32_t kRetentiveR = 480;
inline constexpr uint32_t kRetentiveM = 482;
inline constexpr uint32_t kRetentiveS = 484;
inline constexpr uint32_t kRetentiveC16 = 488;
inline constexpr uint32_t kRetentiveC32 = 489;
inline constexpr uint32_t kRunEditBytes = 492;  // 2 bytes
inline constexpr uint32_t kFamilyMark = 500;    // 4 bytes
inline constexpr uint32_t kFamilyNumber = 504;  // 2 bytes
inline constexpr uint32_t kSignature = 508;
inline constexpr uint32_t kBlockSize = 512;
inline constexpr uint16_t kSysHead = 0x130;
inline constexpr uint32_t kScanEnd = 0xA000;  // the program never reaches the vector area
}  // namespace sys

// Old layout: the system data at the end of the 0x6800-byte memory.
namespace old {
inline constexpr uint32_t kEmptyDocArea = 0x672E;     // 00 FF
inline constexpr uint32_t kInterruptConfig = 0x679C;  // 8 bytes
inline constexpr uint32_t kCodeSizeMark = 0x67A7;
inline constexpr uint32_t kStation = 0x67A8;
inline constexpr uint32_t kSubOnlyPassword = 0x67AD;
inline constexpr uint32_t kCleared = 0x67B0;  // 40 bytes
inline constexpr uint32_t kSysHead = 0x67D8;
inline constexpr uint32_t kDocHead = 0x67DA;
inline constexpr uint32_t kVectorHead = 0x67DC;
inline constexpr uint32_t kLadderHead = 0x67DE;
inline constexpr uint32_t kRetentiveR = 0x67E0;
inline constexpr uint32_t kRetentiveM = 0x67E2;
inline constexpr uint32_t kRetentiveS = 0x67E4;
inline constexpr uint32_t kTimer001 = 0x67E6;
inline constexpr uint32_t kTimer01 = 0x67E7;
inline constexpr uint32_t kRetentiveC16 = 0x67E8;
inline constexpr uint32_t kRetentiveC32 = 0x67E9;
inline constexpr uint32_t kParams = 0x67EA;  // 16 bytes cleared at Init
inline constexpr uint32_t kSyntax = 0x67EB;
inline constexpr uint32_t kProgramID = 0x67EE;
inline constexpr uint32_t kPassword = 0x67F4;
inline constexpr uint32_t kFlags = 0x67FA;
inline constexpr uint32_t kProgramSum = 0x67FB;
inline constexpr uint32_t kSignature = 0x67FC;
inline constexpr uint16_t kSysHeadValue = 0x6730;
inline constexpr uint16_t kProgramStart = 10240;
inline constexpr uint16_t kCompactStart = 256;
inline constexpr uint8_t kTimer001Wide = 0x80;  // flag bits of kFlags: 256 timers
inline constexpr uint8_t kTimer01Wide = 0x40;
}  // namespace old

struct MemoryParams {
  uint16_t r, m, s, timer001, timer01;
  uint8_t c16, c32;
};

// One family of the new layout: the values Init writes and those its converter
// writes. The 0x550 converter's ROR end and last parameters differ from Init's.
struct LayoutFamily {
  uint16_t firstOS, lastOS;  // the converter's notion of "already this family"
  char tag[9];
  uint8_t formatMark;  // byte 256 at Init
  uint16_t capacity, vectorLimit, docStart;
  char familyMark;
  uint8_t familyNumber;
  uint16_t initROREnd;
  MemoryParams initParams;
  uint16_t convROREnd;
  MemoryParams convParams;
  bool convRaisesMark;   // byte 256 becomes 'C' when below 0x43
  bool convKeepsSyntax;  // else the syntax byte becomes 0
};

// clang-format off
inline constexpr std::array<LayoutFamily, 3> kFamilies = {{
  // OS range      tag         mark  capacity vec.limit doc.start fam  no  Init: ROR end, R M S T.01 T.1 C16 C32          converter: ROR end, parameters               'C'    syntax
  {0x400, 0x4FF, "VKS40003", 0x40, 0x4F00, 0xA000, 0xC000, '/', 2, 0xBFFF, {3000, 600, 500, 50, 150, 140, 40}, 0xBFFF, {3000, 600, 500, 50, 150, 140, 40}, false, true},
  {0x500, 0x54F, "VKS40109", 0x43, 0x0F00, 0xA400, 0xF000, '_', 3, 0xA9FF, {128, 256, 128, 50, 150, 32, 8},     0xA9FF, {128, 256, 128, 50, 150, 32, 8},     true,  false},
  {0x550, 0x5FF, "VKS40110", 0x43, 0x1F00, 0xA000, 0xE000, '_', 3, 0xBFFF, {3000, 600, 500, 50, 150, 140, 40}, 0xAFCF, {3000, 600, 500, 50, 100, 48, 16},  true,  false},
}};
// clang-format on

// The family row of a new-layout OS version.
inline constexpr int FamilyOf(uint16_t os) { return os >= 0x550 ? 2 : os >= 0x500 ? 1 : 0; }

}  // namespace image_layout
