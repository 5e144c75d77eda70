/*
 * Turns the INI files of the module database into sorted lists in memory and copies them into the
 * program model's catalog. The OEM configuration has to be read before the models, because each
 * model is matched against the renames and display flags while it is created. AllModules owns the
 * models, and each type holds plain pointers to its own. The sorted lists are filled through one
 * insert helper that keeps the order the binary search relies on and drops repeated keys. The OEM
 * module file comes last, since it changes models and fills types that must already exist.
 */
#include "hardware/core/ModuleDatabase.h"

#include <algorithm>

#include "model/ModuleCatalog.h"
#include "platform/IniFile.h"

TTvModules Modules;

namespace {

// Caps the numbered keys at 0000 to 9999, the range in which "%04d" yields exactly four digits.
constexpr int kMaxListed = 10000;

// Folds only a to z, whatever the locale, and compares bytes as unsigned, so that bytes from 0x80
// up sort after ASCII even where char is signed. "ab1" and "AB1" are equal here: neither is less
// than the other.
bool LessNoCase(const AnsiString& a, const AnsiString& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    return uint8_t(up(x)) < uint8_t(up(y));
  });
}

// Inserts item at its key's place in a list sorted without regard to case;
// false (item dropped) when an item of the same key is there.
template <class List, class KeyOf>
bool InsertSorted(List& list, typename List::value_type item, KeyOf key) {
  const AnsiString name = key(item);
  auto at = std::lower_bound(list.begin(), list.end(), name,
                             [&](const auto& e, const AnsiString& k) { return LessNoCase(key(e), k); });
  // The search stops at the first key not less than name, so the keys are equal exactly when name
  // is not less than that key either. A dropped item is destroyed on return, which for a
  // unique_ptr frees the object.
  if (at != list.end() && !LessNoCase(name, key(*at))) return false;
  list.insert(at, std::move(item));
  return true;
}

// The item of that key in a list sorted without regard to case; null when none.
template <class List, class KeyOf>
const typename List::value_type* FindSorted(const List& list, const AnsiString& name, KeyOf key) {
  // Needs a list sorted by this same key and comparison. The result points into the vector and
  // goes stale at the next insertion.
  auto at = std::lower_bound(list.begin(), list.end(), name,
                             [&](const auto& e, const AnsiString& k) { return LessNoCase(key(e), k); });
  return at != list.end() && !LessNoCase(name, key(*at)) ? &*at : nullptr;
}

const AnsiString& OriginalOf(const TOEMModule& m) { return m.Original; }
const AnsiString& NewNameOf(const TNewOEMModule& m) { return m.NewName; }

// The key words of the display flags ("Disp" + word + "Del" / "Rev") and the
// category each stands for.
struct DispFlagRow {
  const char* category;
  const char* word;
};
// clang-format off
constexpr DispFlagRow kDispFlags[kDispFlagCount] = {
  {"",     "All"}, {"PLC", "PLC"}, {"I/OP", "IOP"}, {"I/O", "IO"},
  {"I/OB", "IOB"}, {"POW", "POW"}, {"COM",  "COM"},
};
// clang-format on

// MinOSVer and MaxOSVer below 256 count in sixteenths of a version.
uint16_t MinOs(int v) { return uint16_t(uint16_t(v) < 256 ? uint16_t(v) * 16 : uint16_t(v)); }
uint16_t MaxOs(int v) { return uint16_t(uint16_t(v) < 256 ? uint16_t(v) * 16 + 15 : uint16_t(v)); }

// The properties of a model from its section; a missing or malformed number reads as 0.
void ReadProperties(const TIniFile& ini, const AnsiString& section, TVarkoModule& m) {
  auto number = [&](const char* key) { return ini.ReadInteger(section, key, 0); };
  m.Description = ini.ReadString(section, "Description", "");
  m.MinOS = MinOs(number("MinOSVer"));
  m.MaxOS = MaxOs(number("MaxOSVer"));
  m.AI = uint16_t(number("AI"));
  m.AO = uint16_t(number("AO"));
  m.DI = uint16_t(number("DI"));
  m.DO = uint16_t(number("DO"));
  // A missing key and an empty value both end as '_', so aux[0] is read only when there is a first
  // character.
  const AnsiString aux = ini.ReadString(section, "AuxType", "_");
  m.AuxType = aux.empty() ? '_' : aux[0];
  m.Aux = uint8_t(number("Aux"));
  m.AuxChMap = uint8_t(number("AuxChMap"));
  m.AuxAI = uint16_t(number("AuxAI"));
  m.AuxAO = uint16_t(number("AuxAO"));
  m.V5DC = number("V5DC");
  m.V24DC = number("V24DC");
  m.V24DCI = number("V24DCI");
  m.DV5DC = number("DV5DC");
  m.DV24DC = number("DV24DC");
  m.DV24DCI = number("DV24DCI");
  m.DV24SUM = number("DV24SUM") != 0;
  m.UnExp = number("UnExp") != 0;
  m.UnExpB = number("UnExpB") != 0;
  m.Tout = number("Tout") != 0;
}

// The pairs "<first>%04d" / "<second>%04d" of a section up to the first one
// with an empty half.
template <class Add>
void ReadPairs(const TIniFile& ini, const char* first, const char* second, Add add) {
  for (int n = 0; n < kMaxListed; ++n) {
    AnsiString a = ini.ReadString("OEMModules", Format("%s%04d", first, n), "");
    AnsiString b = ini.ReadString("OEMModules", Format("%s%04d", second, n), "");
    // A gap ends the list: with I0000 and I0002 present but no I0001, only the first pair is read.
    if (a.empty() || b.empty()) break;
    add(std::move(a), std::move(b));
  }
}

}  // namespace

bool TTvModules::Load(const AnsiString& folder, const TIniFile* oemModules) {
  // The result is ignored because OEM data is optional; only an unreadable Modules.ini makes the
  // load fail.
  LoadOEMModules(oemModules);
  return LoadModules(folder);
}

bool TTvModules::LoadOEMModules(const TIniFile* ini) {
  OemLoaded = false;
  DispDelFlags.fill(false);
  DispRevFlags.fill(false);
  if (!ini) return false;
  OemTag = ini->ReadString("OEMNo", "Tag", "0");
  OemLoaded = true;
  for (int f = 0; f < kDispFlagCount; ++f) {
    // A missing Del key counts as 1 and a missing Rev key as 0, so a configuration that says
    // nothing keeps the maker's models visible.
    DispDelFlags[size_t(f)] = ini->ReadInteger("OEMModules", Format("Disp%sDel", kDispFlags[f].word), 1) != 0;
    DispRevFlags[size_t(f)] = ini->ReadInteger("OEMModules", Format("Disp%sRev", kDispFlags[f].word), 0) != 0;
  }
  ReadPairs(*ini, "I", "J", [&](AnsiString original, AnsiString oem) {
    InsertSorted(OemRenames, TOEMModule{std::move(original), std::move(oem)}, OriginalOf);
  });
  // Keyed by the new name, so one base model can have several new names, while a second pair with
  // the same new name is dropped.
  ReadPairs(*ini, "M", "N", [&](AnsiString base, AnsiString name) {
    InsertSorted(OemNewNames, TNewOEMModule{std::move(base), std::move(name)}, NewNameOf);
  });
  return true;
}

void TTvModules::SetDisplayFlags(const TModuleType& type, TVarkoModule& m) const {
  // The flag for all models overrides the categories, so those count only when "DispAllDel" is 0.
  if (DispDelFlags[kDispAll]) {
    m.DispDel = true;
    m.DispRev = DispRevFlags[kDispAll];
    return;
  }
  // Stands for a category that the table lacks: such a model stays visible. A match below, in
  // exact case, replaces both values.
  m.DispDel = true;
  m.DispRev = false;
  for (int f = kDispPLC; f < kDispFlagCount; ++f)
    if (type.Type == kDispFlags[f].category) {
      m.DispDel = DispDelFlags[size_t(f)];
      m.DispRev = DispRevFlags[size_t(f)];
    }
}

bool TTvModules::AddModule(TModuleType& type, std::unique_ptr<TVarkoModule> m) {
  // Taken before the move, which leaves m null. The address stays good as AllModules grows,
  // because the vector moves only the owning pointers.
  TVarkoModule* entry = m.get();
  auto nameOf = [](const auto& e) -> const AnsiString& { return e->Name; };
  // The owner's list goes first: a repeated display name, even one from another type, frees the
  // model here, before the type could keep a pointer to it.
  if (!InsertSorted(AllModules, std::move(m), nameOf)) return false;
  InsertSorted(type.Modules, entry, nameOf);
  return true;
}

bool TTvModules::LoadModules(const AnsiString& folder) {
  std::optional<TIniFile> ini = TIniFile::Load(folder + "/Modules.ini");
  if (!ini) return false;
  for (int i = 0; i < kMaxListed; ++i) {
    const AnsiString section = ini->ReadString("ModuleType", Format("I%04d", i), "");
    if (section.empty()) break;
    auto fresh = std::make_unique<TModuleType>();
    fresh->Name = section;
    fresh->Type = ini->ReadString(section, "Type", "");
    fresh->Default = ini->ReadString(section, "Default", "");
    fresh->OemLoaded = OemLoaded;
    // The reference outlives the move, since the type itself stays where it was allocated.
    TModuleType& type = *fresh;
    // A section listed twice is skipped with its models; the first reading stands.
    if (!InsertSorted(Types, std::move(fresh), [](const auto& t) -> const AnsiString& { return t->Name; }))
      continue;
    for (int j = 0; j < kMaxListed; ++j) {
      const AnsiString listed = ini->ReadString(section, Format("I%04d", j), "");
      if (listed.empty()) break;
      auto m = std::make_unique<TVarkoModule>();
      m->Name = listed;
      if (OemLoaded) {
        if (const TOEMModule* pair = FindSorted(OemRenames, listed, OriginalOf)) {
          m->Name = pair->OemName;
          m->ORGModule = listed;
          m->Renamed = true;
        } else {
          // Only models that keep the maker's name get display flags, and only with OEM data;
          // otherwise DispDel and DispRev stay false.
          SetDisplayFlags(type, *m);
        }
      }
      m->TypeName = section;
      // Reads from the section of the listed name, not m->Name, because Modules.ini knows a
      // renamed model by its original name only.
      ReadProperties(*ini, listed, *m);
      AddModule(type, std::move(m));
    }
  }
  if (OemLoaded) ReadOemModuleFile(folder);
  return true;
}

void TTvModules::ReadOemModuleFile(const AnsiString& folder) {
  // The tag names a file beside the database, never one elsewhere.
  if (OemTag.find('/') != AnsiString::npos || OemTag.find('\0') != AnsiString::npos) return;
  std::optional<TIniFile> ini = TIniFile::Load(folder + "/Modules" + OemTag + ".ini");
  if (!ini) return;
  for (const auto& type : Types)
    for (TVarkoModule* m : type->Modules) {
      if (!m->Renamed) continue;
      // The OEM file is looked up by display name, and an empty description leaves the one from
      // Modules.ini in place.
      AnsiString description = ini->ReadString(m->Name, "Description", "");
      if (!description.empty()) m->Description = std::move(description);
    }
  for (const TNewOEMModule& pair : OemNewNames) {
    const AnsiString& section = pair.NewName;
    // A new-name pair becomes a model of its own only when its section sets NewModule to a nonzero
    // number.
    if (ini->ReadInteger(section, "NewModule", 0) == 0) continue;
    const AnsiString category = ini->ReadString(section, "Type", "");
    // Several types may share a category; the first in section-name order takes the model. A
    // category that no type has drops it.
    auto home = std::find_if(Types.begin(), Types.end(), [&](const auto& t) { return t->Type == category; });
    if (home == Types.end()) continue;
    auto m = std::make_unique<TVarkoModule>();
    m->Name = section;
    m->ORGModule = ini->ReadString(section, "ORGModule", "");
    m->TypeName = category;
    ReadProperties(*ini, section, *m);
    AddModule(**home, std::move(m));
  }
}

int TTvModules::IndexOfOEMName(const AnsiString& text) const {
  // Walks the whole list because it is sorted by original name, which is no help in finding an OEM
  // name.
  for (size_t i = 0; i < OemRenames.size(); ++i)
    if (OemRenames[i].OemName == text) return int(i);
  return -1;
}

AnsiString TTvModules::OemNameOf(const AnsiString& name) const {
  const TOEMModule* pair = FindSorted(OemRenames, name, OriginalOf);
  return pair ? pair->OemName : name;
}

const TVarkoModule* TTvModules::FindMainUnit(const AnsiString& name) const {
  for (const auto& type : Types)
    if (type->Type == "PLC")
      for (const TVarkoModule* m : type->Modules)
        if (m->Name == name) return m;
  return nullptr;
}

void FillModuleCatalog(const TTvModules& modules, ModuleCatalog& catalog) {
  // Starts from an empty catalog, so a repeated call replaces the content instead of doubling it.
  catalog = {};
  for (const auto& type : modules.Types) {
    CatalogGroup& group = catalog.Groups.emplace_back();
    group.Type = type->Type;
    // The values are matched by position, so their order must follow the fields of the catalog's
    // module entry.
    for (const TVarkoModule* m : type->Modules)
      group.Modules.push_back({m->Name,     m->MinOS,   m->MaxOS,   m->AI,   m->AO,    m->DI,     m->DO,
                               m->AuxChMap, m->AuxAI,   m->AuxAO,   m->V5DC, m->V24DC, m->V24DCI, m->DV5DC,
                               m->DV24DC,   m->DV24DCI, m->DV24SUM, m->Tout, m->UnExp, m->UnExpB});
  }
  for (const TOEMModule& pair : modules.OemRenames)
    catalog.OemModelNames.push_back({pair.Original, pair.OemName});
  for (const TNewOEMModule& pair : modules.OemNewNames)
    catalog.OemPLCModels.push_back({pair.BaseName, pair.NewName});
}
