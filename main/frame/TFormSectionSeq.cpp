/*
 * Shows a list of named items that the user can reorder or choose from. A caller runs Prepare,
 * then AddItem for each entry, then shows the dialog; showEvent centres it and selects a row. The
 * list widget itself holds the order, and each item carries its object, so moving a row moves both
 * together. OK and Cancel only close the dialog, and the new order stays in the list for the
 * caller to read.
 */
#include "frame/TFormSectionSeq.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/dialogs/CenterOnScreen.h"
#include "editor/dialogs/ListIndex.h"

TFormSectionSeq* FormSectionSeq = nullptr;

namespace {
// The item data slot that holds the caller's object, apart from the text shown.
constexpr int kObjectRole = Qt::UserRole;
}

TFormSectionSeq::TFormSectionSeq(QWidget* owner) : QDialog(owner) {
  setObjectName("FormSectionSeq");
  setWindowTitle(QString::fromUtf8("程式单元排列"));
  resize(300, 320);
  ListBoxItem = new QListWidget(this);
  ListBoxItem->setObjectName("ListBoxItem");
  BitBtnUp = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString::fromUtf8("上移"), this);
  BitBtnDown = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString::fromUtf8("下移"), this);
  BitBtnOk =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString::fromUtf8("确定"), this);
  BitBtnOk->setDefault(true);
  BitBtnCancel =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("取消"), this);
  // Neither has a command behind it.
  BitBtnReName = new QPushButton(QString::fromUtf8("更改名称"), this);
  BitBtnHelp = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton),
                               QString::fromUtf8("辅助(&H)"), this);
  BitBtnUp->setObjectName("BitBtnUp");
  BitBtnDown->setObjectName("BitBtnDown");
  BitBtnReName->setObjectName("BitBtnReName");
  BitBtnOk->setObjectName("BitBtnOk");
  BitBtnCancel->setObjectName("BitBtnCancel");
  BitBtnHelp->setObjectName("BitBtnHelp");
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {BitBtnUp, BitBtnDown, BitBtnReName, BitBtnOk, BitBtnCancel, BitBtnHelp}) {
    b->setMinimumWidth(80);
    side->addWidget(b);
    // The stretch after the rename button pushes OK, Cancel and help to the bottom of the column.
    if (b == BitBtnReName) side->addStretch();
  }
  auto* all = new QHBoxLayout(this);
  all->addWidget(ListBoxItem, 1);
  all->addLayout(side);
  connect(ListBoxItem, &QListWidget::itemSelectionChanged, this, &TFormSectionSeq::ListBoxItemClick);
  connect(BitBtnUp, &QPushButton::clicked, this, &TFormSectionSeq::BitBtnUpClick);
  connect(BitBtnDown, &QPushButton::clicked, this, &TFormSectionSeq::BitBtnDownClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Has to run before AddItem, as it deletes the items of the previous use. The objects they carried
// aren't deleted.
void TFormSectionSeq::Prepare(const QString& caption, bool moveButtons) {
  setWindowTitle(caption);
  ListBoxItem->clear();
  BitBtnUp->setVisible(moveButtons);
  BitBtnDown->setVisible(moveButtons);
}

void TFormSectionSeq::AddItem(const QString& text, void* object) {
  auto* item = new QListWidgetItem(text, ListBoxItem);
  // The pointer is kept as a plain number, so the list never owns the object; the caller must keep
  // it alive while it reads it back.
  item->setData(kObjectRole, QVariant::fromValue(quintptr(object)));
}

// Null means either that the index is out of range or that the item was added without an object.
void* TFormSectionSeq::ObjectAt(int index) const {
  QListWidgetItem* item = ListBoxItem->item(index);
  return item ? reinterpret_cast<void*>(item->data(kObjectRole).value<quintptr>()) : nullptr;
}

int TFormSectionSeq::ItemIndex() const { return SelectedItemIndex(*ListBoxItem); }

// Greys the move that would leave the list: of three rows, row 0 disables Up and row 2 disables
// Down, and a single row disables both. With no selection the buttons stay as they are.
void TFormSectionSeq::ListBoxItemClick() {
  const int i = ItemIndex();
  if (i < 0) return;
  BitBtnUp->setEnabled(i > 0);
  BitBtnDown->setEnabled(i < ListBoxItem->count() - 1);
}

void TFormSectionSeq::FormActivate() {
  if (ItemIndex() < 0 && ListBoxItem->count() > 0) ListBoxItem->setCurrentRow(0);
  // Needed when a row was already selected, since no selection signal comes then.
  ListBoxItemClick();
}

void TFormSectionSeq::BitBtnUpClick() {
  const int i = ItemIndex();
  if (i >= 1) Move(i, i - 1);
}

void TFormSectionSeq::BitBtnDownClick() {
  const int i = ItemIndex();
  if (i >= 0 && i < ListBoxItem->count() - 1) Move(i, i + 1);
}

// takeItem hands the item over and insertItem gives it back to the list, so it must not be deleted
// in between. The target row counts after the removal: in A, B, C, moving 0 to 1 leaves B, C and
// then gives B, A, C.
void TFormSectionSeq::Move(int from, int to) {
  QListWidgetItem* item = ListBoxItem->takeItem(from);
  ListBoxItem->insertItem(to, item);
  // The moved item is selected again so that repeated clicks carry the same item further.
  ListBoxItem->setCurrentRow(to);
  ListBoxItemClick();
}

void TFormSectionSeq::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CenterOnScreen(this);
  FormActivate();
}
