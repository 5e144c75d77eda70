/*
 * Builds, converts and describes a controller's memory image, in the old layout below OS version
 * 0x400 or the system-block layout from 0x400 up. Init fills a blank image and lets SetModel stamp
 * it; the accessors then pick an offset by IsNewLayout and read or write Image. The new layout
 * stores its used, free and ROR sizes as words, while the old one works them out from
 * ProgramStart, ProgramEnd and the heads. ProgramStart, SubStart and ProgramEnd live outside the
 * image, so after a change UpdateChecksums must run to bring the stored words and sums up to date.
 */
#include "model/TPLCMem.h"

#include <algorithm>
#include <cstring>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "platform/Tick.h"
#include "quillcore/Quillcore18.h"

using namespace image_layout;

namespace {

constexpr size_t kConfigRecordWords[3] = {188, 92, 92};

}  // namespace

TPLCMem::TPLCMem() : SaltTick([] { return GetTickCount(); }) {
  for (int i = 0; i < 3; ++i) ConfigRecords[i].Words.assign(kConfigRecordWords[i], 0);
  std::memset(IDSnapshot, 0xFF, sizeof IDSnapshot);
  FileName.clear();
  FileVersion.clear();
  Init(64, 0x3F0);
}

// Both bytes must lie in the image; past its end a read gives 0xFFFF, like blank memory, and
// SetWord drops the write.
uint16_t TPLCMem::Word(uint32_t offset) const {
  return offset + 1 < kImageSize ? ReadWordLE(Image + offset) : 0xFFFF;
}

void TPLCMem::SetWord(uint32_t offset, uint16_t value) {
  if (offset + 1 < kImageSize) WriteWordLE(Image + offset, value);
}

bool TPLCMem::Init(uint8_t modelClass, uint16_t osVersion) {
  std::memset(Image, 0xFF, sizeof Image);
  const bool newLayout = osVersion >= 0x400;
  if (newLayout) {
    ProgramStart = sys::kBlockSize;
    SubStart = sys::kBlockSize + 2;
    ProgramEnd = sys::kBlockSize + 2;
  } else {
    ProgramStart = old::kProgramStart;
    ProgramEnd = old::kProgramStart + 2;
  }
  // Comes after the program positions, because SetModel looks at ProgramStart to choose the old
  // layout's size mark. In the new layout the family's format mark is later written over the one
  // set here.
  SetModel(modelClass, osVersion);
  if ((modelClass == 16 || modelClass == 64) && osVersion >= 0x300 && osVersion < 0x400)
    std::memset(Image + old::kInterruptConfig, 0, 8);

  if (!newLayout) {
    std::memset(Image + old::kCleared, 0, 40);
    Image[old::kEmptyDocArea] = 0x00;
    Image[old::kEmptyDocArea + 1] = 0xFF;
    SetWord(old::kSysHead, old::kSysHeadValue);
    SetWord(old::kDocHead, uint16_t(old::kEmptyDocArea));
    SetWord(old::kVectorHead, old::kSysHeadValue);
    // With the ladder right at ProgramStart, GetRORSize gives 0.
    SetWord(old::kLadderHead, ProgramStart);
    SetWord(old::kRetentiveR, 3000);
    SetWord(old::kRetentiveM, 600);
    SetWord(old::kRetentiveS, 500);
    Image[old::kTimer001] = 50;
    Image[old::kTimer01] = 150;
    Image[old::kRetentiveC16] = 140;
    Image[old::kRetentiveC32] = 40;
    std::memset(Image + old::kParams, 0, 16);
    std::memcpy(Image + old::kSignature, kSignature, 4);
    // Runs after the writes the sum covers; passing the present syntax byte back leaves it
    // unchanged.
    UpdateChecksums(true, Image[old::kSyntax]);
  } else {
    const LayoutFamily& f = kFamilies[size_t(FamilyOf(osVersion))];
    std::memcpy(Image + sys::kTag, f.tag, 8);
    Image[sys::kHeaderSum] = 0x44;
    Image[sys::kHeaderSum + 1] = 0x69;
    std::memset(Image + sys::kCleared, 0, 32);
    // An empty document area: DocHead is 0xFFFE and DocEnd 0xFFFF, so GetDocUsed gives 1 / 2 = 0
    // words.
    Image[0xFFFE] = 0x00;
    Image[0xFFFF] = 0xFF;
    Image[sys::kFormatMark] = f.formatMark;
    Image[sys::kSyntax] = 1;
    Image[sys::kRequiredOS] = 0x40;
    SetWord(sys::kCapacity, f.capacity);
    SetWord(sys::kUsed, 0);
    SetWord(sys::kFree, uint16_t(f.capacity - 1));
    SetWord(sys::kLadderHead, ProgramStart);
    SetWord(sys::kSubStart, SubStart);
    SetWord(sys::kProgramEnd, ProgramEnd);
    SetWord(sys::kVectorLimit, f.vectorLimit);
    // The head lies one past the end, so the vector area is empty and UpdateChecksums sets its sum
    // to 0xFFFF.
    SetWord(sys::kVectorEnd, 0xA7FF);
    SetWord(sys::kVectorHead, 0xA800);
    SetWord(sys::kRORHead, 0xA800);
    SetWord(sys::kROREnd, f.initROREnd);
    SetWord(sys::kDocStart, f.docStart);
    SetWord(sys::kDocEnd, 0xFFFF);
    SetWord(sys::kDocHead, 0xFFFE);
    const MemoryParams& p = f.initParams;
    SetWord(sys::kTimer001, p.timer001);
    SetWord(sys::kTimer01, p.timer01);
    SetWord(sys::kRORSize, 0);
    SetWord(sys::kRetentiveR, p.r);
    SetWord(sys::kRetentiveM, p.m);
    SetWord(sys::kRetentiveS, p.s);
    Image[sys::kRetentiveC16] = p.c16;
    Image[sys::kRetentiveC32] = p.c32;
    Image[sys::kRunEditBytes] = 0;
    Image[sys::kRunEditBytes + 1] = 0;
    std::memset(Image + sys::kFamilyMark, f.familyMark, 4);
    Image[sys::kFamilyNumber] = f.familyNumber;
    Image[sys::kFamilyNumber + 1] = f.familyNumber;
    std::memcpy(Image + sys::kSignature, kSignature, 4);
    UpdateChecksums(true, Image[sys::kSyntax]);
  }
  ClearIOConfig();
  return true;
}

void TPLCMem::SetModel(uint8_t modelClass, uint16_t osVersion) {
  ModelClass = modelClass;
  OSVersion = osVersion;
  // Other classes are recorded in the members but leave the image alone.
  if (modelClass != 16 && modelClass != 64) return;
  if (osVersion >= 0x500) {
    Image[sys::kFormatMark] = 0x43;
    Image[sys::kModelFlags] = 0;
  } else if (osVersion >= 0x400) {
    // Keeps a mark already at 0x40 or above; 0xFF is blank memory, not a high mark.
    if (Image[sys::kFormatMark] == 0xFF || Image[sys::kFormatMark] < 0x40) Image[sys::kFormatMark] = 0x40;
    Image[sys::kModelFlags] = modelClass == 16 ? 0 : 2;
  } else {
    Image[old::kCodeSizeMark] = osVersion < 0x300 ? 0xFF : ProgramStart == old::kProgramStart ? 'S' : 'T';
    // Replaces the whole byte, including the bits that mean 256 for the timer counts, so those
    // counts have to be set after this.
    Image[old::kFlags] = modelClass == 16 ? 5 : 7;
  }
}

// Without exact, the 0xF0 bits are filled in, so 0x410 and 0x430 both become 0x4F0.
uint16_t TPLCMem::GetOSVersion(bool exact) const { return exact ? OSVersion : uint16_t(OSVersion | 0xF0); }

uint8_t TPLCMem::GetModelGeneration() const {
  const int range = OSVersion < 0x300 ? 0 : OSVersion < 0x400 ? 1 : OSVersion < 0x500 ? 2 : 3;
  // Tested first because both classes share generation 5 from 0x500 on; class 64 would otherwise
  // get 21. Below that, class 64 with 0x3F0 gives 18 + 1 = 19.
  if (range == 3 && (ModelClass == 16 || ModelClass == 64)) return 5;
  if (ModelClass == 16) return uint8_t(2 + range);
  if (ModelClass == 64) return uint8_t(18 + range);
  return 255;
}

uint16_t TPLCMem::DetectLayoutFamily() const {
  // Judges by the signature in the image rather than by OSVersion, which answers only when neither
  // signature is there. A new-layout capacity that matches neither later family counts as 0x400.
  if (std::memcmp(Image + old::kSignature, kSignature, 4) == 0) return 0x300;
  if (std::memcmp(Image + sys::kSignature, kSignature, 4) != 0) return OSVersion;
  const uint16_t capacity = Word(sys::kCapacity);
  if (capacity == kFamilies[1].capacity) return 0x500;
  if (capacity == kFamilies[2].capacity) return 0x550;
  return 0x400;
}

uint16_t TPLCMem::GetRequiredOSVersion() const {
  uint16_t v = GetLadVer(CodeWords(Image), GetMemWords());
  if (!IsNewLayout()) return v;
  // The mark holds the version without its last hex digit: 0x43 * 16 = 0x430. The highest
  // requirement wins.
  if (OSVersion >= 0x430) v = std::max<uint16_t>(v, uint16_t(Image[sys::kFormatMark] * 16));
  return std::max<uint16_t>(v, uint16_t(Image[sys::kRequiredOS] * 16));
}

void TPLCMem::ConvertToLayout400() { ConvertFamily(0); }
void TPLCMem::ConvertToLayout500() { ConvertFamily(1); }
void TPLCMem::ConvertToLayout550() { ConvertFamily(2); }

void TPLCMem::ConvertFamily(int family) {
  const LayoutFamily& f = kFamilies[size_t(family)];
  const uint16_t now = DetectLayoutFamily();
  // An image already of the family is left untouched, with its present settings. Otherwise limits,
  // marks and memory counts are replaced, but code, vectors and documents are not moved and
  // OSVersion stays as it was.
  if (now >= f.firstOS && now <= f.lastOS) return;
  std::memcpy(Image + sys::kTag, f.tag, 8);
  if (f.convRaisesMark && Image[sys::kFormatMark] < 0x43) Image[sys::kFormatMark] = 0x43;
  SetWord(sys::kCapacity, f.capacity);
  SetWord(sys::kVectorLimit, f.vectorLimit);
  SetWord(sys::kROREnd, f.convROREnd);
  SetWord(sys::kDocStart, f.docStart);
  std::memset(Image + sys::kFamilyMark, f.familyMark, 4);
  Image[sys::kFamilyNumber] = f.familyNumber;
  Image[sys::kFamilyNumber + 1] = f.familyNumber;
  const MemoryParams& p = f.convParams;
  SetWord(sys::kRetentiveR, p.r);
  SetWord(sys::kRetentiveM, p.m);
  SetWord(sys::kRetentiveS, p.s);
  SetWord(sys::kTimer001, p.timer001);
  SetWord(sys::kTimer01, p.timer01);
  Image[sys::kRetentiveC16] = p.c16;
  Image[sys::kRetentiveC32] = p.c32;
  // The free word follows from capacity and use when the sums are refreshed.
  UpdateChecksums(true, f.convKeepsSyntax ? Image[sys::kSyntax] : 0);
}

void TPLCMem::ClearIOConfig() {
  for (IOConfigRegRecord& r : ConfigRecords) {
    r.Ref = -1;
    r.Count = 0;
    std::fill_n(r.Words.begin(), std::min<size_t>(64, r.Words.size()), 0);
  }
}

// --- sums ---

uint16_t TPLCMem::SumWords(uint32_t from, uint32_t to) const {
  // Adds little-endian words modulo 65536, so FFFF + 0002 gives 0001. The end offset is exclusive,
  // and the image end stops the loop even if it is passed.
  uint16_t sum = 0;
  for (uint32_t i = from; i < to && i + 1 < kImageSize; i += 2) sum = uint16_t(sum + ReadWordLE(Image + i));
  return sum;
}

void TPLCMem::UpdateChecksums(bool setSyntax, uint8_t syntaxByte) {
  if (!IsNewLayout()) {
    if (setSyntax) Image[old::kSyntax] = syntaxByte;
    // Cleared first so the old sum can't enter the new one.
    Image[old::kProgramSum] = 0;
    uint8_t sum = 0;
    // The flags byte is included, so a change of model or of a wide timer count needs a new sum.
    for (uint32_t i = ProgramStart; i <= old::kFlags; ++i) sum = uint8_t(sum + Image[i]);
    Image[old::kProgramSum] = sum;
    return;
  }
  if (setSyntax) Image[sys::kSyntax] = syntaxByte;
  SetWord(sys::kSubStart, SubStart);
  SetWord(sys::kProgramEnd, ProgramEnd);
  // The program's last word isn't counted: an end 20 bytes past the start gives 20 / 2 - 1 = 9
  // used, and a capacity of 100 then leaves 90 free.
  const int32_t used = (int32_t(ProgramEnd) - int32_t(GetProgramStart())) / 2 - 1;
  SetWord(sys::kUsed, uint16_t(used));
  SetWord(sys::kFree, uint16_t(Word(sys::kCapacity) - used - 1));
  SetWord(sys::kProgramSum, SumWords(GetLadderHead(), ProgramEnd));
  // The vector sum covers the vector area only: words that place it over the
  // system block or the program would make the sum cover itself.
  const uint32_t vectorTop = uint32_t(GetVectorEnd()) + 1;
  const uint32_t vectorHead = GetVectorHead();
  const bool vectors =
      vectorHead >= std::max<uint32_t>(GetVectorLimit(), sys::kScanEnd) && vectorHead < vectorTop;
  SetWord(sys::kVectorSum, vectors ? SumWords(vectorHead, vectorTop) : 0xFFFF);
  UpdateRORSum();
  // Comes last so that it takes in those of the words and sums refreshed above that lie in its
  // range.
  UpdateSysSum();
}

void TPLCMem::UpdateSysSum() {
  if (!IsNewLayout()) return;
  SetWord(sys::kSysSum, 0);
  SetWord(sys::kSysSum, SumWords(sys::kSysSumFirst, sys::kBlockSize));
}

void TPLCMem::UpdateRORSum() {
  if (!IsNewLayout()) return;
  const uint16_t size = GetRORSize();
  const uint32_t head = GetRORHead();
  // The size counts words and the head is a byte offset, hence the factor 2; an empty area is
  // marked 0xFFFF.
  SetWord(sys::kRORSum, size == 0 ? 0xFFFF : SumWords(head, head + 2 * uint32_t(size)));
}

// --- area words ---

uint16_t TPLCMem::GetLadderHead() const { return Word(IsNewLayout() ? sys::kLadderHead : old::kLadderHead); }
void TPLCMem::SetLadderHead(uint16_t offset) {
  SetWord(IsNewLayout() ? sys::kLadderHead : old::kLadderHead, offset);
}
// 0xFFFF stands for a word the old layout doesn't keep; the subroutine and program end setters do
// nothing there.
uint16_t TPLCMem::GetProgramStart() const { return IsNewLayout() ? Word(sys::kLadderHead) : 0xFFFF; }
uint16_t TPLCMem::GetSubRoutineStart() const { return IsNewLayout() ? Word(sys::kSubStart) : 0xFFFF; }
void TPLCMem::SetSubRoutineStart(uint16_t offset) {
  if (IsNewLayout()) SetWord(sys::kSubStart, offset);
}
uint16_t TPLCMem::GetProgramEnd() const { return IsNewLayout() ? Word(sys::kProgramEnd) : 0xFFFF; }
void TPLCMem::SetProgramEnd(uint16_t offset) {
  if (IsNewLayout()) SetWord(sys::kProgramEnd, offset);
}
uint16_t TPLCMem::GetVectorLimit() const { return IsNewLayout() ? Word(sys::kVectorLimit) : 0xFFFF; }
uint16_t TPLCMem::GetVectorEnd() const { return IsNewLayout() ? Word(sys::kVectorEnd) : 0xFFFF; }
uint16_t TPLCMem::GetVectorHead() const { return Word(IsNewLayout() ? sys::kVectorHead : old::kVectorHead); }
void TPLCMem::SetVectorHead(uint16_t offset) {
  SetWord(IsNewLayout() ? sys::kVectorHead : old::kVectorHead, offset);
}
// The old layout keeps the ROR area between ProgramStart and the ladder head, so its size follows
// from that gap.
uint16_t TPLCMem::GetRORHead() const { return IsNewLayout() ? Word(sys::kRORHead) : ProgramStart; }

bool CrossesRorLimit(uint32_t first, uint32_t count, uint16_t rorSize) {
  // Reports a run that starts inside the ROR registers from R5000 and ends beyond them. With size
  // 100, R5090 with count 20 crosses, while count 10 ends exactly at the limit and doesn't. A run
  // starting below R5000 is never reported.
  if (rorSize == 0 || count == 0 || first < 5000) return false;
  return first - 5000 < rorSize && first + count - 5000 > rorSize;
}

uint16_t TPLCMem::GetRORSize() const {
  if (IsNewLayout()) return Word(sys::kRORSize);
  return uint16_t(uint16_t(GetLadderHead() - ProgramStart) / 2);
}

// In the old layout 10 words put the ladder head 20 bytes after ProgramStart. Only the head word
// changes; the code itself isn't moved.
void TPLCMem::SetRORSize(uint16_t words) {
  if (IsNewLayout())
    SetWord(sys::kRORSize, words);
  else
    SetLadderHead(uint16_t(ProgramStart + 2 * words));
}

uint16_t TPLCMem::GetDocStart() const { return IsNewLayout() ? Word(sys::kDocStart) : 0xFFFF; }
uint16_t TPLCMem::GetDocEnd() const { return IsNewLayout() ? Word(sys::kDocEnd) : 0xFFFF; }
uint16_t TPLCMem::GetDocHead() const { return Word(IsNewLayout() ? sys::kDocHead : old::kDocHead); }
void TPLCMem::SetDocHead(uint16_t offset) { SetWord(IsNewLayout() ? sys::kDocHead : old::kDocHead, offset); }
uint16_t TPLCMem::GetSysHead() const { return IsNewLayout() ? sys::kSysHead : Word(old::kSysHead); }
void TPLCMem::SetSysHead(uint16_t offset) {
  if (!IsNewLayout()) SetWord(old::kSysHead, offset);
}
uint16_t TPLCMem::GetMemWords() const { return MemWordsFor(OSVersion); }

uint16_t TPLCMem::GetProgramCapacity() const {
  return IsNewLayout() ? Word(sys::kCapacity) : uint16_t(uint16_t(kOldMemSize - ProgramStart) / 2);
}

uint16_t TPLCMem::GetProgramUsed() const {
  // The new layout's word is only as fresh as the last UpdateChecksums or SetProgramUsed; the old
  // layout's value is worked out on each call and leaves out the ROR area.
  return IsNewLayout() ? Word(sys::kUsed) : uint16_t(uint16_t(ProgramEnd - GetLadderHead()) / 2);
}
void TPLCMem::SetProgramUsed(uint16_t words) {
  if (IsNewLayout()) SetWord(sys::kUsed, words);
}

uint16_t TPLCMem::GetProgramFree() const {
  if (IsNewLayout()) return Word(sys::kFree);
  // Program and documents grow into one shared gap, of which four words are held back: 100 bytes
  // give 50 - 4 = 46. GetDocFree reports the same number for this layout.
  return uint16_t(uint16_t(GetDocHead() - ProgramEnd) / 2 - 4);
}
void TPLCMem::SetProgramFree(uint16_t words) {
  if (IsNewLayout()) SetWord(sys::kFree, words);
}

uint16_t TPLCMem::GetDocUsed() const {
  if (IsNewLayout()) return uint16_t(uint16_t(Word(sys::kDocEnd) - Word(sys::kDocHead)) / 2);
  return uint16_t(uint16_t(GetSysHead() - GetDocHead()) / 2 - 1);
}

uint16_t TPLCMem::GetDocFree() const {
  if (IsNewLayout()) return uint16_t(uint16_t(Word(sys::kDocHead) - Word(sys::kDocStart)) / 2);
  return GetProgramFree();
}

uint16_t TPLCMem::GetSyntaxFlagOffset() const { return IsNewLayout() ? sys::kSyntax : old::kSyntax; }
bool TPLCMem::IsSyntaxOK() const { return (Image[GetSyntaxFlagOffset()] & 1) != 0; }
// In the new layout this is the low byte of the 16-bit sum, which is stored low byte first.
uint8_t TPLCMem::GetProgramSumByte() const {
  return Image[IsNewLayout() ? sys::kProgramSum : old::kProgramSum];
}

// --- memory configuration ---

namespace {

// An old-layout timer count: a byte, where 256 is 0 with a flag bit of 0x67FA.
uint16_t OldTimerCount(const uint8_t* image, uint32_t offset, uint8_t wideBit) {
  return (image[old::kFlags] & wideBit) ? 256 : image[offset];
}

// A count of 256 or more is kept as 256, so 300 reads back as 256. Below that the flag must be
// cleared, or the count would go on reading as 256.
void SetOldTimerCount(uint8_t* image, uint32_t offset, uint8_t wideBit, uint16_t count) {
  if (count < 256) {
    image[offset] = uint8_t(count);
    image[old::kFlags] &= uint8_t(~wideBit);
  } else {
    image[offset] = 0;
    image[old::kFlags] |= wideBit;
  }
}

}  // namespace

uint16_t TPLCMem::GetRetentiveRCount() const {
  return Word(IsNewLayout() ? sys::kRetentiveR : old::kRetentiveR);
}
// Like the other count setters, this changes only the value; the sums stay as they were until
// UpdateChecksums runs.
void TPLCMem::SetRetentiveRCount(uint16_t n) {
  SetWord(IsNewLayout() ? sys::kRetentiveR : old::kRetentiveR, n);
}
uint16_t TPLCMem::GetRetentiveMCount() const {
  return Word(IsNewLayout() ? sys::kRetentiveM : old::kRetentiveM);
}
void TPLCMem::SetRetentiveMCount(uint16_t n) {
  SetWord(IsNewLayout() ? sys::kRetentiveM : old::kRetentiveM, n);
}
uint16_t TPLCMem::GetRetentiveSCount() const {
  return Word(IsNewLayout() ? sys::kRetentiveS : old::kRetentiveS);
}
void TPLCMem::SetRetentiveSCount(uint16_t n) {
  SetWord(IsNewLayout() ? sys::kRetentiveS : old::kRetentiveS, n);
}

uint16_t TPLCMem::GetTimer001Count() const {
  return IsNewLayout() ? Word(sys::kTimer001) : OldTimerCount(Image, old::kTimer001, old::kTimer001Wide);
}
void TPLCMem::SetTimer001Count(uint16_t n) {
  if (IsNewLayout())
    SetWord(sys::kTimer001, n);
  else
    SetOldTimerCount(Image, old::kTimer001, old::kTimer001Wide, n);
}
uint16_t TPLCMem::GetTimer01Count() const {
  return IsNewLayout() ? Word(sys::kTimer01) : OldTimerCount(Image, old::kTimer01, old::kTimer01Wide);
}
void TPLCMem::SetTimer01Count(uint16_t n) {
  if (IsNewLayout())
    SetWord(sys::kTimer01, n);
  else
    SetOldTimerCount(Image, old::kTimer01, old::kTimer01Wide, n);
}

// A byte in both layouts, with no flag bit to widen it, so 255 is the largest count.
uint8_t TPLCMem::GetRetentiveC16Count() const {
  return Image[IsNewLayout() ? sys::kRetentiveC16 : old::kRetentiveC16];
}
void TPLCMem::SetRetentiveC16Count(uint8_t n) {
  Image[IsNewLayout() ? sys::kRetentiveC16 : old::kRetentiveC16] = n;
}
uint8_t TPLCMem::GetRetentiveC32Count() const {
  return Image[IsNewLayout() ? sys::kRetentiveC32 : old::kRetentiveC32];
}
void TPLCMem::SetRetentiveC32Count(uint8_t n) {
  Image[IsNewLayout() ? sys::kRetentiveC32 : old::kRetentiveC32] = n;
}
