// Expansion modules: looked up in the module catalog by code and name, listed
// with the element ranges they occupy for the controller's list (read with
// request "3D") and for the project's.
#include <cctype>

#include "model/TTvPLC.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr int kModulesUnreadable = 4505;  // "Reading I/O Unit imformation is Not_OK"
constexpr int kPLCStatusCaption = 4339;   // "PLC状态"
constexpr uint16_t kFirstNewCPU = 1024;
// A module-list reply: STX, station (2), "3D", error digit, 4 characters, the
// module codes (2 hexadecimal digits each), checksum (2) and ETX.
constexpr size_t kReplyCodesAt = 10;
constexpr size_t kReplyOverhead = 13;

// The values are matched to ModuleIOCounts by position, so the order here must follow that type's
// fields.
ModuleIOCounts CountsOf(const CatalogModule& m) { return {m.DI, m.DO, m.AI, m.AO, m.AuxAI, m.AuxAO}; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast keeps a character above 0x7F from reaching toupper as a negative value, which is
  // undefined.
  c = char(std::toupper(uint8_t(c)));
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The module codes of a "3D" reply; false for any other frame, a frame shorter
// than a reply without modules, or a code that is not two hexadecimal digits.
bool ModuleCodesOf(const AnsiString& frame, std::vector<uint8_t>& codes) {
  if (frame.size() < kReplyOverhead || frame.compare(3, 2, "3D") != 0) return false;
  // Rounds the space for codes down to whole pairs: a frame of 17 characters has 4, so end is 14
  // and the codes are at 10 and 12. An odd character left over is ignored.
  const size_t end = kReplyCodesAt + (frame.size() - kReplyOverhead) / 2 * 2;
  for (size_t i = kReplyCodesAt; i < end; i += 2) {
    const int high = HexDigit(frame[i]), low = HexDigit(frame[i + 1]);
    // Codes already decoded stay in the vector, so a caller must not use it after false.
    if (high < 0 || low < 0) return false;
    codes.push_back(uint8_t(high << 4 | low));
  }
  return true;
}

// Each line ends with a NUL, so the text holds several C strings in a row and must be handled by
// its size; c_str() alone would show just the first line. Empty lines are dropped, as they would
// put two NULs together.
void AppendLine(AnsiString& text, const AnsiString& line) {
  if (line.empty()) return;
  text += line;
  text.push_back('\0');
}

}  // namespace

bool TTvPLC::FindModuleByCode(uint16_t osVersion, uint8_t code, ModuleIOCounts& counts,
                              AnsiString& name) const {
  for (const CatalogGroup& group : host_.modules->Groups) {
    if (group.Type != "I/O" && group.Type != "I/OB") continue;
    for (const CatalogModule& m : group.Modules) {
      if (m.AuxChMap != code) continue;
      // The same code may stand for different modules on either side of 0x500. A controller at
      // 0x450 skips entries whose MinOS is 0x500 or more; one at 0x550 skips entries whose MaxOS
      // is below 0x500.
      if (osVersion < 0x500 ? m.MinOS >= 0x500 : m.MaxOS < 0x500) continue;
      counts = CountsOf(m);
      name = m.Name;
      return true;
    }
  }
  // Without a match counts and name keep the caller's values, whereas FindModuleByName resets its
  // outputs.
  return false;
}

bool TTvPLC::FindModuleByName(const AnsiString& name, uint8_t& code, ModuleIOCounts& counts) const {
  const CatalogModule* m = FindCatalogModule(*host_.modules, name, {"I/O", "I/OB"});
  code = m != nullptr ? m->AuxChMap : 0;
  counts = m != nullptr ? CountsOf(*m) : ModuleIOCounts{};
  return m != nullptr;
}

// The outputs are set to 0 when the name is unknown. Mind the order of the arguments: maxOS comes
// before minOS and both have the same type, so a swap would compile.
bool TTvPLC::FindMainUnit(const AnsiString& name, int& inputs, uint16_t& maxOS, uint16_t& minOS,
                          int& outputs) const {
  const CatalogModule* m = FindCatalogModule(*host_.modules, name, {"PLC"});
  inputs = m != nullptr ? m->DI : 0;
  outputs = m != nullptr ? m->DO : 0;
  maxOS = m != nullptr ? m->MaxOS : 0;
  minOS = m != nullptr ? m->MinOS : 0;
  return m != nullptr;
}

bool TTvPLC::GetModulePower(const AnsiString& name, ModulePower& power) const {
  power = ModulePower{};
  for (const CatalogGroup& group : host_.modules->Groups) {
    for (const CatalogModule& m : group.Modules) {
      if (m.Name != name) continue;
      power.PowerModule = group.Type == "POW" || group.Type == "I/OP";
      power.OwnSupply = group.Type == "I/OP";
      // A module with analog inputs keeps the default DO and Tout, while its supply figures are
      // still copied.
      if (m.AI == 0) {
        power.DO = m.DO;
        power.Tout = m.Tout;
      }
      power.V5DC = m.V5DC;
      power.V24DC = m.V24DC;
      power.V24DCI = m.V24DCI;
      power.DV5DC = m.DV5DC;
      power.DV24DC = m.DV24DC;
      power.DV24DCI = m.DV24DCI;
      power.DV24SUM = m.DV24SUM;
      return true;
    }
  }
  return false;
}

bool TTvPLC::IsModuleUnExp(const AnsiString& name) const {
  const CatalogModule* m = FindCatalogModule(*host_.modules, name);
  return m != nullptr && m->UnExp;
}

bool TTvPLC::IsModuleUnExpB(const AnsiString& name) const {
  const CatalogModule* m = FindCatalogModule(*host_.modules, name);
  return m != nullptr && m->UnExpB;
}

// Writes the ranges one module occupies and moves the running numbers past them, so modules must
// be passed in their order on the bus, with the same numbers object. With X at 24, a module of 16
// inputs gives "DI:X24~X39" and leaves X at 40.
void TTvPLC::FormatModuleIO(AnsiString& text, ModuleIONumbers& numbers, const ModuleIOCounts& counts) {
  struct Part {
    const char* kind;
    char letter;
    // A reference into numbers, so that advancing it through the const table still updates the
    // caller's count.
    uint32_t& next;
    uint16_t count;
  };
  const Part parts[] = {
      {"DI", 'X', numbers.X, counts.DI},  {"DO", 'Y', numbers.Y, counts.DO},
      {"IR", 'R', numbers.IR, counts.IR}, {"OR", 'R', numbers.OR, counts.OR},
      {"IR", 'D', numbers.ID, counts.ID}, {"OR", 'D', numbers.OD, counts.OD},
  };
  bool first = true;
  for (const Part& p : parts) {
    if (p.count == 0) continue;
    if (!first) text += ",";
    first = false;
    if (p.count == 1)
      text += Format("%s:%c%u", p.kind, p.letter, unsigned(p.next));
    else
      text += Format("%s:%c%u~%c%u", p.kind, p.letter, unsigned(p.next), p.letter,
                     unsigned(p.next + p.count - 1));
    p.next += p.count;
  }
}

// With numbered 0 a line is the bare name, with 1 it has a position and the ranges, with other
// values the name and the ranges. replace matters only together with store, as it then also
// overwrites the project's list.
bool TTvPLC::ReadIOModulesText(AnsiString& text, uint8_t numbered, bool replace, bool store) {
  ModelLink& link = *host_.link;
  ModelMainWindow& window = *host_.mainWindow;
  const uint16_t cpu = link.CPUType();
  if (cpu < kFirstNewCPU) return false;
  ModuleIONumbers numbers;
  AnsiString points;
  int outputs = 0, inputs = 0;
  link.MainUnitIOByCode(link.StatusIOSizeCode(), points, outputs, inputs);
  // The main unit's own points come first, so the modules are numbered from the end of them.
  numbers.X = uint32_t(inputs);
  numbers.Y = uint32_t(outputs);
  if (!link.SendAndWait("3D", true, false)) return false;
  std::vector<uint8_t> codes;
  if (!ModuleCodesOf(link.ReplyFrame(), codes)) {
    ShowBox(kModulesUnreadable, kPLCStatusCaption, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The lists are cleared only once the reply has been decoded, so a failed read leaves the stored
  // modules in place.
  if (store) {
    if (replace) window.ClearIOModules();
    window.ClearPLCIOModules();
  }
  text.clear();
  int number = 0;
  for (uint8_t code : codes) {
    ModuleIOCounts counts;
    AnsiString name;
    // A code missing from the catalog gets no line, position or range, so the modules after it are
    // numbered as if it were absent.
    if (!FindModuleByCode(cpu, code, counts, name)) continue;
    AnsiString line;
    if (numbered == 1)
      line = window.IsBoardModule(name) ? name + " : " : Format("%d.%s : ", ++number, name.c_str());
    else
      line = name + " ";
    if (store) {
      if (replace) window.AddIOModule(name);
      window.AddPLCIOModule(name);
    }
    if (numbered != 0) FormatModuleIO(line, numbers, counts);
    AppendLine(text, line);
  }
  return true;
}

// Takes over the controller's modules into both lists; the text is a by-product and is dropped.
bool TTvPLC::ReadIOModules() {
  AnsiString lines;
  return ReadIOModulesText(lines, 0, true, true);
}

bool TTvPLC::GetIOModulesText(AnsiString& text) const {
  if (!ProjectMem->IsNewLayout()) return false;
  const ModelMainWindow& window = *host_.mainWindow;
  int inputs = 0, outputs = 0;
  uint16_t maxOS = 0, minOS = 0;
  // Without the main unit's point counts the first module's numbers are unknown, so no list is
  // made and text stays as it was.
  if (!FindMainUnit(window.ProjectModelName(), inputs, maxOS, minOS, outputs)) return false;
  ModuleIONumbers numbers;
  numbers.X = uint32_t(inputs);
  numbers.Y = uint32_t(outputs);
  text.clear();
  int number = 0;
  for (const AnsiString& name : window.IOModules()) {
    uint8_t code = 0;
    ModuleIOCounts counts;
    AnsiString line;
    // The name is kept with a "?" but its point counts are unknown, so the ranges of later modules
    // go on as if it had none.
    if (!FindModuleByName(name, code, counts)) {
      line = Format("?.%s : ", name.c_str());
      ++number;  // an unknown module still counts
    } else {
      line = window.IsBoardModule(name) ? name + " : " : Format("%d.%s : ", ++number, name.c_str());
      FormatModuleIO(line, numbers, counts);
    }
    AppendLine(text, line);
  }
  return true;
}

// Names must match exactly, including case. 0 means the name is not in the table, which
// FindProjectAnalogModule relies on, so no row may use 0 as its code.
uint16_t TTvPLC::GetAnalogModuleCode(const AnsiString& name) {
  struct Row {
    const char* name;
    uint16_t code;
  };
  static constexpr Row kCodes[] = {
      {"Jq-XKV", 0x5A01},  {"Jq-L2A1D", 0x5A02}, {"Jq-L2A2D", 0x5A07},
      {"Jq-L2DA", 0x5A03}, {"Jq-L4AD", 0x5A04},  {"Jq-L4NTC", 0x5A06},
  };
  for (const Row& r : kCodes)
    if (name == r.name) return r.code;
  return 0;
}

uint16_t TTvPLC::FindProjectAnalogModule() const {
  if (ProjectMem->OSVersion < 0x550) return 0;
  int inputs = 0, outputs = 0;
  uint16_t maxOS = 0, minOS = 0;
  // The main unit's values are not used; the lookup only makes sure that the project's model is in
  // the catalog.
  if (!FindMainUnit(host_.mainWindow->ProjectModelName(), inputs, maxOS, minOS, outputs)) return 0;
  // The first match in list order wins, so a second analog module in the project is not reported.
  for (const AnsiString& name : host_.mainWindow->IOModules()) {
    uint8_t code = 0;
    ModuleIOCounts counts;
    if (FindModuleByName(name, code, counts) && GetAnalogModuleCode(name) != 0)
      return GetAnalogModuleCode(name);
  }
  return 0;
}
