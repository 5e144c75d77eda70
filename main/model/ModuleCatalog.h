#pragma once
// What the program model reads of the expansion-module database: the module
// groups in database order with their category and modules, and the OEM name
// lists. The main window fills one from the database it loaded; tests fill one
// by hand.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/AnsiString.h"

struct CatalogModule {
  AnsiString Name;
  uint16_t MinOS = 0, MaxOS = 0;  // OS version words
  uint16_t AI = 0, AO = 0;        // input and output register words
  uint16_t DI = 0, DO = 0;        // digital inputs and outputs
  uint8_t AuxChMap = 0;           // the code a controller reports for the module
  uint16_t AuxAI = 0, AuxAO = 0;  // input and output D register words
  int32_t V5DC = 0, V24DC = 0, V24DCI = 0, DV5DC = 0, DV24DC = 0, DV24DCI = 0;
  bool DV24SUM = false, Tout = false;
  bool UnExp = false, UnExpB = false;
};

struct CatalogGroup {
  AnsiString Type;  // category: "PLC", "I/O", "I/OB", "I/OP", "POW", "COM", ...
  std::vector<CatalogModule> Modules;
};

struct CatalogNamePair {
  AnsiString From, To;
};

struct ModuleCatalog {
  std::vector<CatalogGroup> Groups;
  // OEM renames: original model name -> OEM name (looked up without regard to case).
  std::vector<CatalogNamePair> OemModelNames;
  // OEM controller models in order: model name -> the OEM name of the controller.
  std::vector<CatalogNamePair> OemPLCModels;
};

// The first module of exactly that name in a group of one of the categories, or
// in any group when none is given; null when there is none.
inline const CatalogModule* FindCatalogModule(const ModuleCatalog& catalog, const AnsiString& name,
                                              std::initializer_list<std::string_view> categories = {}) {
  for (const CatalogGroup& group : catalog.Groups) {
    bool wanted = categories.size() == 0;
    for (std::string_view c : categories) wanted = wanted || group.Type == c;
    if (!wanted) continue;
    for (const CatalogModule& module : group.Modules)
      if (module.Name == name) return &module;
  }
  return nullptr;
}

// The element counts a module occupies: digital inputs and outputs, input and
// output registers, input and output D registers.
struct ModuleIOCounts {
  uint16_t DI = 0, DO = 0, IR = 0, OR = 0, ID = 0, OD = 0;
};

// The next free element of each kind while module lines are numbered.
struct ModuleIONumbers {
  uint32_t X = 0, Y = 0, IR = 3840, OR = 3904, ID = 4072, OD = 4076;
};

// What the power calculator reads of a module.
struct ModulePower {
  bool PowerModule = false;  // "POW" or "I/OP"
  bool OwnSupply = false;    // "I/OP"
  uint16_t DO = 0;           // outputs and transistor flag, for modules without analogue inputs
  bool Tout = false;
  int32_t V5DC = 0, V24DC = 0, V24DCI = 0, DV5DC = 0, DV24DC = 0, DV24DCI = 0;
  bool DV24SUM = false;
};
