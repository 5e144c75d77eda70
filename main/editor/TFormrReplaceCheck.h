#pragma once
// TFormrReplaceCheck "替换检查": the places a replacement found but cannot
// replace, listed before anything is replaced; "替换" replaces what can be
// replaced, "取消" abandons the whole replacement.
#include <QDialog>
#include <vector>

#include "platform/AnsiString.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFormrReplaceCheck : public QDialog {
 public:
  explicit TFormrReplaceCheck(QWidget* owner = nullptr);

  QPlainTextEdit* Memo;  // the explanation, read-only
  QListWidget* ListBoxCheck;
  QPushButton* ButtonReplace;
  QPushButton* ButtonCancel;

  // Lists the lines (GBK: a network line "%s [%04d]" and its places) and asks
  // modally; true when the user chose to replace.
  bool Confirm(const std::vector<AnsiString>& lines);

 protected:
  void showEvent(QShowEvent* event) override;
};

// Made at start-up.
extern TFormrReplaceCheck* FormrReplaceCheck;

// The question the program model asks before a replacement with places it
// cannot replace: FormrReplaceCheck's, made when it is not there.
bool ConfirmReplaceCheck(const std::vector<AnsiString>& lines);
