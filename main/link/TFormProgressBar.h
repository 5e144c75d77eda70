#pragma once
// TFormProgressBar: a progress window with four value labels and a cancel
// button. Closing it in any way, by its button or by the program, sets
// Cancelled; callers clear it before showing the window.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TFormProgressBar : public QDialog {
 public:
  explicit TFormProgressBar(QWidget* owner = nullptr);

  QProgressBar* ProgressBar;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* BitBtnCancel;
  bool Cancelled = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormProgressBar* FormProgressBar;
