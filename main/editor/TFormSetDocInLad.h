#pragma once
// TFormSetDocInLad: which element comments are kept in the program image:
// all, none, or a range of elements into the program or the project only.
// The comment page shows it and applies the choice.
#include <QDialog>

#include "editor/core/CommentRange.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TTvBtnPanel;

class TFormSetDocInLad : public QDialog {
 public:
  explicit TFormSetDocInLad(QWidget* owner = nullptr);

  QGroupBox* GroupBox1;
  QRadioButton* RBDocAllInLad;
  QRadioButton* RBDocAllInProg;
  QRadioButton* RBDocPartInLad;
  QGroupBox* GroupBox2;  // shown while RBDocPartInLad is checked
  QLabel* Label1;
  QLineEdit* Edit1;
  QRadioButton* RBPartToLad;
  QRadioButton* RBPartToProg;
  TTvBtnPanel* TvBtnPanel1;

  // After OK with a range: its two ends as typed and their comment cells.
  DocRange Range;

  // The choice as the comment page applies it.
  DocRangeMode Mode() const;
  // The range part follows the range button.
  void FormActivate();
  void RBClick();
  // With a range: keeps the dialog open, the edit focused, unless its text
  // names a range of elements.
  void TvBtnPanel1OkClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormSetDocInLad* FormSetDocInLad;
