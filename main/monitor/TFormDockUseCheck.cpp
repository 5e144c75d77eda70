/*
 * Fills a dock page with a grid of element use, for one area tab and one view button at a time.
 * Refresh runs the use analysis on the PLC object and then BuildList, which has that object pick
 * the entries for the tab and view; the grid model turns the bits of each entry into column marks.
 * A tab or view change goes through UpdateViewEvent instead, which rebuilds the list without a new
 * analysis. Positions links the two directions: cursor moves write it, and UpdateViewEvent reads
 * it to put the cursor back.
 */
#include "monitor/TFormDockUseCheck.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "model/TTvPLC.h"
#include "monitor/UseListGrid.h"
#include "platform/StringTable.h"
#include "tvutil/Reg.h"
#include "widgets/dock/PageActivation.h"

TFormDockUseCheck* FormDockUseCheck = nullptr;

namespace {

constexpr unsigned short kPlacement = 3, kColumnWidths = 1;
constexpr int kColumns = 11, kColumnWidth = 50;

// The first use word's bits that mark each column (column 6 separately).
constexpr uint32_t kColumnBits[kColumns] = {
    0,        0xFu,     0x30u,    1u << 12, (1u << 17) | (1u << 19), (1u << 14) | (1u << 15), 0,
    1u << 30, 1u << 31, 1u << 28, 1u << 29};
// String ids of the column titles, in the same column order as kColumnBits; a new column needs an
// entry in both.
constexpr int kTitles[kColumns] = {4009, 4010, 4011, 4012, 4288, 4013, 4014, 4066, 4067, 4286, 4287};
constexpr int kMark = 12, kSecondMark = 15;

class UseCheckModel final : public UseListModel {
 public:
  UseCheckModel(TTvPLC& plc, QStringList titles, const TFormDockUseCheck& page, QObject* parent)
      : UseListModel(plc, std::move(titles), parent), page_(page) {}

 protected:
  // Returns the mark for a cell, or -1 for none. Columns 0 and 6 have a zero mask in kColumnBits,
  // so they are decided before the lookup. With Use1 = 0x11, bit 0 falls in 0xF and bit 4 in 0x30,
  // so columns 1 and 2 are both marked. In column 6 bit 25 wins over bit 26 when both are set.
  int CellMark(const UseCheckEntry& e, int column) const override {
    if (column == 0) return page_.ViewCode() == 2 && (e.Use1 || e.Use2) ? kMark : -1;
    if (column == 6) return e.Use1 & (1u << 25) ? kSecondMark : e.Use1 & (1u << 26) ? kMark : -1;
    return e.Use1 & kColumnBits[column] ? kMark : -1;
  }

 private:
  const TFormDockUseCheck& page_;
};

QStringList Titles() {
  QStringList titles;
  for (int id : kTitles) titles << QString::fromStdString(LoadStrUtf8(id));
  return titles;
}

}  // namespace

TFormDockUseCheck::TFormDockUseCheck(QWidget* parent) : TFormDock(parent) {
  setObjectName("FormDockUseCheck");
  setWindowTitle(QString::fromUtf8("元件检查"));
  ToolBar = new QToolBar(Client());
  ToolBar->setObjectName("ToolBar");
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* views = new QActionGroup(this);
  const struct {
    QAction* TFormDockUseCheck::*action;
    const char* name;
    const char* caption;
  } kButtons[] = {{&TFormDockUseCheck::TBAll, "TBAll", "显示全部"},
                  {&TFormDockUseCheck::TBUser, "TBUser", "使用元件"},
                  {&TFormDockUseCheck::TBUnuse, "TBUnuse", "未使用元件"},
                  {&TFormDockUseCheck::TBQuse, "TBQuse", "可疑"}};
  for (const auto& b : kButtons) {
    QAction* a = ToolBar->addAction(QString::fromUtf8(b.caption));
    a->setObjectName(b.name);
    a->setCheckable(true);
    views->addAction(a);
    this->*b.action = a;
    connect(a, &QAction::triggered, this, [this] { UpdateViewEvent(); });
  }
  // Checking in code emits toggled but not triggered, so UpdateViewEvent does not run here, while
  // the tab bar and the model are still null.
  TBAll->setChecked(true);
  ToolBar->addSeparator();
  TBRefresh = ToolBar->addAction(QString::fromUtf8("重新整理"));
  TBRefresh->setObjectName("TBRefresh");
  connect(TBRefresh, &QAction::triggered, this, [this] { Refresh(); });

  TabControl = new QTabBar(Client());
  TabControl->setObjectName("TabControl");
  TabControl->setExpanding(false);
  // The tab index selects the area in kUseTabAreas, so the order here must match that table.
  for (const char* tab : {"&X", "&Y", "&M", "&S", "&T", "&C", "&R", "&D"}) TabControl->addTab(tab);
  GridModel = new UseCheckModel(*PLC, Titles(), *this, this);
  StringGrid = MakeUseListGrid(Client(), GridModel, kColumnWidth);
  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);
  layout->addWidget(TabControl);
  layout->addWidget(StringGrid, 1);
  // Connected after the tabs are added: the first addTab already emits currentChanged, and the
  // handler needs the grid and its model.
  connect(TabControl, &QTabBar::currentChanged, this, [this] { UpdateViewEvent(); });
  connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cell) {
            if (cell.isValid())
              Positions.Remember(ViewSlot(), TabControl->currentIndex(), cell.column(),
                                 UseListModel::GridRow(cell));
          });
  resize(620, 420);
  // Stored placement and widths come after the defaults above, which would otherwise overwrite
  // them.
  LoadPlacement(kPlacement);
  Reg.LoadControl(this, StringGrid, kColumnWidths);
  OnPageActivation(*this, [this] { Refresh(); });
}

TFormDockUseCheck::~TFormDockUseCheck() {
  SavePlacement(kPlacement);
  Reg.SaveControl(this, StringGrid, kColumnWidths);
}

int TFormDockUseCheck::ViewCode() const {
  if (TBAll->isChecked()) return 2;
  if (TBUser->isChecked()) return 0;
  if (TBUnuse->isChecked()) return 1;
  if (TBQuse->isChecked()) return 3;
  return -1;
}

// Turns the view code into the first index of Positions, in button order: codes 2, 0, 1, 3 give
// slots 0, 1, 2, 3. No button down (-1) also lands in slot 3.
int TFormDockUseCheck::ViewSlot() const {
  const int view = ViewCode();
  return view == 2 ? 0 : view == 0 ? 1 : view == 1 ? 2 : 3;
}

void TFormDockUseCheck::Refresh() {
  PLC->RunUseCheck();
  BuildList();
}

void TFormDockUseCheck::BuildList() {
  const int view = ViewCode();
  const int tab = TabControl->currentIndex();
  // Without a view or a valid tab the grid keeps its present rows.
  if (view < 0 || tab < 0 || tab >= kUseTabCount) return;
  const int count = PLC->BuildUseCheckList(kUseTabAreas[tab], view);
  if (GridModel->GridRows() != UseGridRows(count)) {
    // The selection survives the new row count as far as the rows reach.
    const QModelIndex current = StringGrid->currentIndex();
    GridModel->SetRowCount(UseGridRows(count));
    if (current.isValid() && UseListModel::GridRow(current) < GridModel->GridRows())
      StringGrid->setCurrentIndex(GridModel->GridIndex(UseListModel::GridRow(current), current.column()));
  }
  // Needed even when the row count is unchanged, since another tab or view can have as many rows
  // with different contents.
  GridModel->Repaint();
}

void TFormDockUseCheck::UpdateViewEvent() {
  const int tab = TabControl->currentIndex();
  const int slot = ViewSlot();
  // Copied before BuildList, because restoring the selection there can fire currentChanged, which
  // stores a position under the view and tab just chosen.
  const UsePositions<4>::Pair kept = Positions.At(slot, tab);
  BuildList();
  const int row = UsePositions<4>::RowToRestore(kept, GridModel->GridRows());
  // A row below 1 means there is nothing to restore. The column is raised to at least 1, so a
  // remembered column 0 comes back as column 1.
  if (row >= 1) StringGrid->setCurrentIndex(GridModel->GridIndex(row, std::max(1, kept.Col)));
}

bool TFormDockUseCheck::event(QEvent* e) {
  // Shown by a command; the window that holds it shown again is no activation of the page.
  if (e->type() == QEvent::Show && !e->spontaneous()) Refresh();
  return TFormDock::event(e);
}
