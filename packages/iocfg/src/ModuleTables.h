#pragma once
// The module tables of the temperature, load-cell and SSI pages: what a page
// holds (its start texts and selections) packed into the register words and
// the start bytes of block 2, and unpacked again. Qt-free; a selection of -1
// means none, and a selection read from a stored word that no item shows
// reads as none.
#include <array>
#include <vector>

#include "ModuleSort.h"
#include "platform/AnsiString.h"

namespace iocfg {

// Temperature module kinds, as the hidden kind value of a row holds them.
enum class SensorList { Thermocouple, Rtd, None };
inline constexpr int kThKinds = 9;
inline constexpr int kThermocoupleSensors = 8;
inline constexpr int kRtdSensors = 4;
SensorList ThSensorList(int kind);
int ThChannels(int kind);  // 0 for no kind
// The kind of a module name by the form's slots; false when none fits.
bool ThModulStrChangeInx(const char* name, const std::vector<AnsiString>& names, ModuleSet set, int& kind);

struct ThPage {
  AnsiString table, read, work;  // the three start edits
  int unit = -1, average = -1, rate = -1;
  int moduleCount = 0;                       // every temperature module, also past the rows
  std::array<int, kTemperatureRows> kind;    // -1: no filled row
  std::array<int, kTemperatureRows> sensor;  // -1: no sensor chosen
  ThPage() {
    kind.fill(-1);
    sensor.fill(-1);
  }
};
// Reads the page; moduleCount and kind are the caller's (the rows as sorted).
void LoadThPage(const unsigned short* regs, const unsigned char* block2, ThPage& page);
void StoreThPage(const ThPage& page, unsigned short* regs, unsigned char* block2);

// Load cells.
enum class LcKind { OneChannel, TwoChannel, HighSpeed };
struct LcRow {
  int span0 = -1, span1 = -1, rate = -1, average = -1;  // item indexes
};
inline constexpr int kLcSpans = 4;
inline constexpr int kLcAverages = 4;
inline constexpr int kLcOneChannelRates = 6;
inline constexpr int kLcTwoChannelRates = 4;
struct LcPage {
  AnsiString table, read, work;
  int count = 0;  // every load-cell module met
  std::array<LcKind, kLoadCellRows> kind{};
  std::array<LcRow, kLoadCellRows> row{};
};
void LoadLcPage(const unsigned short* regs, const unsigned char* block2, LcPage& page);
void StoreLcPage(const LcPage& page, unsigned short* regs, unsigned char* block2);

// SSI modules.
struct SiRow {
  int bits = -1, code = -1, sign = -1;  // item indexes: "32".."12", GRAY/BINARY, NO/YES
};
inline constexpr int kSiBitSizes = 21;
struct SiPage {
  AnsiString table, read;
  int count = 0;
  std::array<SiRow, kSsiRows> row{};
};
void LoadSiPage(const unsigned short* regs, const unsigned char* block2, SiPage& page);
void StoreSiPage(const SiPage& page, unsigned short* regs, unsigned char* block2);

// The register words of the tables.
inline constexpr unsigned short kThMagic = 0xA556;
inline constexpr unsigned short kLcMagic = 0xA557;
inline constexpr unsigned short kSiMagic = 0xA558;
inline constexpr int kThModuleWords = 6;
inline constexpr int kLcModuleWords = 68;
inline constexpr int kSiModuleWords = 99;

}  // namespace iocfg
