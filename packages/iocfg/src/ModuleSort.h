#pragma once
// The project's expansion modules sorted into the classes the module pages
// show, with their input registers numbered in the IR area from R3840; and
// the analog settings words of IoConfigRegs. Qt-free.
#include <vector>

#include "platform/AnsiString.h"
#include "tviocfg/ModuleSlots.h"

namespace iocfg {

enum class ModuleClass { None, Analog, Temperature, AnalogTemperature, LoadCell, Ssi };

// One module as a page row shows it.
struct SortedModule {
  int entry = 0;  // 0-based place in the project's list
  AnsiString name;
  ModuleClass cls = ModuleClass::None;
  unsigned short start = 0;  // register byte address of its first IR word
  int irWords = 0;
  int channels = 0;         // analog channels
  bool twoChannel = false;  // load cell
  bool highSpeed = false;   // load cell
  AnsiString listRegister;  // start register text of the module lists ("" past R3903)
  AnsiString pageRegister;  // register text of the page rows, "(%d)" words appended
};

struct ModuleSort {
  std::vector<SortedModule> analog;           // the A/D list, analog and combined modules
  std::vector<SortedModule> temperature;      // every temperature and combined module
  std::vector<SortedModule> loadCells;        // at most kLoadCellRows
  std::vector<SortedModule> ssi;              // at most kSsiRows
  int thCount = 0, lcCount = 0, siCount = 0;  // every module of the class met
};

inline constexpr int kTemperatureRows = 8;
inline constexpr int kLoadCellRows = 16;
inline constexpr int kSsiRows = 4;

// Which slots a form compares against: MA4 and MC4 hold slots 0-24, MA55 slots 25-27.
enum class ModuleSet { Full, Ma55 };

// Sorts modules by the names of the form's slots (names[k] is slot
// firstSlot + k; an empty name matches nothing). MA55 ends at the entry that
// takes the IR words past 12 or the temperature modules past 2.
ModuleSort SortModules(const IoModuleList& modules, const std::vector<AnsiString>& names, ModuleSet set);

// Whether a module name begins with the name of slot k (0-27) of the form's slots.
bool NameMatchesSlot(const char* name, const std::vector<AnsiString>& names, ModuleSet set, int k);

// The analog channels of a module name (0 for a module without analog inputs).
int AnalogChannels(const char* name, const std::vector<AnsiString>& names, ModuleSet set);

// The analog settings of IR channel c (0-63) in the register words; other
// channels read as 0 and are never written.
inline constexpr unsigned short kAdFormat12 = 0x5612;
inline constexpr unsigned short kAdFormat14 = 0x5614;
inline constexpr int kAdFormatWord = 56;  // D4042
bool AdBit14(const unsigned short* regs, int c);
void SetAdBit14(unsigned short* regs, int c, bool bits14);
int AdAverage(const unsigned short* regs, int c);
void SetAdAverage(unsigned short* regs, int c, int samples);

// An average count typed by the user: none for an empty text, else 1-16, or
// 0 for anything else (the edit then shows 1).
enum class AverageText { Empty, Invalid, Valid };
AverageText ParseAverage(const char* text, int& samples);

}  // namespace iocfg
