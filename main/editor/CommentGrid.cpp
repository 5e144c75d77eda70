/*
 * Builds a two-column table of labels and comments and runs the comment editor at one of its rows.
 * The grid is made first, then given its row count, which fills it with blank items, and then its
 * texts row by row. Mouse and key handling share one callback that receives no row, so the
 * callback has to ask the grid for it. The editor hands the new text back through its reference
 * argument and leaves the cell itself unchanged.
 */
#include "editor/CommentGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidgetItem>

#include "editor/CommentTexts.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "tvutil/FormHelpers.h"
#include "tvwin/StringGrid.h"
#include "tvwin/SysColors.h"

namespace {

constexpr int kRowHeight = 18;
constexpr TColor kHeaderColour = 0x800000;    // navy
constexpr TColor kRowLabelColour = 0x000080;  // maroon

// The flags leave out selectable and editable, so the cell looks live but cannot be selected or
// typed into. The item has no owner until it is put into a table, which then deletes it.
QTableWidgetItem* FixedItem(const QString& text, TColor colour) {
  auto* item = new QTableWidgetItem(text);
  QFont bold = item->font();
  bold.setBold(true);
  item->setFont(bold);
  item->setForeground(ColorToQColor(colour));
  item->setBackground(ColorToQColor(clBtnFace));
  item->setTextAlignment(Qt::AlignCenter);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TTvStringGrid* MakeCommentGrid(QWidget* parent, int firstWidth, int secondWidth, const QString& firstHeader,
                               const QString& secondHeader) {
  auto* grid = new TTvStringGrid(parent);
  grid->setObjectName("StringGrid");
  grid->setColumnCount(2);
  grid->setHorizontalHeaderItem(0, FixedItem(firstHeader, kHeaderColour));
  grid->setHorizontalHeaderItem(1, FixedItem(secondHeader, kHeaderColour));
  grid->verticalHeader()->setVisible(false);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->horizontalHeader()->setStretchLastSection(false);
  grid->setColumnWidth(0, firstWidth);
  grid->setColumnWidth(1, secondWidth);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setWordWrap(false);
  return grid;
}

void SetCommentRows(TTvStringGrid* grid, int rows) {
  // This drops the items of the data rows but keeps the two header items. Each row then gets fresh
  // items, so a lookup of a cell in column 1 does not meet an empty slot.
  grid->clearContents();
  grid->setRowCount(rows);
  for (int r = 0; r < rows; ++r) SetCommentRow(grid, r, "", "");
}

void SetCommentRow(TTvStringGrid* grid, int row, const AnsiString& label, const AnsiString& comment) {
  grid->setItem(row, 0, FixedItem(FromGbk(label), kRowLabelColour));
  // One line of the comment shows in the cell.
  auto* item = new QTableWidgetItem(FromGbk(comment).replace("\r\n", " ").replace('\n', ' '));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // The table deletes the item that was here before, so a pointer kept from an earlier lookup dies
  // with this call.
  grid->setItem(row, 1, item);
}

namespace {

constexpr int kCommentColumn = 1;

// Enter and Space on the comment column edit the current row's comment; on
// the first column they go on to the grid and its dialog.
class CommentEditKeys final : public QObject {
 public:
  CommentEditKeys(QObject* grid, std::function<void()> edit) : QObject(grid), edit_(std::move(edit)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A false result passes the key on to the grid, which then handles it as usual; true further
    // down ends its way here.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
    auto* grid = qobject_cast<QTableWidget*>(watched);
    if (grid == nullptr || grid->currentColumn() != kCommentColumn) return false;
    edit_();
    return true;
  }

 private:
  std::function<void()> edit_;
};

}  // namespace

void ConnectCommentEditing(TTvStringGrid* grid, const std::function<void()>& edit) {
  grid->installEventFilter(new CommentEditKeys(grid, edit));
  // The grid is also the context object, so the connection ends with it. The clicked column is
  // tested here, whereas the key filter tests the current one.
  QObject::connect(grid, &QTableWidget::cellDoubleClicked, grid, [edit](int, int column) {
    if (column == kCommentColumn) edit();
  });
}

bool EditCommentAtCell(TTvStringGrid* grid, int row, AnsiString& text) {
  // The form lives for the rest of the run once made.
  if (FormMemoEdit == nullptr) FormMemoEdit = new TFormMemoEdit();
  TFormMemoEdit& form = *FormMemoEdit;
  form.Memo->clear();
  SetMemoText(form.Memo, text);
  // Scrolling has to come before the rectangle is taken: visualRect is relative to the viewport
  // and depends on the scroll position.
  grid->scrollToItem(grid->item(row, 1));
  const QRect cell = grid->visualRect(grid->model()->index(row, 1));
  AlignForm(grid->viewport()->mapToGlobal(QPoint(0, 0)), cell, alBottom, &form);
  // On cancel the caller's text stays as it was, since it is written after this test.
  if (form.exec() != QDialog::Accepted) return false;
  text = MemoText(form.Memo);
  return true;
}
