#pragma once
// The dialog of one register table entry: its register (read only), its
// width, its value in any constant spelling and its description. Ctrl+W and
// Ctrl+D choose the width wherever the focus is.
#include <QDialog>

#include "tables/core/URegItems.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TTvBtnPanel;

class TFormURegItem : public QDialog {
 public:
  explicit TFormURegItem(QWidget* owner = nullptr);

  QLineEdit* EditRef;
  QComboBox* ComboBoxType;
  QLineEdit* EditValue;
  QPlainTextEdit* MemoDescription;
  TTvBtnPanel* TvBtnPanel;

  // Binds the entry (not owned) and fills the dialog; OK writes it back.
  void SetItem(TvURegItem* item);
  void EditValueChange();
  void TvBtnPanelOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  uint8_t ChosenKind() const;

  TvURegItem* item_ = nullptr;
};
