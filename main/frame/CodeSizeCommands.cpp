#include "frame/CodeSizeCommands.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "frame/MessagePane.h"
#include "frame/TQuillon.h"
#include "frame/core/SyntaxTakeover.h"
#include "model/ChangedAreas.h"
#include "model/TTvPLC.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"

namespace {

constexpr uint16_t kOldSecondFirst = 0x300, kNewLayoutFirst = 0x400;
constexpr TModifyKind kProgramArea = '0';
constexpr int kDeleteQuestion = 4404;  // "程序中有需删除之指令存在,继续执行转码?"
constexpr int kTo20KCaption = 4403;    // "8K/13K转码至20K"
constexpr int kTextLength = 128;       // bytes of one finding's text

bool SecondGeneration(uint16_t os) { return os >= kOldSecondFirst && os < kNewLayoutFirst; }

// The password gate of the whole program and no unfinished run-time edit.
bool MayConvert(TQuillon& form) {
  return form.CheckProgramPassword(nullptr, true, true) && PLC->CheckRunEdit(false, false);
}

}  // namespace

void CreateCodeSizeCommands(TQuillon& form) {
  form.ActionCodeSize8_13 = form.N8K13K1;
  form.ActionCodeSize13_8 = form.N13K8K1;
  form.ActionCodeSize13_20 = form.N13K20K1;
  QObject::connect(form.ActionCodeSize8_13, &QAction::triggered, &form, &TQuillon::ActionCodeSize8_13Execute);
  QObject::connect(form.ActionCodeSize13_8, &QAction::triggered, &form, &TQuillon::ActionCodeSize13_8Execute);
  QObject::connect(form.ActionCodeSize13_20, &QAction::triggered, &form,
                   &TQuillon::ActionCodeSize13_20Execute);
  UpdateCodeSizeCommands(form);
}

void UpdateCodeSizeCommands(TQuillon& form) {
  if (form.ActionCodeSize8_13 == nullptr) return;
  const bool open = form.LinkState != 0;
  const uint16_t os = PLC->ProjectMem->OSVersion;
  const bool extended = PLC->IsExtCodeArea();
  form.ActionCodeSize8_13->setEnabled(open && SecondGeneration(os) && !extended);
  form.ActionCodeSize13_8->setEnabled(open && extended && os < kNewLayoutFirst);
  form.ActionCodeSize13_20->setEnabled(open && !PLC->Connected() && SecondGeneration(os));
}

void TQuillon::ActionCodeSize8_13Execute() {
  if (!MayConvert(*this)) return;
  PLC->ConvertCodeSize(true);
  SetModified(true, kProgramArea);
}

void TQuillon::ActionCodeSize13_8Execute() {
  if (!MayConvert(*this)) return;
  // A program that no longer fits is refused with the conversion's own
  // message; the project counts as changed all the same.
  PLC->ConvertCodeSize(false);
  SetModified(true, kProgramArea);
}

void TQuillon::ActionCodeSize13_20Execute() {
  if (PLC->Connected() || !ConvertToCodeSize20()) return;
  TPLCMem& image = *PLC->ProjectMem;
  ModelName = (image.ModelClass == 64 ? Naming.ModelVksMC : Naming.ModelVksMA).Get();
  ShowProjectRoot();
  RefreshTables();
  ActionViewProjectExecute();
  if (TFormLadderEdit* edit = SectionList().GetActiveEdit()) edit->TimerPaint->start();
  RefreshMainSections();
  RefreshSubSections();
  RefreshStatusPages();
  Tables.RORSize = image.GetRORSize();
  SetLinkState(1);
  RunSyntaxCheck(true, true);
}

bool TQuillon::ConvertToCodeSize20() {
  if (!CheckProgramPassword(nullptr, true, true)) return false;
  const TPLCMem& image = *PLC->ProjectMem;
  const int32_t words = image.GetMemWords();
  std::vector<uint16_t> copy(TPLCMem::kImageSize / 2);
  std::memcpy(copy.data(), image.Image, TPLCMem::kImageSize);
  auto codes = std::make_unique<int32_t[]>(kSyntaxReportSize);
  auto positions = std::make_unique<int32_t[]>(kSyntaxReportSize);
  auto texts = std::make_unique<char[]>(size_t(kSyntaxReportSize) * kTextLength);
  // The engine looks for the instructions to delete in the program area its last check
  // read: the whole-program check of this copy reads the program as it stands now, with
  // the networks added since it was opened. Its findings are not wanted here.
  PLC->SetEngineParams();
  int32_t errors = ClampCheckLimit(ErrorCnt), warnings = ClampCheckLimit(WarningCnt);
  GetLadSyntax(copy.data(), words, &errors, &warnings, codes.get(), positions.get(), texts.get(),
               SyntaxCheck);
  errors = warnings = 0;
  const bool found =
      ChkMCV30ToV40Del(copy.data(), words, &errors, &warnings, codes.get(), positions.get(), texts.get());
  if (!found || MsgBox(kDeleteQuestion, kTo20KCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    return PLC->ConvertCodeSize20();
  const int n = std::min(errors + warnings, int(kSyntaxReportSize));
  if (n <= 0) return false;
  ListEngineFindings(MessagePane(*this), codes.get(), positions.get(), texts.get(), kTextLength, n);
  return false;
}
