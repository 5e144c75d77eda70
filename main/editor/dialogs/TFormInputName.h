#pragma once
// TFormInputName: asks for a name. The caller sets the caption, LabelName
// and the starting EditName, shows the form modally and on OK reads
// EditName; it checks the name itself. The text starts selected, so typing
// replaces it.
#include <QDialog>

class QLabel;
class QLineEdit;
class TTvBtnPanel;

class TFormInputName : public QDialog {
 public:
  explicit TFormInputName(QWidget* owner = nullptr);

  QLabel* LabelName;
  QLineEdit* EditName;
  TTvBtnPanel* TvBtnPanel;

  // Selects the whole of EditName and focuses it.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormInputName* FormInputName;
