// Model and version texts, the series check between program and controller, the
// controller's communication ports. The engine's OS version and flag byte are
// in TTvPLC.cpp with the rest of the engine parameters.
#include "model/ModuleCatalog.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "tvutil/MsgBox.h"

namespace {

// Naming-table indexes of the series names.
enum Series { kVK = 0, kVke = 1, kVks = 2, kJq = 3, kJqz = 4 };

constexpr int kSeriesDiffer = 1165;        // "程序内容为%s系列,项目PLC为%s系列"
constexpr int kSeriesDifferHow = 1166;     // the same with what to do about it
constexpr int kProjectInfoCaption = 4492;  // "项目信息"

// "(v5.5x)", "(v4.x)" or "(v2.a5)"; with families false only the last two forms.
AnsiString VersionSuffix(uint16_t code, bool families) {
  // The high byte is the major version and the low byte prints as two lowercase hexadecimal
  // digits, so 0x2A5 gives "(v2.a5)". A low byte of 0xF0 or above stands for a whole range: 0x4F0
  // gives "(v4.x)", and 0x5F0 gives "(v5.5x)" with families set, "(v5.x)" without.
  const int major = code >> 8;
  if ((code & 0xF0) == 0xF0) {
    if (families && code >= 0x550 && code <= 0x5FF) return Format("(v%d.5x)", major);
    return Format("(v%d.x)", major);
  }
  return Format("(v%d.%02x)", major, code & 0xFF);
}

// The tests run upwards, so each limit is the first code of the next series: 0x54F is still kJqz
// and 0x550 is already kJq.
Series SeriesOf(uint16_t code) {
  if (code < 0x300) return kVK;
  if (code < 0x400) return kVke;
  if (code < 0x500) return kVks;
  if (code < 0x550) return kJqz;
  return kJq;
}

bool SameNoCase(const AnsiString& a, const AnsiString& b) { return SameTextGbk(a, b); }

}  // namespace

// A model class other than 16 or 64 returns false and leaves text as it was. Class 64 with 0x4F0
// gives the kVks series name followed by "-MC(v4.x)"; from 0x500 on the kind is "M".
bool TTvPLC::FormatVersionText(AnsiString& text, uint8_t modelClass, uint16_t cpuType) const {
  if (modelClass != 16 && modelClass != 64) return false;
  const char* kind = modelClass == 16 ? "MA" : cpuType < 0x500 ? "MC" : "M";
  text = host_.mainWindow->SeriesName(SeriesOf(cpuType)) + "-" + kind + VersionSuffix(cpuType, true);
  return true;
}

bool TTvPLC::FormatModelPoints(AnsiString& text, uint8_t modelClass, uint16_t cpuType) {
  // The prefix is written before the class is checked, so text is changed even when the result is
  // false.
  text = cpuType < 0x300 ? "VK-" : "Vke-";
  if (modelClass != 16 && modelClass != 64) return false;
  // Starts at 0 so that a register value other than 1 to 3, or a read that stores nothing, gives a
  // name without a point count.
  uint16_t points = 0;
  host_.link->ReadRegisters("R4167", &points, 1);
  if (points == 1)
    text += "20";
  else if (points == 2)
    text += "28";
  else if (points == 3)
    text += "40";
  text += modelClass == 16 ? "MA" : "MC";
  text += VersionSuffix(cpuType, false);
  return true;
}

bool TTvPLC::FormatModelName(AnsiString& text, char unitCode, bool withPrefix, bool withVersion,
                             uint16_t cpuType, uint8_t modelClass) const {
  const ModelLink& link = *host_.link;
  text = withPrefix ? "0." : "";
  AnsiString name;
  // The "H" depends on the live status, so the same unit is named without it while the link is
  // down.
  if (cpuType >= 0x400 && link.Connected() && (link.StatusByte(3) & 0x80)) name = "H";
  name += host_.mainWindow->SeriesName(cpuType < 0x500 ? kVks : cpuType < 0x550 ? kJqz : kJq) + "-";
  AnsiString points;
  int outputs = 0, inputs = 0;
  link.MainUnitIOByCode(unitCode, points, outputs, inputs);
  name += points;
  if (modelClass == 16)
    name += cpuType < 0x500 ? "MA" : "M";
  else if (modelClass == 64)
    name += cpuType >= 0x500 ? "M" : link.StatusModelKind() == 2 ? "MN" : "MC";
  else
    return false;
  // The OEM lookup compares whole names, so it must run before the version and the I/O ranges are
  // appended.
  ApplyOemModelName(name);
  text += name;
  if (withVersion) text += VersionSuffix(cpuType, true);
  // Numbering starts at 0, so the last number is one less than the count: 24 inputs read X0~X23.
  if (withPrefix) text += Format(" : DI:X0~X%d,DO:Y0~Y%d", inputs - 1, outputs - 1);
  return true;
}

void TTvPLC::ApplyOemModelName(AnsiString& text) const {
  const ModuleCatalog& modules = *host_.modules;
  // One replacement is made and the loop ends, so a new name that is itself a From entry is not
  // replaced again.
  for (const CatalogNamePair& pair : modules.OemModelNames) {
    if (!SameNoCase(pair.From, text)) continue;
    text = pair.To;
    break;
  }
  const ModelLink& link = *host_.link;
  if (!link.Connected() || !(link.StatusByte(2) & 0x40) || !host_.mainWindow->OemActive()) return;
  // This second lookup works on the result of the first and, unlike it, is case-sensitive. The tag
  // is adjusted only after a match here.
  for (const CatalogNamePair& pair : modules.OemPLCModels) {
    if (pair.From != text) continue;
    text = pair.To;
    SetOemModelTag(text);
    return;
  }
}

void TTvPLC::SetOemModelTag(AnsiString& text) const {
  const ModelLink& link = *host_.link;
  if (host_.mainWindow->OemNumber() != 3 || !(link.StatusByte(0) & 0x20)) return;
  if (link.StatusByte(1) & 0x40) {
    if (text.compare(0, 6, "RT-52J") != 0) text = "RT-52G";
  } else if (text.compare(0, 6, "RT-52G") != 0) {
    text = "RT-52J";
  }
}

bool TTvPLC::CheckProgramSeries(int mode) {
  const TPLCMem& m = *ProjectMem;
  if (!m.IsNewLayout()) return true;
  // Versions are reduced to the lowest code of their family before comparing, so 0x410 and 0x4F0
  // agree while 0x4F0 and 0x520 do not. Anything below 0x400 counts as 0x400.
  auto familyOf = [](uint16_t os) -> uint16_t { return os >= 0x550 ? 0x550 : os >= 0x500 ? 0x500 : 0x400; };
  auto seriesOf = [](uint16_t family) { return family == 0x550 ? kJq : family == 0x500 ? kJqz : kVks; };
  const uint16_t program = familyOf(m.DetectLayoutFamily());
  const uint16_t project = familyOf(m.OSVersion);
  if (program == project) return true;
  const AnsiString programSeries = host_.mainWindow->SeriesName(seriesOf(program));
  const AnsiString projectSeries = host_.mainWindow->SeriesName(seriesOf(project));
  // Other modes show no box and just return the result.
  if (mode == 1)
    ShowBoxText(FormatStrId(kSeriesDiffer, programSeries.c_str(), projectSeries.c_str()), kProjectInfoCaption,
                MB_OK);
  else if (mode == 2)
    ShowBoxText(
        FormatStrId(kSeriesDifferHow, programSeries.c_str(), projectSeries.c_str(), programSeries.c_str()),
        kProjectInfoCaption, MB_OK);
  return false;
}

bool TTvPLC::HasCommPort(int port) const {
  const ModelLink& link = *host_.link;
  if (!link.Connected()) return false;
  // Version and class come from the project, while the connection and the status bits come from
  // the link. A project at 0x520 has ports 0 and 2 whatever its class, because ports 1, 3 and 4
  // start again at 0x550.
  const uint16_t v = ProjectMem->OSVersion;
  const bool mc = ProjectMem->ModelClass == 64;
  switch (port) {
    case 0:
      return v >= 0x350;
    case 1:
      return v < 0x500 ? v >= 0x390 || mc : v >= 0x550;
    case 2:
      return v >= 0x390 || (mc && v >= 0x300);
    case 3:
    case 4:
      return v >= 0x500 ? v >= 0x550 && (link.StatusByte(3) & 0x80) : mc && v >= 0x400;
    default:
      return false;
  }
}
