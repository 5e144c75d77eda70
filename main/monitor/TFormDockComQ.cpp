// The element-comment page: its controls, the list and its cells.
#include "monitor/TFormDockComQ.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "model/TTvPLC.h"
#include "monitor/MonitorHost.h"
#include "monitor/UseListGrid.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/Reg.h"
#include "widgets/dock/PageActivation.h"

TFormDockComQ* FormDockComQ = nullptr;

namespace {

// The constructor loads and the destructor saves under these same numbers; change them in one
// place only, here.
constexpr unsigned short kPlacement = 3, kColumnWidths = 1;
constexpr int kTitles[3] = {4009, 4033, 4047};  // "编号" "批注" "说明"
constexpr int kWidths[3] = {64, 142, 207};
constexpr int kMark = 12, kUsedInProject = 17, kInProject = 18;

// Adds the comment and description columns to the base list. It holds the page because the mark in
// column 0 depends on the view chosen there.
class ComQModel final : public UseListModel {
 public:
  ComQModel(TTvPLC& plc, QStringList titles, const TFormDockComQ& page, QObject* parent)
      : UseListModel(plc, std::move(titles), parent), page_(page) {}

 protected:
  QString CellText(const UseCheckEntry& e, int column) const override {
    if (column == 0) return UseListModel::CellText(e, column);
    // Looked up at each call, not stored, so a repaint is enough to show an edited text. An
    // element without an entry shows blank cells.
    const TvDocInf* doc = plc_.FindDoc(e.Text);
    if (!doc) return {};
    return FromGbk(column == 1 ? doc->Comment : doc->Description);
  }
  int CellMark(const UseCheckEntry& e, int column) const override {
    if (column != 0) return -1;
    const bool inProgram = plc_.IsDocInProgram(e.Text);
    // In the view of all elements, a used one gets kMark if its comment is in the program, else
    // kUsedInProject. In the other cases a comment in the program gives no mark (-1), and one
    // outside it gives kInProject. The used and unused views therefore do not mark use.
    if (page_.ViewCode() == 2 && (e.Use1 || e.Use2)) return inProgram ? kMark : kUsedInProject;
    return inProgram ? -1 : kInProject;
  }

 private:
  const TFormDockComQ& page_;
};

QStringList Titles() {
  QStringList titles;
  for (int id : kTitles) titles << QString::fromStdString(LoadStrUtf8(id));
  return titles;
}

// Answers a query of the input method as the widget does, except that it
// takes input methods.
void TakeInputMethods(const QWidget& widget, QInputMethodQueryEvent& query) {
  // The shift drops the top bit in the end and leaves 0, which stops the loop after all bits have
  // been tried.
  for (unsigned bit = 1; bit != 0; bit <<= 1) {
    const auto asked = Qt::InputMethodQuery(bit);
    if (query.queries() & asked)
      query.setValue(asked, asked == Qt::ImEnabled ? QVariant(true) : widget.inputMethodQuery(asked));
  }
  query.accept();
}

// A command of the main window, when it has it.
void RunMain(MainCommentCommand command) {
  // Both the main window's interface and the action may be absent; the command then does nothing.
  QAction* action = MonitorForms() ? MonitorForms()->CommentCommand(command) : nullptr;
  if (action && action->isEnabled()) action->trigger();
}

}  // namespace

TFormDockComQ::TFormDockComQ(QWidget* parent) : TFormDock(parent) {
  setObjectName("FormDockComQ");
  setWindowTitle(QString::fromUtf8("元件注解"));
  ToolBar = new QToolBar(Client());
  ToolBar->setObjectName("ToolBar");
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Needs ToolBar, and must run before the model is used, since CellMark asks ViewCode, which
  // reads the view actions.
  CreateActions();
  TabControl = new QTabBar(Client());
  TabControl->setObjectName("TabControl");
  TabControl->setExpanding(false);
  // BuildList uses the tab's index to pick from kUseTabAreas, so the order here must match that
  // table.
  for (const char* tab : {"&X", "&Y", "&M", "&S", "&T", "&C", "&R", "&D"}) TabControl->addTab(tab);
  GridModel = new ComQModel(*PLC, Titles(), *this, this);
  StringGrid = MakeUseListGrid(Client(), GridModel, 64);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  for (int c = 0; c < 3; ++c) StringGrid->setColumnWidth(c, kWidths[c]);
  StatusBar = new QStatusBar(Client());
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  for (int i = 0; i < 3; ++i) {
    StatusPanels[i] = new QLabel(StatusBar);
    StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
    StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
  }
  StatusPanels[2]->setText(QString::fromUtf8("Shift+Space:切换光标所在设定"));
  auto* layout = new QVBoxLayout(Client());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);
  layout->addWidget(TabControl);
  layout->addWidget(StringGrid, 1);
  layout->addWidget(StatusBar);
  // Connected after the tabs are added: the first addTab makes tab 0 current and signals it, at a
  // time when GridModel is still null.
  connect(TabControl, &QTabBar::currentChanged, this, [this] { TabControlChange(); });
  connect(StringGrid, &QAbstractItemView::doubleClicked, this, [this] { EditCell(); });
  connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cell) {
            // Kept per view and tab for TabControlChange. An invalid cell is skipped, so losing
            // the current cell does not wipe the remembered one.
            if (cell.isValid())
              Positions.Remember(ViewSlot(), TabControl->currentIndex(), cell.column(),
                                 UseListModel::GridRow(cell));
            // Whether the grid takes input methods follows the column.
            if (StringGrid->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
          });
  StringGrid->installEventFilter(this);
  // The default size is set before the stored placement is loaded, and KeepOnDesktop comes after
  // both, as it checks the final position.
  resize(460, 420);
  LoadPlacement(kPlacement);
  Reg.LoadControl(this, StringGrid, kColumnWidths);
  if (MonitorForms() && MonitorForms()->DesktopRect().isValid()) KeepOnDesktop(MonitorForms()->DesktopRect());
  OnPageActivation(*this, [this] {
    if (!refreshing_) Refresh();
  });
}

TFormDockComQ::~TFormDockComQ() {
  SavePlacement(kPlacement);
  // The grid still exists here: child widgets are deleted by the base destructor, after this body.
  Reg.SaveControl(this, StringGrid, kColumnWidths);
}

void TFormDockComQ::CreateActions() {
  // Each row names the member that receives its action, so the toolbar shows the buttons in table
  // order.
  const struct {
    QAction* TFormDockComQ::*action;
    const char* name;
    const char* caption;
  } kActions[] = {
      {&TFormDockComQ::ActionShowAll, "ActionShowAll", "显示全部"},
      {&TFormDockComQ::ActionShowUsed, "ActionShowUsed", "使用元件"},
      {&TFormDockComQ::ActionShowUnused, "ActionShowUnused", "未使用元件"},
      {&TFormDockComQ::ActionImport, "ActionImport", "汇入"},
      {&TFormDockComQ::ActionExport, "ActionExport", "汇出"},
      {&TFormDockComQ::ActionRefresh, "ActionRefresh", "重新整理"},
      {&TFormDockComQ::ActionClearAll, "ActionClearAll", "全部清除"},
      {&TFormDockComQ::ActionClearUnused, "ActionClearUnused", "未使用清除"},
      {&TFormDockComQ::ActionRelocation, "ActionRelocation", "重整"},
      {&TFormDockComQ::ActionSetDocInLad, "ActionSetDocInLad", "设定"},
  };
  // A QActionGroup is exclusive by default: checking one view unchecks the others.
  auto* views = new QActionGroup(this);
  for (const auto& a : kActions) {
    QAction* action = ToolBar->addAction(QString::fromUtf8(a.caption));
    action->setObjectName(a.name);
    this->*a.action = action;
  }
  for (QAction* view : {ActionShowAll, ActionShowUsed, ActionShowUnused}) {
    view->setCheckable(true);
    views->addAction(view);
    connect(view, &QAction::triggered, this, [this] { BuildList(); });
  }
  // setChecked does not emit triggered, so no list is built yet.
  ActionShowAll->setChecked(true);
  connect(ActionImport, &QAction::triggered, this, [] { RunMain(MainCommentCommand::Import); });
  connect(ActionExport, &QAction::triggered, this, [] { RunMain(MainCommentCommand::Export); });
  connect(ActionClearAll, &QAction::triggered, this, [] { RunMain(MainCommentCommand::ClearAll); });
  connect(ActionRelocation, &QAction::triggered, this, [] { RunMain(MainCommentCommand::Relocation); });
  connect(ActionRefresh, &QAction::triggered, this, [this] { Refresh(); });
  connect(ActionClearUnused, &QAction::triggered, this, [this] { ActionClearUnusedExecute(); });
  connect(ActionSetDocInLad, &QAction::triggered, this, [this] { ActionSetDocInLadExecute(); });
}

int TFormDockComQ::ViewCode() const {
  if (ActionShowAll->isChecked()) return 2;
  if (ActionShowUsed->isChecked()) return 0;
  if (ActionShowUnused->isChecked()) return 1;
  return -1;
}

int TFormDockComQ::ViewSlot() const {
  const int view = ViewCode();
  // View 2 goes to slot 0, 0 to slot 1, 1 to slot 2; no view (-1) shares slot 2, which keeps the
  // index within Positions.
  return view == 2 ? 0 : view == 0 ? 1 : 2;
}

// Grid row 3 is UseCheckList[2]. Row 0 or a row past the list gives an empty reference.
AnsiString TFormDockComQ::RowRef(int row) const {
  const size_t at = size_t(row - 1);
  return row >= 1 && at < PLC->UseCheckList.size() ? AnsiString(PLC->UseCheckList[at].Text) : AnsiString();
}

void TFormDockComQ::KeepOnDesktop(const QRect& desktop) {
  QPoint at = pos();
  // right() is the last pixel inside, hence the + 1: a desktop from 0 with width 1920 has right()
  // 1919 and limits x to 1900. The page is moved left or up, never right or down.
  at.setX(std::min(at.x(), desktop.right() + 1 - 20));
  at.setY(std::min(at.y(), desktop.bottom() + 1 - 20));
  if (at != pos()) move(at);
}

void TFormDockComQ::UpdateActions(bool open) {
  ActionClearAll->setEnabled(open);
  ActionRelocation->setEnabled(open);
}

void TFormDockComQ::Refresh() {
  // The focus it takes comes into the page: no second refresh for that.
  refreshing_ = true;
  StringGrid->setFocus();
  refreshing_ = false;
  // The analysis comes before the list, which is built from its result.
  PLC->RunUseCheck();
  BuildList();
  ShowUsage(false);
}

void TFormDockComQ::BuildList() {
  const int view = ViewCode();
  const int tab = TabControl->currentIndex();
  // Without a view or a valid tab the present list stays as it is.
  if (view < 0 || tab < 0 || tab >= kUseTabCount) return;
  const int rows = UseGridRows(PLC->BuildUseCheckList(kUseTabAreas[tab], view));
  // The model is resized just when the row count changes, and the current cell is set again if its
  // row still exists. With 50 rows cut to 30, row 12 is kept and row 40 is not.
  if (GridModel->GridRows() != rows) {
    const QModelIndex current = StringGrid->currentIndex();
    GridModel->SetRowCount(rows);
    if (current.isValid() && UseListModel::GridRow(current) < rows)
      StringGrid->setCurrentIndex(GridModel->GridIndex(UseListModel::GridRow(current), current.column()));
  }
  // Needed even with an equal row count, since the rows may now stand for other elements.
  GridModel->Repaint();
}

void TFormDockComQ::TabControlChange() {
  // Read before BuildList: setting the current cell there runs the currentChanged handler, which
  // would overwrite the position kept for this tab.
  const UsePositions<3>::Pair kept = Positions.At(ViewSlot(), TabControl->currentIndex());
  BuildList();
  const int row = UsePositions<3>::RowToRestore(kept, GridModel->GridRows());
  // A position kept in column 0 comes back in column 1, the comment.
  if (row >= 1) StringGrid->setCurrentIndex(GridModel->GridIndex(row, std::max(1, kept.Col)));
}

bool TFormDockComQ::event(QEvent* e) {
  // Shown by a command; the window that holds it shown again is no activation of the page.
  if (e->type() == QEvent::Show && !e->spontaneous()) Refresh();
  return TFormDock::event(e);
}

// Takes typing away from the grid over the two text columns. Returning true ends the event here;
// whatever is not handled goes on to the base class.
bool TFormDockComQ::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  const bool input =
      type == QEvent::KeyPress || type == QEvent::InputMethod || type == QEvent::InputMethodQuery;
  if (watched != StringGrid || !input) return TFormDock::eventFilter(watched, e);
  // Without a current cell column() is -1, so no text column is assumed.
  const int column = StringGrid->currentIndex().column();
  const bool textColumn = column == 1 || column == 2;
  if (type == QEvent::InputMethodQuery) {
    if (!textColumn) return TFormDock::eventFilter(watched, e);
    // Over a text the grid takes input methods (the view takes them only
    // over cells it edits itself), so that Chinese is composed there.
    TakeInputMethods(*StringGrid, *static_cast<QInputMethodQueryEvent*>(e));
    return true;
  }
  // Text typed over a comment or a description opens its dialog with that
  // text first, so that nothing typed is lost to the grid's search.
  const auto opensDialog = [textColumn](const QString& text) {
    // Looks at the first character only; spaces and control characters such as Enter or Escape do
    // not open a dialog.
    return textColumn && !text.isEmpty() && text[0].isPrint() && !text[0].isSpace();
  };
  if (type == QEvent::InputMethod) {
    // What an input method commits (Chinese, say); its composing alone opens nothing.
    const QString committed = static_cast<QInputMethodEvent*>(e)->commitString();
    if (!opensDialog(committed)) return TFormDock::eventFilter(watched, e);
    EditCell(committed);
    return true;
  }
  auto* key = static_cast<QKeyEvent*>(e);
  // Other flags, such as the keypad's, are masked out so that the exact comparisons below hold.
  const Qt::KeyboardModifiers mods =
      key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
  // Tested before typed text, because opensDialog refuses a space. Shift alone toggles the
  // comment's place; a plain space opens the dialog with its present text.
  if (key->key() == Qt::Key_Space && mods != Qt::AltModifier && mods != Qt::ControlModifier && textColumn) {
    if (mods == Qt::ShiftModifier)
      ToggleDocPlace();
    else
      EditCell();
    return true;
  }
  // Ctrl and Alt combinations stay free for shortcuts, while Shift passes: Shift+A opens the
  // dialog with "A".
  if (!(mods & (Qt::AltModifier | Qt::ControlModifier)) && key->text().size() == 1 &&
      opensDialog(key->text())) {
    EditCell(key->text());
    return true;
  }
  return TFormDock::eventFilter(watched, e);
}
