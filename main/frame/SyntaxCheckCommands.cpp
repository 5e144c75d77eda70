// The whole-program syntax check of the main window: the engine checks a
// work copy of the project image, the main window takes back the system
// bytes it settles (and sends them to a connected controller), shows the
// counts and lists the findings in the message window.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <cstring>
#include <vector>

#include "editor/TFormDockMessage.h"
#include "editor/dialogs/TFormCheck.h"
#include "frame/MessagePane.h"
#include "frame/TQuillon.h"
#include "frame/core/SyntaxTakeover.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"

namespace {

constexpr int kTextCorrectVectors = 4373;  // "请确定是否校正向量地址"
constexpr int kCaptionVectors = 4372;      // "向量地址错误"
constexpr int kTextLength = 128;           // bytes of one finding's text
constexpr int kUsagePanel = 6;
constexpr int kTextRetentive = 1073;     // "%s之停电保持设定不正确,..."
constexpr int kCaptionMemoryMap = 6007;  // "内存配置"
constexpr uint16_t kFamilyFirst = 0x500, kFamilyLast = 0x54F;
constexpr uint16_t kLongTimerCpu = 0x536;  // connected CPUs from here have 150 0.1 s timers
constexpr int kSeriesJq = 3, kSeriesJqz = 4;

// What the engine reports of one check.
struct SyntaxReport {
  int32_t codes[kSyntaxReportSize] = {};
  int32_t positions[kSyntaxReportSize] = {};
  char texts[kSyntaxReportSize][kTextLength] = {};
};

void ShowCounts(int errors, int warnings) {
  TFormCheck& form = FormOf(FormCheck);
  form.PanelError->setText(QString::number(errors));
  form.PanelWarring->setText(QString::number(warnings));
  form.exec();
}

}  // namespace

bool TQuillon::RunSyntaxCheck(bool showSummaryWhenClean, bool listFindings) {
  int32_t errors = ClampCheckLimit(ErrorCnt), warnings = ClampCheckLimit(WarningCnt);
  TFormDockMessage& messages = MessagePane(*this);
  messages.ClearCheckMessages();
  QApplication::setOverrideCursor(Qt::WaitCursor);

  TPLCMem& m = *PLC->ProjectMem;
  ModelLink& link = *PLC->Host().link;
  const int32_t words = m.GetMemWords();
  std::vector<uint16_t> copy(TPLCMem::kImageSize / 2);
  auto* bytes = reinterpret_cast<uint8_t*>(copy.data());
  std::memcpy(bytes, m.Image, TPLCMem::kImageSize);
  if (GetLBLVectAddrChk(copy.data(), words) &&
      MsgBox(kTextCorrectVectors, kCaptionVectors, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    PLC->SyncVectorTable(bytes);

  PLC->SetEngineParams();
  std::memcpy(bytes, m.Image, TPLCMem::kImageSize);
  auto report = std::make_unique<SyntaxReport>();
  GetLadSyntax(copy.data(), words, &errors, &warnings, report->codes, report->positions, &report->texts[0][0],
               SyntaxCheck);
  PLC->UpdateProtectMarks();

  const bool connected = link.Connected();
  const bool settles = SettlesAChange(bytes, m);
  const std::vector<uint16_t> takeOver =
      TakeOverCheckedBytes(bytes, m, connected, connected && (link.StatusByte(0) & 1));
  // The project keeps the checked words the controller refused: that is told.
  // Over a program that lacks a change the controller did not take, the
  // project's settled words and sums would not fit: they stay the project's.
  if (!PLC->ChangeNotTaken)
    PLC->TellRefusedWrite([&] {
      for (uint16_t word : takeOver) link.WriteProgramWord(word);
      return true;
    });
  if (settles) SetModified(true, kNoArea);
  SetStatusPanelText(kUsagePanel, m.GetUsageText());
  PLC->SyncSlotValues(bytes, connected, false);

  QApplication::restoreOverrideCursor();
  if (errors + warnings > 0) {
    ShowCounts(errors, warnings);
    if (listFindings)
      ListEngineFindings(messages, report->codes, report->positions, &report->texts[0][0], kTextLength,
                         ReportEntries(errors, warnings));
  } else if (showSummaryWhenClean) {
    ShowCounts(0, 0);
  }
  return errors <= 0;
}

bool TQuillon::CheckRetentiveSettings() {
  const TPLCMem& m = *PLC->ProjectMem;
  if (m.OSVersion < kFamilyFirst || m.OSVersion > kFamilyLast) return true;
  const ModelLink& link = *PLC->Host().link;
  const uint16_t longTimers = m.GetTimer01Count();
  const bool timersRight = link.Connected() ? longTimers == (link.CPUType() < kLongTimerCpu ? 64 : 150)
                                            : longTimers == 64 || longTimers == 150;
  if (m.GetRetentiveMCount() == 256 && m.GetRetentiveSCount() == 128 && m.GetTimer001Count() == 50 &&
      timersRight && m.GetRetentiveC16Count() == 32 && m.GetRetentiveC32Count() == 8 &&
      m.GetRetentiveRCount() == 128 && m.GetRORSize() <= 256)
    return true;
  const AnsiString jqz = Naming.SeriesName(kSeriesJqz), jq = Naming.SeriesName(kSeriesJq);
  MsgBoxStr(Format(LoadStr(kTextRetentive).c_str(), jqz.c_str(), jq.c_str(), jqz.c_str()), kCaptionMemoryMap,
            MB_OK | MB_ICONSTOP);
  return false;
}

void TQuillon::ActionSyntaxCheckExecute() {
  if (!PLC->CheckAsicProgramWrite() || !PLC->CheckProgramSeries(2) || !CheckRetentiveSettings()) return;
  TimerAutoSaveTimer();
  RunSyntaxCheck(true, true);
  // Only the user's own check looks for stray bytes in the unused areas: RUN,
  // the system restore and the code-size change run the check too.
  PLC->IsFreeAreaDirty();
}
