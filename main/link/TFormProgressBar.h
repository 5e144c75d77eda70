#pragma once
// TFormProgressBar: a progress window with four value labels, a bar from 0
// to 100 and a Cancel button, under the hourglass. Closing it in any way, by
// its button or by the program, sets Closed; its users clear it before they
// show the window without making it modal, and stop their work once it is set.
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
  bool Closed = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TFormProgressBar* FormProgressBar;
