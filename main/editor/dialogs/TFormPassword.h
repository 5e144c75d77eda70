#pragma once
// TFormPassword: asks for one password (letters and digits, shown as 'X',
// upper case). The caller sets the caption and PasswordLength, hides the
// confirmation row when it doesn't want it, shows the form modally and on OK
// reads Edit1. With the confirmation row shown, OK refuses two texts that
// differ (4410).
#include <QDialog>

#include "platform/AnsiString.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TTvBtnPanel;

class TFormPassword : public QDialog {
 public:
  explicit TFormPassword(QWidget* owner = nullptr);

  // Characters the edits take; 0 means no limit.
  int PasswordLength = 8;

  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;  // the confirmation row
  QLineEdit* Edit2;
  QCheckBox* CheckBox1;  // hidden
  TTvBtnPanel* TvBtnPanel;

  // Empties both edits, focuses Edit1, applies PasswordLength and its hint.
  void FormActivate();
  void TvBtnPanelOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormPassword* FormPassword;

// Asks for one password in an empty entry without the confirmation row
// (FormPassword, captioned by the string captionId); the entry on OK, false
// on Cancel.
bool AskPassword(int captionId, int length, AnsiString& entry);
