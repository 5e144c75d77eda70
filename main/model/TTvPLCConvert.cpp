// Conversions of the project image between the code sizes of the older
// layouts and into the layout of OS version 0x400, the model text, and the
// whole-program download the program side asks for.
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/ChangedAreas.h"
#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/TransferSteps.h"
#include "platform/StringTable.h"
#include "quillcore/NodeRow.h"
#include "quillcore/Quillcore18.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"

namespace {

namespace old = image_layout::old;
namespace sys = image_layout::sys;

constexpr int kCodeSizeCaption = 4503;
constexpr int kOver8K = 4504;
constexpr int kTo20KCaption = 4403;     // "8K/13K转码至20K"
constexpr int kNetNotConverted = 4408;  // "解题网络 %s N%03d 无法转码至20K,程序未转换!"
constexpr int kProgramOver20K = 4409;   // "转码后程序容量超出20K,程序未转换!"
constexpr uint16_t k8KFreeWords = 4992;
constexpr int32_t kCodeSizeShift = old::kProgramStart - old::kCompactStart;  // 9984
constexpr uint32_t kOldSysBytes = 108;
constexpr uint16_t kNewVectorTop = 0xA800;
constexpr uint32_t kDocTop = 0x10000;
constexpr uint16_t kLastKnownCPU = 0x5FF;
// The 0x400 layout's program area, and the end mark between main program and subroutines.
constexpr uint32_t k20KProgramBytes =
    2 * uint32_t(image_layout::kFamilies[size_t(image_layout::FamilyOf(0x400))].capacity);
constexpr uint32_t kEndMarkBytes = 2;

// Old system bytes that go one to one into the new system block.
struct ByteMove {
  uint16_t from, to, count;
  bool skipBlank;  // bytes 0 and 0xFF are left out
};
constexpr ByteMove kByteMoves[] = {
    {old::kSyntax, sys::kSyntax, 1, false},
    {0x679C, 412, 8, true},
    {0x67A5, 421, 1, false},
    {0x67A6, 422, 1, false},
    {0x67A8, 424, 1, false},
    {0x67B0, 432, 32, false},
    {0x67D0, 464, 8, true},
    {0x67E8, 488, 1, false},
    {0x67E9, 489, 1, false},
};

}  // namespace

void TTvPLC::ConvertCodeSize(bool to13K) {
  TPLCMem& m = *ProjectMem;
  if (IsExtCodeArea() == to13K) return;
  uint8_t* img = m.Image;
  const uint16_t head = m.GetLadderHead();
  if (to13K) {
    const uint16_t end = m.ProgramEnd;
    std::memmove(img + old::kCompactStart, img + old::kProgramStart, size_t(end - old::kProgramStart));
    std::fill(img + end - kCodeSizeShift, img + end, uint8_t(0xFF));
    m.ProgramStart = old::kCompactStart;
    m.ProgramEnd = uint16_t(end - kCodeSizeShift);
    m.SubStart = uint16_t(m.SubStart - kCodeSizeShift);
    img[old::kCodeSizeMark] = 'T';
    m.SetLadderHead(uint16_t(head - kCodeSizeShift));
    ShiftLabels(old::kProgramStart - 1, -kCodeSizeShift, "", false);
  } else {
    if (m.GetProgramFree() < k8KFreeWords) {
      host_.link->SetMessageBoxShown(true);
      host_.notices->ShowBox(LoadStr(kOver8K), kCodeSizeCaption, MB_OK | MB_ICONEXCLAMATION);
      host_.link->SetMessageBoxShown(false);
      return;
    }
    const uint16_t end = m.ProgramEnd;
    std::memmove(img + old::kProgramStart, img + old::kCompactStart, size_t(end - old::kCompactStart));
    std::fill(img + old::kCompactStart, img + old::kProgramStart, uint8_t(0xFF));
    m.ProgramStart = old::kProgramStart;
    m.ProgramEnd = uint16_t(end + kCodeSizeShift);
    m.SubStart = uint16_t(m.SubStart + kCodeSizeShift);
    img[old::kCodeSizeMark] = connected_ && m.OSVersion < 0x300 ? 0xFF : 'S';
    m.SetLadderHead(uint16_t(head + kCodeSizeShift));
    ShiftLabels(old::kCompactStart - 1, kCodeSizeShift, "", false);
  }
  SectionsToImage();
  if (connected_) WriteProgramToPLC();
}

bool TTvPLC::ConvertCodeSize20() {
  TPLCMem& m = *ProjectMem;
  if (m.ProgramStart != old::kProgramStart && m.ProgramStart != old::kCompactStart) {
    SectionsToImage();
    host_.transferForms->SetProjectModified(kConfigAndProgram);
    return true;
  }
  SetEngineParams();
  FunDB.ResetFunParaDef(m.OSVersion);

  // The old layout's values, and the old image aside, before any network
  // changes: a converted network may be longer than the room the old layout
  // has for it.
  const uint16_t ladderHead = m.GetLadderHead(), subStart = m.SubStart, programEnd = m.ProgramEnd;
  const uint16_t sysHead = m.GetSysHead(), vectorHead = m.GetVectorHead(), docHead = m.GetDocHead();
  const uint16_t programStart = m.ProgramStart, rorSize = m.GetRORSize();
  const uint16_t timer001 = m.GetTimer001Count(), timer01 = m.GetTimer01Count();
  const AnsiString password = m.GetPassword(0), programID = m.GetProgramID();
  const std::vector<uint8_t> was(m.Image, m.Image + TPLCMem::kImageSize);
  const bool subPassword = was[old::kSubOnlyPassword] == 0xA5;

  std::vector<std::pair<uint16_t, int32_t>> grown;
  if (!ConvertNetsV30ToV40(grown)) return false;

  m.Init((was[old::kFlags] & 0x02) ? 64 : 16, 0x400);
  uint8_t* img = m.Image;
  // Areas, each relocated by the distance it actually moves; the program is
  // laid from the units at the end.
  const uint16_t vectorBytes = uint16_t(sysHead - vectorHead);
  const uint16_t newVectorHead = uint16_t(kNewVectorTop - vectorBytes);
  std::copy(was.begin() + vectorHead, was.begin() + sysHead, img + newVectorHead);
  const int32_t vectorShift = int32_t(newVectorHead) - vectorHead;
  std::copy_n(was.begin() + old::kSysHeadValue, kOldSysBytes, img + sys::kSysHead);
  const uint16_t docBytes = uint16_t(vectorHead - docHead);
  const uint32_t newDocHead = kDocTop - docBytes;
  std::copy(was.begin() + docHead, was.begin() + vectorHead, img + newDocHead);
  std::copy_n(was.begin() + programStart, 2 * size_t(rorSize), img + kNewVectorTop);
  for (auto* list : {&SystemVectors, &Labels})
    for (auto& [name, v] : *list) v.Slot = uint16_t(v.Slot + vectorShift);
  for (TvVectorInf& v : SlotRecords) v.Slot = uint16_t(v.Slot + vectorShift);

  // Passwords and the program ID, scrambled with a new salt.
  if (!password.empty()) {
    const uint16_t field = subPassword ? sys::kPassword2 : sys::kPassword0;
    const uint16_t other = subPassword ? sys::kPassword0 : sys::kPassword2;
    m.WriteTextField(field, password);
    m.ScrambleTextField(field);
    if (!m.CheckTextField(field, password) || m.CheckTextField(other, password)) {
      m.PasswordError = 1;
      host_.notices->ShowMessage("Password Error!!");
    }
    if (subPassword) {
      PasswordFlags[2] = PasswordFlags[0];
      PasswordFlags[0] = false;
    }
  }
  if (!programID.empty()) {
    m.SetProgramID(programID);
    m.ScrambleTextField(sys::kProgramID);
  }

  // System bytes.
  for (const ByteMove& b : kByteMoves)
    for (uint16_t i = 0; i < b.count; ++i) {
      const uint8_t v = was[b.from + i];
      if (!b.skipBlank || (v != 0 && v != 0xFF)) img[b.to + i] = v;
    }
  img[sys::kModelFlags] = uint8_t(was[old::kFlags] & 0x02);
  img[420] = uint8_t((was[0x67A4] & 0x0F) | 0xF0);
  for (int i = 0; i < 4; ++i) img[288 + i] = uint8_t((was[0x67A4] >> 4) | 0xF0);
  static constexpr uint8_t kTwoBits[4] = {0, 1, 3, 0xFF};
  for (int i = 0; i < 4; ++i) img[292 + i] = kTwoBits[(was[0x67A9] >> (2 * i)) & 3];
  if (was[0x67AA] & 0x10) img[426] = was[0x67AA];
  m.SetTimer001Count(timer001);
  m.SetTimer01Count(timer01);
  m.SetRORSize(rorSize);
  for (int i = 0; i < 3; ++i)
    m.SetWord(480 + 2 * uint32_t(i), ReadWordLE(&was[old::kRetentiveR + 2 * size_t(i)]));

  // Area words, rebased. The labels behind each converted network move by its
  // change of length, counted in the old places (from the last network back,
  // so that each shift compares with places not yet moved), then with the code.
  const int32_t codeShift = int32_t(sys::kBlockSize) - ladderHead;
  m.SubStart = uint16_t(subStart + codeShift);
  m.ProgramEnd = uint16_t(programEnd + codeShift);
  m.SetSubRoutineStart(m.SubStart);
  m.SetProgramEnd(m.ProgramEnd);
  m.SetDocHead(uint16_t(newDocHead));
  m.SetVectorHead(newVectorHead);
  std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [start, delta] : grown) ShiftLabels(start, delta, "", false);
  ShiftLabels(uint16_t(ladderHead - 1), codeShift, "", false);

  m.UpdateChecksums(false);
  m.UpdateHeaderSum();
  SetPLCCode(CodeWords(m.Image), m.GetMemWords());
  SetEngineParams();
  FunDB.ResetFunParaDef(m.OSVersion);
  m.SnapshotIDBlock();
  // The project's file still holds the 8K/13K program, which this one cannot be
  // turned back into: the next save must go under a name.
  m.SaveAsRequired = 1;
  SectionsToImage();
  host_.transferForms->SetProjectModified(kConfigAndProgram);
  return true;
}

bool TTvPLC::ConvertNetsV30ToV40(std::vector<std::pair<uint16_t, int32_t>>& grown) {
  BusyScope busy(*host_.busy);
  grown.clear();
  // Every network is converted on a copy first: one that cannot be converted, or that
  // would no longer fit a network, leaves the whole program as it is.
  struct Converted {
    TTvNet* net;
    std::vector<uint8_t> code;
    std::vector<quillcore::NetNodeRow> rows;
  };
  std::vector<Converted> converted;
  // Room for a network to grow as far as the engine may make it.
  std::vector<uint16_t> work(TPLCMem::kImageSize / 2);
  std::vector<quillcore::NetNodeRow> rows(quillcore::kMaxRows);
  // The converted program's bytes: every network and the end mark between the parts.
  uint32_t programBytes = kEndMarkBytes;
  for (SectionList* list : {&MainSections, &SubSections})
    for (int s = 0; s < list->Count(); ++s) {
      const TTvSection& section = *list->Objects(s);
      for (size_t i = 0; i < section.Nets.size(); ++i) {
        TTvNet& net = *section.Nets[i];
        programBytes += net.Length;
        std::fill(work.begin(), work.end(), uint16_t(0xFFFF));
        std::copy_n(net.Code, net.Length, reinterpret_cast<uint8_t*>(work.data()));
        int32_t newWords = 0, rowCount = 0;
        const bool changed = ChgMCV30ToV40Net(work.data(), net.Length / 2, &newWords, rows.data(), &rowCount);
        if (!changed && newWords != quillcore::kNetworkRefused) continue;
        if (!changed || 2 * newWords > TTvNet::kMaxCode) {
          const AnsiString text = Format(LoadStr(kNetNotConverted).c_str(), section.Name.c_str(), int(i));
          host_.notices->ShowBox(text, kTo20KCaption, MB_OK | MB_ICONEXCLAMATION);
          return false;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(work.data());
        programBytes = programBytes - net.Length + 2 * uint32_t(newWords);
        converted.push_back(
            {&net, std::vector<uint8_t>(bytes, bytes + 2 * newWords),
             std::vector<quillcore::NetNodeRow>(
                 rows.begin(), rows.begin() + std::clamp<int32_t>(rowCount, 0, quillcore::kMaxRows))});
      }
    }
  if (programBytes > k20KProgramBytes) {
    host_.notices->ShowBox(LoadStr(kProgramOver20K), kTo20KCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Only the units take the new code: the image keeps the old layout until the
  // caller lays the program into the new one.
  for (const Converted& c : converted) {
    TTvNet& net = *c.net;
    grown.emplace_back(net.Start, int32_t(c.code.size()) - int32_t(net.Length));
    std::fill(std::begin(net.Code), std::end(net.Code), uint8_t(0xFF));
    std::copy(c.code.begin(), c.code.end(), net.Code);
    net.Length = uint16_t(c.code.size());
    if (!c.rows.empty()) {
      net.Rows = c.rows;
      net.RowCount = uint16_t(net.Rows.size());
    }
  }
  return true;
}

AnsiString TTvPLC::GetModelText(bool fromPLC, bool withPrefix, AnsiString& text) {
  bool ok = false;
  if (fromPLC) {
    const uint8_t kind = (StatusBytes[0] & 0x20) ? 16 : 64;
    if (cpuType_ >= 1024) {
      // Known main units of the newer series only.
      AnsiString points;
      int outputs = 0, inputs = 0;
      host_.link->MainUnitIOByCode(StatusInf.IOSizeCode, points, outputs, inputs);
      ok = cpuType_ <= kLastKnownCPU && points != "xx" &&
           FormatModelName(text, StatusInf.IOSizeCode, withPrefix, false, cpuType_, kind);
    } else {
      ok = FormatModelPoints(text, kind, cpuType_);
    }
  } else {
    ok = FormatVersionText(text, ProjectMem->ModelClass, uint16_t(ProjectMem->OSVersion & 0xFFF0));
  }
  if (!ok) text = "Unknow";
  return text;
}

AnsiString TTvPLC::GetCryptKeyPart1(int kind) const {
  if (kind == 1) return "Hx7p";
  if (kind == 2) return "Ry3k";
  return "";
}

bool TTvPLC::IsUnknownOemModule(const AnsiString& model) const {
  return host_.linkForms->IsUnknownOemModule(model);
}

bool TTvPLC::DownloadProgram() {
  // Online, a monitoring read or the clock's poll may be out: its reply must
  // not meet the transfer's first request.
  AwaitOutstandingReply();
  if (!StartWriteToPLC(StationNo)) return false;
  // The window closes when the clock's idle poll after the chain's last step
  // is answered: without the clock running it would wait for ever.
  host_.timers->SetEnabled(LinkTimer::Clock, true);
  const int window = host_.transferForms->RunTransferWindow();
  if (window >= 0) return window == 1;
  // No progress window: the chain runs on while the link waits for its replies.
  while (XferMode != xmIdle && LinkResult == 0 && AwaitingReply) host_.wait->Pump(uint32_t(TimeOut) * 1000);
  return XferMode == xmIdle && LinkResult == 0;
}

void TTvPLC::AbandonDownload() {
  host_.timers->SetEnabled(LinkTimer::Clock, false);
  host_.linkForms->SetGauge(false, 0);
  ReportLinkOutcome();
  // The controller may hold part of the program: the project goes on offline.
  CloseLink();
  host_.linkForms->SetRunPopup(IsRun());
  host_.linkForms->SetLinkState(kLinkStateOffline);
}
