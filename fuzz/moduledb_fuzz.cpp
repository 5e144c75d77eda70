// The expansion-module database (TTvModules, main/frame/core): "Modules.ini",
// an OEM configuration's "OEMModules.ini" and its OEM module file
// "Modules" + tag + ".ini", read from real files in a scratch folder.
//
// Input: a flags byte (bit 0: with an OEM configuration), the text of
// Modules.ini (a 16-bit length and its bytes), the text of OEMModules.ini
// (the same) and the OEM module file's text (the rest), written under the
// name the tag gives when that is a plain file name.
//
// Contracts: the lists are sorted without regard to case and hold no key
// twice; every entry belongs to exactly one type and AllModules owns each
// once; without an OEM configuration nothing is renamed, kept or marked;
// a renamed entry is not marked and its original name leads to its OEM
// name; an entry names its type's section, or, for a model of the OEM
// module file, its type's category; IndexOfOEMName finds the first pair of
// an OEM name; the catalogue the program model reads has the same groups.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "hardware/core/ModuleDatabase.h"
#include "model/ModuleCatalog.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "support/WorkFolder.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// A key strictly after the one before, without regard to case.
template <class List, class KeyOf>
void CheckSorted(const List& list, KeyOf key, const char* what) {
  for (size_t i = 1; i < list.size(); ++i) {
    const std::string a = Upper(key(list[i - 1])), b = Upper(key(list[i]));
    if (!(std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                       [](char x, char y) { return uint8_t(x) < uint8_t(y); })))
      fuzz::Fail(std::string(what) + " not sorted or a key twice", a + " / " + b);
  }
}

void Write(const std::string& path, const std::string& text) {
  if (!WriteFileAtomic(path, text.data(), text.size()))
    fuzz::Fail("the scratch folder can't be written", path);
}

// A tag that makes a plain file name beside Modules.ini.
bool PlainTag(const std::string& tag) {
  return !tag.empty() && tag.size() < 100 && tag.find('/') == std::string::npos &&
         tag.find('\0') == std::string::npos;
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const bool withOem = in.U8() & 1;
  const std::string modules = in.Text(in.U16());
  const std::string oemText = in.Text(in.U16());
  const std::string oemModules = in.Rest();

  const std::string& folder = fuzz::WorkFolder("moduledb");
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(e.path(), ec);
  Write(folder + "/Modules.ini", modules);
  std::optional<TIniFile> oem;
  if (withOem) {
    oem.emplace(oemText);
    const std::string tag = oem->ReadString("OEMNo", "Tag", "0");
    if (PlainTag(tag)) Write(folder + "/Modules" + tag + ".ini", oemModules);
  }

  TTvModules db;
  if (!db.Load(folder, oem ? &*oem : nullptr)) fuzz::Fail("a readable database refused", "");
  if (db.OemLoaded != withOem) fuzz::Fail("OEM configuration taken otherwise", "");

  CheckSorted(
      db.Types, [](const auto& t) { return t->Name; }, "types");
  CheckSorted(
      db.AllModules, [](const auto& m) { return m->Name; }, "modules");
  CheckSorted(
      db.OemRenames, [](const TOEMModule& p) { return p.Original; }, "renames");
  CheckSorted(
      db.OemNewNames, [](const TNewOEMModule& p) { return p.NewName; }, "new names");

  std::set<const TVarkoModule*> owned;
  for (const auto& m : db.AllModules) owned.insert(m.get());
  size_t listed = 0;
  for (const auto& type : db.Types) {
    CheckSorted(
        type->Modules, [](const TVarkoModule* m) { return m->Name; }, "a type's modules");
    for (const TVarkoModule* m : type->Modules) {
      ++listed;
      if (owned.erase(m) != 1) fuzz::Fail("an entry not owned or in two types", m->Name);
      if (m->Name.empty()) fuzz::Fail("an entry without a name", "");
      if (m->TypeName != type->Name && !(withOem && m->TypeName == type->Type))
        fuzz::Fail("an entry names another type", m->Name + " in " + type->Name);
      if (!withOem && (m->Renamed || m->DispDel || m->DispRev)) fuzz::Fail("marked without OEM", m->Name);
      if (m->Renamed) {
        if (m->DispDel || m->DispRev) fuzz::Fail("a renamed entry marked", m->Name);
        if (db.OemNameOf(m->ORGModule) != m->Name) fuzz::Fail("a rename that doesn't lead back", m->Name);
      }
    }
  }
  if (!owned.empty() || listed != db.AllModules.size()) fuzz::Fail("an owned entry in no type", "");
  if (!withOem && (!db.OemRenames.empty() || !db.OemNewNames.empty()))
    fuzz::Fail("OEM pairs without OEM", "");
  for (size_t i = 0; i < db.OemRenames.size(); ++i) {
    const int at = db.IndexOfOEMName(db.OemRenames[i].OemName);
    if (at < 0 || size_t(at) > i || db.OemRenames[size_t(at)].OemName != db.OemRenames[i].OemName)
      fuzz::Fail("IndexOfOEMName misses a pair", db.OemRenames[i].OemName);
  }

  ModuleCatalog catalog;
  FillModuleCatalog(db, catalog);
  if (catalog.Groups.size() != db.Types.size()) fuzz::Fail("catalogue groups differ", "");
  for (size_t i = 0; i < db.Types.size(); ++i)
    if (catalog.Groups[i].Modules.size() != db.Types[i]->Modules.size())
      fuzz::Fail("a catalogue group differs", db.Types[i]->Name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
