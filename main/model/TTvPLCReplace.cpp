// Replacing a run of operand references throughout the program, in one unit or
// in its selected networks: the engine reports what cannot be replaced, the user
// confirms, each network is rewritten, compiled and laid into the image, and a
// connected controller gets every changed network at once.
#include <cstring>
#include <vector>

#include "model/ImageBytes.h"
#include "model/NetChangeRequest.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kBlockLocked = 4208;     // "区块(BLOCKS: ~ BLOCKE:)显示封锁中,请先解除封锁状态"
constexpr int kReplaceCaption = 1042;  // "替换"
constexpr int kEditCaption = 4249;     // "程序编辑"
constexpr int kReplaced = 1126;        // "已完成 %d 个编号替换!"
constexpr int kCompileError = 4180;    // "编译发生错误!"
constexpr int kCompileCaption = 4179;  // "网络编译"
// The engine writes a report line (the 22-column head, a message of under 100
// bytes, CR LF) for every operand slot of the rows it cannot replace, or one
// line for a refused pair: the report holds a line of each slot of the rows.
constexpr size_t kReportLineMax = 128;
constexpr size_t kReportSize = size_t(quillcore::kMaxRows) * quillcore::kColumns * 2 * kReportLineMax + 1;

bool Selected(const TTvNet& net) { return net.EditFlags[0] != 0; }

bool AnyLocked(const SectionList& list) {
  for (int i = 0; i < list.Count(); ++i)
    for (const auto& net : list.Objects(i)->Nets)
      if (net->Locked) return true;
  return false;
}

// The engine's report split at its line ends.
void AppendReport(const char* report, std::vector<AnsiString>& lines) {
  const AnsiString text(report);
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    if (to == AnsiString::npos) to = text.size();
    AnsiString line = text.substr(from, to - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = to + 1;
  }
}

// Both texts name one element, however written (M10 and M010).
bool SameElement(const char* a, const char* b) {
  unsigned char typeA = 0, typeB = 0;
  uint32_t numberA = 0, numberB = 0;
  return StrToType(a, typeA, numberA) && StrToType(b, typeB, numberB) && typeA == typeB && numberA == numberB;
}

}  // namespace

bool TTvPLC::CheckReplaceInScope(const SectionList& list, const TTvSection* only, const AnsiString& oldRef,
                                 const AnsiString& newRef, int count, bool selectedOnly,
                                 std::vector<AnsiString>& lines) {
  std::vector<char> report(kReportSize);
  for (int i = 0; i < list.Count(); ++i) {
    const TTvSection& section = *list.Objects(i);
    if (only != nullptr && &section != only) continue;
    for (size_t k = 0; k < section.Nets.size(); ++k) {
      const TTvNet& net = *section.Nets[k];
      if (selectedOnly && !Selected(net)) continue;
      if (CheckReplaceRef(net.Rows.data(), int32_t(net.Rows.size()), oldRef.c_str(), newRef.c_str(), count,
                          report.data()) <= 0)
        continue;
      lines.push_back(Format("%s [%04d]", list.Strings(i).c_str(), int(k)));
      report[kReportSize - 1] = '\0';
      AppendReport(report.data(), lines);
    }
  }
  return !lines.empty();
}

bool TTvPLC::ReplaceRefInProgram(const AnsiString& oldRef, const AnsiString& newRef, int count, bool* done) {
  if (done != nullptr) *done = false;
  std::vector<AnsiString> lines;
  if (AnyLocked(MainSections)) {
    ShowBox(kBlockLocked, kReplaceCaption, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (AnyLocked(SubSections)) {
    ShowBox(kBlockLocked, kEditCaption, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  CheckReplaceInScope(MainSections, nullptr, oldRef, newRef, count, false, lines);
  CheckReplaceInScope(SubSections, nullptr, oldRef, newRef, count, false, lines);
  if (!lines.empty() && !host_.editors->ConfirmReplace(lines)) return true;
  int total = 0;
  bool refused = false;
  // The controller's refusals of the changed networks are told once; the
  // project keeps the replacement.
  TellRefusedWrite([&] {
    for (SectionList* list : {&MainSections, &SubSections})
      for (int i = 0; i < list->Count(); ++i)
        total += ReplaceInSection(*list->Objects(i), oldRef, false, count, newRef, refused);
    return true;
  });
  if (done != nullptr) *done = total > 0 && !refused;
  ShowBoxText(FormatStrId(kReplaced, total), kReplaceCaption, MB_OK | MB_ICONINFORMATION);
  return true;
}

bool TTvPLC::ReplaceRefInSection(const AnsiString& name, const AnsiString& oldRef, bool selectedOnly,
                                 int count, const AnsiString& newRef, bool* done) {
  if (done != nullptr) *done = false;
  TTvSection* section = FindSection(name);
  if (section == nullptr) return false;
  std::vector<AnsiString> lines;
  for (const auto& net : section->Nets) {
    if (net->Locked && (!selectedOnly || Selected(*net))) {
      ShowBox(kBlockLocked, kReplaceCaption, MB_OK | MB_ICONINFORMATION);
      return false;
    }
  }
  const SectionList& list = MainSections.IndexOfObject(section) >= 0 ? MainSections : SubSections;
  CheckReplaceInScope(list, section, oldRef, newRef, count, selectedOnly, lines);
  if (!lines.empty() && !host_.editors->ConfirmReplace(lines)) return true;
  int total = 0;
  bool refused = false;
  TellRefusedWrite([&] {
    total = ReplaceInSection(*section, oldRef, selectedOnly, count, newRef, refused);
    return true;
  });
  if (done != nullptr) *done = total > 0 && !refused;
  ShowBoxText(FormatStrId(kReplaced, total), kReplaceCaption, MB_OK | MB_ICONINFORMATION);
  return true;
}

int TTvPLC::ReplaceRefInSectionNets(const AnsiString& name, const AnsiString& oldRef, bool selectedOnly,
                                    int count, const AnsiString& newRef) {
  TTvSection* section = FindSection(name);
  bool refused = false;
  return section != nullptr ? ReplaceInSection(*section, oldRef, selectedOnly, count, newRef, refused) : 0;
}

int TTvPLC::ReplaceInSection(TTvSection& section, const AnsiString& oldRef, bool selectedOnly, int count,
                             const AnsiString& newRef, bool& refused) {
  BusyScope busy(*host_.busy);
  int total = 0;
  for (const auto& net : section.Nets) {
    if (IsNetLocked(*net) || (selectedOnly && !Selected(*net))) continue;
    total += ReplaceRefInNet(*net, oldRef, count, newRef, &refused);
  }
  return total;
}

int TTvPLC::ReplaceRefInNet(TTvNet& net, const AnsiString& oldRef, int count, const AnsiString& newRef,
                            bool* refused) {
  std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
  const size_t rowCount = std::min<size_t>(net.Rows.size(), rows.size());
  std::copy_n(net.Rows.begin(), rowCount, rows.begin());
  const uint16_t start = net.Start;
  const uint16_t oldWords = net.Length / 2;
  const uint16_t programEnd = ProjectMem->ProgramEnd;
  const int replaced = NetReplaceRef(rows.data(), int32_t(rowCount), oldRef.c_str(), newRef.c_str(), count);
  if (replaced <= 0) return 0;

  alignas(2) uint8_t code[TTvNet::kMaxCode];
  std::memset(code, 0xFF, sizeof code);
  int32_t words = 0;
  if (NodeTranCode(rows.data(), int32_t(rowCount), CodeWords(code), &words) != 0 || words <= 0 ||
      2 * words > TTvNet::kMaxCode) {
    ShowBox(kCompileError, kCompileCaption, MB_OK | MB_ICONEXCLAMATION);
    if (refused != nullptr) *refused = true;
    return 0;
  }
  const int oldLines = net.GetMnemonicLen();
  net.Rows.assign(rows.begin(), rows.begin() + std::ptrdiff_t(rowCount));
  net.RowCount = uint16_t(rowCount);
  net.Length = uint16_t(2 * words);
  std::memcpy(net.Code, code, sizeof code);
  TPLCMem& m = *ProjectMem;
  std::memcpy(m.Image + start, code, std::min<uint32_t>(net.Length, TPLCMem::kImageSize - start));
  if (net.Length != 2 * oldWords || net.GetMnemonicLen() != oldLines) {
    // The code behind it moves, and the labels that point there with it.
    ShiftLabels(start, int32_t(net.Length) - 2 * int32_t(oldWords), "", false);
    SectionsToImage();
  }
  m.UpdateChecksums(false);
  host_.statusBar->SetPanelText(6, m.GetUsageText());

  ModelLink& link = *host_.link;
  if (link.Connected()) {
    // Held back or not taken, the project keeps the change (told once by the
    // replace command's watch) and no later change goes out over it.
    bool taken = false;
    if (!HoldBackChange()) {
      m.RunEditSequence = uint8_t(link.StatusSequence() + 1);
      const NetChange change{start, oldWords, uint16_t(words), programEnd, code};
      const AnsiString request = BuildNetChangeRequest(m, RunEditChange, link.CPUType(), link.AccessWord(),
                                                       m.RunEditSequence, change);
      taken = TellNotTaken(link.SendAndWait(request, true, false));
      if (!taken && link.Connected()) ChangeNotTaken = true;
    }
    if (!taken && refused != nullptr) *refused = true;
    ClearRunEditChange();
  }
  return replaced;
}

bool TTvPLC::MoveDocRange(const AnsiString& from, const AnsiString& to, int count) {
  unsigned char fromType, toType;
  uint32_t fromNumber, toNumber;
  if (!StrToType(from.c_str(), fromType, fromNumber) || !StrToType(to.c_str(), toType, toNumber))
    return false;
  // Towards higher numbers the last element moves first, so none is overwritten before it moved.
  const bool downwards = toNumber >= fromNumber;
  for (int k = 0; k < count; ++k) {
    const uint32_t i = uint32_t(downwards ? count - 1 - k : k);
    char fromText[32] = {}, toText[32] = {};
    if (!TypeToStr(fromText, fromType, fromNumber + i) || !TypeToStr(toText, toType, toNumber + i))
      return false;
    // An element replaced by itself keeps what it has: moving would clear it.
    if (SameElement(fromText, toText)) continue;
    const TvDocInf* doc = FindDoc(fromText);
    if (doc == nullptr) continue;
    const TvDocInf moved = *doc;
    if (!SetDoc(toText, moved.Comment, moved.Description) || !SetDoc(fromText, "", "")) return false;
  }
  return true;
}
