#pragma once
// TFormListItem: a list to choose one item from. The caller sets the caption
// and fills ListBox (items may carry data), shows the form modally and on OK
// reads ItemIndex: -1 means nothing was chosen.
#include <QDialog>

class QListWidget;
class QPushButton;

class TFormListItem : public QDialog {
 public:
  explicit TFormListItem(QWidget* owner = nullptr);

  QListWidget* ListBox;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // The selected row, -1 for none.
  int ItemIndex() const;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormListItem* FormListItem;
