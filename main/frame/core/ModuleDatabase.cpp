/*
 * Builds the module lists from ini files and answers name lookups on them. The OEM renames have to
 * be read before Modules.ini, because each model gets its display name while it is being read and
 * is sorted by it. AllModules owns the models, while the types hold plain pointers to them.
 * FillModuleCatalog finally copies the result into the form the program model reads.
 */
#include "frame/core/ModuleDatabase.h"

#include <algorithm>

#include "frame/core/IniFile.h"
#include "model/ModuleCatalog.h"

TTvModules Modules;

namespace {

// Bounds the numbered keys to four digits, 0000 to 9999.
constexpr int kMaxListed = 10000;

// Folds ASCII letters only and compares bytes as unsigned, so bytes from 0x80 up sort after ASCII
// whether or not char is signed.
bool LessNoCase(const AnsiString& a, const AnsiString& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    return uint8_t(up(x)) < uint8_t(up(y));
  });
}

bool SameNoCase(const AnsiString& a, const AnsiString& b) { return !LessNoCase(a, b) && !LessNoCase(b, a); }

// MinOSVer and MaxOSVer below 256 count in sixteenths of a version.
uint16_t MinOs(int v) { return uint16_t(uint16_t(v) < 256 ? uint16_t(v) * 16 : uint16_t(v)); }
// The 15 takes in the whole version: 80 gives 1280 as a minimum but 1295 as a maximum. A missing
// key reads as 0 and gives 15.
uint16_t MaxOs(int v) { return uint16_t(uint16_t(v) < 256 ? uint16_t(v) * 16 + 15 : uint16_t(v)); }

}  // namespace

// The result covers Modules.ini alone; a missing OEM file doesn't make loading fail.
bool TTvModules::Load(const AnsiString& folder, const TIniFile* oemModules) {
  LoadOEMModules(oemModules);
  return LoadModules(folder);
}

// Without an ini only the flag is reset; OemTag and the renames read earlier stay.
bool TTvModules::LoadOEMModules(const TIniFile* ini) {
  OemLoaded = false;
  if (!ini) return false;
  OemTag = ini->ReadString("OEMNo", "Tag", "0");
  OemLoaded = true;
  for (int n = 0; n < kMaxListed; ++n) {
    AnsiString original = ini->ReadString("OEMModules", Format("I%04d", n), "");
    AnsiString oem = ini->ReadString("OEMModules", Format("J%04d", n), "");
    // The first number lacking either half of the pair ends the list, so pairs after a gap aren't
    // read.
    if (original.empty() || oem.empty()) break;
    // upper_bound puts an equal name behind those already there, so the pair read first is the one
    // that searches find.
    auto at = std::upper_bound(
        OemRenames.begin(), OemRenames.end(), original,
        [](const AnsiString& key, const TOEMModule& m) { return LessNoCase(key, m.Original); });
    OemRenames.insert(at, {original, oem});
  }
  return true;
}

// Each type names a section that lists its models, and each model has a section of its own. An
// empty list still counts as success; false means the file didn't load.
bool TTvModules::LoadModules(const AnsiString& folder) {
  std::optional<TIniFile> ini = TIniFile::Load(folder + "/Modules.ini");
  if (!ini) return false;
  for (int i = 0; i < kMaxListed; ++i) {
    AnsiString section = ini->ReadString("ModuleType", Format("I%04d", i), "");
    if (section.empty()) break;
    auto type = std::make_unique<TModuleType>();
    type->Name = section;
    type->Type = ini->ReadString(section, "Type", "");
    type->Default = ini->ReadString(section, "Default", "");
    type->OemLoaded = OemLoaded;
    for (int j = 0; j < kMaxListed; ++j) {
      AnsiString listed = ini->ReadString(section, Format("I%04d", j), "");
      if (listed.empty()) break;
      auto m = std::make_unique<TVarkoModule>();
      m->Name = listed;
      if (OemLoaded) {
        for (const TOEMModule& pair : OemRenames)
          if (SameNoCase(pair.Original, listed)) {
            m->Name = pair.OemName;
            m->ORGModule = listed;
            m->Renamed = true;
            break;
          }
      }
      m->TypeName = section;
      // The model's section is looked up by its listed name, since Modules.ini doesn't know the
      // OEM name now in m->Name.
      m->Description = ini->ReadString(listed, "Description", "");
      m->MinOS = MinOs(ini->ReadInteger(listed, "MinOSVer", 0));
      m->MaxOS = MaxOs(ini->ReadInteger(listed, "MaxOSVer", 0));
      m->AI = uint16_t(ini->ReadInteger(listed, "AI", 0));
      m->AO = uint16_t(ini->ReadInteger(listed, "AO", 0));
      m->DI = uint16_t(ini->ReadInteger(listed, "DI", 0));
      m->DO = uint16_t(ini->ReadInteger(listed, "DO", 0));
      AnsiString aux = ini->ReadString(listed, "AuxType", "_");
      m->AuxType = aux.empty() ? '_' : aux[0];
      auto number = [&](const char* key) { return ini->ReadInteger(listed, key, 0); };
      // Narrowed to the low byte: 300 would be stored as 44.
      m->Aux = uint8_t(number("Aux"));
      m->AuxChMap = uint8_t(number("AuxChMap"));
      m->AuxAI = uint16_t(number("AuxAI"));
      m->AuxAO = uint16_t(number("AuxAO"));
      m->V5DC = number("V5DC");
      m->V24DC = number("V24DC");
      m->V24DCI = number("V24DCI");
      m->DV5DC = number("DV5DC");
      m->DV24DC = number("DV24DC");
      m->DV24DCI = number("DV24DCI");
      m->DV24SUM = number("DV24SUM") != 0;
      m->Tout = number("Tout") != 0;
      m->UnExp = number("UnExp") != 0;
      m->UnExpB = number("UnExpB") != 0;
      // Sorted by display name, so a renamed model stands where its OEM name belongs.
      auto at = std::upper_bound(
          type->Modules.begin(), type->Modules.end(), m->Name,
          [](const AnsiString& key, const TVarkoModule* e) { return LessNoCase(key, e->Name); });
      // The plain pointer is taken before ownership moves to AllModules. It stays valid when that
      // vector grows, because only the unique_ptr moves and not the module.
      type->Modules.insert(at, m.get());
      AllModules.push_back(std::move(m));
    }
    auto at = std::upper_bound(Types.begin(), Types.end(), type->Name,
                               [](const AnsiString& key, const std::unique_ptr<TModuleType>& t) {
                                 return LessNoCase(key, t->Name);
                               });
    Types.insert(at, std::move(type));
  }
  return true;
}

int TTvModules::IndexOfOEMName(const AnsiString& text) const {
  for (size_t i = 0; i < OemRenames.size(); ++i)
    if (OemRenames[i].OemName == text) return int(i);
  return -1;
}

AnsiString TTvModules::OemNameOf(const AnsiString& name) const {
  for (const TOEMModule& pair : OemRenames)
    if (SameNoCase(pair.Original, name)) return pair.OemName;
  return name;
}

// Compares the display name with exact case, so a renamed unit is found by its OEM name and not by
// its original one. The result still belongs to AllModules.
const TVarkoModule* TTvModules::FindMainUnit(const AnsiString& name) const {
  for (const auto& type : Types)
    if (type->Type == "PLC")
      for (const TVarkoModule* m : type->Modules)
        if (m->Name == name) return m;
  return nullptr;
}

void FillModuleCatalog(const TTvModules& modules, ModuleCatalog& catalog) {
  // Emptied first, so that filling the same catalog again doesn't double its entries.
  catalog = {};
  for (const auto& type : modules.Types) {
    CatalogGroup& group = catalog.Groups.emplace_back();
    group.Type = type->Type;
    // The values are matched to the catalog's fields by position, so their order here must follow
    // the order of that struct's members.
    for (const TVarkoModule* m : type->Modules)
      group.Modules.push_back({m->Name,     m->MinOS,   m->MaxOS,   m->AI,   m->AO,    m->DI,     m->DO,
                               m->AuxChMap, m->AuxAI,   m->AuxAO,   m->V5DC, m->V24DC, m->V24DCI, m->DV5DC,
                               m->DV24DC,   m->DV24DCI, m->DV24SUM, m->Tout, m->UnExp, m->UnExpB});
  }
  for (const TOEMModule& pair : modules.OemRenames)
    catalog.OemModelNames.push_back({pair.Original, pair.OemName});
}
