#pragma once
// TFormEditSectionQ ("程式单元注解"): the editor of one comment. The caller
// sets the caption and fills Memo, places the form and runs it modally; on
// OK it reads Memo. The memo takes the focus whenever the form activates.
// Created once into FormEditSectionQ.
#include <QDialog>

class QPlainTextEdit;
class TTvBtnPanel;

class TFormEditSectionQ : public QDialog {
 public:
  explicit TFormEditSectionQ(QWidget* owner = nullptr);

  QPlainTextEdit* Memo;
  TTvBtnPanel* TvBtnPanel;

  void FormActivate();

 protected:
  bool event(QEvent* event) override;
};

extern TFormEditSectionQ* FormEditSectionQ;
