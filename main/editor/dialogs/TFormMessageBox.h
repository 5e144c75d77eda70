#pragma once
// TFormMessageBox: a small modal question with a centred read-only text and
// three buttons that close it with the results Yes (6), No (7) and Cancel
// (2). Callers set its caption, text and button captions before showing it.
#include <QDialog>

#include "platform/AnsiString.h"

class QLabel;
class QPushButton;

class TFormMessageBox : public QDialog {
 public:
  explicit TFormMessageBox(QWidget* owner = nullptr);

  QLabel* LabelText;
  QPushButton* ButtonYes;
  QPushButton* ButtonNo;
  QPushButton* ButtonCancel;

  // Caption, text and the three button captions (GBK); shows the form
  // modally and returns 6, 7 or 2 (closing it otherwise gives 2).
  int Ask(const AnsiString& caption, const AnsiString& text, const AnsiString& yes, const AnsiString& no,
          const AnsiString& cancel);
};

// Made at start-up; Ask's callers make it when it is not there.
extern TFormMessageBox* FormMessageBox;
