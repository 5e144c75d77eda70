#include "monitor/PageGridInput.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableView>
#include <cstring>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TypedKey.h"
#include "editor/dialogs/UpperCaseEdit.h"
#include "monitor/StatusGridModel.h"
#include "widgets/CommandForms.h"
#include "widgets/ModalHook.h"
#include "widgets/dock/DockSites.h"

namespace {

constexpr int kMaxEntry = 255;

// The force and format letters of a state cell.
bool IsStateLetter(char c) { return c != 0 && std::strchr("ABDEFHT", c) != nullptr; }

// Alt with a key opens the main window's menu of that mnemonic, as it does
// where the main window has the keyboard: a floating page is a window of its
// own, whose keys the main window's menu bar never sees. False when no menu
// has that mnemonic.
bool OpenMainMenu(const QKeyEvent& key) {
  auto* home = qobject_cast<QMainWindow*>(DockHomeWindow());
  if (home == nullptr) return false;
  QMenuBar* bar = home->menuBar();
  const QKeySequence typed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
  for (QAction* menu : bar->actions()) {
    if (menu->menu() == nullptr || !menu->isVisible() || !menu->isEnabled()) continue;
    if (QKeySequence::mnemonic(menu->text()) != typed) continue;
    bar->setActiveAction(menu);
    return true;
  }
  return false;
}

}  // namespace

char PageGridKey(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier) return '.';
  // A key with Alt is the menus', whatever text it carries.
  if (key.modifiers() & Qt::AltModifier) return 0;
  const QString text = key.text();
  if (text.size() != 1 || text[0].unicode() >= 0x80 || (text[0].unicode() < 0x20 && text[0] != QChar('\r')))
    return 0;
  return text[0].toUpper().toLatin1();
}

int RunPageInput(const QString& caption, const QString& prompt, char key, const QString& text) {
  TFormInputName& form = FormOf(FormInputName);
  form.setWindowTitle(caption);
  form.LabelName->setText(prompt);
  QLineEdit* edit = form.EditName;
  edit->setMaxLength(kMaxEntry);
  MakeUpperCaseEdit(edit);
  edit->setText(key ? QString() : text);
  // The key that opened the entry goes first into it (once the dialog shows,
  // after the selection of its start); what was typed on after it follows.
  const TTypedAhead typed(edit, key ? QString(QChar(key)) : QString());
  return ExecModal(form);
}

void PageCellEditor::CellKeyPress(char key) {
  QTableView* grid = CellGrid();
  const QModelIndex cursor = grid->currentIndex();
  if (!HasPage() || !cursor.isValid()) return;
  const int col = cursor.column(), row = TStatusGridModel::PageRow(cursor);
  bool refocus = true;
  switch (col % 3) {
    case 0:
      if (key == '\r' || key == ' ' || key == '-')
        EditReferences(0, col, row);
      else if (key == '.')
        DeleteItemAt(col, row);
      else if (StartsReference(key))
        EditReferences(key, col, row);
      break;
    case 1:
      if (key == ' ' || (key == '\r' && EnterPicksState()))
        refocus = PickState(col, row);
      else if (IsStateLetter(key))
        ApplyKeyCommand(col, row, key);
      break;
    default:
      if (key == 'F' || key == 'T')
        ApplyKeyCommand(col, row, key);
      else if ((key >= '0' && key <= '9') || key == '-')
        EditValue(key, col, row);
      break;
  }
  if (refocus) grid->setFocus();
}

void PageCellEditor::CellDoubleClick() {
  QTableView* grid = CellGrid();
  const QModelIndex cursor = grid->currentIndex();
  if (!HasPage() || !cursor.isValid()) return;
  const int col = cursor.column(), row = TStatusGridModel::PageRow(cursor);
  bool refocus = true;
  if (col % 3 == 0)
    EditReferences(0, col, row);
  else if (col % 3 == 1)
    refocus = PickState(col, row);
  else
    EditValue(0, col, row);
  if (refocus) grid->setFocus();
}

bool PageCellEditor::FilterGridEvent(QObject* watched, QEvent* e) {
  QTableView* grid = CellGrid();
  if (watched == grid && e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->modifiers() == Qt::ControlModifier) return CtrlKey(*key);
    if (key->modifiers() & Qt::AltModifier) return OpenMainMenu(*key);
    // Docked, the main window's Delete command sends '.'; floating, its key comes here.
    const char c = PageGridKey(*key);
    if (c == 0) return false;
    CellKeyPress(c);
    return true;
  }
  if (watched == grid->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    const QModelIndex cell = grid->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    if (cell.isValid()) grid->setCurrentIndex(cell);
    CellDoubleClick();
    return true;
  }
  return false;
}
