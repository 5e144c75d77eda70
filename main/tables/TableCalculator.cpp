#include "tables/TableCalculator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"

namespace {

constexpr int kNoCalculator = 7099;  // "找不到计算器程序(%s)!"
constexpr int kTableEditCaption = 7050;

// Desktop calculators tried in this order when the settings name none.
constexpr const char* kDesktopCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk",
                                               "xcalc"};

// The command of the settings, split into program and arguments; empty when none is set.
QStringList SettingsCommand() {
  AnsiString command;
  if (!Reg.LoadStringA("\\Tables", "Calculator", command)) return {};
  return QProcess::splitCommand(FromGbk(command));
}

// The first desktop calculator on PATH, as a path; empty when there is none.
QString DesktopCalculator() {
  for (const char* name : kDesktopCalculators) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty()) return path;
  }
  return {};
}

QString CalculatorNames() {
  QStringList names;
  for (const char* name : kDesktopCalculators) names << QString::fromLatin1(name);
  return names.join(", ");
}

}  // namespace

void RunTableCalculator() {
  QStringList command = SettingsCommand();
  // What the user is told was looked for: the command of the settings, else the calculators tried.
  const QString sought = command.isEmpty() ? CalculatorNames() : command.first();
  if (command.isEmpty()) {
    const QString found = DesktopCalculator();
    if (!found.isEmpty()) command << found;
  }
  if (!command.isEmpty()) {
    const QString program = command.takeFirst();
    if (QProcess::startDetached(program, command)) return;
  }
  MsgBoxStr(Format(LoadStr(kNoCalculator).c_str(), ToGbk(sought).c_str()), kTableEditCaption,
            MB_OK | MB_ICONEXCLAMATION);
}
