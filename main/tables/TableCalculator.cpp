#include "tables/TableCalculator.h"

#include <QProcess>
#include <QStringList>

#include "platform/QtGbk.h"
#include "tvutil/Reg.h"

void RunTableCalculator() {
  AnsiString command;
  if (!Reg.LoadStringA("\\Tables", "Calculator", command)) return;
  QStringList parts = QProcess::splitCommand(FromGbk(command));
  if (parts.isEmpty()) return;
  const QString program = parts.takeFirst();
  QProcess::startDetached(program, parts);
}
