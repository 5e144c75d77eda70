// Sorting the expansion-module list into the module pages' classes.
#include "ModuleSort.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/ModuleAddr.h"
#include "tvutil/OperandRef.h"

namespace iocfg {
namespace {

// Matches each module name by prefix against numbered slot names and turns the list into per-class
// page rows with consecutive input addresses. The constant tables tie slot ranges to a class, a
// word count and a channel count; Slots translates a slot number into an index of the caller's
// names, so both module sets share one numbering. The order of the list fixes the addresses, since
// each recognised module starts where the previous one ended. The remaining functions read and
// change single channels' bits and bytes within shared register words, and parse a typed average
// count.
struct ClassRow {
  int firstSlot, lastSlot;  // the slots tested, in slot order
  ModuleClass cls;
  int irWords, channels;
};
// In the order the rows are tested; the first match decides.
// clang-format off
constexpr ClassRow kFullRows[] = {
  {0,  0,  ModuleClass::Analog,            6, 6},
  {1,  2,  ModuleClass::Analog,            4, 4},
  {7,  10, ModuleClass::Temperature,       1, 0},
  {11, 16, ModuleClass::Temperature,       1, 0},
  {3,  6,  ModuleClass::AnalogTemperature, 4, 2},
  {17, 20, ModuleClass::Temperature,       1, 0},
  {21, 21, ModuleClass::LoadCell,          1, 0},
  {22, 22, ModuleClass::LoadCell,          1, 0},
  {24, 24, ModuleClass::Ssi,               6, 0},
};
constexpr ClassRow kMa55Rows[] = {
  {25, 25, ModuleClass::Analog,      6, 6},
  {26, 27, ModuleClass::Temperature, 1, 0},
};
// clang-format on
constexpr int kFullFirstSlot = 0;
// The slot number that names[0] stands for in this set: slot 26 is then names[1], and a slot below
// 25 gives a negative index and matches nothing.
constexpr int kMa55FirstSlot = 25;
constexpr int kTwoChannelSlot = 22;
constexpr int kHighSpeedSlot = 23;
constexpr int kMa55IrWords = 12;
constexpr int kMa55Temperatures = 2;

class Slots {
 public:
  Slots(const std::vector<AnsiString>& names, int firstSlot) : names_(names), first_(firstSlot) {}
  // Whether the entry's name begins with slot k's name (an empty or missing slot matches nothing).
  bool Match(std::string_view entry, int k) const {
    const int i = k - first_;
    if (i < 0 || i >= (int)names_.size()) return false;
    const std::string_view slot(names_[size_t(i)].c_str());  // up to its NUL
    // substr stops at the entry's end, so an entry shorter than the slot name compares unequal.
    // The comparison is case-sensitive.
    return !slot.empty() && entry.substr(0, slot.size()) == slot;
  }
  bool MatchAny(std::string_view entry, int first, int last) const {
    for (int k = first; k <= last; ++k)
      if (Match(entry, k)) return true;
    return false;
  }

 private:
  // Held by reference, so a Slots object must not outlive the vector it was built from.
  const std::vector<AnsiString>& names_;
  int first_;
};

AnsiString WithWords(const AnsiString& text, int words) {
  // An empty text stays empty, so a module without a register text doesn't show a lone word count.
  if (text.empty() || words <= 1) return text;
  return text + Format("(%d)", words);
}

}  // namespace

ModuleSort SortModules(const IoModuleList& modules, const std::vector<AnsiString>& names, ModuleSet set) {
  const bool full = set == ModuleSet::Full;
  const Slots slots(names, full ? kFullFirstSlot : kMa55FirstSlot);
  const std::span<const ClassRow> rows =
      full ? std::span<const ClassRow>(kFullRows) : std::span<const ClassRow>(kMa55Rows);

  ModuleSort out;
  int running = kIrFirstAddr;
  int irWords = 0;
  for (size_t j = 0; j < modules.size(); ++j) {
    const std::string_view name(modules[j].c_str());
    const ClassRow* row = nullptr;
    // The !row test keeps the first hit. A name that fits both slot 3 and slot 7 becomes
    // Temperature, because the row for 7-10 stands before the one for 3-6.
    for (const ClassRow& r : rows)
      if (!row && slots.MatchAny(name, r.firstSlot, r.lastSlot)) row = &r;
    // An unrecognised entry takes no words, so the next module gets the address this one would
    // have had.
    if (!row) continue;
    const bool temperature =
        row->cls == ModuleClass::Temperature || row->cls == ModuleClass::AnalogTemperature;
    // Tested before the module is added, so exactly 12 words still fit: two 6-word modules pass,
    // and a 1-word module after them ends the loop. Later entries are dropped too, even if they
    // would fit.
    if (!full &&
        (irWords + row->irWords > kMa55IrWords || (temperature && out.thCount + 1 > kMa55Temperatures)))
      break;

    SortedModule m;
    m.entry = int(j);
    m.name = AnsiString(name);
    m.cls = row->cls;
    // Clamped because running is an int that can grow past 16 bits; a plain cast would wrap round
    // to a low address.
    m.start = (unsigned short)std::min(running, 0xFFFF);
    m.irWords = row->irWords;
    m.channels = row->channels;
    EditADAddrToStr(m.start, m.listRegister);
    m.pageRegister = WithWords(m.listRegister, m.irWords);
    switch (row->cls) {
      case ModuleClass::Analog:
        out.analog.push_back(m);
        break;
      case ModuleClass::AnalogTemperature: {
        out.analog.push_back(m);
        // The temperature part: the two words after the analog ones.
        SortedModule t = m;
        AnsiString text;
        // Addresses count bytes, so 4 is two words on. The copy still carries the whole module's
        // start and irWords; only its pageRegister differs.
        EditADAddrToStr((unsigned short)(m.start + 4), text);
        t.pageRegister = WithWords(text, 2);
        out.temperature.push_back(t);
        ++out.thCount;
        break;
      }
      case ModuleClass::Temperature:
        out.temperature.push_back(m);
        ++out.thCount;
        break;
      case ModuleClass::LoadCell:
        ++out.lcCount;
        m.twoChannel = slots.Match(name, kTwoChannelSlot);
        // Slot 23 is in no class row, so it only refines a name already matched by slot 22. Both
        // flags must be set before m is copied into the list.
        m.highSpeed = m.twoChannel && slots.Match(name, kHighSpeedSlot);
        // The count goes on past the row limit, so lcCount can exceed loadCells.size().
        if (out.lcCount <= kLoadCellRows) out.loadCells.push_back(m);
        break;
      case ModuleClass::Ssi:
        ++out.siCount;
        if (out.siCount <= kSsiRows) out.ssi.push_back(m);
        break;
      case ModuleClass::None:
        break;
    }
    // Two bytes per word: after a 6-word module the next start is 12 higher.
    running += 2 * row->irWords;
    irWords += row->irWords;
  }
  return out;
}

bool NameMatchesSlot(const char* name, const std::vector<AnsiString>& names, ModuleSet set, int k) {
  const Slots slots(names, set == ModuleSet::Full ? kFullFirstSlot : kMa55FirstSlot);
  // A null name is treated as empty, which no slot matches.
  return slots.Match(std::string_view(name ? name : ""), k);
}

int AnalogChannels(const char* name, const std::vector<AnsiString>& names, ModuleSet set) {
  const bool full = set == ModuleSet::Full;
  const Slots slots(names, full ? kFullFirstSlot : kMa55FirstSlot);
  const std::string_view entry(name ? name : "");
  for (const ClassRow& row :
       full ? std::span<const ClassRow>(kFullRows) : std::span<const ClassRow>(kMa55Rows))
    if (row.channels > 0 && slots.MatchAny(entry, row.firstSlot, row.lastSlot)) return row.channels;
  return 0;
}

bool AdBit14(const unsigned short* regs, int c) {
  if (c < 0 || c >= kIrChannels) return false;
  // One bit per channel, 16 to a word: channel 37 is bit 5 of the third word.
  return regs[kRegAnalog + c / 16] >> (c % 16) & 1;
}

void SetAdBit14(unsigned short* regs, int c, bool bits14) {
  if (c < 0 || c >= kIrChannels) return;
  unsigned short& w = regs[kRegAnalog + c / 16];
  const unsigned short mask = (unsigned short)(1u << (c % 16));
  w = (unsigned short)(bits14 ? w | mask : w & ~mask);
}

namespace {
// The 64 one-bit flags fill the four words before this one.
constexpr int kAdAverageWord = kRegAnalog + 4;  // D4010
}

int AdAverage(const unsigned short* regs, int c) {
  if (c < 0 || c >= kIrChannels) return 0;
  const unsigned short w = regs[kAdAverageWord + c / 2];
  // Two channels share a word, the even one in the low byte: channel 5 is the high byte of the
  // third word.
  return c % 2 ? w >> 8 : w & 0xFF;
}

void SetAdAverage(unsigned short* regs, int c, int samples) {
  if (c < 0 || c >= kIrChannels) return;
  unsigned short& w = regs[kAdAverageWord + c / 2];
  const unsigned short b = (unsigned short)(samples & 0xFF);
  // Replaces one byte and keeps the neighbouring channel's. Only the low 8 bits of samples are
  // stored.
  w = (unsigned short)(c % 2 ? (w & 0x00FF) | b << 8 : (w & 0xFF00) | b);
}

AverageText ParseAverage(const char* text, int& samples) {
  samples = 0;
  if (!text || !*text) return AverageText::Empty;
  unsigned char type = 0;
  uint32_t n = 0;
  // The type is tested before n, so only a constant's value is judged. On failure samples stays 0.
  if (!StrToType(text, type, n) || type != otConst || n < 1 || n > 16) return AverageText::Invalid;
  samples = int(n);
  return AverageText::Valid;
}

}  // namespace iocfg
