/*
 * Loads small ini texts through the module database and checks the resulting types, models, OEM
 * renames and display flags. Most situations are rows of a case table: for each, the texts are
 * written to a fresh directory, the database is loaded from it, and the row's own check inspects
 * the result. The remaining tests cover the sort order, a missing database and the transfer into
 * the module catalogue. Models are looked up under the name they have after loading, so a renamed
 * one is found by its OEM name.
 */
#include "hardware/core/ModuleDatabase.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/ModuleCatalog.h"
#include "model/tests/support/TempDir.h"
#include "platform/IniFile.h"

namespace {

// A main-unit type, an I/O type and a board type of the maker.
constexpr char kModules[] =
    "[ModuleType]\nI0000=PLC_Vks\nI0001=IO_Vks\nI0002=IOB_Vks\n"
    "[PLC_Vks]\nType=PLC\nDefault=Vks-20MA\nI0000=Vks-20MA\nI0001=Vks-20MC\n"
    "[IO_Vks]\nType=I/O\nI0000=Vks-16EX\nI0001=Vks-6AD\n"
    "[IOB_Vks]\nType=I/OB\nI0000=Vks-B2DA\n"
    "[Vks-20MA]\nDescription=maker MA\nMinOSVer=64\nMaxOSVer=79\nDI=12\nDO=8\nAuxType=A\n"
    "[Vks-20MC]\nDescription=maker MC\nMinOSVer=64\nMaxOSVer=79\nDI=12\nDO=8\nAuxType=C\n"
    "[Vks-16EX]\nDI=8\nDO=8\nAuxChMap=1\n[Vks-6AD]\nAI=6\nAuxChMap=2\n[Vks-B2DA]\nAO=2\nAuxChMap=3\n";

// One loading situation; the texts are string literals, so the pointers stay valid for the whole
// run.
struct DbCase {
  const char* name;
  const char* modules;     // Modules.ini
  const char* oem;         // OEMModules.ini; null: no OEM configuration
  const char* oemModules;  // Modules7.ini beside Modules.ini; null: none
  // Called after a successful load. A failed ASSERT inside leaves just this check, and the loop
  // goes on with the next case.
  std::function<void(const TTvModules&)> check;
};

// Gives null when no model has exactly this name, which several cases use to prove that a name is
// gone. The database keeps ownership, so the pointer must not outlive it.
const TVarkoModule* Entry(const TTvModules& db, const AnsiString& name) {
  for (const auto& m : db.AllModules)
    if (m->Name == name) return m.get();
  return nullptr;
}

// Looks types up by name because loading sorts them, so their position differs from the order in
// the ini text.
const TModuleType* TypeNamed(const TTvModules& db, const AnsiString& name) {
  for (const auto& t : db.Types)
    if (t->Name == name) return t.get();
  return nullptr;
}

// Keeps the order of the type's own list, so a comparison checks order as well as content.
std::vector<AnsiString> NamesOf(const TModuleType& type) {
  std::vector<AnsiString> names;
  for (const TVarkoModule* m : type.Modules) names.push_back(m->Name);
  return names;
}

const DbCase kCases[] = {
    {"OSVersionWords",
     "[ModuleType]\nI0000=T\n[T]\nType=I/O\nI0000=A\nI0001=B\n"
     "[A]\nMinOSVer=255\nMaxOSVer=0\n[B]\nMinOSVer=256\nMaxOSVer=1360\n",
     nullptr, nullptr,
     [](const TTvModules& db) {
       // Values up to 255 get one more hex digit, 0 for the minimum and F for the maximum: 255 is
       // 0xFF and becomes 0xFF0, while a maximum of 0 becomes 0x00F.
       EXPECT_EQ(Entry(db, "A")->MinOS, 0xFF0);
       EXPECT_EQ(Entry(db, "A")->MaxOS, 0x00F);
       // From 256 on the value is taken as it is: 256 is 0x100 and 1360 is 0x550.
       EXPECT_EQ(Entry(db, "B")->MinOS, 0x100);
       EXPECT_EQ(Entry(db, "B")->MaxOS, 0x550);
     }},
    {"AGapEndsTheModelList", "[ModuleType]\nI0000=T\n[T]\nType=PLC\nI0000=A\nI0002=C\n", nullptr, nullptr,
     [](const TTvModules& db) {
       ASSERT_EQ(db.Types.size(), 1u);
       // I0001 is absent, so reading stops there and I0002 is not reached; C is missing from the
       // overall list as well.
       EXPECT_EQ(NamesOf(*db.Types[0]), std::vector<AnsiString>{"A"});
       EXPECT_EQ(db.AllModules.size(), 1u);
     }},
    {"RenameIgnoresCaseIndexOfOEMNameDoesNot", kModules,
     "[OEMNo]\nTag=7\n[OEMModules]\nI0000=VKS-20mc\nJ0000=AC-20MC\n", nullptr,
     [](const TTvModules& db) {
       const TVarkoModule* m = Entry(db, "AC-20MC");
       ASSERT_NE(m, nullptr);
       EXPECT_TRUE(m->Renamed);
       EXPECT_FALSE(m->DispDel);
       // The original name is kept in the database's spelling, not in the VKS-20mc of the rename
       // entry.
       EXPECT_EQ(m->ORGModule, "Vks-20MC");
       EXPECT_EQ(Entry(db, "Vks-20MC"), nullptr);
       // The index refers to the list of renames and is found by the new name in its exact case;
       // the maker's name gives -1.
       EXPECT_EQ(db.IndexOfOEMName("AC-20MC"), 0);
       EXPECT_EQ(db.IndexOfOEMName("ac-20mc"), -1);
       EXPECT_EQ(db.IndexOfOEMName("Vks-20MC"), -1);
     }},
    {"AnEmptyOemNameEndsTheRenames", kModules,
     "[OEMModules]\nI0000=Vks-20MA\nJ0000=AC-20MA\nI0001=Vks-20MC\nJ0001=\nI0002=Vks-6AD\nJ0002=AC-6AD\n"
     "M0000=Vks-20MA\nN0000=RT-20\nM0001=\nN0001=RT-21\nM0002=Vks-20MC\nN0002=RT-22\n",
     nullptr,
     [](const TTvModules& db) {
       EXPECT_EQ(db.OemTag, "0");  // no tag given
       // The empty J0001 ends the list, so the complete pair at I0002 is not read and Vks-6AD
       // keeps its name.
       ASSERT_EQ(db.OemRenames.size(), 1u);
       EXPECT_NE(Entry(db, "Vks-6AD"), nullptr);
       // An empty base name ends the list of new models in the same way: RT-22 is left out
       // although its pair is complete.
       ASSERT_EQ(db.OemNewNames.size(), 1u);
       EXPECT_EQ(db.OemNewNames[0].BaseName, "Vks-20MA");
       EXPECT_EQ(db.OemNewNames[0].NewName, "RT-20");
     }},
    {"DisplayFlagsPerCategory", kModules,
     "[OEMModules]\nDispAllDel=0\nDispIODel=0\nDispPLCRev=1\nDispAllRev=1\nI0000=Vks-20MA\nJ0000=AC-20MA\n",
     nullptr,
     [](const TTvModules& db) {
       EXPECT_FALSE(db.DispDelFlags[kDispAll]);
       // A deletion flag that the configuration doesn't mention is on; an unmentioned reverse
       // flag, as for the boards below, is off.
       EXPECT_TRUE(db.DispDelFlags[kDispCOM]);
       EXPECT_TRUE(db.DispRevFlags[kDispPLC]);
       EXPECT_FALSE(db.DispRevFlags[kDispIOB]);
       // With DispAllDel at 0 each category follows its own flags: I/O is switched off, while
       // boards and main units keep the default. DispAllRev is then ignored, which is why the
       // board's DispRev stays false.
       EXPECT_FALSE(Entry(db, "Vks-16EX")->DispDel);
       EXPECT_FALSE(Entry(db, "Vks-6AD")->DispDel);
       EXPECT_TRUE(Entry(db, "Vks-B2DA")->DispDel);
       EXPECT_FALSE(Entry(db, "Vks-B2DA")->DispRev);
       EXPECT_TRUE(Entry(db, "Vks-20MC")->DispDel);
       EXPECT_TRUE(Entry(db, "Vks-20MC")->DispRev);
       EXPECT_FALSE(Entry(db, "AC-20MA")->DispDel);  // renamed
       EXPECT_FALSE(Entry(db, "AC-20MA")->DispRev);
     }},
    {"DispAllDelKeepsEveryMakersModel", kModules, "[OEMModules]\nDispIODel=0\nDispAllRev=1\n", nullptr,
     [](const TTvModules& db) {
       // DispAllDel isn't given and so is on; it outweighs DispIODel=0, and DispAllRev supplies
       // the reverse flag.
       EXPECT_TRUE(Entry(db, "Vks-16EX")->DispDel);
       EXPECT_TRUE(Entry(db, "Vks-16EX")->DispRev);
       // A loaded OEM configuration marks the types even when it renames no model.
       EXPECT_TRUE(db.Types[0]->OemLoaded);
     }},
    {"ARenamedModelKeepsItsFigures", kModules,
     "[OEMNo]\nTag=7\n[OEMModules]\nI0000=Vks-20MA\nJ0000=AC-20MA\nI0001=Vks-20MC\nJ0001=AC-20MC\n",
     "[AC-20MA]\nDescription=OEM MA\nDI=99\nMinOSVer=16\n[AC-20MC]\nDescription=\nDI=99\n",
     [](const TTvModules& db) {
       const TVarkoModule* ma = Entry(db, "AC-20MA");
       // The tag 7 selects Modules7.ini, and a renamed model takes just its description from
       // there. DI stays 12 instead of 99, and the minimum version stays 64, which is 0x40 and
       // widens to 0x400.
       EXPECT_EQ(ma->Description, "OEM MA");
       EXPECT_EQ(ma->DI, 12);
       EXPECT_EQ(ma->MinOS, 0x400);
       EXPECT_EQ(ma->TypeName, "PLC_Vks");
       const TVarkoModule* mc = Entry(db, "AC-20MC");
       // An empty OEM description doesn't replace the maker's.
       EXPECT_EQ(mc->Description, "maker MC");
       EXPECT_EQ(mc->DI, 12);
     }},
    {"OemModelsJoinTheFirstTypeOfTheirCategory",
     "[ModuleType]\nI0000=PLC_B\nI0001=PLC_A\nI0002=IO\n[PLC_A]\nType=PLC\nI0000=A-1\n[PLC_B]\nType="
     "PLC\nI0000=B-1\n"
     "[IO]\nType=I/O\nI0000=X-1\n",
     "[OEMNo]\nTag=7\n[OEMModules]\nM0000=A-1\nN0000=RT-20\nM0001=A-1\nN0001=RT-30\nM0002=A-1\nN0002=RT-40\n"
     "M0003=X-1\nN0003=RT-6AD\n",
     "[RT-20]\nNewModule=1\nORGModule=A-1\nType=PLC\nDescription=new unit\nDI=14\nMaxOSVer=79\nTout=1\n"
     "[RT-30]\nNewModule=1\nType=SERVO\n[RT-40]\nNewModule=0\nType=PLC\n[RT-6AD]\nNewModule=2\nType=I/"
     "O\nAI=6\n",
     [](const TTvModules& db) {
       // The ini lists PLC_B first, but the types are sorted by name before the new models are
       // added, so PLC_A is the first of its category and receives RT-20.
       const TModuleType* a = TypeNamed(db, "PLC_A");
       const TModuleType* b = TypeNamed(db, "PLC_B");
       EXPECT_EQ(NamesOf(*a), (std::vector<AnsiString>{"A-1", "RT-20"}));
       EXPECT_EQ(NamesOf(*b), std::vector<AnsiString>{"B-1"});
       const TVarkoModule* m = Entry(db, "RT-20");
       ASSERT_NE(m, nullptr);
       EXPECT_EQ(m->ORGModule, "A-1");
       // The type name of a new model is the category written in its own section, not the name of
       // the type it joined.
       EXPECT_EQ(m->TypeName, "PLC");
       EXPECT_EQ(m->Description, "new unit");
       EXPECT_EQ(m->DI, 14);
       // 79 is 0x4F, and as a maximum it widens to 0x4FF.
       EXPECT_EQ(m->MaxOS, 0x4FF);
       EXPECT_TRUE(m->Tout);
       EXPECT_FALSE(m->Renamed || m->DispDel || m->DispRev);
       EXPECT_EQ(Entry(db, "RT-30"), nullptr);  // no SERVO type
       EXPECT_EQ(Entry(db, "RT-40"), nullptr);  // not a model of its own
       // NewModule=2 counts as well as 1; RT-40 above is refused for its 0.
       EXPECT_EQ(Entry(db, "RT-6AD")->AI, 6);
       // Three maker's models plus RT-20 and RT-6AD.
       EXPECT_EQ(db.AllModules.size(), 5u);
     }},
    {"ACategoryInOtherLettersIsNone", "[ModuleType]\nI0000=Low\n[Low]\nType=plc\nI0000=Vks-20MA\n",
     "[OEMNo]\nTag=7\n[OEMModules]\nDispAllDel=0\nDispPLCDel=0\nDispPLCRev=1\nN0000=RT-20\nM0000=Vks-20MA\n",
     "[RT-20]\nNewModule=1\nType=PLC\n",
     [](const TTvModules& db) {
       // Categories are compared with case, so a type marked "plc" offers no main units.
       EXPECT_EQ(db.FindMainUnit("Vks-20MA"), nullptr);
       const TVarkoModule* m = Entry(db, "Vks-20MA");
       EXPECT_TRUE(m->DispDel);  // the flags of "PLC" don't apply
       EXPECT_FALSE(m->DispRev);
       // No type has the category "PLC" for the new model to join, so it is dropped.
       EXPECT_EQ(Entry(db, "RT-20"), nullptr);
     }},
    {"GbkTextsByteForByte",
     "[ModuleType]\nI0000=T\n[T]\nType=PLC\nI0000=\xC4\xA3\xBF\xE9-1\nI0001=M-2\n"
     "[\xC4\xA3\xBF\xE9-1]\nDescription=\xD6\xF7\xBB\xFA \xB5\xA5\xD4\xAA\n",
     "[OEMNo]\nTag=7\n[OEMModules]\nI0000=M-2\nJ0000=OEM-2\n",
     "[OEM-2]\nDescription=\xCB\xB5\xC3\xF7\xA1\xA3\n",
     [](const TTvModules& db) {
       // Names and descriptions must pass through as raw bytes: the section is found by the same
       // bytes that the model list holds, and nothing is converted.
       const TVarkoModule* m = Entry(db, "\xC4\xA3\xBF\xE9-1");
       ASSERT_NE(m, nullptr);
       EXPECT_EQ(m->Description, "\xD6\xF7\xBB\xFA \xB5\xA5\xD4\xAA");
       EXPECT_EQ(Entry(db, "OEM-2")->Description, "\xCB\xB5\xC3\xF7\xA1\xA3");
     }},
    {"NoOemConfigurationRenamesNothing", kModules, nullptr, "[Vks-20MA]\nDescription=never read\n",
     [](const TTvModules& db) {
       // Without a configuration the Modules0.ini written for this case must stay unread, or the
       // description below would change.
       EXPECT_FALSE(db.OemLoaded);
       EXPECT_EQ(db.OemTag, "");
       EXPECT_EQ(db.AllModules.size(), 5u);
       for (const auto& m : db.AllModules) {
         EXPECT_FALSE(m->Renamed) << m->Name;
         EXPECT_FALSE(m->DispDel) << m->Name;
       }
       EXPECT_EQ(Entry(db, "Vks-20MA")->Description, "maker MA");
       // The deletion default of on applies once an OEM configuration is loaded; here every flag
       // stays off.
       for (bool f : db.DispDelFlags) EXPECT_FALSE(f);
     }},
    {"RepeatedNamesAreKeptOnce",
     "[ModuleType]\nI0000=T\nI0001=U\nI0002=t\n[T]\nType=PLC\nI0000=A-1\nI0001=a-1\nI0002=B-1\n"
     "[U]\nType=I/O\nI0000=B-1\nI0001=C-1\n[A-1]\nDI=3\nAuxType=\nAI=12x\n",
     "[OEMModules]\nI0000=C-1\nJ0000=OC-1\nI0001=c-1\nJ0001=OC-2\nM0000=A-1\nN0000=N-1\nM0001=B-1\nN0001=n-"
     "1\n",
     nullptr,
     [](const TTvModules& db) {
       // The third type, "t", differs from "T" just in case and counts as a repeat.
       ASSERT_EQ(db.Types.size(), 2u);
       EXPECT_EQ(NamesOf(*TypeNamed(db, "T")), (std::vector<AnsiString>{"A-1", "B-1"}));
       // B-1 already belongs to T, so U keeps C-1 alone, here under its OEM name.
       EXPECT_EQ(NamesOf(*TypeNamed(db, "U")), std::vector<AnsiString>{"OC-1"});
       EXPECT_EQ(db.AllModules.size(), 3u);
       // Of two renames for one model, or two equal new names, the first wins; case is ignored in
       // both comparisons.
       ASSERT_EQ(db.OemRenames.size(), 1u);
       EXPECT_EQ(db.OemRenames[0].OemName, "OC-1");
       ASSERT_EQ(db.OemNewNames.size(), 1u);
       EXPECT_EQ(db.OemNewNames[0].BaseName, "A-1");
       const TVarkoModule* a = Entry(db, "A-1");
       EXPECT_EQ(a->DI, 3);
       EXPECT_EQ(a->AuxType, '_');  // present but empty
       EXPECT_EQ(a->AI, 0);         // malformed
     }},
};

TEST(ModuleDatabase, Fixtures) {
  for (const DbCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so no ini file of an earlier one can be picked up.
    TempDir dir;
    auto write = [&](const char* name, const char* text) {
      // The length comes from strlen, which leaves the terminating zero out of the file.
      WriteBytes(dir.File(name), std::vector<uint8_t>(text, text + strlen(text)));
    };
    write("Modules.ini", c.modules);
    // The 7 must agree with the Tag=7 in the OEM texts of the cases that bring such a file.
    if (c.oemModules) write(c.oem ? "Modules7.ini" : "Modules0.ini", c.oemModules);
    TTvModules db;
    // Declared outside the condition so that the configuration outlives the load; without OEM text
    // it stays empty and the load gets a null pointer.
    std::optional<TIniFile> oem;
    if (c.oem) oem.emplace(c.oem);
    // A failure here leaves the whole test, so the remaining cases don't run.
    ASSERT_TRUE(db.Load(dir.Path(), oem ? &*oem : nullptr));
    EXPECT_EQ(db.OemLoaded, c.oem != nullptr);
    c.check(db);
  }
}

TEST(ModuleDatabase, ListsAreSortedWithoutRegardToCase) {
  TempDir dir;
  const char* text =
      "[ModuleType]\nI0000=b\nI0001=A\nI0002=C\n[b]\nType=I/O\nI0000=y-1\nI0001=X-1\nI0002=z-1\n"
      "[A]\nType=PLC\n[C]\nType=COM\n";
  WriteBytes(dir.File("Modules.ini"), std::vector<uint8_t>(text, text + strlen(text)));
  TTvModules db;
  ASSERT_TRUE(db.Load(dir.Path(), nullptr));
  std::vector<AnsiString> types, all;
  for (const auto& t : db.Types) types.push_back(t->Name);
  for (const auto& m : db.AllModules) all.push_back(m->Name);
  // A comparison by bytes would give A, C, b, since capitals sort before small letters.
  EXPECT_EQ(types, (std::vector<AnsiString>{"A", "b", "C"}));
  EXPECT_EQ(all, (std::vector<AnsiString>{"X-1", "y-1", "z-1"}));
  // b is the one type with models, so its own list must equal the sorted overall list.
  EXPECT_EQ(NamesOf(*db.Types[1]), all);
}

TEST(ModuleDatabase, MissingDatabaseFailsAndTheCatalogueCarriesTheNewNames) {
  TempDir dir;
  TTvModules none;
  // The directory is still empty; the load reports failure and leaves no types behind.
  EXPECT_FALSE(none.Load(dir.Path(), nullptr));
  EXPECT_TRUE(none.Types.empty());

  WriteBytes(dir.File("Modules.ini"), std::vector<uint8_t>(kModules, kModules + strlen(kModules)));
  TIniFile oem("[OEMModules]\nI0000=Vks-6AD\nJ0000=AC-6AD\nM0000=Vks-20MC\nN0000=RT-52X\n");
  TTvModules db;
  ASSERT_TRUE(db.Load(dir.Path(), &oem));
  ModuleCatalog catalog;
  // The M/N pairs become OemPLCModels and the I/J pairs OemModelNames. RT-52X is carried over
  // although no section describes it.
  FillModuleCatalog(db, catalog);
  ASSERT_EQ(catalog.OemPLCModels.size(), 1u);
  EXPECT_EQ(catalog.OemPLCModels[0].From, "Vks-20MC");
  EXPECT_EQ(catalog.OemPLCModels[0].To, "RT-52X");
  ASSERT_EQ(catalog.OemModelNames.size(), 1u);
  EXPECT_EQ(catalog.OemModelNames[0].To, "AC-6AD");
  EXPECT_EQ(catalog.Groups.size(), 3u);
}

}  // namespace
