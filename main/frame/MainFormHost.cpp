#include "frame/MainFormHost.h"

#include <QApplication>

#include "frame/PlainMessage.h"
#include "frame/TQuillon.h"
#include "tvutil/MsgBox.h"

void MainFormHost::ShowMessage(const AnsiString& text) { ShowPlainMessage(text); }

void MainFormHost::ShowDebugMessage(const AnsiString& text) {
  if (form_.DebugMode) ShowPlainMessage(text);
}

int MainFormHost::ShowBox(const AnsiString& text, int captionId, int flags) {
  return MsgBoxStr(text, captionId, flags);
}

void MainFormHost::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_;
  } else if (busy_ > 0) {
    QApplication::restoreOverrideCursor();
    --busy_;
  }
}

void MainFormHost::SetPanelText(int panel, const AnsiString& text) { form_.SetStatusPanelText(panel, text); }

ModelHost MainFormHost::Host() {
  ModelHost host;
  host.notices = this;
  host.busy = this;
  host.statusBar = this;
  return host;
}
