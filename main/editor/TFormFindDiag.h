#pragma once
// TFormFindDiag "寻找下一个": shown by the editor's search at each hit while
// the search runs from the find dialog; "下一个" (OK) goes on to the next hit,
// "取消" (Cancel) stops on this one. EditName shows the searched text.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormFindDiag : public QDialog {
 public:
  explicit TFormFindDiag(QWidget* owner = nullptr);

  QLabel* Label1;
  QLineEdit* EditName;  // read-only, disabled, upper case
  QPushButton* ButtonNext;
  QPushButton* ButtonCancel;
};

// Made at start-up; the editor's search makes it when it is not there.
extern TFormFindDiag* FormFindDiag;
