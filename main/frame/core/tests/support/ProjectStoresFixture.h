#pragma once
// The stores of an open project for the project file's tests and benchmarks,
// on the program's one PLC object, and a full project to fill them: compiled
// networks in named units with comments, element comments kept in the
// program and in the project, status pages, tables of every kind, modules,
// configuration records and a kept network record.
#include <cstring>
#include <string>
#include <vector>

#include "frame/core/ProjectFile.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "model/tests/support/ProgramImages.h"
#include "tables/core/TTableInf.h"
#include "tvutil/RefCodes.h"

namespace frame_test {

struct ProjectStoresHolder {
  AnsiString ProjectName, ModelName, Description;
  bool Calendar = false;
  TTableInfs Tables;
  TTvPageList<TTvStatusPage> Pages;
  bool ViewComment = false;
  std::vector<TModuleEntry> IOModules;
  std::vector<TTagRecord> Kept;

  TProjectStores Stores() {
    return {ProjectName, ModelName, Description, Calendar, *PLC, Tables, Pages, ViewComment, IOModules, Kept};
  }

  // Everything empty, the PLC's program cleared.
  void Clear() {
    ProjectName.clear();
    ModelName.clear();
    Description.clear();
    Calendar = false;
    Tables.Clear();
    Pages.Clear();
    ViewComment = false;
    IOModules.clear();
    Kept.clear();
    PLC->ClearProgram();
    PLC->ClearDocFlags();
    PLC->ClearElementStatus();
  }
};

inline TNamingTable DefaultNaming() {
  TNamingTable n;
  n.SetDefaults();
  return n;
}

// A new project: the image of that model and OS with its two empty units.
inline void NewProject(ProjectStoresHolder& h, const char* name, const char* model, uint8_t modelClass,
                       uint16_t os) {
  h.Clear();
  h.ProjectName = name;
  h.ModelName = model;
  PLC->ResetProgramState(modelClass, os);
  PLC->ProjectMem->ProjectFileVersion = 325;  // as the main form's 开新专案 sets it
  PLC->ImageToSections(nullptr, nullptr);
}

struct FullProjectShape {
  int mainNets = 40, subNets = 10;
  int units = 4;  // main units; the networks are shared out among them
  int netComments = 20;
  int docs = 30;
  int tables = 9;  // one of each kind for every nine
};

inline const uint32_t kAllTableTypes[] = {ttASCII, ttLinkTable, ttHSLinkTable, ttMotionP, ttMotionC,
                                          ttULink, ttUReg,      ttMBus,        ttMotionM};

// A full project of OS 0x400 in the stores.
inline void FullProject(ProjectStoresHolder& h, const FullProjectShape& shape = {}) {
  h.Clear();
  h.ProjectName = "Plant";
  h.ModelName = "Vks-20MA";
  h.Description = "line 1\r\nline 2";
  h.Calendar = true;
  TTvPLC& plc = *PLC;
  plc.ResetProgramState(16, 0x400);
  const model_test::LaidProgram laid = model_test::LayProgram(plc, shape.mainNets, shape.subNets);
  TTvFileSectionNet names, comments;
  const int perUnit = std::max<int>(1, int(laid.mainStarts.size()) / std::max(1, shape.units));
  for (int u = 0; u < shape.units && size_t(u * perUnit) < laid.mainStarts.size(); ++u)
    names.Add(int16_t(laid.mainStarts[size_t(u * perUnit)]), Format("Unit%d", u),
              u == 0 ? AnsiString("0") : Format("comment of unit %d", u));
  names.Add(int16_t(laid.subStarts.front()), "Sub", "");
  for (int i = 0; i < shape.netComments && size_t(i) < laid.mainStarts.size(); ++i)
    comments.Add(int16_t(laid.mainStarts[size_t(i)]), Format("network %d", i), Format("network %d", i));
  plc.ImageToSections(&names, &comments);

  // Comments of M elements are kept in the program, those of R elements in
  // the project only.
  for (int i = 0; i < shape.docs; ++i) {
    const AnsiString ref = i % 2 ? Format("M%d", i / 2) : Format("R%d", i / 2);
    plc.DocList[ref] = TvDocInf{Format("c%d", i), i % 3 ? Format("description %d", i) : AnsiString()};
    if (i % 2 == 0) plc.DocFlagTable[size_t(4096 + i / 2)] |= 1;
  }

  h.ViewComment = true;
  TTvStatusPage* page = h.Pages.AddPage("Watch");
  page->AddItem("X0", 0, 1)->Format = 1;
  page->AddItem("R4164", 3, 2)->ValueText = "17";
  page->AddItem("D12", 6, 23)->Format = 2;
  h.Pages.AddPage("Empty");

  for (int i = 0; i < shape.tables; ++i) {
    const uint32_t type = kAllTableTypes[size_t(i) % std::size(kAllTableTypes)];
    TTableInf* t = h.Tables.NewTable(tfNoDialog, type, Format("Tab%02d", i), Format("R%d", 100 + 40 * i));
    t->Comment = Format("table %d", i);
    t->Flags = uint16_t(tfNoDialog | tfSourceValid);
    std::vector<uint16_t> words;
    for (int w = 0; w < 20; ++w) words.push_back(uint16_t(i * 100 + w));
    StoreRecordWords(t->Data, words);
    StoreRecordWords(t->Source, {uint16_t(i), 7});
  }

  h.IOModules = {MakeModuleEntry("Vks-8EX"), MakeModuleEntry("Vks-16EYR")};
  TPLCMem& m = *plc.ProjectMem;
  auto rref = [](const char* text) {
    unsigned short ref = 0xFFFF;
    StrToRRef(text, ref);
    return int16_t(ref);
  };
  m.ConfigRecords[0].Ref = rref("R4000");
  m.ConfigRecords[0].Count = 16;
  for (size_t i = 0; i < m.ConfigRecords[0].Words.size(); ++i) m.ConfigRecords[0].Words[i] = uint16_t(i + 1);
  m.ConfigRecords[2].Ref = rref("D100");
  m.ConfigRecords[2].Count = 7;
  m.ConfigRecords[2].Words[6] = 0x1234;
  h.Kept.push_back({rtNet, {1, 2, 3, 4}, 0xBEEF});
}

}  // namespace frame_test
