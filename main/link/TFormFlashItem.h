#pragma once
// TFormFlashItem: one register range of the Flash / MEMORY_PACK wizard, a
// start and a length in words; the end is shown as soon as both are valid.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFormFlashItem : public QDialog {
 public:
  explicit TFormFlashItem(QWidget* owner = nullptr);

  QLineEdit* EditAddress;
  QLineEdit* EditLen;
  QLineEdit* EditEndAdd;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // Colours the fields (green valid, red not) and fills the end.
  void Validate();
  // An empty or invalid start, then length: message 4055, focus, stays open.
  void TvBtnPanelOkClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool startValid_ = false, lengthValid_ = false;
};
