#pragma once
// The body of the small hardware choice dialogs: rows of a label and its
// field over a centred OK/Cancel pair.
#include <initializer_list>

class QDialog;
class QPushButton;
class QWidget;

struct ChoiceRow {
  QWidget* label;
  QWidget* field;
};

// Lays rows (the fields' column stretching) over a centred row of the
// buttons "BitBtnOK" (the default) and "BitBtnCancel", made here and given
// in ok and cancel; Cancel rejects the form.
void LayOutChoiceForm(QDialog* form, std::initializer_list<ChoiceRow> rows, QPushButton*& ok,
                      QPushButton*& cancel);
