// The diagnosis page window: its controls and actions, the page commands,
// and the refresh that reads every word of the shown page with a request
// of its own.
#include "monitor/TFormDockSysCdMoniPage.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "model/TTvPLC.h"
#include "monitor/PageTabs.h"
#include "monitor/StatusGridModel.h"
#include "monitor/core/DiagRefs.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/HexText.h"
#include "tvutil/Reg.h"

TFormDockSysCdMoniPage* FormDockSysCdMoniPage = nullptr;

namespace {

// The central PLC object's link.
class PlcDiagLink final : public DiagLink {
 public:
  bool Connected() const override { return PLC->Connected(); }
  unsigned CPUType() const override { return PLC->CPUType(); }
  bool Busy() const override { return PLC->Busy || PLC->TransferHoldsLink(); }
  bool SendAndWait(const AnsiString& body) override { return PLC->SendAndWait(body, true, false); }
  AnsiString ReplyFrame() const override { return PLC->ReplyFrame(); }
  bool ReadRegister(const AnsiString& ref, uint16_t& value) override {
    return PLC->ReadRegisters(ref, &value, true, false, 1);
  }
  bool WriteRegister(const AnsiString& ref, uint16_t value) override {
    return PLC->WriteRegister(ref, value, false);
  }
};

constexpr unsigned short kColumnWidths = 1;
constexpr int kRowHeight = 16;
constexpr int kWidths[kPageColumns] = {57, 64, 90, 58, 60, 97, 53, 64, 92, 57, 74, 103};
constexpr int kNumberHeader = 4009, kStateHeader = 4029, kValueHeader = 4030;  // "编号", "状态", "资料"
constexpr int kFormatNames[] = {4037, 4038, 4039, 4040, 4060};

struct PopupAction {
  QAction* TFormDockSysCdMoniPage::*action;
  const char* name;
  const char* caption;
  const char* shortcut;
  int format;   // the per-item format, -1 none
  char letter;  // the all-items letter, 0 none
};
// clang-format off
constexpr PopupAction kPopupActions[] = {
  {&TFormDockSysCdMoniPage::ActionBin,            "ActionBin",            "二进制",           nullptr,  1, 0},
  {&TFormDockSysCdMoniPage::ActionDec,            "ActionDec",            "十进制",           nullptr,  0, 0},
  {&TFormDockSysCdMoniPage::ActionHex,            "ActionHex",            "十六进制",         nullptr,  2, 0},
  {nullptr, nullptr, nullptr, nullptr, -1, 0},
  {&TFormDockSysCdMoniPage::ActionAllBin,         "ActionAllBin",         "全部二进制显示",   "Ctrl+B", -1, 'b'},
  {&TFormDockSysCdMoniPage::ActionAllDec,         "ActionAllDec",         "全部十进制显示",   "Ctrl+D", -1, 'd'},
  {&TFormDockSysCdMoniPage::ActionAllHex,         "ActionAllHex",         "全部十六进制显示", "Ctrl+H", -1, 'h'},
  {nullptr, nullptr, nullptr, nullptr, -1, 0},
  {&TFormDockSysCdMoniPage::ActionAllClear,       "ActionAllClear",       "全部清除",         nullptr, -1, 0},
  {nullptr, nullptr, nullptr, nullptr, -1, 0},
  {&TFormDockSysCdMoniPage::ActionSetRefreshTime, "ActionSetRefreshTime", "更新时间设定",     nullptr, -1, 0},
};
// clang-format on

}  // namespace

TFormDockSysCdMoniPage::TFormDockSysCdMoniPage(QWidget* parent) : TFormDock(parent) {
  setObjectName("FormDockSysCdMoniPage");
  setWindowTitle(QString::fromUtf8("系统诊断页"));
  plcLink_ = std::make_unique<PlcDiagLink>();
  Link = plcLink_.get();
  GridModel = new TStatusGridModel(this);
  // A program-memory address is drawn apart from the registers.
  GridModel->FaceCell = [this](int col, int row) {
    const TTvSysCdMoniItem* item = GroupItem(col, row);
    return item != nullptr && item->RefType == dkAddr;
  };
  LayPageGrid(*this, kRowHeight);
  for (int c = 0; c < kPageColumns; ++c) StringGrid->setColumnWidth(c, kWidths[c]);
  TimerRefresh->setInterval(kDefaultPeriodMs);
  CreateActions();

  StringGrid->installEventFilter(this);
  StringGrid->viewport()->installEventFilter(this);
  connect(TimerRefresh, &QTimer::timeout, this, [this] { TimerRefreshTimer(); });
  connect(TabSet, &QTabBar::currentChanged, this, [this](int tab) { TabSetChange(tab); });
  connect(StringGrid, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    const QModelIndex cell = StringGrid->indexAt(at);
    if (cell.isValid()) StringGrid->setCurrentIndex(cell);
    PopupMenu->popup(StringGrid->viewport()->mapToGlobal(at));
  });
  WriteHeader();
  Reg.LoadControl(this, StringGrid, kColumnWidths);
  resize(640, 440);
  TimerRefresh->start();
}

TFormDockSysCdMoniPage::~TFormDockSysCdMoniPage() {
  TimerRefresh->stop();
  // The page's own reads end here; whatever the link does otherwise goes on.
  PLC->ReleaseWaits();
  Reg.SaveControl(this, StringGrid, kColumnWidths);
}

void TFormDockSysCdMoniPage::CreateActions() {
  BuildPagePopupMenu(
      *this, std::begin(kPopupActions), std::end(kPopupActions), [this](const PopupAction& p, QAction* a) {
        if (p.format >= 0)
          connect(a, &QAction::triggered, this, [this, f = p.format] { SetCursorItemFormat(f); });
        else if (p.letter != 0)
          connect(a, &QAction::triggered, this, [this, l = p.letter] { ApplyKeyToAll(l); });
      });
  connect(ActionAllClear, &QAction::triggered, this, [this] { ActionAllClearExecute(); });
  connect(ActionSetRefreshTime, &QAction::triggered, this, [this] { ActionSetRefreshTimeExecute(); });
}

void TFormDockSysCdMoniPage::WriteHeader() {
  const QString ref = FromGbk(LoadStr(kNumberHeader)), state = FromGbk(LoadStr(kStateHeader)),
                value = FromGbk(LoadStr(kValueHeader));
  for (int col = 0; col < kPageColumns; col += 3) {
    GridModel->SetCell(col, 0, ref);
    GridModel->SetCell(col + 1, 0, state);
    GridModel->SetCell(col + 2, 0, value);
  }
}

void TFormDockSysCdMoniPage::RebuildTabs() { RebuildPageTabs(*this); }

TTvSysCdMoniPage* TFormDockSysCdMoniPage::AddPage(const AnsiString& name) { return AddPageTab(*this, name); }

int TFormDockSysCdMoniPage::ShowPage(const AnsiString& name) { return ShowPageTab(*this, name); }

int TFormDockSysCdMoniPage::DeletePage(const AnsiString& name) { return DeletePageTab(*this, name); }

void TFormDockSysCdMoniPage::ClearAll() {
  Pages.Clear();
  RebuildTabs();
  ClearGrid();
  CurrentPage = nullptr;
  close();
}

void TFormDockSysCdMoniPage::ClearGrid() {
  GridModel->ClearItems();
  StringGrid->setCurrentIndex(GridModel->PageIndex(0, 1));
}

void TFormDockSysCdMoniPage::TabSetChange(int tab) { SelectPageTab(*this, tab); }

void TFormDockSysCdMoniPage::LoadPage(int tab) {
  CurrentPage = tab >= 0 && tab < Pages.Count() ? Pages.Page(tab) : nullptr;
  if (!CurrentPage) return;
  for (int i = 0; i < CurrentPage->Count(); ++i) {
    const TTvSysCdMoniItem& item = *CurrentPage->Item(i);
    GridModel->SetCell(item.Col, item.Row, FromGbk(item.RefText));
    ShowItem(item);
  }
}

void TFormDockSysCdMoniPage::ShowItem(const TTvSysCdMoniItem& item) {
  GridModel->SetCell(item.Col + 1, item.Row, FromGbk(FormatNameText(item.Format)));
  GridModel->SetCell(item.Col + 2, item.Row, FromGbk(ReadDiagValue(item)));
}

void TFormDockSysCdMoniPage::FormActivate() {
  // Activated again when a dialog it opened closes: the cursor stays where
  // the entry left it, or the next entry would replace the first item.
  const QModelIndex cursor = StringGrid->currentIndex();
  ClearGrid();
  LoadPage(Pages.Selected());
  if (cursor.isValid()) StringGrid->setCurrentIndex(cursor);
}

bool TFormDockSysCdMoniPage::event(QEvent* e) {
  // A floating page reads its words again when its window is activated
  // (docked, the main window's activation is not the page's). Not while a
  // request waits: the page's own requests could not go out, and its words
  // would show empty.
  if (e->type() == QEvent::WindowActivate && Floating() && !isHidden() && !Link->Busy()) FormActivate();
  return TFormDock::event(e);
}

void TFormDockSysCdMoniPage::showEvent(QShowEvent* e) {
  TFormDock::showEvent(e);
  if (!e->spontaneous()) FormActivate();
}

void TFormDockSysCdMoniPage::TimerRefreshTimer() {
  // While another request waits or a transfer holds the link the page's
  // reads could not go out: the words shown stay until the next period.
  if (!isVisible() || Link->Busy()) return;
  if (TabSet->count() == 0) {
    CurrentPage = nullptr;
    return;
  }
  TTvSysCdMoniPage* page = Pages.SelectedPage();
  if (!page) return;
  for (int i = 0; i < page->Count(); ++i) ShowItem(*page->Item(i));
}

AnsiString TFormDockSysCdMoniPage::ReadDiagValue(const TTvSysCdMoniItem& item) {
  // Offline nothing is asked and nothing is shown.
  if (!Link->Connected()) return {};
  uint16_t word = 0;
  if (item.RefType == dkR4042) {
    if (!Link->ReadRegister(item.RefText, word)) return {};
  } else {
    const AnsiString body = DiagReadBody(item.RefType, item.RefNumber, Link->CPUType());
    if (body.empty() || !Link->SendAndWait(body)) return {};
    const std::optional<uint16_t> reply = DiagReplyWord(Link->ReplyFrame());
    if (!reply) return {};
    word = *reply;
  }
  char text[64] = {};
  WordToFmtStr(text, word, item.Format);
  return text;
}

AnsiString TFormDockSysCdMoniPage::FormatNameText(int format) {
  return format >= 0 && format < int(std::size(kFormatNames)) ? LoadStr(kFormatNames[format]) : AnsiString();
}
