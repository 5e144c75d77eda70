// The status page window: its controls and actions, and the page commands.
#include "monitor/TFormDockStatusPage.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "monitor/PageTabs.h"
#include "monitor/StatusGridModel.h"
#include "monitor/core/ItemCommands.h"
#include "platform/QtGbk.h"
#include "tvutil/Reg.h"
#include "widgets/dock/DockOps.h"

TFormDockStatusPage* FormDockStatusPage = nullptr;

namespace {

// The page's requests through the central PLC object's link.
class PlcWriteLink final : public StatusWriteLink {
 public:
  explicit PlcWriteLink(TTvPLC& plc) : plc_(plc) {}
  // The interface wants a number, so success becomes 1 and failure 0.
  int SendBitControl(const AnsiString& ref, char op) override { return plc_.SendBitControl(ref, op) ? 1 : 0; }
  bool WriteRegister(const AnsiString& ref, uint16_t value) override {
    return plc_.WriteRegister(ref, value, false);
  }
  bool WriteRegister32(const AnsiString& ref, uint32_t value) override {
    return plc_.WriteRegister32(ref, value);
  }

 private:
  TTvPLC& plc_;
};

constexpr unsigned short kColumnWidths = 1;
constexpr int kRefreshMs = 100;
constexpr int kColumnWidth = 48, kRowHeight = 16;
// The value columns' first widths: the last group's is wider.
constexpr int kValueWidth = 97, kLastValueWidth = 103;

// An action of the pop-up menu with its format (-1: none) and handler.
struct PopupAction {
  // Null in the rows that stand between groups of entries. Code that walks the table must test for
  // it before applying this->*action.
  QAction* TFormDockStatusPage::*action;
  const char* name;
  const char* caption;
  const char* shortcut;
};
// clang-format off
constexpr PopupAction kPopupActions[] = {
  {&TFormDockStatusPage::ActionEnabled,     "ActionEnabled",     "致能",                 nullptr},
  {&TFormDockStatusPage::ActionDisabled,    "ActionDisabled",    "抑能",                 nullptr},
  {&TFormDockStatusPage::ActionON,          "ActionON",          "ON",                   nullptr},
  {&TFormDockStatusPage::ActionOFF,         "ActionOFF",         "OFF",                  nullptr},
  {&TFormDockStatusPage::ActionBin,         "ActionBin",         "二进制",               nullptr},
  {&TFormDockStatusPage::ActionDec,         "ActionDec",         "十进制",               nullptr},
  {&TFormDockStatusPage::ActionDecUn,       "ActionDecUn",       "十进制(正数)",         nullptr},
  {&TFormDockStatusPage::ActionHex,         "ActionHex",         "十六进制",             nullptr},
  {&TFormDockStatusPage::ActionFloat,       "ActionFloat",       "浮点数",               nullptr},
  {&TFormDockStatusPage::ActionString,      "ActionString",      "字符串",               nullptr},
  {nullptr, nullptr, nullptr, nullptr},
  {&TFormDockStatusPage::ActionViewRef,     "ActionViewRef",     "显示编号",             nullptr},
  {&TFormDockStatusPage::ActionViewComment, "ActionViewComment", "显示批注",             nullptr},
  {&TFormDockStatusPage::ActionRefresh,     "ActionRefresh",     "重新整理",             nullptr},
  {nullptr, nullptr, nullptr, nullptr},
  {&TFormDockStatusPage::ActionAllBin,      "ActionAllBin",      "全部二进制显示",       "Ctrl+B"},
  {&TFormDockStatusPage::ActionAllDec,      "ActionAllDec",      "全部十进制显示",       "Ctrl+D"},
  {&TFormDockStatusPage::ActionAllDecUn,    "ActionAllDecUn",    "全部十进制显示(正数)", "Ctrl+U"},
  {&TFormDockStatusPage::ActionAllHex,      "ActionAllHex",      "全部十六进制显示",     "Ctrl+H"},
  {nullptr, nullptr, nullptr, nullptr},
  {&TFormDockStatusPage::ActionAllClear,    "ActionAllClear",    "全部清除",             nullptr},
};

// The per-item format actions and their formats.
struct FormatAction {
  QAction* TFormDockStatusPage::*action;
  // The value handed to SetCursorItemFormat. The table below follows no numeric order: binary is
  // 1, decimal 0.
  int format;
};
constexpr FormatAction kFormatActions[] = {
  {&TFormDockStatusPage::ActionBin, 1}, {&TFormDockStatusPage::ActionDec, 0},
  {&TFormDockStatusPage::ActionHex, 2}, {&TFormDockStatusPage::ActionString, 3},
  {&TFormDockStatusPage::ActionDecUn, 4}, {&TFormDockStatusPage::ActionFloat, 5},
};

// The all-format actions and their format letters.
struct LetterAction {
  QAction* TFormDockStatusPage::*action;
  // Handed to ApplyKeyToAll for the whole page; string and float have no letter and exist per item
  // only.
  char letter;
};
constexpr LetterAction kLetterActions[] = {
  {&TFormDockStatusPage::ActionAllBin, 'b'}, {&TFormDockStatusPage::ActionAllDec, 'd'},
  {&TFormDockStatusPage::ActionAllHex, 'h'}, {&TFormDockStatusPage::ActionAllDecUn, 'u'},
};
// clang-format on

}  // namespace

// The PLC object is kept by reference and used again in the destructor, so it must outlive the
// page.
TFormDockStatusPage::TFormDockStatusPage(QWidget* parent, TTvPLC& plc) : TFormDock(parent), plc_(plc) {
  setObjectName("FormDockStatusPage");
  plcLink_ = std::make_unique<PlcWriteLink>(plc);
  // WriteLink is a plain pointer to the object that plcLink_ owns; it is valid as long as plcLink_
  // keeps that object.
  WriteLink = plcLink_.get();
  setWindowTitle(QString::fromUtf8("状态输入页"));
  GridModel = new TStatusGridModel(this);
  // Must stay above the lines that use StringGrid, TimerRefresh and TabSet.
  LayPageGrid(*this, kRowHeight);
  StringGrid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  // The columns come in four groups of three with the value last: g = 0 to 3 gives columns 2, 5, 8
  // and 11, and column 11 gets the wider size.
  for (int g = 0; g < 4; ++g) StringGrid->setColumnWidth(3 * g + 2, g == 3 ? kLastValueWidth : kValueWidth);
  TimerRefresh->setInterval(kRefreshMs);
  // One start gives one timeout, so a further refresh needs another start, and a slow one is not
  // overrun by the next tick.
  TimerRefresh->setSingleShot(true);
  CreateActions();

  StringGrid->installEventFilter(this);
  // The filter is needed on both: key events reach the view, mouse events its viewport.
  StringGrid->viewport()->installEventFilter(this);
  connect(TimerRefresh, &QTimer::timeout, this, [this] { TimerRefreshTimer(); });
  connect(TabSet, &QTabBar::currentChanged, this, [this](int tab) { TabSetChange(tab); });
  connect(StringGrid, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    const QModelIndex cell = StringGrid->indexAt(at);
    // The menu's commands work on the cursor's item, so the clicked cell becomes current first. A
    // click outside the cells leaves the cursor where it was.
    if (cell.isValid()) StringGrid->setCurrentIndex(cell);
    PopupMenuPopup();
    PopupMenu->popup(StringGrid->viewport()->mapToGlobal(at));
  });

  WriteHeader();
  // Hands over the address of a member, so the destructor has to take it back.
  plc_.AddMonitorList(&MonitorRefs);
  ViewComment = false;
  // Comes after the default widths above, which would otherwise overwrite the stored ones.
  Reg.LoadControl(this, StringGrid, kColumnWidths);
  resize(640, 440);
}

TFormDockStatusPage::~TFormDockStatusPage() {
  // Must happen before MonitorRefs is destroyed, or the PLC object would keep a pointer to a dead
  // list.
  plc_.RemoveMonitorList(&MonitorRefs);
  Reg.SaveControl(this, StringGrid, kColumnWidths);
}

void TFormDockStatusPage::CreateActions() {
  // The actions have to exist before the connections below reach them through their member
  // pointers. The empty callback means that no entry gets extra treatment here; handlers are
  // connected by table or one by one.
  BuildPagePopupMenu(*this, std::begin(kPopupActions), std::end(kPopupActions),
                     [](const PopupAction&, QAction*) {});
  for (const FormatAction& f : kFormatActions)
    connect(this->*f.action, &QAction::triggered, this,
            [this, format = f.format] { SetCursorItemFormat(format); });
  for (const LetterAction& l : kLetterActions)
    connect(this->*l.action, &QAction::triggered, this, [this, letter = l.letter] { ApplyKeyToAll(letter); });
  connect(ActionEnabled, &QAction::triggered, this, [this] { ForceCursorItem(kForceEnable); });
  connect(ActionDisabled, &QAction::triggered, this, [this] { ForceCursorItem(kForceDisable); });
  connect(ActionON, &QAction::triggered, this, [this] { ForceCursorItem(kForceOn); });
  connect(ActionOFF, &QAction::triggered, this, [this] { ForceCursorItem(kForceOff); });
  connect(ActionViewRef, &QAction::triggered, this, [this] { SetViewComment(false); });
  connect(ActionViewComment, &QAction::triggered, this, [this] { SetViewComment(true); });
  connect(ActionRefresh, &QAction::triggered, this, [this] { ActionRefreshExecute(); });
  connect(ActionAllClear, &QAction::triggered, this, [this] { ActionAllClearExecute(); });
  // Opening the menu from the grid calls PopupMenuPopup directly and then once more through this
  // signal, so it must bear being run twice in a row.
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
}

// This and the next three commands pass the whole page to shared tab functions; a change in those
// functions reaches every window that uses them.
void TFormDockStatusPage::RebuildTabs() { RebuildPageTabs(*this); }

TTvStatusPage* TFormDockStatusPage::AddPage(const AnsiString& name) { return AddPageTab(*this, name); }

int TFormDockStatusPage::ShowPage(const AnsiString& name) { return ShowPageTab(*this, name); }

int TFormDockStatusPage::DeletePage(const AnsiString& name) { return DeletePageTab(*this, name); }

bool TFormDockStatusPage::CanRenamePage(const AnsiString& oldName, const AnsiString& newName) const {
  return Pages.CanRenamePage(oldName, newName);
}

int TFormDockStatusPage::RenamePage(const AnsiString& oldName, const AnsiString& newName) {
  // Looked up before the rename, after which the old name would no longer lead to the page. The
  // index also serves as the tab's, so pages and tabs must keep the same order.
  const int index = Pages.IndexOf(oldName);
  // A refused rename returns 0 and leaves the tab's text alone.
  if (!Pages.RenamePage(oldName, newName)) return 0;
  TabSet->setTabText(index, FromGbk(newName));
  return 1;
}

void TFormDockStatusPage::ClearAll() {
  // Stopped first, so that no pending refresh runs on pages that are being removed.
  TimerRefresh->stop();
  MonitorRefs.Clear();
  // Follows the emptying of MonitorRefs, so that the rebuilt monitoring no longer contains this
  // page's references.
  plc_.RebuildMonitor();
  Pages.Clear();
  RebuildTabs();
  ClearGrid();
  // The pages are gone by now, so the pointer must not be left on one of them.
  CurrentPage = nullptr;
  // Afloat where the user left it, or, never placed, inside the main window when shown.
  ManualFloat(this);
  close();
}

// Expects Pages to be filled already. Tabs are made from it and the grid is emptied before the
// selected page is loaded, so nothing of an earlier page remains in the cells.
void TFormDockStatusPage::PagesLoaded() {
  WriteHeader();
  RebuildTabs();
  ClearGrid();
  LoadPage(Pages.Selected());
}

// Runs for clicks and for changes made by code alike; QTabBar passes -1 when no tab is left.
void TFormDockStatusPage::TabSetChange(int tab) { SelectPageTab(*this, tab); }
