/*
 * Keeps one QPrinter for all callers, created at the first call, and lets the set-up dialog change
 * it directly.
 */
#include "print/GlobalPrinter.h"

#include <QPrintDialog>
#include <QPrinter>

#include "widgets/ModalHook.h"

QPrinter& GlobalPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool RunPrinterSetup(QWidget* owner) {
  QPrintDialog dialog(&GlobalPrinter(), owner);
  dialog.setObjectName("PrinterSetupDialog");
  return ExecModal(dialog) == QDialog::Accepted;
}
