#pragma once
// The expansion-module database "Modules.ini" beside the program: module
// types with their category ("PLC" for main units) and models. An OEM
// configuration adds the renames, the new-name pairs and the display flags of
// its "OEMModules.ini", and descriptions and models of its own from the OEM
// module file "Modules" + its number + ".ini" beside "Modules.ini". Read once
// at start-up; the dialogs of the hardware configuration read the lists.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AnsiString.h"

class TIniFile;

struct TVarkoModule {
  AnsiString Name;  // display name: the OEM name of a renamed model
  AnsiString Description;
  AnsiString TypeName;  // section of the type it was read under; an OEM model's "Type"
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
  bool DispDel = false;  // an OEM configuration keeps this maker's model visible
  bool DispRev = false;
  AnsiString ORGModule;  // the original name of a renamed model; an OEM model's base
};

struct TModuleType {
  AnsiString Name;                     // section name
  AnsiString Type;                     // category: "PLC", "I/O", "I/OB", "I/OP", "POW", "COM", ...
  AnsiString Default;                  // default model
  std::vector<TVarkoModule*> Modules;  // in display-name order; owned by AllModules
  bool OemLoaded = false;
};

struct TOEMModule {
  AnsiString Original, OemName;
};

struct TNewOEMModule {
  AnsiString BaseName, NewName;
};

// The display flags of "OEMModules.ini": for all models, then per category.
enum TOemDispFlag { kDispAll, kDispPLC, kDispIOP, kDispIO, kDispIOB, kDispPOW, kDispCOM, kDispFlagCount };

class TTvModules {
 public:
  AnsiString OemTag;  // "Tag" of the OEM configuration; empty without one
  bool OemLoaded = false;
  std::array<bool, kDispFlagCount> DispDelFlags{};
  std::array<bool, kDispFlagCount> DispRevFlags{};
  // Sorted lists comparing their keys without regard to ASCII case; a
  // repeated key is kept once, the first read.
  std::vector<std::unique_ptr<TModuleType>> Types;        // by section name
  std::vector<std::unique_ptr<TVarkoModule>> AllModules;  // by display name; owner of every entry
  std::vector<TOEMModule> OemRenames;                     // by original name
  std::vector<TNewOEMModule> OemNewNames;                 // by new name

  // Reads the OEM data from oemModules (when given), then Modules.ini and
  // the OEM module file from folder; false when Modules.ini can't be read.
  // Adds to the lists.
  bool Load(const AnsiString& folder, const TIniFile* oemModules);
  // False (no OEM data, every flag false) without the file.
  bool LoadOEMModules(const TIniFile* oemModules);
  bool LoadModules(const AnsiString& folder);
  // Position of the first rename pair whose OEM name is text (exact case), or -1.
  int IndexOfOEMName(const AnsiString& text) const;
  // The main unit (a model of a "PLC" type) of that name; null when none.
  const TVarkoModule* FindMainUnit(const AnsiString& name) const;
  // The OEM name of a model (its original name compared without regard to
  // ASCII case), or the name itself.
  AnsiString OemNameOf(const AnsiString& name) const;

 private:
  // Adds a model to its type and to AllModules; false (not added) for a name already there.
  bool AddModule(TModuleType& type, std::unique_ptr<TVarkoModule> m);
  void ReadOemModuleFile(const AnsiString& folder);
  void SetDisplayFlags(const TModuleType& type, TVarkoModule& m) const;
};

// The module database of the program.
extern TTvModules Modules;

struct ModuleCatalog;
// What the program model reads of a database: its types in order with their
// modules, the OEM renames and the new-name pairs.
void FillModuleCatalog(const TTvModules& modules, ModuleCatalog& catalog);

// Text of the message when "Modules.ini" can't be loaded.
inline constexpr const char* kModulesLoadFail = "Load Module [Modules.ini] fail!";
