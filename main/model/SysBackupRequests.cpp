// Request bodies of the system backup chain. Reads name their elements (older
// CPUs "06" with five-character names, newer "15" with "01" groups); writes
// carry the saved words of SysBackupTable after each name ("0A" / "17").
#include "model/SysBackupRequests.h"

#include <vector>

#include "model/LinkFrame.h"
#include "model/OperandHelpers.h"
#include "model/SysBackupAreas.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

using namespace sys_backup;

namespace sys_requests {

namespace {

struct Item {
  unsigned char type;
  uint32_t number;
};

// The first token of a link text, or the one beginning with prefix.
AnsiString Token(const char* text, const char* prefix) {
  // Spaces, commas and the terminator end a token, and only one of exactly five characters can be
  // returned. A text without a fitting token gives an empty string, which the callers treat as
  // having no name.
  AnsiString token;
  for (const char* p = text;; ++p) {
    if (*p == 0 || *p == ' ' || *p == ',') {
      if (token.size() == 5 && (prefix == nullptr || token.rfind(prefix, 0) == 0)) return token;
      token.clear();
      if (*p == 0) return {};
    } else {
      token += *p;
    }
  }
}

bool ParseRef(const AnsiString& text, Item& item) { return StrToType(text.c_str(), item.type, item.number); }

// The register that starts a block of 64, by its text.
AnsiString BlockRegister(int block) {
  // The D blocks share one formula here though their cells lie in two places: block 61 gives
  // R5064, block 108 gives D0 and block 156 gives D3072.
  if (block < kR5000Block) return Format("R%d", kBlockWords * block);
  if (block < kDBlock) return Format("R%d", 5000 + kBlockWords * (block - kR5000Block));
  return Format("D%d", kBlockWords * (block - kDBlock));
}

unsigned char WordGroupOf(unsigned char bitType) {
  switch (bitType) {
    case otX:
      return otWX;
    case otY:
      return otWY;
    case otS:
      return otWS;
    default:
      return otWM;
  }
}

AnsiString WordsText(const uint16_t* words, int count) {
  AnsiString text;
  for (int i = 0; i < count; ++i) text += Format("%04X", words[i]);
  return text;
}

}  // namespace

bool RegBlockBase(int block, uint16_t& base) {
  Item item{};
  return ParseRef(BlockRegister(block), item) && TypeToElementAddr(base, item.type, item.number);
}

AnsiString HintText(uint8_t state, int index) {
  const bool write = (state & 1) != 0;
  // Dropping the low bit folds a write state onto its read state, so 21 is handled as 20.
  switch (state & ~1) {
    case kStateBits:
      if (index < 256) return "X0~X255";
      if (index < kContactsFirst) return "Y0~Y255";
      // A restore shows no range for indexes 512 to 1063, while a backup shows the S range there.
      if (index < kMFirst) return write && index < kSFirst ? "" : "S0~S999";
      return "M0~M1911";
    case kStateSpecialBits:
      return "M1912~M2001";
    case kStateRegs:
      if (index < kR5000Block) return "R0~R3839";
      if (index < kDBlock) return "R5000~R8071";
      return index < kHighDBlock ? "D0~D3071" : "D3072~D4095";
    case kStateSpecialRegs:
      return "R3840~R4167";
    case kStateTC:
      return index < kCIndex ? "T0~T255" : index < kC32Index ? "C0~C199" : "C200~C255";
    default:
      return "F0~F8191";
  }
}

bool Builder::RegBlockRef(int block, AnsiString& ref) const {
  Item item{};
  char text[16] = {};
  if (!ParseRef(BlockRegister(block), item) || !TypeToLinkStrVer(text, item.type, item.number, plc.CPUType()))
    return false;
  ref = Token(text, nullptr);
  return !ref.empty();
}

AnsiString Builder::RegBlockWrite(int block) const {
  // The blocks below 156 run on from cell 4066 and end at 4066 + 64 * 156 = 14050, where the R3840
  // area begins; so the higher D blocks have their own start at 14946.
  const size_t cell = block < kHighDBlock ? kRegCell + size_t(kBlockWords * block)
                                          : kHighDCell + size_t(kBlockWords * (block - kHighDBlock));
  const AnsiString words = WordsText(&plc.SysBackupTable[cell], kBlockWords);
  // Older CPUs take the block number itself instead of a register name, counted anew for D: block
  // 107 starts with 226B and block 108 with 2300.
  if (!newer)
    return Format(block < kDBlock ? "22%02X" : "23%02X", block < kDBlock ? block : block - kDBlock) + words;
  AnsiString ref;
  if (!RegBlockRef(block, ref)) return {};
  return Format("1701%02X%s", kBlockWords, ref.c_str()) + words;
}

namespace {

bool IsTimerContact(int bit) { return bit >= kContactsFirst && bit < kContactsFirst + 256; }
bool IsCounterContact(int bit) { return bit >= kContactsFirst + 256 && bit < kContactsEnd; }

// The bit's element and its name in the link's older form.
bool OldBitName(const TTvPLC& plc, int bit, Item& item, AnsiString& name) {
  char text[16] = {};
  if (!BitAddrToStr(text, uint16_t(bit)) || !ParseRef(text, item)) return false;
  char link[16] = {};
  const uint16_t cpu = plc.CPUType();
  // A newer CPU is passed as 0x3F0, so its bits too get names in the older form.
  if (!TypeToLinkStrVer(link, item.type, item.number, cpu < kNewCpuFamily ? cpu : uint16_t(0x3F0)))
    return false;
  // Contacts accept only a TD or CD token; a link text without one leaves the bit nameless.
  name = Token(link, IsTimerContact(bit) ? "TD" : IsCounterContact(bit) ? "CD" : nullptr);
  return !name.empty();
}

}  // namespace

AnsiString Builder::OldBitNames(int from, int to, int& next) const {
  AnsiString names;
  int count = 0;
  next = to;
  for (int bit = from; bit < to; ++bit) {
    Item item{};
    AnsiString name;
    if (!OldBitName(plc, bit, item, name)) {
      // The names of a request stay consecutive.
      if (count > 0) {
        // Nameless bits are skipped until the first name, but end the request after it. If 10, 11
        // and 15 have no name, a call from 10 sends 12 to 14 and sets next to 15, which the next
        // call skips.
        next = bit;
        break;
      }
      continue;
    }
    names += name;
    ++count;
  }
  return count == 0 ? AnsiString() : Format("06%02X", count) + names;
}

// Stops after four windows, at end, or at a window that can't be named. If that is the very first
// one, the body is empty and next stays at index, so the caller can't count on next to advance.
AnsiString Builder::BitWindows(int index, int end, int& next) const {
  AnsiString list;
  int groups = 0, pos = index;
  for (int w = 0; w < 4 && pos < end; ++w) {
    unsigned char type = 0;
    uint32_t number = 0, start = 0;
    bool clipped = false;
    if (!BitAddrToBlock(uint16_t(pos), type, number, start, clipped)) break;
    // Steps back to the first cell of the 16-bit block: with pos and number 20 and start 16,
    // window is 16 and the next pos is 32. The whole block is sent, so next can pass end.
    const int window = pos - int(number - start);
    char ref[16] = {};
    if (!TypeToLinkStrVer(ref, WordGroupOf(type), start, plc.CPUType())) break;
    const AnsiString token = Token(ref, nullptr);
    if (token.empty()) break;
    if (write) {
      char value[16] = {};
      // Works on a copy because LinkStrV40ChgOnOff edits the text in place and the plain token is
      // still needed for the second group.
      std::snprintf(value, sizeof value, "%s", token.c_str());
      LinkStrV40ChgOnOff(value);
      const uint16_t* cells = &plc.SysBackupTable[size_t(window)];
      list += Format("01%s%04X", value, RegBinToWord(cells, window));
      // The flags go out inverted: a RegDisToWord of 0 is sent as FFFF. The cast keeps the
      // complement to 16 bits, which %04X would otherwise print as eight digits.
      list += Format("01%s%04X", token.c_str(), uint16_t(~RegDisToWord(cells, window)));
      groups += 2;
    } else {
      list += "01" + token;
      ++groups;
    }
    pos = window + 16;
  }
  next = pos;
  return groups == 0 ? AnsiString() : Format(write ? "17%02X" : "15%02X", groups) + list;
}

AnsiString Builder::BitControl(int bit, char operation) const {
  Item item{};
  AnsiString name;
  // Contacts must be excluded by range, since OldBitName can give them a name.
  if (IsTimerContact(bit) || IsCounterContact(bit) || !OldBitName(plc, bit, item, name)) return {};
  return Format("10%c", operation) + name;
}

namespace {

// The read or write request of a list of items; an area's cells hold the
// saved words by element address. Empty when no item has a link text.
AnsiString ItemsRequest(const TTvPLC& plc, bool newer, bool write, const std::vector<Item>& items,
                        const Area& area) {
  AnsiString list;
  int count = 0;
  for (const Item& item : items) {
    char text[16] = {};
    uint16_t addr = 0;
    // An item that fails here is left out without stopping the others. The base test keeps the
    // cell from landing in front of the area.
    if (!TypeToLinkStrVer(text, item.type, item.number, plc.CPUType()) ||
        !TypeToElementAddr(addr, item.type, item.number) || addr < area.elementBase)
      continue;
    const AnsiString token = Token(text, nullptr);
    const size_t cell = area.cell + (addr - area.elementBase);
    const bool wide = item.type == otC32;
    // A 32-bit counter takes two cells, so at the area's last cell a one-word item still fits but
    // a C32 is dropped.
    if (token.empty() || cell + (wide ? 2 : 1) > area.cell + area.cells) continue;
    list += newer ? "01" + token : token;
    if (write) list += WordsText(&plc.SysBackupTable[cell], wide ? 2 : 1);
    ++count;
  }
  if (count == 0) return {};
  return Format(write ? (newer ? "17%02X" : "0A%02X") : (newer ? "15%02X" : "06%02X"), count) + list;
}

}  // namespace

AnsiString Builder::SpecialRegs(int index, int count) const {
  std::vector<Item> items;
  for (int i = index; i < index + count; ++i) {
    Item item{};
    if (ParseRef(Format("R%d", 3840 + i), item) && CheckTypeRange(item.type, item.number))
      items.push_back(item);
  }
  return ItemsRequest(plc, newer, write, items, kSpecialRegs);
}

AnsiString Builder::TimerCounters(int index, int count) const {
  std::vector<Item> items;
  for (int i = index; i < index + count; ++i) {
    // Indexes 456 to 511 match no branch and add nothing. Index 512 gives C200 and 567 gives C255;
    // later ones are passed on, and ItemsRequest drops what has no link text or cell.
    if (i < kCIndex)
      items.push_back({otTV, uint32_t(i)});
    else if (i < kCEnd)
      items.push_back({otCV, uint32_t(i - kCIndex)});
    else if (i >= kC32Index && i < kTCEnd)
      items.push_back({otC32, uint32_t(200 + i - kC32Index)});
  }
  return ItemsRequest(plc, newer, write, items, kTimerCounter);
}

AnsiString Builder::FileRegs(int index, int count) const {
  std::vector<Item> items;
  for (int i = index; i < index + count; ++i) items.push_back({otF, uint32_t(i)});
  return ItemsRequest(plc, newer, write, items, kFileRegs);
}

int Builder::TCBatch(int index) const {
  // A write of 32 C32 items already carries 64 saved words.
  if (write) return 32;
  return !newer && plc.CPUType() < kOldWithD && index >= kC32Index ? 32 : 64;
}

}  // namespace sys_requests
