// The ladder editor window's popup menus (filled on first use, chosen at a
// right click, prepared before they open) and the hover hints.
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <string_view>
#include <vector>

#include "editor/TFormLadderEdit.h"
#include "editor/core/EditorCodes.h"
#include "editor/core/ElementShapes.h"
#include "editor/core/LadderRows.h"
#include "editor/core/OperandTexts.h"
#include "editor/core/TTvSectionEdit.h"
#include "editor/dialogs/THintBox.h"
#include "platform/QtGbk.h"
#include "tvwin/PaintPanel.h"

using quillcore::NodeCell;

namespace {

// Compared with a cell's slotA after a cast to uint16_t; the hover looks up no device comment for
// a cell that holds this value.
constexpr uint16_t kNoOperand = 4095;
constexpr uint16_t kRunEditCpu = 0x400;  // CPUs from here edit while running

// The actions of the main window that the menus show, with captions of
// their own (a menu bound to the main window shows its actions' captions)
// and their tool codes (TLadderTool, 0 for the other commands).
struct TMenuAction {
  // Serves as lookup key in FindAction and as object name of the menu item, by which PreparePopup
  // finds the item again.
  const char* name;
  // UTF-8 text, so it has to go through QString::fromUtf8 and not through the GBK conversion that
  // AnsiString texts take.
  const char* caption;
  uint16_t tag;
};

// clang-format off
const TMenuAction kActions[] = {
  {"ActionCursor", "游标", 0},              {"ActionUndo", "复原", 0},
  {"ActionGateA", "常开接点", 1},           {"ActionGateB", "常闭接点", 2},
  {"ActionGateUp", "上升沿接点", 3},        {"ActionGateDown", "下降沿接点", 4},
  {"ActionLineNot", "反相", 8},             {"ActionLineUp", "上升沿", 9},
  {"ActionLineDown", "下降沿", 10},         {"ActionOut", "输出线圈", 5},
  {"ActionOutNot", "反相输出线圈", 6},      {"ActionOutLatch", "保持线圈", 7},
  {"ActionOutSet", "置位线圈", 20},         {"ActionOutRst", "复位线圈", 21},
  {"ActionSet", "SET", 13},                 {"ActionRst", "RST", 14},
  {"ActionTimer", "计时器", 15},            {"ActionCounter", "计数器", 16},
  {"ActionFunction", "功能指令", 17},       {"actZooming", "表格编辑", 0},
  {"ActionProgBlockClose", "区块封锁", 0},  {"ActionProgBlockOpen", "区块解锁", 0},
  {"ActionLine", "水平线", 11},             {"ActionShort", "垂直线", 12},
  {"ActionLineS", "连续水平线", 22},        {"ActionDeleteNode", "删除元件", 18},
  {"ActionDeleteVLine", "删除垂直线", 19},  {"ActionDeleteLines", "删除连续线", 23},
  {"ActionAddUpNet", "上方插入", 0},        {"ActionAddDownNet", "下方插入", 0},
  {"ActionAddUpNets", "上方插入16列", 0},   {"ActionAddDownNets", "下方插入16 列", 0},
  {"ActionNetExp", "扩为22行", 0},          {"ActionNetCmpr", "缩为11行", 0},
  {"ActionRowExp", "垂直扩展", 0},          {"ActionRowCmpr", "垂直紧缩", 0},
  {"ActionColExp", "水平扩展", 0},          {"ActionColCmpr", "水平紧缩", 0},
  {"ActionEditSectionQ", "程序单元批注", 0}, {"ActionEditNetQ", "解题网络批注", 0},
  {"ActionCut", "剪下", 0},                 {"ActionCopy", "复制", 0},
  {"ActionPaste", "贴上", 0},               {"ActionDelete", "删除", 0},
  {"ActionSelectAll", "全选", 0},           {"ActionNodeEnabled", "致能", 0},
  {"ActionNodeDisabled", "抑能", 0},        {"ActionForceOn", "ON", 0},
  {"ActionForceOff", "OFF", 0},             {"ActionRunEditCR", "编辑区块存入PLC", 0},
  {"ActionRunEditEsc", "退出编辑区块", 0},  {"ActionSimuScanMode", "仿真设定", 0},
  {"ActionSimuRunPause", "仿真暂停", 0},    {"ActionSimuAddDelBrkPt", "设定/删除断点", 0},
  {"ActionSimuSetBrkPt", "断点设定", 0},    {"ActionSimuBrkMsg", "断点列表", 0},
};

// Menu layouts: an action name, "-" a separator, ">caption" a submenu up to
// "<", "PMCloseWindow" the window's own item, ">>" the control submenu.
using Layout = std::vector<std::string_view>;
const Layout kContacts = {">接点", "ActionGateA", "ActionGateB", "ActionGateUp", "ActionGateDown", "ActionLineNot",
                          "ActionLineUp", "ActionLineDown", "<"};
// A layout that opens a submenu also closes it, so that Join can put parts in any order without
// nesting one in another.
const Layout kCoils = {">线圈", "ActionOut", "ActionOutNot", "ActionOutLatch", "ActionOutSet", "ActionOutRst", "<"};
const Layout kFunctions = {">功能指令", "ActionSet", "ActionRst", "ActionTimer", "ActionCounter", "ActionFunction", "<"};
const Layout kFunctionsZoom = {">功能指令", "ActionSet", "ActionRst", "ActionTimer", "ActionCounter", "ActionFunction",
                               "actZooming", "<"};
// The leading "-" is the part's own separator; Join sees it and adds none.
const Layout kBlocks = {"-", "ActionProgBlockClose", "ActionProgBlockOpen"};
const Layout kLines = {"-", "ActionLine", "ActionShort", "ActionLineS", "-", "ActionDeleteNode", "ActionDeleteVLine",
                       "ActionDeleteLines"};
const Layout kAddNets = {">插入空白网络", "ActionAddUpNet", "ActionAddDownNet", "ActionAddUpNets",
                         "ActionAddDownNets", "<"};
const Layout kShape = {">网络行列编辑", "ActionNetExp", "ActionNetCmpr", "ActionRowExp", "ActionRowCmpr",
                       "ActionColExp", "ActionColCmpr", "<"};
const Layout kComments = {"ActionEditSectionQ", "ActionEditNetQ"};
const Layout kClipboard = {"ActionCut", "ActionCopy", "ActionPaste", "ActionSelectAll"};
// Doubles as the list of items that PreparePopup shows or hides in the two run menus, so an entry
// added here follows the cursor as well.
const Layout kControl = {"ActionNodeEnabled", "ActionNodeDisabled", "ActionForceOn", "ActionForceOff"};
const Layout kSimulation = {"ActionSimuScanMode", "ActionSimuRunPause", "-", "ActionSimuAddDelBrkPt",
                            "ActionSimuSetBrkPt", "ActionSimuBrkMsg"};
// clang-format on

Layout Join(std::initializer_list<Layout> parts) {
  Layout all;
  for (const Layout& part : parts) {
    // A separator goes between two parts unless the second brings its own: kFunctions followed by
    // kComments would get one added, kFunctions followed by kBlocks keeps just the one from
    // kBlocks.
    if (!all.empty() && !part.empty() && part.front() != "-") all.push_back("-");
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Exact, case-sensitive search. On null, Fill adds no item and reports nothing, so a misspelt name
// in a layout shows up only as an entry absent from the menu.
const TMenuAction* FindAction(std::string_view name) {
  for (const TMenuAction& a : kActions)
    if (name == a.name) return &a;
  return nullptr;
}

void Fill(QMenu* menu, const Layout& layout) {
  // A stack of the menus being filled, the innermost last. Each "<" must match an earlier ">" or
  // ">>": one too many would pop the menu itself and leave back() with an empty vector.
  std::vector<QMenu*> open = {menu};
  for (std::string_view entry : layout) {
    QMenu* at = open.back();
    if (entry == "-") {
      at->addSeparator();
    } else if (entry == "<") {
      open.pop_back();
    } else if (entry == ">>") {
      // This branch has to come before the one for '>', which would otherwise take ">>" as a
      // submenu with the caption ">". The object name lets PreparePopup find the submenu.
      QMenu* sub = at->addMenu(QString::fromUtf8("控制"));
      sub->setObjectName("PMControl");
      sub->menuAction()->setObjectName("PMControl");
      open.push_back(sub);
    } else if (entry.front() == '>') {
      // The length is passed along because the caption is a slice of the entry: ">接点" has 7 bytes,
      // the caption the 6 after the mark.
      open.push_back(at->addMenu(QString::fromUtf8(entry.substr(1).data(), qsizetype(entry.size() - 1))));
    } else if (entry == "PMCloseWindow") {
      QAction* item = at->addAction(QString::fromUtf8("关闭阶梯图编辑"));
      item->setObjectName("PMCloseWindow");
    } else if (const TMenuAction* a = FindAction(entry)) {
      QAction* item = at->addAction(QString::fromUtf8(a->caption));
      // Fill connects no handler here; the object name and the tool code in the data are what tell
      // the items apart.
      item->setObjectName(a->name);
      item->setData(a->tag);
    }
  }
}

// The hover's last prepared cell, one for every editor window.
int gHintColumn = -1, gHintLine = -1;

}  // namespace

// To be called once per window, after the timers, the panel and the six menus exist. Connections
// to lambdas are not recognised as duplicates, so a second call would run every handler twice.
void TFormLadderEdit::SetupOperations() {
  connect(TimerView, &QTimer::timeout, this, [this] { TimerViewTimer(); });
  connect(TimerScroll, &QTimer::timeout, this, [this] { TimerScrollTimer(); });
  TvPaintPanel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TvPaintPanel, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The signal gives widget coordinates, while ChoosePopupMenu measures from the contents inside
    // the frame. The menu itself is placed with the unshifted point, as mapToGlobal expects.
    const QPoint p = at - TvPaintPanel->contentsRect().topLeft();
    if (QMenu* menu = ChoosePopupMenu(p.x())) menu->popup(TvPaintPanel->mapToGlobal(at));
  });
  // aboutToShow comes before a menu appears, at each opening, so visibility follows the cursor and
  // the simulation state of that moment.
  for (QMenu* menu :
       {PopupMenuStop, PopupMenuRun, PopupMenuNetEdit, PopupMenuREStop, PopupMenuRERun, PopupMenuNone})
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { PreparePopup(menu); });
}

// The first call fills all six menus, with PopupMenuStop's emptiness standing for the whole set.
// The choice then goes from special to general: margin, no network, run-edit block, stopped, and
// last the CPU type. Null means that no menu opens.
QMenu* TFormLadderEdit::ChoosePopupMenu(int x) {
  if (PopupMenuStop->isEmpty()) {
    // Join also puts separators around kControl, inside the control submenu, and doubles the one
    // before kAddNets. QMenu by default collapses neighbouring separators and hides those at
    // either end.
    Fill(PopupMenuStop, Join({{"ActionCursor", "ActionUndo"},
                              kContacts,
                              kCoils,
                              kFunctionsZoom,
                              kBlocks,
                              kLines,
                              {"-"},
                              kAddNets,
                              kShape,
                              {"-"},
                              kComments,
                              kClipboard,
                              {"PMCloseWindow", ">>"},
                              kControl,
                              {"<"}}));
    Fill(PopupMenuRun, kControl);
    Fill(PopupMenuRERun, Join({kControl,
                               {"ActionCursor", "ActionUndo"},
                               kContacts,
                               kCoils,
                               kFunctions,
                               kBlocks,
                               kLines,
                               {"-"},
                               kAddNets,
                               kShape}));
    Fill(PopupMenuREStop, Join({{"ActionRunEditCR", "ActionRunEditEsc"},
                                {"ActionCursor", "ActionUndo"},
                                kContacts,
                                kCoils,
                                kFunctions,
                                kLines,
                                {"-"},
                                kAddNets,
                                kShape}));
    Fill(PopupMenuNetEdit,
         Join({kAddNets,
               kComments,
               {"ActionCut", "ActionCopy", "ActionPaste", "ActionDelete", "ActionSelectAll"},
               kSimulation}));
    Fill(PopupMenuNone, {"ActionCursor"});
    // Connected inside the fill block so that the item gets its handler once, not again at each
    // right click.
    if (auto* close = PopupMenuStop->findChild<QAction*>("PMCloseWindow"))
      connect(close, &QAction::triggered, this, [this] { PMCloseWindowClick(); });
  }
  if (CurEdit == nullptr) return nullptr;
  // Adding the scroll position gives the place on the unscrolled sheet. With a margin of 40, x =
  // 30 is in the margin at scroll 0 (30 <= 40), but over the cells at scroll 20 (50 > 40).
  if (x + ScrollBarH->value() <= config_.LeftMargin) return PopupMenuNetEdit;
  const TTvNet* net = CurEdit->CurrentNet;
  if (net == nullptr) return PopupMenuNone;
  // Asked before IsRun(), because a network in the edit block gets the block's store and leave
  // commands even while the controller runs.
  if (plc_.RunEditEntered && net->EditFlags[efInBlock]) return PopupMenuREStop;
  if (!IsRun()) return PopupMenuStop;
  // Type 0x3FF gets the control commands alone; 0x400 and above also get the editing commands.
  return plc_.Host().link->CPUType() < kRunEditCpu ? PopupMenuRun : PopupMenuRERun;
}

void TFormLadderEdit::PreparePopup(QMenu* menu) {
  // No hint over an open menu.
  TimerView->stop();
  // Enabling, disabling and forcing act on an element, so their entries show only with the cursor
  // on one. The stop menu hides its submenu as a whole; the run menus hold the same entries at top
  // level and need them switched singly.
  const bool onElement = IsCursorOnElement();
  if (menu == PopupMenuStop) {
    if (auto* control = PopupMenuStop->findChild<QMenu*>("PMControl"))
      control->menuAction()->setVisible(onElement);
  } else if (menu == PopupMenuRun || menu == PopupMenuRERun) {
    for (const std::string_view name : kControl)
      if (auto* item = menu->findChild<QAction*>(QString::fromLatin1(name.data(), qsizetype(name.size()))))
        item->setVisible(onElement);
  } else if (menu == PopupMenuNetEdit) {
    // The "-" in the layout became a separator without an object name, so there is nothing to look
    // up for it.
    for (const std::string_view name : kSimulation)
      if (name != "-")
        if (auto* item = menu->findChild<QAction*>(QString::fromLatin1(name.data(), qsizetype(name.size()))))
          item->setVisible(Simulating());
  }
}

void TFormLadderEdit::PMCloseWindowClick() {
  // A tab closed under an edit whose request waits would take the edit's
  // engine with it.
  if (plc_.RefusedAsBusy()) return;
  // With one tab left, or none, the whole window closes instead of staying open without a section.
  if (EditList.Count() <= 1) {
    close();
    return;
  }
  const int index = TabSet->currentIndex();
  // EditList and TabSet share their index; currentIndex() is -1 when there is no tab.
  if (index >= 0 && index < EditList.Count()) CloseSection(EditList[index]);
}

void TFormLadderEdit::SetRunPopup(bool running) {
  QThread::yieldCurrentThread();
  PanelPopupMenu = running ? PopupMenuRun : PopupMenuStop;
  RebuildView();
}

// --- scrolling while a range of networks is dragged ---

void TFormLadderEdit::TimerScrollTimer() {
  // The timer ends itself here once the drag is over or the section is gone, so whoever ends a
  // drag need not stop it.
  if (CurEdit == nullptr || !Input.NetDragging) {
    TimerScroll->stop();
    return;
  }
  // The cursor is asked directly because a mouse held still outside the panel sends no move
  // events, yet scrolling has to go on.
  const QPoint mouse = TvPaintPanel->mapFromGlobal(QCursor::pos()) - TvPaintPanel->contentsRect().topLeft();
  const int height = TvPaintPanel->contentsRect().height();
  const int step = 4 * config_.CellHeight;
  int line = 0;
  if (mouse.y() < 0 && ScrollBarV->value() > 0) {
    // May aim below 0 or, in the other branch, past the maximum; setValue clamps to the range.
    // LineAt is asked after the scroll, to get the line that has just come in.
    ScrollBarV->setValue(ScrollBarV->value() - step);
    line = LineAt(0);
  } else if (mouse.y() > height && ScrollBarV->value() < ScrollBarV->maximum()) {
    ScrollBarV->setValue(ScrollBarV->value() + step);
    line = LineAt(height - 1);
  } else {
    // Mouse inside the panel, or nothing left to scroll: the timer keeps running, as the mouse may
    // leave the panel again.
    return;
  }
  // The line scrolled in at the edge; a line of no network leaves the range as it is.
  const int index = CurEdit->NetIndexAtLine(ScrollBarH->value() / std::max(1, config_.CellWidth), line);
  // Only the end of the range moves; the anchor stays where the drag began, so the range can grow
  // and shrink in both directions.
  if (index >= 0) {
    Input.MouseEndNet = index;
    CurEdit->SelectNets(Input.MouseAnchorNet, Input.MouseEndNet);
  }
  TvPaintPanel->update();
}

// --- hover ---

void TFormLadderEdit::TimerViewTimer() {
  // One shot per start: the timer has to be started again for the next hover.
  TimerView->stop();
  if (CurEdit == nullptr || CurEdit->Section == nullptr) return;
  const QPoint mouse = TvPaintPanel->mapFromGlobal(QCursor::pos()) - TvPaintPanel->contentsRect().topLeft();
  const int hs = ScrollBarH->value(), vs = ScrollBarV->value();
  // At least 1, because cellAt divides by both.
  const int cw = std::max(1, config_.CellWidth), ch = std::max(1, config_.CellHeight);
  // Rounded down: the band left of the cells is column -1, not column 0.
  auto cellAt = [&](int x, int y, int& column, int& line) {
    // With a margin of 40 and cells 50 wide, x = 95 gives 55 / 50 = column 1. At x = 30 the
    // distance is -10, which integer division would round to column 0, hence the explicit -1.
    const int dx = x + hs - config_.LeftMargin;
    column = dx >= 0 ? dx / cw : -1;
    line = (y + vs) / ch;
  };

  // 1. The value hint of the function box under the mouse.
  if (!Connected() && config_.ViewRegData) {
    int column = 0, line = 0, c = 0, row = 0, firstLine = 0;
    bool onComment = false;
    // Uses the remembered hover position, not the mouse's present one; only the second part
    // insists that the two agree.
    cellAt(HintMouseX, HintMouseY, column, line);
    TTvNet* net = HintMouseX + hs >= config_.LeftMargin
                      ? CurEdit->NetAtLineEx(column, line, c, row, firstLine, onComment)
                      : nullptr;
    // The range checks stand before the cell access on purpose: && stops at the first failure, so
    // Rows is not indexed out of bounds.
    const bool onBox = net != nullptr && !onComment && row >= 0 && row < int(net->RowCount) && column >= 0 &&
                       column < quillcore::kColumns &&
                       IsInstructionCell(net->Rows[size_t(row)].cells[column]);
    if (onBox) {
      const NodeCell& cell = net->Rows[size_t(row)].cells[column];
      const int originRow = row - BoxRowOf(cell), originColumn = column - BoxColumnOf(cell);
      if (originRow >= 0 && originColumn >= 0) {
        // The cell state must be set first, since DrawCell is told only the style and not which
        // cell to draw.
        SetCellState(net, originColumn, originRow, firstLine + originRow);
        DrawCell(csNormal);
        CopyToPanel();
      }
    } else if (HintPaHex->isVisible()) {
      HintPaHex->hide();
      HintPaHex->setEnabled(false);
      HintPaHex->update();
    }
  }

  // 2. The comment hint of the element under a mouse at rest.
  if (mouse.x() != HintMouseX || mouse.y() != HintMouseY) return;
  int column = 0, line = 0;
  cellAt(mouse.x(), mouse.y(), column, line);
  // Still the same cell as last time: the tip stays as it is. Cells without a hint are remembered
  // too, so resting on one again does no lookup.
  if (column == gHintColumn && line == gHintLine) return;
  gHintColumn = column;
  gHintLine = line;
  const bool overCells = mouse.x() + hs >= config_.LeftMargin;
  AnsiString hint;
  if (overCells) {
    int c = 0, row = 0, firstLine = 0;
    bool onComment = false;
    const TTvNet* net = CurEdit->NetAtLineEx(column, line, c, row, firstLine, onComment);
    if (net != nullptr && !onComment && row >= 0 && row < int(net->RowCount) && column >= 0 &&
        column < quillcore::kColumns) {
      const NodeCell& cell = net->Rows[size_t(row)].cells[column];
      // Function boxes are left out, as the first part deals with them.
      if (!IsInstructionCell(cell) && HasOperandText(cell.kind) && uint16_t(cell.slotA) != kNoOperand) {
        if (const TvDocInf* doc = plc_.FindDoc(ElementOperandText(uint16_t(cell.slotA)))) {
          // The comment stands in the ladder already while device comments are shown.
          if (!config_.ViewDeviceQ) hint = "[" + doc->Comment + "]";
          // With comment "Pump" and description "Main", the hint is "[Pump]", a line break and
          // "Main"; while device comments are shown it is "Main" alone.
          if (!doc->Description.empty()) hint += (hint.empty() ? "" : "\n") + doc->Description;
        }
      }
    }
  }
  // Any other place clears the hint, an element without a comment record too.
  TvPaintPanel->setToolTip(FromGbk(hint));
  // Takes down the previous cell's tip first, which matters when the new hint is empty and nothing
  // replaces it.
  QToolTip::hideText();
  if (!hint.empty()) QToolTip::showText(QCursor::pos(), FromGbk(hint), TvPaintPanel);
}
