#pragma once
// The program's current printer: what the printer set-up dialogs change and
// what the report's page device binds to before a run.
class QPrinter;
class QWidget;

QPrinter& GlobalPrinter();
// The printer set-up dialog on the current printer; true on OK.
bool RunPrinterSetup(QWidget* owner);
