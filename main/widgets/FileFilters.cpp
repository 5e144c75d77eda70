/*
 * Turns GBK filter text into the default suffix and name filters of a Qt file dialog.
 */
#include "widgets/FileFilters.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/QtGbk.h"

void SetFileDialogFilter(QFileDialog* dialog, const AnsiString& defaultExt, const AnsiString& filter) {
  dialog->setDefaultSuffix(FromGbk(defaultExt));
  QStringList parts = FromGbk(filter).split('|');
  QStringList filters;
  // "Text|*.a;*.b" becomes "Text (*.a *.b)"; a last part without a partner is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + " (" + parts[i + 1].replace(';', ' ') + ")";
  dialog->setNameFilters(filters);
}
