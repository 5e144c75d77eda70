#pragma once
// The main window's side of the syntax check's two dialogs: editing the
// options it keeps, and showing the numbers a check found.
class QWidget;

// Shows TFormOption (made on first use, owned by owner) with the three
// values; on OK they take what the dialog holds. True on OK.
bool EditCheckOptions(QWidget* owner, int& options, int& errorLimit, int& warningLimit);

// Shows TFormCheck (made when it is not there) modally with the two numbers
// in decimal.
void ShowCheckCounts(int errors, int warnings);
