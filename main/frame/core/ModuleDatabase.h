#pragma once
// The expansion-module database "Modules.ini" beside the program: module
// types with their category ("PLC" for main units) and models, and the OEM
// rename pairs of an OEM module file. As much as start-up and the naming
// table need; the dialogs of the hardware configuration read the same lists.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AnsiString.h"

class TIniFile;

struct TVarkoModule {
  AnsiString Name;  // display name: the OEM name of a renamed model
  AnsiString Description;
  AnsiString TypeName;  // section of the type it was read under
  uint16_t MinOS = 0, MaxOS = 0;
  uint16_t AI = 0, AO = 0, DI = 0, DO = 0;
  char AuxType = '_';
  uint8_t Aux = 0;
  uint8_t AuxChMap = 0;           // the code a controller reports for the module
  uint16_t AuxAI = 0, AuxAO = 0;  // input and output D register words
  // Supply currents in mA: supplied (positive) or drawn (negative).
  int32_t V5DC = 0, V24DC = 0, V24DCI = 0, DV5DC = 0, DV24DC = 0, DV24DCI = 0;
  bool DV24SUM = false, Tout = false;
  bool UnExp = false, UnExpB = false;  // a main unit takes no modules / no boards
  bool Renamed = false;
  AnsiString ORGModule;  // the original name of a renamed model
};

struct TModuleType {
  AnsiString Name;     // section name
  AnsiString Type;     // category: "PLC", "I/O", "I/OB", "I/OP", "POW", "COM", ...
  AnsiString Default;  // default model
  std::vector<TVarkoModule*> Modules;
  bool OemLoaded = false;
};

struct TOEMModule {
  AnsiString Original, OemName;
};

class TTvModules {
 public:
  AnsiString OemTag;
  bool OemLoaded = false;
  std::vector<std::unique_ptr<TModuleType>> Types;        // in section-name order
  std::vector<std::unique_ptr<TVarkoModule>> AllModules;  // owner of every entry
  std::vector<TOEMModule> OemRenames;                     // in original-name order

  // Reads the OEM renames from oemModules (when given), then Modules.ini
  // from folder; false when Modules.ini can't be read. Adds to the lists.
  bool Load(const AnsiString& folder, const TIniFile* oemModules);
  bool LoadOEMModules(const TIniFile* oemModules);
  bool LoadModules(const AnsiString& folder);
  // Position of the first rename pair whose OEM name is text (exact case), or -1.
  int IndexOfOEMName(const AnsiString& text) const;
  // The main unit (a model of a "PLC" type) of that name; null when none.
  const TVarkoModule* FindMainUnit(const AnsiString& name) const;
  // The OEM name of a model (its original name compared without regard to
  // ASCII case), or the name itself.
  AnsiString OemNameOf(const AnsiString& name) const;
};

// The module database of the program.
extern TTvModules Modules;

struct ModuleCatalog;
// What the program model reads of a database: its types in order with their
// modules, and the OEM renames.
void FillModuleCatalog(const TTvModules& modules, ModuleCatalog& catalog);

// Text of the message when "Modules.ini" can't be loaded.
inline constexpr const char* kModulesLoadFail = "Load Module [Modules.ini] fail!";
