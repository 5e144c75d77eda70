// The main window's side of the system backup and of the comparisons with
// the controller: the backup window's labels, the progress window, the
// summary with its report and the register list.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "frame/MainFormHost.h"
#include "frame/TQuillon.h"
#include "link/TFormCmpPLCMsg.h"
#include "link/TFormCmpPLCReport.h"
#include "link/TFormPLCSysBack.h"
#include "link/TFormProgressBar.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "widgets/ModalHook.h"
#include "widgets/TFormDataView.h"

bool MainFormHost::SysBackAreaEnabled(SysBackArea area) const {
  return FormPLCSysBack == nullptr || FormPLCSysBack->AreaLabel(area)->isEnabled();
}

void MainFormHost::ShowSysBackHint(SysBackArea area, const AnsiString& text) {
  if (FormPLCSysBack != nullptr && FormPLCSysBack->isVisible())
    FormPLCSysBack->HintLabel(area)->setText(FromGbk(text));
}

void MainFormHost::ShowCompareProgress(int captionId) {
  if (FormProgressBar == nullptr) {
    FormProgressBar = new TFormProgressBar(&form_);
    // It goes with the form; nothing may reach it afterwards.
    QObject::connect(FormProgressBar, &QObject::destroyed, [] { FormProgressBar = nullptr; });
  }
  FormProgressBar->setWindowTitle(FromGbk(LoadStr(captionId)));
  FormProgressBar->ProgressBar->setValue(0);
  FormProgressBar->show();
  // Showing it leaves the flag as the user will set it.
  FormProgressBar->Closed = false;
}

void MainFormHost::SetCompareProgress(int position) {
  if (FormProgressBar != nullptr) FormProgressBar->ProgressBar->setValue(position);
}

bool MainFormHost::CompareCancelled() const { return FormProgressBar != nullptr && FormProgressBar->Closed; }

void MainFormHost::CloseCompareProgress() {
  if (FormProgressBar != nullptr) FormProgressBar->hide();
}

void MainFormHost::ShowCompareSummary(const std::vector<AnsiString>& counts,
                                      const std::vector<AnsiString>& lines) {
  if (FormCmpPLCReport != nullptr) FormCmpPLCReport->SetLines(lines);
  if (FormCmpPLCMsg == nullptr) return;
  FormCmpPLCMsg->SetCounts(counts);
  ExecModal(*FormCmpPLCMsg);
}

void MainFormHost::ShowRegisterDiffs(const std::vector<AnsiString>& lines) {
  if (FormDataView == nullptr) return;
  QStringList text;
  for (const AnsiString& line : lines) text << FromGbk(line);
  FormDataView->Memo->setPlainText(text.join('\n'));
  ExecModal(*FormDataView);
}
