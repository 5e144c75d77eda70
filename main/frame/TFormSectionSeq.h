#pragma once
// TFormSectionSeq: a modal list of names. With its move buttons it lets the
// user put program units in a new order; with them hidden it chooses one item
// (a unit, a page or a module to remove). The caller sets the caption, fills
// ListBoxItem (each item may carry an object) and, after OK, reads the items
// in their order or the selected one.
#include <QDialog>

class QListWidget;
class QPushButton;

class TFormSectionSeq : public QDialog {
 public:
  explicit TFormSectionSeq(QWidget* owner = nullptr);

  QListWidget* ListBoxItem;
  QPushButton* BitBtnUp;    // "上移"
  QPushButton* BitBtnDown;  // "下移"
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;
  QPushButton* BitBtnReName;  // "更改名称"
  QPushButton* BitBtnHelp;    // "辅助(&H)"

  // Empties the list and shows or hides the move buttons.
  void Prepare(const QString& caption, bool moveButtons);
  // Adds an item that carries object.
  void AddItem(const QString& text, void* object);
  void* ObjectAt(int index) const;
  // The selected row, -1 for none.
  int ItemIndex() const;

  void FormActivate();
  void ListBoxItemClick();
  void BitBtnUpClick();
  void BitBtnDownClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Move(int from, int to);
};

extern TFormSectionSeq* FormSectionSeq;
