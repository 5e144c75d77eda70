#pragma once
// TFormTableEdit: the table header dialog. A new table gets its kind, name,
// start register, capacity, load source and description here; an existing
// one has them changed. The bound table changes only on OK.
#include <QDialog>

#include "tables/core/TableHeader.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TTableInf;
class TTvBtnPanel;

class TFormTableEdit : public QDialog {
 public:
  explicit TFormTableEdit(QWidget* owner = nullptr);
  ~TFormTableEdit() override;

  // Binds the table and fills the dialog from it; null binds nothing.
  void SetTable(TTableInf* table);

  QGroupBox* GroupBoxProp;
  QComboBox* ComboBoxType;  // each item's data: the kind's code
  QLineEdit* EditName;
  QLineEdit* EditRef;  // typed letters become upper case
  QLabel* LabelLen;
  QLineEdit* EditLen;  // the content's length, existing tables only
  QRadioButton* RadioButtonD;
  QRadioButton* RadioButtonS;
  QLineEdit* EditFix;
  QLabel* LabelUnit;
  QCheckBox* CheckBoxLoadPLC;
  QCheckBox* CheckBoxLoadROR;
  QGroupBox* GroupBoxDesc;
  QPlainTextEdit* MemoDesc;
  TTvBtnPanel* TvBtnPanel;

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void FormDeactivate() {}
  void RadioButtonClick();
  void EditRefChange();
  void TvBtnPanelOkClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TableHeaderFields Fields() const;
  void FocusField(TableHeaderField field);

  TTableInf* table_ = nullptr;
};
