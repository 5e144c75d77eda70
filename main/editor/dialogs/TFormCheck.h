#pragma once
// TFormCheck: the numbers of errors and warnings a syntax check found. The
// main window writes them into PanelError and PanelWarring as decimal text
// and shows the form modally.
#include <QDialog>

class QLabel;
class TTvBtnPanel;

class TFormCheck : public QDialog {
 public:
  explicit TFormCheck(QWidget* owner = nullptr);

  QLabel* Panel1;  // "语法检查错误"
  QLabel* PanelError;
  QLabel* Panel2;  // "语法检查警告"
  QLabel* PanelWarring;
  TTvBtnPanel* TvBtnPanel;  // OK only
};

extern TFormCheck* FormCheck;
