// Element states as texts for the status pages and editors, the merged list of
// monitored references, the message marks of networks and the use check.
#include <algorithm>

#include "model/ImageBytes.h"
#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/HexText.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

// Turns an element reference into status or value text by converting it to an index into
// ElementStatusTable and reading the cells there; both text methods return false for a reference
// that has no address. The monitored references are merged again from the registered lists
// whenever a list is added or removed. Clearing and finding marks walk the main units and then the
// sub units through two shared templates. The use check refills ElementUseTable from the project
// image and then notifies the main window.
constexpr int kDisabled = 4041;  // "抑能"
constexpr int kEnabled = 4042;   // "致能"
constexpr int kOn = 4198;
constexpr int kOff = 4199;
// Names of the display formats 0-5.
constexpr int kFormatNames[] = {4037, 4038, 4039, 4040, 4060, 4065};

bool IsBitType(unsigned char t) { return t == otX || t == otY || IsMType(t) || t == otS; }
// Relies on the enumerators from otWX to otWS being consecutive: a type inserted between them
// would count as a word group too.
bool IsWordGroup(unsigned char t) { return t >= otWX && t <= otWS; }
bool IsDoubleGroup(unsigned char t) { return t >= otDWX && t <= otDWS; }
bool IsPairType(unsigned char t) { return t == otC32 || t == otDR || t == otDD || t == otDF; }
bool IsRegister(unsigned char t) {
  return IsWordGroup(t) || IsDoubleGroup(t) || IsRType(t) || t == otD || t == otF || t == otDR || t == otDD ||
         t == otDF;
}

}  // namespace

// A bit element reports its enable state, a timer or counter its contact, and a register only the
// name of its display format, so format matters for registers alone. On false, text keeps its old
// content.
bool TTvPLC::GetRefStatusText(AnsiString& text, unsigned char type, uint32_t number, int format) const {
  uint16_t addr;
  if (!TypeToElementAddr(addr, type, number) || addr >= ElementStatusTable.size()) return false;
  if (IsBitType(type)) {
    text = LoadStr((ElementStatusTable[addr] & 0x10) ? kDisabled : kEnabled);
    return true;
  }
  if (type == otTC || type == otTV || IsCType(type)) {
    // Contacts are read from their own cells, not from addr: T5 is cell 517 and C5 cell 773. C255
    // lands on 1023, the last cell accepted.
    const uint32_t contact = (IsCType(type) ? 768 : 512) + number;
    if (contact >= 1024) return false;
    text = LoadStr((ElementStatusTable[contact] & 1) ? kOn : kOff);
    return true;
  }
  if (!IsRegister(type) || format < 0 || format >= int(std::size(kFormatNames))) return false;
  text = LoadStr(kFormatNames[format]);
  return true;
}

bool TTvPLC::GetRefValueText(AnsiString& text, unsigned char type, uint32_t number, int format) const {
  // Timer and counter contacts show their values; a counter from C200 its 32-bit value.
  if (type == otTC) type = otTV;
  // The type has to change before the address lookup, so that addr points at the value cells
  // instead of the contact.
  if (type == otCC) type = number < 200 ? otCV : otC32;
  uint16_t addr;
  if (!TypeToElementAddr(addr, type, number)) return false;
  const std::vector<uint16_t>& cells = ElementStatusTable;
  // The sum is taken in 32 bits so that it cannot wrap: addr 65535 plus 32 gives 65567 and is
  // refused, where 16 bits would give 31.
  auto fits = [&](uint32_t count) { return uint32_t(addr) + count <= cells.size(); };
  char buffer[64] = {};
  if (IsBitType(type)) {
    if (!fits(1)) return false;
    text = (cells[addr] & 1) ? "ON" : "OFF";
    return true;
  }
  if (IsWordGroup(type)) {
    if (!fits(16)) return false;
    WordToFmtStr(buffer, RegBinToWord(&cells[addr], addr), uint16_t(format));
  } else if (IsDoubleGroup(type)) {
    if (!fits(32)) return false;
    DWordToFmtStr(buffer, RegBinToDWord(&cells[addr]), uint16_t(format));
  } else if (IsPairType(type)) {
    if (!fits(2)) return false;
    uint16_t low = cells[addr], high = cells[addr + 1];
    // Read-only registers inside the allocated area are the project image's.
    const TPLCMem& m = *ProjectMem;
    // With 4 read-only registers, R5003 has k = 3: its low word comes from the image at head + 6,
    // while the high word would be a fifth register and keeps its table value.
    if (type == otDR && number >= 5000) {
      const uint32_t k = number - 5000, size = m.GetRORSize();
      const uint32_t at = m.GetRORHead() + 2 * k;
      if (k < size) low = m.Word(at);
      if (k + 1 < size) high = m.Word(at + 2);
    }
    DWordToFmtStr(buffer, uint32_t(high) << 16 | low, uint16_t(format));
  } else if (type == otTV || type == otCV || IsRType(type) || type == otD || type == otF) {
    if (!fits(1)) return false;
    WordToFmtStr(buffer, cells[addr], uint16_t(format));
  } else {
    return false;
  }
  text = buffer;
  return true;
}

bool TTvPLC::AddMonitorList(const TStrings* list) {
  // Lists are told apart by pointer, and the pointer is kept for later rebuilds, so a list must be
  // removed here before it is destroyed.
  if (std::find(MonitorLists.begin(), MonitorLists.end(), list) != MonitorLists.end()) return false;
  MonitorLists.push_back(list);
  return RebuildMonitor();
}

bool TTvPLC::RemoveMonitorList(const TStrings* list) {
  auto it = std::find(MonitorLists.begin(), MonitorLists.end(), list);
  if (it == MonitorLists.end()) return false;
  MonitorLists.erase(it);
  return RebuildMonitor();
}

// Takes the lists as they stand at the call; an item added to a list afterwards is not merged
// until the next rebuild.
bool TTvPLC::RebuildMonitor() {
  host_.link->ResetMonitorPosition();
  MonitorRefs.Clear();
  for (const TStrings* list : MonitorLists)
    for (int i = 0; i < list->Count(); ++i) MonitorRefs.Add((*list)[i]);
  return true;
}

namespace {

// Every unit, main units first.
template <class F>
void ForEachSection(const SectionList& main, const SectionList& sub, F f) {
  for (const SectionList* list : {&main, &sub})
    for (int i = 0; i < list->Count(); ++i) f(*list->Objects(i));
}

// The first unit, main units first, in which find finds a network.
template <class F>
bool FindMarkedNet(const SectionList& main, const SectionList& sub, F find, TTvSection*& section,
                   int& index) {
  for (const SectionList* list : {&main, &sub}) {
    for (int i = 0; i < list->Count(); ++i) {
      if (!find(*list->Objects(i), index)) continue;
      // Set only on a hit, so callers must test the result before using section.
      section = list->Objects(i);
      return true;
    }
  }
  return false;
}

}  // namespace

void TTvPLC::ClearFindMarks() {
  ForEachSection(MainSections, SubSections, [](TTvSection& s) { s.ClearFindMarks(); });
}

void TTvPLC::ClearCheckMarks() {
  ForEachSection(MainSections, SubSections, [](TTvSection& s) { s.ClearCheckMarks(); });
}

void TTvPLC::ClearTreeMarks() {
  ForEachSection(MainSections, SubSections, [](TTvSection& s) { s.ClearTreeMarks(); });
}

bool TTvPLC::FindNetByFindMark(int16_t mark, TTvSection*& section, int& index) const {
  return FindMarkedNet(
      MainSections, SubSections, [mark](const TTvSection& s, int& i) { return s.FindNetByFindMark(mark, i); },
      section, index);
}

bool TTvPLC::FindNetByCheckMark(int16_t mark, TTvSection*& section, int& index) const {
  return FindMarkedNet(
      MainSections, SubSections,
      [mark](const TTvSection& s, int& i) { return s.FindNetByCheckMark(mark, i); }, section, index);
}

void TTvPLC::RunUseCheck() {
  const TPLCMem& m = *ProjectMem;
  // The engine writes both tables as little-endian 32-bit cells.
  std::vector<uint8_t> first(4 * kElementIndexCells, 0), second(4 * kElementIndexCells, 0);
  GetUsedChk(CodeWords(m.Image), m.GetMemWords(), first.data(), second.data());
  for (size_t i = 0; i < kElementIndexCells; ++i) {
    // Put together byte by byte, so the result depends neither on the host's byte order nor on the
    // buffer's alignment.
    ElementUseTable[0][i] = ReadDWordLE(&first[4 * i]);
    ElementUseTable[1][i] = ReadDWordLE(&second[4 * i]);
  }
  // Comes last, when both tables are complete, so a handler that reads them sees the new results.
  host_.mainWindow->UseCheckDone();
}
