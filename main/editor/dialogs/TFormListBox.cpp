/*
 * Offers a pop-up list steered entirely by the form: an event filter takes the list's key presses
 * before the list sees them and turns them into a move, an accept or a reject. The choice itself
 * stays in ListBox as its selection, which ItemIndex reads during the moves and after closing.
 */
#include "editor/dialogs/TFormListBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/ListIndex.h"

TFormListBox* FormListBox = nullptr;

namespace {

// Pressing Shift or Ctrl sends a key press of its own, which would otherwise close the pop-up.
bool IsModifierOnly(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
      return true;
    default:
      return false;
  }
}

}  // namespace

TFormListBox::TFormListBox(QWidget* owner) : QDialog(owner, Qt::Popup) {
  setObjectName("FormListBox");
  resize(160, 120);
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  // Borderless: the list's own line is the pop-up's edge.
  ListBox->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->addWidget(ListBox);
  ListBox->installEventFilter(this);
  connect(ListBox, &QListWidget::itemClicked, this, [this] { accept(); });
  // A click outside closes the pop-up by itself; switching to another
  // application takes the focus as well.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    // The connection lasts as long as the form, so a hidden form must ignore the switch.
    if (state != Qt::ApplicationActive && isVisible()) reject();
  });
}

int TFormListBox::ItemIndex() const { return SelectedItemIndex(*ListBox); }

bool TFormListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ListBox || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    accept();
  } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
    const int row = ItemIndex();
    const int last = ListBox->count() - 1;
    // With three items last is 2: Down on row 2 stays there, and with no selection either key
    // picks row 0. An empty list is left alone.
    if (last >= 0)
      ListBox->setCurrentRow(row < 0 ? 0 : std::clamp(row + (key == Qt::Key_Up ? -1 : 1), 0, last));
  } else if (!IsModifierOnly(key)) {
    reject();
  }
  return true;
}
