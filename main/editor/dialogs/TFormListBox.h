#pragma once
// TFormListBox: a borderless pop-up list. A click on an item or Enter closes
// it with OK, Up and Down move in the list, Escape and every other key (a
// modifier key alone excepted) close it with Cancel, and so does a click
// outside it or a switch to another application. The caller fills ListBox,
// places the form below a grid cell (AlignForm), shows it modally and on OK
// reads ItemIndex (-1 when Enter was pressed with no item selected).
#include <QDialog>

class QListWidget;

class TFormListBox : public QDialog {
 public:
  explicit TFormListBox(QWidget* owner = nullptr);

  QListWidget* ListBox;

  // The selected row, -1 for none.
  int ItemIndex() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormListBox* FormListBox;
