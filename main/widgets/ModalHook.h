#pragma once
// Modal dialogs of the main window (the open and save dialogs, the project
// dialog) run through ExecModal, so that tests can answer them: while an
// answer is installed it gets the dialog as it would be shown, may fill it,
// and returns the result instead of the dialog running (it is shown, without
// a loop of its own, while the answer runs). A file dialog's completion list
// is kept to its name field first.
#include <functional>

#include "platform/AnsiString.h"

class QDialog;
class QFileDialog;

using TModalAnswer = std::function<int(QDialog& dialog)>;

// Installs answer (an empty one shows dialogs again); returns the previous one.
TModalAnswer SetModalAnswer(TModalAnswer answer);
// The dialog's result: QDialog::Accepted or Rejected (or what the answer gives).
int ExecModal(QDialog& dialog);
// The dialog runs modally: shown modal, or run by ExecModal for an answer.
bool RunsModal(const QDialog& dialog);
// Some dialog runs modally now: the application's modal widget, or one run by
// ExecModal for an answer.
bool ModalDialogRuns();
// The file chosen in an open or save dialog run through ExecModal (the
// system's code page); empty when the dialog was cancelled.
AnsiString ChooseFile(QFileDialog& dialog);
