/*
 * Edits a communication table's mode, start code, end code and message, and previews the register
 * words they build. SetTable loads the fields from the bound table; after that a change to any of
 * them goes through ComboBoxModeChange to UpdateItems, which rebuilds words_ and the grid, and
 * then to UpdateStatus, which refreshes the caption, the selection totals and the actions. The
 * bound table's DataLen follows the typing at once, while the words themselves are stored on OK. A
 * timer drives an optional result pane, and UpdateActions decides whether that pane may stay open.
 */
#include "tables/TFormULink.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <iterator>

#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/MotionListForm.h"
#include "tables/ResultPane.h"
#include "tables/TableCalculator.h"
#include "tables/TableCaptionPanels.h"
#include "tables/TableFormParts.h"
#include "tables/core/CommResults.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TableUI.h"
#include "tvutil/HexText.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "tvwin/SysColors.h"

namespace {

constexpr unsigned short kSizeOnly = 2;
constexpr int kMonitorInterval = 1000;  // ms
constexpr int kFixedRows = 4;           // captions and the three head words
constexpr int kGridCaptions[] = {9910, 9900, 9902, 9903};
constexpr unsigned short kGridFormats[] = {0, 2, 3};  // signed decimal, hex, text
constexpr int kCountText = 7180, kSumText = 7181, kCrcText = 7182;
constexpr int kRoomWarning = 7097, kRoomCaption = 7050;
// TColor keeps red in its low byte, so 0x0000FF is red and 0x008000 is green.
constexpr TColor kValid = 0x008000;
constexpr TColor kInvalid = 0x0000FF;

// Starts from the field's own palette and replaces just the text colour, so its other colours stay
// as they are.
void Paint(QWidget* field, bool valid) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, ColorToQColor(valid ? kValid : kInvalid));
  field->setPalette(palette);
}

QString Str(int id) { return FromGbk(LoadStr(id)); }

// Taking panels as a reference to an array of three keeps the length for std::size; a plain
// pointer would lose it. The labels are named from panelName and their index, such as Panel0 to
// Panel2, and share the bar's width equally.
QStatusBar* NewStatusBar(QWidget* parent, const char* name, QLabel* (&panels)[3], const char* panelName) {
  auto* bar = new QStatusBar(parent);
  bar->setObjectName(name);
  bar->setSizeGripEnabled(false);
  for (size_t i = 0; i < std::size(panels); ++i) {
    panels[i] = new QLabel(bar);
    panels[i]->setObjectName(QString("%1%2").arg(panelName).arg(i));
    bar->addWidget(panels[i], 1);
  }
  return bar;
}

}  // namespace

// FormCreate runs last because it needs the grid and the mode box to exist, and because
// Reg.LoadForm must come after the default resize to have the final say.
TFormULink::TFormULink(QWidget* owner) : QDialog(owner) {
  setObjectName("FormULink");
  setWindowTitle(QString::fromUtf8("自订通讯格式表格"));

  ActionImport = NewTableAction(this, "汇入(&I)", "ActionImport");
  ActionExport = NewTableAction(this, "汇出(&E)", "ActionExport");
  ActionCalculator = NewTableAction(this, "计算器(&C)", "ActionCalculator");
  ActionSetup = NewTableAction(this, "设定(&S)", "ActionSetup");
  ActionMonitor = NewTableAction(this, "监视(&M)", "ActionMonitor");
  ActionMonitor->setCheckable(true);
  for (QAction* unused : {ActionImport, ActionExport}) {
    unused->setEnabled(false);
    unused->setVisible(false);
  }
  connect(ActionCalculator, &QAction::triggered, this, [] { RunTableCalculator(); });
  connect(ActionSetup, &QAction::triggered, this, [this] { ActionSetupExecute(); });
  connect(ActionMonitor, &QAction::triggered, this, [this] { ActionMonitorExecute(); });

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  AddToolButtons(ToolBar, {{TBImportText, "TBImportText", ActionImport},
                           {TBExportText, "TBExportText", ActionExport},
                           {TBCalculator, "TBCalculator", ActionCalculator},
                           {TBSetup, "TBSetup", ActionSetup},
                           {TBMonitor, "TBMonitor", ActionMonitor}});

  GroupBoxSetup = new QGroupBox(QString::fromUtf8("通讯参数设定"), this);
  GroupBoxSetup->setObjectName("GroupBoxSetup");
  ComboBoxMode = new QComboBox(GroupBoxSetup);
  ComboBoxMode->setObjectName("ComboBoxMode");
  ComboBoxMode->addItems({QString::fromUtf8("0:只有传出讯息 或 只有接受讯息"),
                          QString::fromUtf8("1:传出后接收讯息 或  接收后传出讯息")});
  EditStart = new QLineEdit("0", GroupBoxSetup);
  EditStart->setObjectName("EditStart");
  EditEnd = new QLineEdit("0", GroupBoxSetup);
  EditEnd->setObjectName("EditEnd");
  auto* setup = new QFormLayout(GroupBoxSetup);
  setup->addRow(QString::fromUtf8("通讯模式:"), ComboBoxMode);
  setup->addRow(QString::fromUtf8("起始码:"), EditStart);
  setup->addRow(QString::fromUtf8("结束码:"), EditEnd);

  GroupBoxEdit = new QGroupBox(QString::fromUtf8("通讯命令编辑"), this);
  GroupBoxEdit->setObjectName("GroupBoxEdit");
  Splitter = new QSplitter(Qt::Vertical, GroupBoxEdit);
  Splitter->setObjectName("Splitter");
  Splitter->setChildrenCollapsible(false);
  MemoEdit = new QPlainTextEdit(Splitter);
  MemoEdit->setObjectName("MemoEdit");
  MemoEdit->setToolTip(QString::fromUtf8("范例: 99,AAh,'AB''C'"));
  Splitter->addWidget(MemoEdit);
  GroupBoxMonitor = NewResultPane(Splitter, ListViewUpdate);
  StatusBar = NewStatusBar(GroupBoxEdit, "StatusBar", Panels, "Panel");
  auto* edit = new QVBoxLayout(GroupBoxEdit);
  edit->addWidget(Splitter, 1);
  edit->addWidget(StatusBar);

  GroupBox = new QGroupBox(QString::fromUtf8("资料预览"), this);
  GroupBox->setObjectName("GroupBox");
  StringGrid = new QTableWidget(kFixedRows, 4, GroupBox);
  StringGrid->setObjectName("StringGrid");
  StringGrid->setToolTip(QString::fromUtf8("鼠标拖移范围,自动计算总和及CRC16值."));
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // UpdateSelection reads just the first selected range, which is enough because a contiguous
  // selection of whole rows is a single range.
  StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // The cells are derived from the fields and nothing carries a cell edit back, so editing is off.
  StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid->horizontalHeader()->hide();
  StringGrid->verticalHeader()->hide();
  StatusBarView = NewStatusBar(GroupBox, "StatusBarView", ViewPanels, "ViewPanel");
  auto* preview = new QVBoxLayout(GroupBox);
  preview->addWidget(StringGrid, 1);
  preview->addWidget(StatusBarView);

  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  TimerUpdate = new QTimer(this);
  TimerUpdate->setObjectName("TimerUpdate");
  // Setting the interval does not start the timer; it is handed to the result pane's helpers
  // together with the pane.
  TimerUpdate->setInterval(kMonitorInterval);
  connect(TimerUpdate, &QTimer::timeout, this, [this] { TimerUpdateTimer(); });

  auto* left = new QVBoxLayout;
  left->addWidget(GroupBoxSetup);
  left->addWidget(GroupBoxEdit, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addWidget(GroupBox, 1);
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(8, 4, 8, 0);
  all->addWidget(ToolBar);
  all->addLayout(middle, 1);
  all->addWidget(TvBtnPanel);
  resize(760, 480);

  // The mode, both codes and the message share one handler, since the words are built from all
  // four together.
  connect(ComboBoxMode, &QComboBox::currentIndexChanged, this, [this] { ComboBoxModeChange(); });
  for (QLineEdit* code : {EditStart, EditEnd})
    connect(code, &QLineEdit::textChanged, this, [this] { ComboBoxModeChange(); });
  connect(MemoEdit, &QPlainTextEdit::textChanged, this, [this] { ComboBoxModeChange(); });
  connect(StringGrid, &QTableWidget::itemSelectionChanged, this, [this] { UpdateSelection(); });
  link_ = &ProgramMonitorLink();
  FormCreate();
}

// The timer stops first so that no tick comes during teardown. The child widgets still exist here,
// so the form can still be saved.
TFormULink::~TFormULink() {
  TimerUpdate->stop();
  FormDestroy();
}

void TFormULink::FormCreate() {
  Reg.LoadForm(this, kSizeOnly);
  // The real header is hidden, so row 0 serves as the caption row and word i sits in row i + 1.
  for (int c = 0; c < int(std::size(kGridCaptions)); ++c)
    StringGrid->setItem(0, c, new QTableWidgetItem(Str(kGridCaptions[c])));
  ComboBoxMode->setCurrentIndex(0);
}

void TFormULink::FormDestroy() { Reg.SaveForm(this, kSizeOnly); }

void TFormULink::SetTable(TTableInf* table) {
  table_ = table;
  if (!table_ || table_->Type != ttULink) return;
  const ULinkFields fields = LoadULinkFields(*table_);
  // Kept from the moment of binding, because later rebuilds pass these words to BuildULinkWords
  // beside the typed fields.
  stored_ = StoredULinkMessage(*table_);
  // Setting the fields fires their change signals. Without this flag the preview would be rebuilt
  // from a mix of old and new fields; instead it is rebuilt once, below, when all four are in.
  loading_ = true;
  ComboBoxMode->setCurrentIndex(fields.mode);
  EditStart->setText(FromGbk(fields.start));
  EditEnd->setText(FromGbk(fields.end));
  MemoEdit->setPlainText(FromGbk(fields.message));
  loading_ = false;
  UpdateItems();
  UpdateStatus();
}

// The actions are checked again at once, so passing null while the result pane is open closes it.
void TFormULink::SetMonitorLink(TMotionMonitorLink* link) {
  link_ = link;
  UpdateActions();
}

// Converts the text back to GBK, the reverse of what SetTable does, and checks nothing;
// BuildULinkWords reports which fields are valid.
ULinkFields TFormULink::Fields() const {
  return {ComboBoxMode->currentIndex(), ToGbk(EditStart->text()), ToGbk(EditEnd->text()),
          ToGbk(MemoEdit->toPlainText())};
}

void TFormULink::ComboBoxModeChange() {
  if (loading_ || !table_) return;
  UpdateItems();
  UpdateStatus();
}

// Shows one word in three formats beside its register. Column 1 must stay the decimal one, because
// UpdateSelection parses the number back from that cell. setItem deletes the cell it replaces.
void TFormULink::SetGridRow(int row, const QString& ref, uint16_t word) {
  StringGrid->setItem(row, 0, new QTableWidgetItem(ref));
  for (int c = 0; c < int(std::size(kGridFormats)); ++c) {
    char text[64] = {};
    WordToFmtStr(text, word, kGridFormats[c]);
    StringGrid->setItem(row, c + 1, new QTableWidgetItem(FromGbk(text)));
  }
}

// Rebuilds words_ and the grid from the fields as typed, valid or not, and colours the fields to
// match. It leaves the selection totals alone, so its callers run UpdateStatus when those have to
// follow.
void TFormULink::UpdateItems() {
  if (!table_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ULinkWords built = BuildULinkWords(Fields(), stored_);
  words_ = built.words;
  // DataLen holds 16 bits, so the room check below compares the full size of words_ instead.
  table_->DataLen = uint16_t(words_.size());
  // A message past the table's room would overwrite the registers after it.
  const bool fits = words_.size() <= table_->MaxSize;
  Paint(EditStart, built.startValid);
  Paint(EditEnd, built.endValid);
  Paint(MemoEdit, built.messageValid && fits);
  {
    // Clearing the selection and removing rows would otherwise call UpdateSelection on a
    // half-built grid.
    const QSignalBlocker quiet(StringGrid);
    // One row for the captions, plus a blank one at the end while the message is invalid: 5 words
    // take 6 rows when it is valid and 7 when it is not.
    const int rows = int(words_.size()) + (built.messageValid ? 1 : 2);
    StringGrid->clearSelection();
    // Shrinking drops the old rows from 4 on, and the loop empties rows 1 to 3, so no text of a
    // longer, earlier message survives in the blank row.
    StringGrid->setRowCount(kFixedRows);
    for (int r = 1; r < kFixedRows; ++r)
      for (int c = 0; c < StringGrid->columnCount(); ++c) StringGrid->setItem(r, c, nullptr);
    StringGrid->setRowCount(rows);
    for (int i = 0; i < int(words_.size()); ++i)
      SetGridRow(i + 1, FromGbk(TableRefAt(table_->Ref, i)), words_[size_t(i)]);
  }
  QApplication::restoreOverrideCursor();
}

// Expects UpdateItems to have run, so that DataLen and the grid match the fields.
void TFormULink::UpdateStatus() {
  if (!table_) return;
  TableCaptionPanels view(*this, Panels, int(std::size(Panels)));
  table_->ShowCaption(view);
  UpdateSelection();
  UpdateActions();
}

// Turns the selected rows into bytes, one for each word, and shows their count, sum and CRC. With
// nothing selected the labels are still rewritten, from an empty list.
void TFormULink::UpdateSelection() {
  std::vector<uint8_t> bytes;
  const QList<QTableWidgetSelectionRange> ranges = StringGrid->selectedRanges();
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& range = ranges.first();
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
      const QTableWidgetItem* ref = StringGrid->item(r, 0);
      // Passes over the caption row and the blank row that follows an invalid message.
      if (r == 0 || !ref || ref->text().isEmpty()) continue;
      const QTableWidgetItem* decimal = StringGrid->item(r, 1);
      bool ok = false;
      const int value = decimal ? decimal->text().toInt(&ok) : 0;
      // Just the low byte counts: 4660 (0x1234) gives 0x34, and -1 gives 0xFF. A cell that is not
      // a number counts as 0.
      bytes.push_back(uint8_t(ok ? value & 0xFF : 0));
    }
  }
  const SelectionSummary s = SummariseBytes(bytes);
  ViewPanels[0]->setText(FromGbk(Format(LoadStr(kCountText).c_str(), s.count)));
  ViewPanels[1]->setText(FromGbk(Format(LoadStr(kSumText).c_str(), s.sum)));
  // The CRC goes out low byte first: 0x1234 is passed as 0x34, then 0x12.
  ViewPanels[2]->setText(FromGbk(Format(LoadStr(kCrcText).c_str(), s.crc & 0xFF, s.crc >> 8)));
}

void TFormULink::TvBtnPanelOkClick() {
  if (!table_) return;
  UpdateItems();
  // The size is tested first, so a message that is too long never reaches StoreULinkTable. A
  // refusal by either puts the focus back in the message and resets the dialog's result to 0,
  // which is Rejected.
  if (words_.size() > table_->MaxSize || !StoreULinkTable(*table_, Fields(), words_)) {
    WarningBox(kRoomWarning, kRoomCaption);
    MemoEdit->setFocus();
    setResult(0);
  }
}

void TFormULink::ActionSetupExecute() {
  // A table without a name has no header dialog here, the same rule by which UpdateActions enables
  // the action. Once the header is changed, fields and preview are loaded again, since the
  // register names and the room shown depend on it.
  if (!table_ || table_->Name.empty() || !table_->EditHeader()) return;
  SetTable(table_);
}

void TFormULink::ShowMonitor(bool show) {
  ShowResultPane(Splitter, GroupBoxMonitor, GroupBoxEdit->height(), TimerUpdate, show);
}

// Qt flips a checkable action before it emits triggered, so isChecked is already the new state.
// The direct call fills the pane now instead of one interval (1000 ms) later.
void TFormULink::ActionMonitorExecute() {
  ShowMonitor(ActionMonitor->isChecked());
  if (ActionMonitor->isChecked()) TimerUpdateTimer();
}

void TFormULink::TimerUpdateTimer() {
  // Checked on each tick, so the pane closes by itself once the table can no longer be monitored.
  UpdateActions();
  if (!table_ || !link_) return;
  RefreshResultPane(GroupBoxMonitor, ListViewUpdate, TimerUpdate,
                    [this](std::vector<MotionMonitorRow>& rows) {
                      return RefreshCommResults(*table_, *link_, CommKind::General, rows);
                    });
}

void TFormULink::UpdateActions() {
  ActionSetup->setEnabled(table_ && !table_->Name.empty());
  const bool monitor = table_ && link_ && CanMonitorMotionTable(*table_, *link_);
  ActionMonitor->setEnabled(monitor);
  if (!monitor && GroupBoxMonitor->isVisible()) {
    // setChecked does not emit triggered, so ActionMonitorExecute does not run and the pane has to
    // be closed by hand.
    ActionMonitor->setChecked(false);
    ShowMonitor(false);
  }
}
