#pragma once
// The naming table: the product texts written into captions and file
// headers, the file extensions and the names of series, main units, special
// modules and boards, with built-in defaults and the replacements an OEM
// configuration brings.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "model/ModuleEntry.h"
#include "platform/AnsiString.h"

class TIniFile;

// The longest prefix of text that fits max bytes without splitting a GBK
// character (a lead byte 0x81-0xFE and its trail byte).
std::string_view CutGbk(std::string_view text, size_t max);

// A zero-terminated text field of N bytes (terminator included).
template <size_t N>
class TFixedText {
 public:
  static constexpr size_t Width = N;
  // Stores the text, cut to N - 1 bytes on a character boundary.
  void Set(std::string_view s) {
    std::string_view cut = CutGbk(s, N - 1);
    std::memset(text_, 0, N);
    std::memcpy(text_, cut.data(), cut.size());
  }
  AnsiString Get() const { return AnsiString(text_, strnlen(text_, N)); }
  bool Empty() const { return text_[0] == 0; }
  const char* Data() const { return text_; }

 private:
  char text_[N] = {};
};

// clang-format off
enum TSpecialModule : uint8_t {
  smVks6AD, smVks4PT, smVks4A2D, smVks2ATC4, smVks2A4TC, smVks2ARTD4, smVks2A4RTD, smVksTC6,
  smVks6TC, smVksRTD6, smVks6RTD, smVksTC16, smVks16TC, smVksRTD16, smVks16RTD, smVksTC2,
  smVks2TC, smVksNTC6, smVks6NTC, smVksNTC16, smVks16NTC, smVks1LC, smVks2LC, smVks2LCH,
  smVks2LCHH, smVks3SSI, smJq6AD, smJq6TC, smJq6RTD, smCount
};
// clang-format on

// The OEM part, empty until an OEM configuration has been read.
struct TOemNaming {
  bool Active = false;
  int Number = 0;
  bool SplashDisplay = false;
  AnsiString SplashJpg;
  int SleepTime = 0;
  TFixedText<32> ProgramTitle;
  TFixedText<128> ProjectFileTitle, ResourceFileTitle;
  TFixedText<16> PlcName, ResourceName, ProgramName;
  bool FileDiff = false;
  AnsiString AboutCaption, AboutProductLine, AboutLink, AboutCompany;
  bool HideSimulatorVersion = false;
  AnsiString AboutJpg;
  AnsiString IOTitleVksMA, IOTitleVksMC, IOTitleJqzM, IOTitleJqM;
  AnsiString ProjectExt, BackupExt;  // without dot
  AnsiString ProjectFilter, BackupFilter;
  AnsiString NewProjectModel;
  TFixedText<6> SeriesVK, SeriesVke, SeriesVks, SeriesJqz, SeriesJq;
  AnsiString SeriesLabel, PointsLabel, ModelLabel;
  TFixedText<16> ModelVKMA, ModelVKMC, ModelVkeMA, ModelVkeMC, ModelVksMA, ModelVksMC, ModelJqzM, ModelJqM;
  bool NewPortDefaults = false;
  bool PortEnabled[5] = {};
  bool RegHelp = true, FunHelp = true;
};

struct TNamingTable {
  TFixedText<32> ProgramTitle;
  TFixedText<128> ProjectFileTitle, ResourceFileTitle;
  TFixedText<16> PlcName, ResourceName, ProgramName;
  TFixedText<6> ProjectExt, BackupExt;  // with dot
  TFixedText<6> SeriesVK, SeriesVke, SeriesVks, SeriesJq, SeriesJqz;
  TFixedText<16> ModelVKMA, ModelVKMC, ModelVkeMA, ModelVkeMC, ModelVksMA, ModelVksMC, ModelJqzM, ModelJqM;
  bool PortEnabled[5] = {};
  TFixedText<16> SpecialModules[smCount];
  TFixedText<16> BoardVksB2A1D, BoardVksB2DA, BoardVksB4AD, BoardVksBSSI, BoardJqXKV, BoardJqL2A1D,
      BoardJqL2A2D, BoardJqL2DA, BoardJqL4AD, BoardJqL4NTC;
  TOemNaming Oem;

  // Writes every built-in default; the OEM part is left as it is.
  void SetDefaults();
  // Clears the OEM part, then reads the keys of an OEM module file into it
  // (texts only when not empty) and marks it active with number tag.
  void ReadOemKeys(const TIniFile& oemModules, int tag);
  // Copies every OEM value that is set over its default and sets both
  // extensions. oemName gives the OEM name of a module (the name itself
  // when it has none); the special modules with an entry are renamed
  // through it, and their entries are returned: the name as it was in bytes
  // 0-15, the name shown in bytes 28-43.
  std::vector<TModuleEntry> ApplyOemNames(const std::function<AnsiString(const AnsiString&)>& oemName);
  // The special modules that get an entry in the main form's list: "Vks-6AD"
  // to "Vks-2LC" and "Vks-3SSI".
  static bool HasSpecialEntry(TSpecialModule m);
  // The OEM number of file headers: only an active configuration with
  // fFileDiff gives one, its number from 6 up, else 1.
  uint16_t HeaderOemNumber() const;
  // The series names by index: 0 "VK", 1 "Vke", 2 "Vks", 3 "Jq", 4 "Jqz" (as
  // set); empty for another index.
  AnsiString SeriesName(int index) const;
  // The ten board names that are set, in their order.
  std::vector<AnsiString> BoardNames() const;
};

// Where a special-module entry holds the name shown.
inline constexpr size_t kShownNameOffset = 28;
