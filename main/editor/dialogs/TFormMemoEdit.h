#pragma once
// TFormMemoEdit: a borderless pop-up editor of a multi-line text (comments,
// table and page texts). The caller fills Memo, places the form at a grid
// cell (AlignForm), shows it modally and on OK takes the memo's whole text.
#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TFormMemoEdit : public QDialog {
 public:
  explicit TFormMemoEdit(QWidget* owner = nullptr);

  QFrame* Panel;
  QPlainTextEdit* Memo;
  QFrame* PanelBtn;
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;

 protected:
  // Typing goes to the memo.
  void showEvent(QShowEvent* event) override;
};

extern TFormMemoEdit* FormMemoEdit;
