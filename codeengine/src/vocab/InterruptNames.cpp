// Reserved interrupt label names with their vector slots, and the symbolic
// operand names (high-speed counter slots, CV/PV, interrupt sources).

#include <cstdio>
#include <cstring>
#include <iterator>

#include "frame/Workspace.h"
#include "operand/OperandText.h"
#include "vocab/Vocabulary.h"

namespace quillcore {
namespace {

struct SlotName {
  const char* name;
  // HSC and HST names of one number share an offset, as one slot serves the counter or the timer.
  uint8_t offset;  // byte offset from the vector table base
};

// clang-format off
constexpr SlotName kFirstList[] = {
  {"HSC0I", 0}, {"HSC1I", 2}, {"HSC2I", 4}, {"HSC3I", 6},
  {"HST0I", 0}, {"HST1I", 2}, {"HST2I", 4}, {"HST3I", 6},
  {"HSC4I", 8}, {"HSC5I", 10}, {"HSC6I", 12}, {"HSC7I", 14},
  {"INT0", 16}, {"INT1", 18}, {"INT2", 20}, {"INT3", 22}, {"INT4", 24}, {"INT5", 26}, {"INT6", 28}, {"INT7", 30},
  {"20MS", 34}, {"30MS", 36}, {"40MS", 38}, {"60MS", 42}, {"70MS", 44}, {"80MS", 46}, {"90MS", 48},
};
// Only in images of generation 512.
constexpr SlotName kFirstListOld[] = {{"10MS", 32}, {"50MS", 40}, {"100MS", 50}};

// From offset 32 to 50 these slots overlap those of the first list under other names: 34 is 20MS
// there and 2MS here. The order in which the lists are searched therefore matters.
constexpr SlotName kSecondList[] = {
  {"1MS", 32}, {"2MS", 34}, {"3MS", 36}, {"4MS", 38}, {"5MS", 40}, {"10MS", 42}, {"50MS", 44}, {"100MS", 46},
  {"INT8", 48}, {"INT9", 50}, {"INT10", 52}, {"INT11", 54}, {"INT12", 56}, {"INT13", 58}, {"INT14", 60}, {"INT15", 62},
  {"INT0-", 64}, {"INT1-", 66}, {"INT2-", 68}, {"INT3-", 70}, {"INT4-", 72}, {"INT5-", 74}, {"INT6-", 76}, {"INT7-", 78},
  {"INT8-", 80}, {"INT9-", 82}, {"INT10-", 84}, {"INT11-", 86}, {"INT12-", 88}, {"INT13-", 90}, {"INT14-", 92}, {"INT15-", 94},
  {"HSTAI", 98}, {"PSO0I", 100}, {"PSO1I", 102}, {"PSO2I", 104}, {"PSO3I", 106},
};

constexpr SlotName kThirdList[] = {
  {"X0+I", 16}, {"X1+I", 18}, {"X2+I", 20}, {"X3+I", 22}, {"X4+I", 24}, {"X5+I", 26}, {"X6+I", 28}, {"X7+I", 30},
  {"1MSI", 32}, {"2MSI", 34}, {"3MSI", 36}, {"4MSI", 38}, {"5MSI", 40}, {"10MSI", 42}, {"50MSI", 44}, {"100MSI", 46},
  {"X8+I", 48}, {"X9+I", 50}, {"X10+I", 52}, {"X11+I", 54}, {"X12+I", 56}, {"X13+I", 58}, {"X14+I", 60}, {"X15+I", 62},
  {"X0-I", 64}, {"X1-I", 66}, {"X2-I", 68}, {"X3-I", 70}, {"X4-I", 72}, {"X5-I", 74}, {"X6-I", 76}, {"X7-I", 78},
  {"X8-I", 80}, {"X9-I", 82}, {"X10-I", 84}, {"X11-I", 86}, {"X12-I", 88}, {"X13-I", 90}, {"X14-I", 92}, {"X15-I", 94},
};

// Interrupt sources of operand kind 143, index = number; "?" never matches.
// Indexes 2-33 follow the rule of SourceName below; the rest are listed here.
struct SourceEntry { uint8_t index; const char* name; };
constexpr SourceEntry kSourceExtras[] = {
  {38, "HSC3I"}, {39, "HSC2I"}, {40, "HSC1I"}, {41, "HSC0I"}, {43, "HSTAI"},
  {47, "HST3I"}, {48, "HST2I"}, {49, "HST1I"}, {50, "HST0I"},
};
// clang-format on

// Compares name with entry as six characters padded with blanks.
bool SameName6(std::string_view name, const char* entry) {
  char a[6], b[6];
  std::memset(a, ' ', 6);
  std::memset(b, ' ', 6);
  // Characters beyond the sixth are ignored, so a longer name matches when its first six do.
  // Callers that must refuse longer names have to check the length themselves.
  std::memcpy(a, name.data(), name.size() < 6 ? name.size() : 6);
  const size_t n = std::strlen(entry);
  std::memcpy(b, entry, n < 6 ? n : 6);
  return std::memcmp(a, b, 6) == 0;
}

template <size_t N>
const SlotName* FindIn(const SlotName (&list)[N], std::string_view name) {
  for (const SlotName& s : list)
    if (SameName6(name, s.name)) return &s;
  return nullptr;
}

bool InThirdList(std::string_view name) { return FindIn(kThirdList, name) != nullptr; }

// Name of interrupt source index 2-33 in table 1 (X15-I ...) or 2 (INT15- ...).
std::string SourceName(int table, int index) {
  const int x = 15 - (index - 2) / 2;
  const bool falling = index % 2 == 0;
  char buf[24];
  if (table == 1)
    std::snprintf(buf, sizeof buf, "X%d%cI", x, falling ? '-' : '+');
  else
    std::snprintf(buf, sizeof buf, "INT%d%s", x, falling ? "-" : "");
  return buf;
}

const char* SourceExtra(int index) {
  for (const SourceEntry& s : kSourceExtras)
    if (s.index == index) return s.name;
  return nullptr;
}

// Printed name of high-speed counter slot 0-4.
std::string HscSlotName(int slot, bool timer) {
  // Slot 4 has one fixed name, so the timer flag does not matter for it.
  if (slot == 4) return "HSTA";
  return std::string(timer ? "HST" : "HSC") + char('0' + slot);
}

}  // namespace

int VectorOfName(const CodeImage& image, std::string_view name, bool strict) {
  const int base = VectorTableBase();
  // The first list is tried before the others. 10MS shows why the generation counts: it gives base
  // + 32 for generation 512, but otherwise can only be found in the second list, at base + 42.
  if (const SlotName* s = FindIn(kFirstList, name)) return base + s->offset;
  if (ImageGeneration(image) == 512)
    if (const SlotName* s = FindIn(kFirstListOld, name)) return base + s->offset;
  // In strict mode the second and third lists are open only when the operand environment reports
  // V3. A result of 0 means no vector.
  if (strict && !CurrentOperandEnv().V3()) return 0;
  return VectorOfNameExt(name);
}

// Looks only in the second and third lists and applies no version check, so a caller that needs
// one must make it first.
int VectorOfNameExt(std::string_view name) {
  const int base = VectorTableBase();
  if (const SlotName* s = FindIn(kSecondList, name)) return base + s->offset;
  if (const SlotName* s = FindIn(kThirdList, name)) return base + s->offset;
  return 0;
}

bool IsReservedIntName(Workspace& ws, std::string_view name) {
  const SlotName* third = FindIn(kThirdList, name);
  const bool timerName = third && third->offset >= 32 && third->offset <= 46;  // 1MSI-100MSI
  // The timer names are settled here first, as the V4 branch below does not reserve them.
  if (timerName && CurrentOperandEnv().V3()) return true;
  if (ImageGeneration(ws.image) == 1024) {
    static constexpr const char* kV4Reserved[] = {"HSC0I", "HSC1I", "HSC2I", "HSC3I", "HSC4I", "HSC5I",
                                                  "HSC6I", "HSC7I", "HST0I", "HST1I", "HST2I", "HST3I",
                                                  "HSTAI", "PSO0I", "PSO1I", "PSO2I", "PSO3I"};
    // The second list's INT and MS names are not among these, so they are not reserved by this
    // branch.
    for (const char* r : kV4Reserved)
      if (SameName6(name, r)) return true;
    return third && !timerName;  // X0+I-X15+I, X0-I-X15-I
  }
  // In older images these two names are reserved only while their slot is a counter; once the slot
  // is set up as a timer, the name is free.
  if (SameName6(name, "HSC2I")) return !IsTimerSlot(ws, 2);
  if (SameName6(name, "HSC3I")) return !IsTimerSlot(ws, 3);
  return false;
}

void NeedsV3Vector(ImageFactsState& facts, int slot, std::string_view name) {
  const int rel = slot - VectorTableBase();
  // Offsets 32-50 are shared by old and new names, so the slot alone cannot decide: 48 is 90MS in
  // the first list and INT8 in the second.
  const bool smallTimer = SameName6(name, "1MS") || SameName6(name, "2MS") || SameName6(name, "3MS") ||
                          SameName6(name, "4MS") || SameName6(name, "5MS") || SameName6(name, "INT8") ||
                          SameName6(name, "INT9");
  // From offset 52 on the first list has no names, so the slot is enough there. 10MS, 50MS and
  // 100MS appear in both lists and do not raise the version below that offset.
  if (InThirdList(name) || rel >= 52 || (rel >= 32 && smallTimer)) RaiseRequiredOS(facts, 0x300);
}

std::string HscNameToTimer(Workspace& ws, std::string_view name) {
  // Only the third letter changes, and only for slots 0-3: HSC2I becomes HST2I when slot 2 is a
  // timer. HSC4I and HSTAI come back as they are.
  std::string out(name);
  if (out.size() >= 5 && out[0] == 'H' && out[1] == 'S' && (out[2] == 'C' || out[2] == 'T') &&
      out[3] >= '0' && out[3] <= '3' && out[4] == 'I')
    out[2] = IsTimerSlot(ws, out[3] - '0') ? 'T' : 'C';
  return out;
}

int SymbolicOperandValue(Workspace& ws, int kind, std::string_view text) {
  // An empty text would count as the beginning of the first name and give slot 0.
  if (text.empty()) return -1;
  if (kind == 141 || kind == 144) {
    // A leading part of a name takes the first name that begins with it.
    const int slots = kind == 141 ? 5 : 4;
    // Both spellings of a slot are tried before the next slot, so the counter and timer names give
    // the same number whatever the configuration. "HST" gives 0, while "HSTA" fits no numbered
    // slot and gives 4.
    for (int slot = 0; slot < slots; ++slot)
      for (bool timer : {IsTimerSlot(ws, slot), !IsTimerSlot(ws, slot)}) {
        const std::string n = HscSlotName(slot, timer);
        if (text.size() <= n.size() && n.compare(0, text.size(), text) == 0) return slot;
      }
    return -1;
  }
  // SameName6 looks at six characters only, so longer texts are refused here and not matched by
  // their beginning.
  if (text.size() > 6) return -1;
  if (kind == 142) {
    if (SameName6(text, "CV")) return 0;
    if (SameName6(text, "PV")) return 1;
    return -1;
  }
  if (kind != 143) return -1;
  // Table 1 holds the X names and table 2 the INT names; both give the same index, so X15-I and
  // INT15- are both 2.
  for (int table = 1; table <= 2; ++table) {
    for (int i = 2; i <= 33; ++i)
      if (SameName6(text, SourceName(table, i).c_str())) return i;
    // The HST names return the index of the HSC name of the same slot: HST3I gives 47 - 9 = 38,
    // the index of HSC3I.
    if (table == 1)
      for (const SourceEntry& s : kSourceExtras)
        if (SameName6(text, s.name)) return s.index >= 47 ? s.index - 9 : s.index;
  }
  return -1;
}

std::string SymbolicOperandName(Workspace& ws, int kind, int value) {
  if (kind == 141 || kind == 144) {
    if (value < 0 || value > (kind == 141 ? 4 : 3)) return {};
    // Slot 4 is not a configurable slot, so the configuration is asked only for 0-3.
    return HscSlotName(value, value < 4 && IsTimerSlot(ws, value));
  }
  if (kind == 142) return value == 0 ? "CV" : value == 1 ? "PV" : "";
  if (kind != 143) return {};
  // Values always print as the X names of table 1, so a source entered as INT15- comes back as
  // X15-I.
  if (value >= 2 && value <= 33) return SourceName(1, value);
  const char* extra = SourceExtra(value);
  if (!extra) return {};
  // The listed name gives only the slot; the configuration decides between HSC and HST. Index 38
  // prints as HST3I when slot 3 is a timer.
  return HscNameToTimer(ws, extra);
}

}  // namespace quillcore
