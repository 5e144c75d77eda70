// Conversions between the register texts the module pages show and the
// register byte addresses they store.
#include "tviocfg/ModuleAddr.h"

#include "platform/AnsiString.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

// Converts register texts to 16-bit byte addresses and back, with two bytes to a register. The
// EditAD functions accept only the registers from R3840 on, while the EditTh functions handle the
// R and D ranges below and leave the WY, WM and WS groups to the shared reference code. A text
// that fails to convert sets the address to kNoAddr, and an address that fails leaves the text
// empty.
constexpr unsigned short kRFirst = 2560;        // R0
constexpr unsigned short kR5000First = 10240;   // R5000
constexpr unsigned short kDFirst = 16384;       // D0
constexpr unsigned short kDCheckedEnd = 24384;  // past D3999
constexpr unsigned short kDEnd = 24576;         // past D4095

bool Parse(const char* text, unsigned char& type, uint32_t& number) {
  return text && StrToType(text, type, number);
}

bool Refuse(unsigned short& addr) {
  addr = iocfg::kNoAddr;
  return false;
}

bool IsWordGroup(unsigned char type) { return type == otWY || type == otWM || type == otWS; }

}  // namespace

bool EditADStrToAddr(const char* text, unsigned short& addr) {
  unsigned char type = 0;
  uint32_t n = 0;
  if (!Parse(text, type, n) || type != otR3840) return Refuse(addr);
  addr = (unsigned short)(iocfg::kIrFirstAddr + 2 * (n - 3840));
  return true;
}

bool EditADAddrToStr(unsigned short addr, AnsiString& text) {
  text.clear();
  if (addr < iocfg::kIrFirstAddr || addr >= iocfg::kIrEndAddr) return false;
  text = Format("R%d", 3840 + (addr - iocfg::kIrFirstAddr) / 2);
  return true;
}

bool EditADPosChk(unsigned short addr, int& channel) {
  if (addr < iocfg::kIrFirstAddr || addr >= iocfg::kIrEndAddr) return false;
  channel = (addr - iocfg::kIrFirstAddr) / 2;
  return true;
}

// R10 gives 2560 + 20 = 2580, R5001 gives 10242 and D4095 gives 24574. D4096 falls through to the
// last test and is refused, being no word group.
bool EditThStrToAddr(const char* text, unsigned short& addr) {
  unsigned char type = 0;
  uint32_t n = 0;
  if (!Parse(text, type, n)) return Refuse(addr);
  if (type == otR) {
    addr = (unsigned short)(kRFirst + 2 * n);
  } else if (type == otR5000) {
    addr = (unsigned short)(kR5000First + 2 * (n - 5000));
  } else if (type == otD && n < 4096) {
    addr = (unsigned short)(kDFirst + 2 * n);
  } else if (!IsWordGroup(type) || !TypeToRRef(type, n, addr)) {
    return Refuse(addr);
  }
  return true;
}

// Halving drops the odd byte, so 2580 and 2581 both give R10.
bool EditThAddrToStr(unsigned short addr, AnsiString& text) {
  text.clear();
  if (addr >= kRFirst && addr < kR5000First) {
    text = Format("R%d", (addr - kRFirst) / 2);
  } else if (addr >= kR5000First && addr < kDFirst) {
    text = Format("R%d", 5000 + (addr - kR5000First) / 2);
  } else if (addr >= kDFirst && addr < kDEnd) {
    text = Format("D%d", (addr - kDFirst) / 2);
  } else {
    // The word groups EditThStrToAddr accepts, in the shared reference text.
    unsigned char type = 0;
    uint32_t n = 0;
    char out[32] = "";
    if (!RRefToType(addr, type, n) || !IsWordGroup(type) || !TypeToStr(out, type, n)) return false;
    text = out;
  }
  return true;
}

// Modes 0 and 1 are treated alike. The limit is tighter than the conversion: D3999 at 24382
// passes, while D4000 at 24384 converts but is refused.
bool EditThAddrChk(unsigned char mode, const char* text) {
  if (mode > 1) return false;
  unsigned short addr = 0;
  if (!EditThStrToAddr(text, addr)) return false;
  return addr >= kRFirst && addr < kDCheckedEnd;
}
