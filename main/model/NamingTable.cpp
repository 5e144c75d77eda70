/*
 * Fills the naming table in stages: built-in texts first, then the OEM file's replacements into
 * the separate Oem part, and finally those replacements over the built-in ones. The stages must
 * run in that order, because an empty OEM text means "keep what is there". Texts pass through
 * CutGbk on their way into a fixed-width field, which keeps a two-byte character whole at the cut.
 * The getters return what the stages run so far have left.
 */
#include "model/NamingTable.h"

#include "platform/IniFile.h"

namespace {

// clang-format off
constexpr const char* kSpecialModuleNames[] = {
  "Vks-6AD", "Vks-4PT", "Vks-4A2D", "Vks-2ATC4", "Vks-2A4TC", "Vks-2ARTD4", "Vks-2A4RTD", "Vks-TC6",
  "Vks-6TC", "Vks-RTD6", "Vks-6RTD", "Vks-TC16", "Vks-16TC", "Vks-RTD16", "Vks-16RTD", "Vks-TC2",
  "Vks-2TC", "Vks-NTC6", "Vks-6NTC", "Vks-NTC16", "Vks-16NTC", "Vks-1LC", "Vks-2LC", "Vks-2LCH",
  "Vks-2LCHH", "Vks-3SSI", "Jq-6AD", "Jq-6TC", "Jq-6RTD",
};
// clang-format on
static_assert(std::size(kSpecialModuleNames) == size_t(smCount));

// A missing or empty key leaves the field alone. As ReadOemKeys has just cleared the Oem part,
// such a field stays empty, which CopyWhenSet later takes as not set; an OEM file therefore cannot
// blank a built-in text.
template <size_t N>
void TakeText(const TIniFile& ini, const char* section, const char* key, TFixedText<N>& field) {
  AnsiString v = ini.ReadString(section, key, "");
  if (!v.empty()) field.Set(v);
}

void TakeText(const TIniFile& ini, const char* section, const char* key, AnsiString& field) {
  AnsiString v = ini.ReadString(section, key, "");
  if (!v.empty()) field = v;
}

bool Flag(const TIniFile& ini, const char* section, const char* key, int def = 0) {
  return ini.ReadInteger(section, key, def) != 0;
}

template <size_t N>
void CopyWhenSet(TFixedText<N>& to, const TFixedText<N>& from) {
  if (!from.Empty()) to = from;
}

}  // namespace

// Walks whole characters from the start, since a byte seen alone could be either half of a pair.
// With max 2, "A" plus a two-byte character stops at 1, because 1 + 2 exceeds 2, and only "A"
// remains. The result is a view into text and must not outlive it.
std::string_view CutGbk(std::string_view text, size_t max) {
  size_t end = 0;
  while (end < text.size()) {
    uint8_t lead = uint8_t(text[end]);
    // A lead byte with nothing after it counts as one byte, so the scan stays within the text.
    size_t len = (lead >= 0x81 && lead <= 0xFE && end + 1 < text.size()) ? 2 : 1;
    if (end + len > max) break;
    end += len;
  }
  return text.substr(0, end);
}

void TNamingTable::SetDefaults() {
  ProgramTitle.Set("Quillon");
  ProjectFileTitle.Set("Tovrin Quillon, File Format 1\x16");
  ResourceFileTitle.Set("Tovrin Resource File Format 1\x16");
  PlcName.Set("VK-PLC");
  ResourceName.Set("VK-RES");
  ProgramName.Set("Quillon");
  ProjectExt.Set(".qxl");
  BackupExt.Set("");
  SeriesVK.Set("VK");
  SeriesVke.Set("Vke");
  SeriesVks.Set("Vks");
  SeriesJq.Set("Jq");
  SeriesJqz.Set("Jqz");
  ModelVKMA.Set("VK-20MA");
  ModelVKMC.Set("VK-20MC");
  ModelVkeMA.Set("Vke-20MA");
  ModelVkeMC.Set("Vke-20MC");
  ModelVksMA.Set("Vks-20MA");
  ModelVksMC.Set("Vks-20MC");
  ModelJqzM.Set("Jqz-20M");
  ModelJqM.Set("Jq-20M");
  for (bool& p : PortEnabled) p = true;
  // Names are matched to the enum by position; the static_assert checks only their number, so both
  // lists must be reordered together.
  for (size_t i = 0; i < size_t(smCount); ++i) SpecialModules[i].Set(kSpecialModuleNames[i]);
  BoardVksB2A1D.Set("Vks-B2A1D");
  BoardVksB2DA.Set("Vks-B2DA");
  BoardVksB4AD.Set("Vks-B4AD");
  BoardVksBSSI.Set("Vks-BSSI");
  BoardJqXKV.Set("Jq-XKV");
  BoardJqL2A1D.Set("Jq-L2A1D");
  BoardJqL2A2D.Set("Jq-L2A2D");
  BoardJqL2DA.Set("Jq-L2DA");
  BoardJqL4AD.Set("Jq-L4AD");
  BoardJqL4NTC.Set("Jq-L4NTC");
}

void TNamingTable::ReadOemKeys(const TIniFile& ini, int tag) {
  TOemNaming& o = Oem;
  // The reset keeps values of an earlier OEM file from surviving where the new one lacks the key.
  o = TOemNaming();
  o.Active = true;
  o.Number = tag;
  o.SplashDisplay = Flag(ini, "OEMSplash", "SplashDsip");
  TakeText(ini, "OEMSplash", "SplashJpg", o.SplashJpg);
  o.SleepTime = ini.ReadInteger("OEMSplash", "SleepTime", 0);
  TakeText(ini, "WinTitle", "ProgStr", o.ProgramTitle);
  TakeText(ini, "OEMFile", "FileTitle", o.ProjectFileTitle);
  TakeText(ini, "OEMFile", "FileTitleAux", o.ResourceFileTitle);
  TakeText(ini, "OEMFile", "FilePLCName", o.PlcName);
  TakeText(ini, "OEMFile", "FileRESName", o.ResourceName);
  TakeText(ini, "OEMFile", "FileProgName", o.ProgramName);
  o.FileDiff = Flag(ini, "OEMFile", "fFileDiff");
  TakeText(ini, "WinHelp", "LabelWinAbout", o.AboutCaption);
  TakeText(ini, "WinHelp", "LabelWinMsg", o.AboutProductLine);
  TakeText(ini, "WinHelp", "LabelHttp", o.AboutLink);
  TakeText(ini, "WinHelp", "LabelCompany", o.AboutCompany);
  o.HideSimulatorVersion = Flag(ini, "WinHelp", "LabelSimuDis");
  TakeText(ini, "WinHelp", "AboutJpg", o.AboutJpg);
  TakeText(ini, "IOTitle", "IOTitleMsgVksMA", o.IOTitleVksMA);
  TakeText(ini, "IOTitle", "IOTitleMsgVksMC", o.IOTitleVksMC);
  TakeText(ini, "IOTitle", "IOTitleMsgJqzM", o.IOTitleJqzM);
  TakeText(ini, "IOTitle", "IOTitleMsgJqM", o.IOTitleJqM);
  TakeText(ini, "OEMFile", "FileExtQXL", o.ProjectExt);
  TakeText(ini, "OEMFile", "FileExtJSB", o.BackupExt);
  TakeText(ini, "OEMFile", "FileExtQXLFilter", o.ProjectFilter);
  TakeText(ini, "OEMFile", "FileExtJSBFilter", o.BackupFilter);
  TakeText(ini, "OEMDefModule", "OEMDefNew", o.NewProjectModel);
  TakeText(ini, "OEMSer", "VK", o.SeriesVK);
  TakeText(ini, "OEMSer", "Vke", o.SeriesVke);
  TakeText(ini, "OEMSer", "Vks", o.SeriesVks);
  TakeText(ini, "OEMSer", "Jqz", o.SeriesJqz);
  TakeText(ini, "OEMSer", "Jq", o.SeriesJq);
  TakeText(ini, "OEMSer", "OEMSeriesTMsg", o.SeriesLabel);
  TakeText(ini, "OEMSer", "OEMPointsTMsg", o.PointsLabel);
  TakeText(ini, "OEMSer", "OEMModelTMsg", o.ModelLabel);
  TakeText(ini, "OEMDefModule", "OEMDefMAVK", o.ModelVKMA);
  TakeText(ini, "OEMDefModule", "OEMDefMCVK", o.ModelVKMC);
  TakeText(ini, "OEMDefModule", "OEMDefMAVke", o.ModelVkeMA);
  TakeText(ini, "OEMDefModule", "OEMDefMCVke", o.ModelVkeMC);
  TakeText(ini, "OEMDefModule", "OEMDefMAVks", o.ModelVksMA);
  TakeText(ini, "OEMDefModule", "OEMDefMCVks", o.ModelVksMC);
  TakeText(ini, "OEMDefModule", "OEMDefMJqz", o.ModelJqzM);
  TakeText(ini, "OEMDefModule", "OEMDefMJq", o.ModelJqM);
  o.NewPortDefaults = Flag(ini, "OEMPtDef", "NewDef");
  // Reads Port0En to Port4En. A missing key gives false here, whereas SetDefaults enables all five
  // ports of the table itself.
  for (int i = 0; i < 5; ++i) o.PortEnabled[i] = Flag(ini, "OEMPtDef", Format("Port%dEn", i).c_str());
  o.RegHelp = Flag(ini, "OEMHelpDef", "RegHelpEn", 1);
  o.FunHelp = Flag(ini, "OEMHelpDef", "FunHelpEn", 1);
}

// Renames in place, so a second call would hand oemName the names already shown and put those in
// bytes 0-15; run SetDefaults before applying again.
std::vector<TModuleEntry> TNamingTable::ApplyOemNames(
    const std::function<AnsiString(const AnsiString&)>& oemName) {
  CopyWhenSet(ProgramTitle, Oem.ProgramTitle);
  CopyWhenSet(ProjectFileTitle, Oem.ProjectFileTitle);
  CopyWhenSet(ResourceFileTitle, Oem.ResourceFileTitle);
  CopyWhenSet(PlcName, Oem.PlcName);
  CopyWhenSet(ResourceName, Oem.ResourceName);
  CopyWhenSet(ProgramName, Oem.ProgramName);
  // Both extensions are written even without an OEM value, so the empty BackupExt of SetDefaults
  // becomes ".jsb". The field holds five bytes with the dot: "project" ends up as ".proj".
  ProjectExt.Set("." + (Oem.ProjectExt.empty() ? AnsiString("qxl") : Oem.ProjectExt));
  BackupExt.Set("." + (Oem.BackupExt.empty() ? AnsiString("jsb") : Oem.BackupExt));
  CopyWhenSet(SeriesVK, Oem.SeriesVK);
  CopyWhenSet(SeriesVke, Oem.SeriesVke);
  CopyWhenSet(SeriesVks, Oem.SeriesVks);
  CopyWhenSet(SeriesJqz, Oem.SeriesJqz);
  CopyWhenSet(SeriesJq, Oem.SeriesJq);
  CopyWhenSet(ModelVKMA, Oem.ModelVKMA);
  CopyWhenSet(ModelVKMC, Oem.ModelVKMC);
  CopyWhenSet(ModelVkeMA, Oem.ModelVkeMA);
  CopyWhenSet(ModelVkeMC, Oem.ModelVkeMC);
  CopyWhenSet(ModelVksMA, Oem.ModelVksMA);
  CopyWhenSet(ModelVksMC, Oem.ModelVksMC);
  CopyWhenSet(ModelJqzM, Oem.ModelJqzM);
  CopyWhenSet(ModelJqM, Oem.ModelJqM);

  std::vector<TModuleEntry> entries;
  for (size_t i = 0; i < size_t(smCount); ++i) {
    // Skipped modules keep their name and take no place in the result, so a position there is not
    // an enum value: smVks3SSI is 25, but its entry is at 23.
    if (!HasSpecialEntry(TSpecialModule(i))) continue;
    AnsiString name = SpecialModules[i].Get();
    AnsiString shown = oemName(name);
    TModuleEntry e = MakeModuleEntry(name);
    SetModuleEntryText(e, kShownNameOffset, shown);
    entries.push_back(e);
    SpecialModules[i].Set(shown);
  }
  return entries;
}

// The comparison leans on the enum order: 0 to 22 and 25 pass, 24 modules in all. A value inserted
// before smVks2LC would get an entry without any change here.
bool TNamingTable::HasSpecialEntry(TSpecialModule m) { return m <= smVks2LC || m == smVks3SSI; }

// Zero stands for no OEM number. Numbers below 6 share the value 1, so 3 gives 1 while 6 gives 6.
uint16_t TNamingTable::HeaderOemNumber() const {
  if (!Oem.Active || !Oem.FileDiff) return 0;
  return uint16_t(Oem.Number >= 6 ? Oem.Number : 1);
}

AnsiString TNamingTable::SeriesName(int index) const {
  const TFixedText<6>* series[] = {&SeriesVK, &SeriesVke, &SeriesVks, &SeriesJq, &SeriesJqz};
  return index >= 0 && index < int(std::size(series)) ? series[index]->Get() : AnsiString();
}

std::vector<AnsiString> TNamingTable::BoardNames() const {
  std::vector<AnsiString> names;
  // Unset boards are left out and later names move up, so a position does not identify a board.
  for (const auto* b : {&BoardVksB2A1D, &BoardVksB2DA, &BoardVksB4AD, &BoardVksBSSI, &BoardJqXKV,
                        &BoardJqL2A1D, &BoardJqL2A2D, &BoardJqL2DA, &BoardJqL4AD, &BoardJqL4NTC})
    if (!b->Empty()) names.push_back(b->Get());
  return names;
}
