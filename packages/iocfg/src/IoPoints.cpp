// Locating, coding and checking the definition bytes of the configuration block.
#include "tviocfg/IoPoints.h"

#include "tviocfg/IoConfigBlock.h"
#include "tvutil/OperandRef.h"

namespace {

// Finds, reads and changes the bytes of the configuration block that say what an input is used
// for, together with counter codes, retentive coils and capture bits. The functions that return a
// pointer give null for an index outside their table, and their callers here turn that into a
// failure result. An input byte is free (0 or 0xFF), a counter role (bit 7 clear, counter number
// in bits 3-5) or an interrupt (bit 7 set).
bool IsFree(unsigned char b) { return b == 0 || b == 0xFF; }

int CounterOf(unsigned char b) { return (b >> 3) & 7; }

// Role codes by kind (rows 1-3) and role (columns 0-3).
// clang-format off
constexpr unsigned char kRoleCode[3][4] = {
  {0x01, 0x02, 0x03, 0x04},  // A/B: A phase, B phase, MSK, CLR
  {0x05, 0x06, 0x03, 0x04},  // U/D: UP, DN
  {0x41, 0x42, 0x03, 0x04},  // P/R: PLS, DIR
};
// clang-format on

bool InTable(int role, unsigned char kind) { return kind >= ckAB && kind <= ckPR && role >= 0 && role <= 3; }

// Two counters share a byte, the even one in the low nibble and the odd one in the high nibble.
unsigned char* HsctNibbleByte(unsigned char* block, int k) { return block + iocfg::kHsctCode + k / 2; }

}  // namespace

// The sixteen input bytes lie in two separate runs, so a pointer to X7 must not be stepped on to
// reach X8.
unsigned char* GetXDefPoint(unsigned char* block, int n) {
  if (n >= 0 && n <= 7) return block + iocfg::kXDefLow + n;
  if (n >= 8 && n <= 15) return block + iocfg::kXDefHigh - 8 + n;
  return nullptr;
}

// Outputs are defined in pairs: Y4 and Y5 share byte 2.
unsigned char* GetYDefPoint(unsigned char* block, int n) {
  return n >= 0 && n <= 7 ? block + iocfg::kYDef + n / 2 : nullptr;
}

unsigned char* GetXFiltPoint(unsigned char* block, int k) {
  return k >= 0 && k < iocfg::kXFiltBytes ? block + iocfg::kXFilt + k : nullptr;
}

// Gives -1 for text that is not an X operand or for an index outside 0 to count - 1; GetXDefPoint
// turns that into null.
int XDefIndex(int count, const char* text, int offset) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!text || !StrToType(text, type, number) || type != otX) return -1;
  // The wider type keeps a large typed number from wrapping round into the valid range when the
  // offset is added.
  const long long index = (long long)number + offset;
  return index >= 0 && index < count ? int(index) : -1;
}

unsigned char GetHSCTValue(int n, int role, unsigned char kind) {
  // Brings any n, even a negative one, into 0-7 and moves it to bits 3-5. Counter 2 as U/D with
  // role 1 gives 16 + 6 = 0x16.
  const unsigned char base = (unsigned char)(((n % 8 + 8) % 8) * 8);
  return InTable(role, kind) ? (unsigned char)(base + kRoleCode[kind - 1][role]) : base;
}

bool IsCounterByte(unsigned char b) { return !IsFree(b) && !(b & 0x80); }

unsigned char GetHSCTMode(unsigned char* block, int count, int n) {
  for (int i = 0; i < count; ++i) {
    const unsigned char* p = GetXDefPoint(block, i);
    if (!p) return 0xFF;
    const unsigned char b = *p;
    if (!IsCounterByte(b) || CounterOf(b) != n) continue;
    // Drops the counter number and keeps the role with bit 6, which marks the P/R phases: 0x51 is
    // role 0x41 of counter 2.
    const int role = b & 0x47;
    if (role >= 1 && role <= 4) return ckAB;
    if (role == 5 || role == 6) return ckUD;
    if (role == 0x41 || role == 0x42) return ckPR;
  }
  return ckNone;
}

int GetXDefHSCT(unsigned char* block, int count, int n, int role, unsigned char kind) {
  // A kind or role outside the table has no byte of its own: its value would
  // equal a free byte (counter 0) or a byte without a role.
  if (!InTable(role, kind)) return -1;
  const unsigned char value = GetHSCTValue(n, role, kind);
  for (int i = 0; i < count; ++i) {
    const unsigned char* p = GetXDefPoint(block, i);
    if (!p) break;
    if (*p == value) return i;
  }
  return -1;
}

// Overwrites whatever the input held, so a caller that cares has to check the input first.
bool SetXDefHSCT(unsigned char* block, int count, const char* text, int n, int role, unsigned char kind) {
  unsigned char* p = GetXDefPoint(block, XDefIndex(count, text, 0));
  if (!p) return false;
  *p = GetHSCTValue(n, role, kind);
  return true;
}

// If no input has the role, the search gives -1, the pointer is null and nothing changes.
bool ClearXDefHSCT(unsigned char* block, int count, int n, int role, unsigned char kind,
                   unsigned char value) {
  unsigned char* p = GetXDefPoint(block, GetXDefHSCT(block, count, n, role, kind));
  if (!p) return false;
  *p = value;
  return true;
}

// Frees the inputs of counter n whatever their role or kind, which suits a change of kind;
// interrupt bytes stay.
void ClearHSCTDefBytes(unsigned char* block, int count, int n, unsigned char value) {
  for (int i = 0; i < count; ++i) {
    unsigned char* p = GetXDefPoint(block, i);
    if (!p) break;
    if (IsCounterByte(*p) && CounterOf(*p) == n) *p = value;
  }
}

// Joins the counter's flag bit and its nibble: flag set and nibble 15 read as 0x8F.
unsigned char GetHSCTCode(unsigned char* block, int k) {
  if (k < 0 || k > 3) return 0;
  const unsigned char nibble = (*HsctNibbleByte(block, k) >> (k % 2 * 4)) & 0x0F;
  const bool counts = (block[iocfg::kHscFlags] >> k) & 1;
  return (unsigned char)((counts ? 0x80 : 0) | nibble);
}

bool SetHSCTCode(unsigned char* block, int k, unsigned char code) {
  if (k < 0 || k > 3) return true;
  unsigned char& flags = block[iocfg::kHscFlags];
  // Bit 7 of the code goes to the flag byte and the low nibble to the shared byte; bits 4-6 are
  // not stored. Code 0x85 for counter 3 sets flag bit 3 and puts 5 in the high nibble of the
  // second byte.
  flags = (unsigned char)((flags & ~(1 << k)) | ((code >> 7) << k));
  unsigned char& byte = *HsctNibbleByte(block, k);
  const int shift = k % 2 * 4;
  byte = (unsigned char)((byte & ~(0x0F << shift)) | ((code & 0x0F) << shift));
  return true;
}

// 0xFF has bit 7 set too but means a free input, so it is ruled out first.
bool IsInterruptByte(unsigned char b) { return b != 0xFF && (b & 0x80); }

InterruptState XIntState(unsigned char* block, int n) {
  const unsigned char* p = GetXDefPoint(block, n);
  if (!p) return {};
  return {true, IsInterruptByte(*p), *p & 3};
}

bool SetXIntDefByte(unsigned char* block, int n, unsigned char edge) {
  unsigned char* p = GetXDefPoint(block, n);
  // An input taken by a counter is refused; a free one or an existing interrupt is overwritten.
  if (!p || IsCounterByte(*p)) return false;
  *p = (unsigned char)(0x80 | edge);
  return true;
}

bool ClearIntDefByte(unsigned char* block, int n, unsigned char value) {
  unsigned char* p = GetXDefPoint(block, n);
  if (!p) return false;
  // A byte with another use is left alone, and the result is still true: false means only that
  // there is no such input.
  if (IsInterruptByte(*p)) *p = value;
  return true;
}

InputCheck CheckInput(unsigned char* block, int count, const char* text) {
  const unsigned char* p = GetXDefPoint(block, XDefIndex(count, text, 0));
  if (!p) return InputCheck::NoInput;
  return IsFree(*p) ? InputCheck::Free : InputCheck::InUse;
}

// Checks the named input and the one after it. With 16 inputs a free X15 still gives NoInput, as
// it has no successor.
InputCheck CheckInputPair(unsigned char* block, int count, const char* text) {
  const InputCheck first = CheckInput(block, count, text);
  if (first != InputCheck::Free) return first;
  const unsigned char* next = GetXDefPoint(block, XDefIndex(count, text, 1));
  if (!next) return InputCheck::NoInput;
  return IsFree(*next) ? InputCheck::Free : InputCheck::InUse;
}

// Coil 13 is bit 5 of byte 1; a number outside the table reads as not retentive.
bool LatchCoilBit(const unsigned char* block, int n) {
  if (n < 0 || n >= iocfg::kLatchCoilBytes * 8) return false;
  return (block[iocfg::kLatchCoil + n / 8] >> (n % 8)) & 1;
}

void SetLatchCoilBit(unsigned char* block, int n, bool retentive) {
  if (n < 0 || n >= iocfg::kLatchCoilBytes * 8) return;
  unsigned char& byte = block[iocfg::kLatchCoil + n / 8];
  byte = (unsigned char)(retentive ? byte | (1 << (n % 8)) : byte & ~(1 << (n % 8)));
}

std::optional<bool> XFiltCapture(unsigned char* block, int k, int bit) {
  const unsigned char* p = GetXFiltPoint(block, k);
  if (!p || bit < 0 || bit > 7) return std::nullopt;
  // Stored inverted: a clear bit means capture, so a byte of 0 has all eight inputs capturing.
  return !((*p >> bit) & 1);
}

bool SetXFiltDef(unsigned char* block, int k, int bit, bool checked) {
  unsigned char* p = GetXFiltPoint(block, k);
  if (!p || bit < 0 || bit > 7) return false;
  *p = (unsigned char)(checked ? *p & ~(1 << bit) : *p | (1 << bit));
  return true;
}
