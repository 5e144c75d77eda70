/*
 * Edits a servo parameter block in a grid whose rows are built from kRows. SetTable loads the
 * block of the bound table or falls back to defaults, ShowFields spreads a body over the widgets,
 * Fields collects them again, and OK stores the result once the visible edits pass their range
 * checks. The table's OS version selects the rows and captions, and the unit list affects the
 * speed ranges. Widgets are held both under their names and in arrays by tag, point or row, which
 * the loops use. Layout and register labels are applied when the dialog is shown.
 */
#include "tables/TFormMotionP.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <iterator>

#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TableCalculator.h"
#include "tables/TableCaptionPanels.h"
#include "tables/TableEditChecks.h"
#include "tables/core/TTableInf.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "tvwin/BtnPanel.h"

namespace {

// One width per entry of Panels; the constructor indexes both arrays together, so their lengths
// must agree.
constexpr int kPanelWidths[] = {170, 150, 160};
constexpr int kBadValue = 7089;
// Caption string ids, indexed by the layout flag: entry 0 for the older layout, entry 1 for the
// newer one.
constexpr int kRow6Caption[2] = {5670, 5671}, kRow17Caption[2] = {5672, 5673};
// Positions in kRows, not parameter numbers. Parameter 9 takes two rows and parameter 15 four,
// which moves 17 down by 1 + 3 to row 21.
constexpr int kRow6 = 6, kRow17 = 21;

// Tells which array the index of a row refers to: the four lists, Edits, or PointLists.
enum Kind { kList, kEdit, kPoint };
// Must keep the order of the lists array in the constructor.
enum ListId { lUnit, lPNum, lDir, lDirOrg };

// clang-format off
struct RowDef {
  const char* caption;   // empty: by layout (strings above)
  const char* suffix;    // the register label's name after "LabelARP"
  Kind kind;
  int index;             // ListId, ServoTag or ServoPoint
  const char* unit;
  bool newOnly;          // shown from OS 0x400 only
};
// In display order. The position here is also the grid row and the index into Captions,
// RegisterLabels and rows_, so inserting a row means adjusting kRow6 and kRow17 as well.
constexpr RowDef kRows[kServoLabelCount] = {
  {"0:单位设定:",                      "0",    kList,  lUnit,        "",   false},
  {"1.脉波数/1转(16Bit):",             "1",    kEdit,  stPulse16,    "",   false},
  {"2.移动量/1转:",                    "2",    kEdit,  stMotion,     "",   false},
  {"3.最小设定单位:",                  "3",    kList,  lPNum,        "",   false},
  {"4.最高速度设定:",                  "4",    kEdit,  stHiSpeed,    "",   false},
  {"5.起始/结束速度:",                 "5",    kEdit,  stStartEnd5,  "",   true},
  {"",                                 "6",    kEdit,  stSpeed6,     "",   false},
  {"7.齿轮间隙补正值:",                "7",    kEdit,  stGear,       "Ps", false},
  {"8.加减速时间设定:",                "8",    kEdit,  stIncDec,     "mS", false},
  {"9_0.运转方向设定:",                "9_0",  kList,  lDir,         "",   false},
  {"9_1.原点复归方向设定:",            "9_1",  kList,  lDirOrg,      "",   true},
  {"10.正转移动量补正值:",             "10",   kEdit,  stPOff,       "Ps", false},
  {"11.反转移动量补正值:",             "11",   kEdit,  stNOff,       "Ps", false},
  {"12.减速时间设定:",                 "12",   kEdit,  stDecSpeed,   "mS", true},
  {"13.补间加减速时间设定:",           "13",   kEdit,  stComSpeed,   "mS", true},
  {"14.脉波数/1转(32Bit):",            "14",   kEdit,  stPulse32,    "",   true},
  {"15_0.近点DOG输入接点设定:",        "15_0", kPoint, spDOG,        "",   true},
  {"15_1.行程极限输入接点设定:",       "15_1", kPoint, spLimit,      "",   true},
  {"15_2.零点信号PG0输入接点设定:",    "15_2", kPoint, spPG0,        "",   true},
  {"15_3.归零清除信号CLR输出接点设定:", "15_3", kPoint, spCLR,        "",   true},
  {"16.机械原点位置值:",               "16",   kEdit,  stZPoint,     "Ps", true},
  {"",                                 "17",   kEdit,  stZCount,     "",   true},
};
// In tag order, because Edits[i] takes the name at i.
constexpr const char* kEditNames[kServoTagCount] = {
  "EditPulse16B", "EditMotion", "EditHiSpeed", "EditStartEndSpeed5", "EditStartEndSpeed6", "EditGear",
  "EditIncDecSpeed", "EditPOff", "EditNOff", "EditDecSpeed", "EditComSpeed", "EditPulse32B",
  "EditDOGPoint", "EditLimitPoint", "EditPG0Point", "EditCLRPoint", "EditZPoint", "EditZCount",
};
constexpr const char* kPointListNames[kServoPointCount] = {
  "ComboBoxDOGPoint", "ComboBoxLimitPoint", "ComboBoxPG0Point", "ComboBoxCLRPoint"};
// The row number itself is the point's mode in ServoFields, so the order of the entries is part of
// the data. The entry for an unused point comes last: row 2 for the first three, row 1 for CLR.
const QStringList kPointItems[kServoPointCount] = {
  {"常开", "常闭", "不使用"}, {"常开", "常闭", "不使用"}, {"前缘计数", "后缘计数", "不使用"}, {"使用", "不使用"}};
// clang-format on

QString Str(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  return list;
}

// A constant's value as its edit was checked; 0 when it doesn't parse.
int64_t EditNumber(const QLineEdit* edit, bool isUnsigned) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ToGbk(edit->text()).c_str(), type, number) || type != 0) return 0;
  // Widening keeps or drops the sign: 0xFFFFFFFF becomes 4294967295 when unsigned and -1
  // otherwise.
  return isUnsigned ? int64_t(number) : int64_t(int32_t(number));
}

}  // namespace

TFormMotionP::TFormMotionP(QWidget* owner) : QDialog(owner) {
  setObjectName("FormMotionP");
  setWindowTitle(QString::fromUtf8("伺服参数表格"));
  setWindowFlag(Qt::Tool);
  ActionCalculator = new QAction(QString::fromUtf8("计算器(&C)"), this);
  ActionSetup = new QAction(QString::fromUtf8("设定(&S)"), this);
  ActionImport = new QAction(QString::fromUtf8("汇入(&I)"), this);
  ActionExport = new QAction(QString::fromUtf8("汇出(&E)"), this);
  for (QAction* unused : {ActionImport, ActionExport}) {
    unused->setEnabled(false);
    unused->setVisible(false);
  }
  connect(ActionCalculator, &QAction::triggered, this, [] { RunTableCalculator(); });
  connect(ActionSetup, &QAction::triggered, this, [this] { ActionSetupExecute(); });
  ToolBar = new QToolBar(this);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* a : {ActionImport, ActionExport, ActionCalculator, ActionSetup}) ToolBar->addAction(a);

  ComboBoxUnit = NewList(this, "ComboBoxUnit", {"0:机械", "1:脉波", "2:复合"});
  ComboBoxPNum = NewList(this, "ComboBoxPNum", {"0", "1", "2", "3"});
  ComboBoxDir = NewList(this, "ComboBoxDir", {"0:Up", "1:Down"});
  ComboBoxDirOrg = NewList(this, "ComboBoxDirOrg", {"0:Up(右)", "1:Down(左)"});
  // Indexed by ListId through the list rows of kRows.
  QComboBox* lists[] = {ComboBoxUnit, ComboBoxPNum, ComboBoxDir, ComboBoxDirOrg};
  for (int i = 0; i < kServoTagCount; ++i) {
    Edits[size_t(i)] = new QLineEdit(this);
    Edits[size_t(i)]->setObjectName(kEditNames[i]);
  }
  // Ties each named member to the edit with its tag, so that both reach the same widget. The order
  // must be that of the tags; a swapped pair would exchange two parameters without any error.
  QLineEdit** named[kServoTagCount] = {
      &EditPulse16B, &EditMotion,      &EditHiSpeed,  &EditStartEndSpeed5, &EditStartEndSpeed6,
      &EditGear,     &EditIncDecSpeed, &EditPOff,     &EditNOff,           &EditDecSpeed,
      &EditComSpeed, &EditPulse32B,    &EditDOGPoint, &EditLimitPoint,     &EditPG0Point,
      &EditCLRPoint, &EditZPoint,      &EditZCount};
  for (int i = 0; i < kServoTagCount; ++i) *named[i] = Edits[size_t(i)];
  for (int p = 0; p < kServoPointCount; ++p) {
    PointLists[size_t(p)] = NewList(this, kPointListNames[p], kPointItems[p]);
    PointNames[size_t(p)] = new QLabel(this);
    PointNames[size_t(p)]->setObjectName(QString("LabelP15_%1U").arg(p));
  }
  ComboBoxDOGPoint = PointLists[spDOG];
  ComboBoxLimitPoint = PointLists[spLimit];
  ComboBoxPG0Point = PointLists[spPG0];
  ComboBoxCLRPoint = PointLists[spCLR];

  auto* grid = new QGridLayout;
  for (int r = 0; r < kServoLabelCount; ++r) {
    const RowDef& def = kRows[r];
    Captions[size_t(r)] = new QLabel(QString::fromUtf8(def.caption), this);
    RegisterLabels[size_t(r)] = new QLabel(this);
    RegisterLabels[size_t(r)]->setObjectName(QString("LabelARP") + def.suffix);
    // Keeps the widgets of the row together, so SetLayout can hide it whole and the focus chain
    // below can follow it.
    std::vector<QWidget*>& row = rows_[size_t(r)];
    row = {Captions[size_t(r)]};
    if (def.kind == kList) row.push_back(lists[def.index]);
    if (def.kind == kEdit) row.push_back(Edits[size_t(def.index)]);
    if (def.kind == kPoint) {
      row.push_back(PointLists[size_t(def.index)]);
      // Relies on the four point tags being consecutive from stDOGPoint and in the order of the
      // points.
      row.push_back(Edits[size_t(stDOGPoint + def.index)]);
      row.push_back(PointNames[size_t(def.index)]);
    }
    if (*def.unit) row.push_back(new QLabel(def.unit, this));
    row.push_back(RegisterLabels[size_t(r)]);
    // The register label, last in its row, goes eight columns further right, clear of the fields
    // in columns 0 to 3. A row of three widgets puts it in column 10, a point row of five in
    // column 12.
    for (size_t c = 0; c < row.size(); ++c)
      grid->addWidget(row[c], r, int(c) + (c + 1 == row.size() ? 8 : 0));
  }
  BitBtnDefault = new QPushButton(QString::fromUtf8("设为默认值"), this);
  BitBtnDefault->setObjectName("BitBtnDefault");
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  for (size_t i = 0; i < std::size(Panels); ++i) {
    Panels[i] = new QLabel(StatusBar);
    Panels[i]->setFixedWidth(kPanelWidths[i]);
    StatusBar->addWidget(Panels[i]);
  }
  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };
  auto* all = new QVBoxLayout(this);
  all->addWidget(ToolBar);
  all->addLayout(grid);
  all->addWidget(BitBtnDefault, 0, Qt::AlignLeft);
  all->addWidget(StatusBar);
  all->addWidget(TvBtnPanel);

  connect(BitBtnDefault, &QPushButton::clicked, this, [this] { BitBtnDefaultClick(); });
  // currentIndexChanged also fires when code sets the index, so ShowFields sets off these updates
  // too, though only for values that really change.
  connect(ComboBoxUnit, &QComboBox::currentIndexChanged, this, [this] { ComboBoxUnitChange(); });
  for (QComboBox* list : PointLists)
    connect(list, &QComboBox::currentIndexChanged, this, [this] { SetPointVisibility(); });
  for (QLineEdit* edit : Edits)
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChange(edit); });
  // Up and Down go from field to field as the rows show them, the lists
  // included (their own Up and Down would change the choice unseen).
  QWidget* previous = nullptr;
  for (const std::vector<QWidget*>& row : rows_)
    for (QWidget* w : row) {
      // Passes over the labels, so only lists and edits join the chain.
      if (!(w->focusPolicy() & Qt::TabFocus)) continue;
      w->installEventFilter(this);
      if (previous) setTabOrder(previous, w);
      previous = w;
    }
}

// Without a table the newer layout is assumed, since signals can call the checks before one is
// bound.
bool TFormMotionP::FromOS400() const { return !table_ || table_->OSVersion >= kServoLayoutOS; }

void TFormMotionP::SetTable(TTableInf* table) {
  table_ = table;
  if (!table_) return;
  // Cleared before the load so that nothing of the previous table remains; ServoBodyFromFields
  // receives loaded_ along with the fields.
  loaded_ = {};
  if (LoadServoParameters(*table_, loaded_))
    ShowFields(loaded_);
  else
    BitBtnDefaultClick();
  UpdateStatus();
}

void TFormMotionP::ShowFields(const ServoParameterInf& body) {
  const ServoFields f = ServoFieldsFromBody(body, FromOS400());
  // A stored value beyond the list leaves it without a selection: the unit list has rows 0 to 2,
  // so a 3 gives -1. The unit comes first because the speed checks set off by the edits below read
  // it.
  ComboBoxUnit->setCurrentIndex(f.Unit < ComboBoxUnit->count() ? f.Unit : -1);
  ComboBoxPNum->setCurrentIndex(f.PNum < ComboBoxPNum->count() ? f.PNum : -1);
  ComboBoxDir->setCurrentIndex(f.Dir < ComboBoxDir->count() ? f.Dir : -1);
  ComboBoxDirOrg->setCurrentIndex(f.DirOrg < ComboBoxDirOrg->count() ? f.DirOrg : -1);
  for (int p = 0; p < kServoPointCount; ++p) PointLists[size_t(p)]->setCurrentIndex(f.PointMode[size_t(p)]);
  for (int t = 0; t < kServoTagCount; ++t) Edits[size_t(t)]->setText(QString::number(f.Values[size_t(t)]));
  // Needed even though the lists are connected, because a list whose index did not change emits
  // nothing.
  SetPointVisibility();
}

ServoFields TFormMotionP::Fields() const {
  ServoFields f;
  f.Unit = ComboBoxUnit->currentIndex();
  f.PNum = ComboBoxPNum->currentIndex();
  f.Dir = ComboBoxDir->currentIndex();
  f.DirOrg = ComboBoxDirOrg->currentIndex();
  for (int p = 0; p < kServoPointCount; ++p) f.PointMode[size_t(p)] = PointLists[size_t(p)]->currentIndex();
  // Only the 32-bit pulse count is read as unsigned. Text that is no constant arrives as 0, which
  // is why OK checks the edits before it calls this.
  for (int t = 0; t < kServoTagCount; ++t) f.Values[size_t(t)] = EditNumber(Edits[size_t(t)], t == stPulse32);
  return f;
}

void TFormMotionP::UpdateStatus() {
  if (!table_) return;
  // Written into the table as soon as it is bound, not on OK, and before the caption is drawn from
  // that table.
  table_->DataLen = kServoWords;
  TableCaptionPanels view(*this, Panels, int(std::size(Panels)));
  table_->ShowCaption(view);
  // ActionSetupExecute refuses a table without a name as well.
  ActionSetup->setEnabled(!table_->Name.empty());
}

void TFormMotionP::BitBtnDefaultClick() {
  // Works from the inside out: the present fields become a body, ServoDefaults derives the default
  // body from it, and that is shown. The table is not written here. SetTable takes this path too
  // when the load fails.
  ShowFields(ServoDefaults(FromOS400(), ServoBodyFromFields(Fields(), FromOS400(), loaded_)));
  SetLayout();
}

// A new unit leaves the text of the speed fields alone, so textChanged does not fire and their
// checks are called directly.
void TFormMotionP::ComboBoxUnitChange() {
  SetSpeedHints();
  // The ranges of these two follow the unit.
  EditChange(EditHiSpeed);
  EditChange(EditStartEndSpeed6);
}

void TFormMotionP::EditChange(QLineEdit* edit) {
  // The tag is the edit's position in Edits; an edit that is not found gives kServoTagCount and is
  // ignored.
  const int tag = int(std::find(Edits.begin(), Edits.end(), edit) - Edits.begin());
  if (tag >= kServoTagCount) return;
  const ServoRange r = ServoRangeFor(tag, FromOS400(), ComboBoxUnit->currentIndex());
  // Checked apart from the others because a bound above 2147483647 would turn negative in the
  // int32_t cast.
  if (tag == stPulse32)
    CheckConstEditUnsigned(edit, uint32_t(r.Min), uint32_t(r.Max));
  else
    CheckConstEdit(edit, int32_t(r.Min), int32_t(r.Max));
  // Comes after the check, since the point names depend on whether the edit is valid.
  if (tag >= stDOGPoint && tag <= stCLRPoint) ShowPointNames();
}

void TFormMotionP::SetLayout() {
  const bool full = FromOS400();
  for (int r = 0; r < kServoLabelCount; ++r)
    if (kRows[r].newOnly)
      for (QWidget* w : rows_[size_t(r)]) w->setVisible(full);
  // The flag serves as the index: false takes 5670, true 5671.
  Captions[kRow6]->setText(Str(kRow6Caption[full]));
  Captions[kRow17]->setText(Str(kRow17Caption[full]));
  SetSpeedHints();
  // Has to follow the loop, which shows every widget of the newer rows, including the edit and
  // name of unused points; this hides those again.
  SetPointVisibility();
}

// Gives both speed fields the same ranges as a tooltip that EditChange checks them against, so the
// two must be renewed together when the unit or the layout changes.
void TFormMotionP::SetSpeedHints() {
  const ServoRange hi = ServoRangeFor(stHiSpeed, FromOS400(), ComboBoxUnit->currentIndex());
  const ServoRange s6 = ServoRangeFor(stSpeed6, FromOS400(), ComboBoxUnit->currentIndex());
  EditHiSpeed->setToolTip(QString("[%1 .. %2]").arg(hi.Min).arg(hi.Max));
  EditStartEndSpeed6->setToolTip(QString("[%1 .. %2]").arg(s6.Min).arg(s6.Max));
}

void TFormMotionP::SetPointVisibility() {
  // In the older layout the point rows are hidden as a whole; going on would bring single widgets
  // of them back.
  if (!FromOS400()) return;
  for (int p = 0; p < kServoPointCount; ++p) {
    const bool used = PointLists[size_t(p)]->currentIndex() != ServoPointUnused(p);
    Edits[size_t(stDOGPoint + p)]->setVisible(used);
    PointNames[size_t(p)]->setVisible(used);
  }
  ShowPointNames();
}

void TFormMotionP::ShowPointNames() {
  for (int p = 0; p < kServoPointCount; ++p) {
    // CLR is an output and is shown as Y, the other points as X. An edit holding 5 reads (X5), an
    // invalid one (X?).
    const char* kind = p == spCLR ? "Y" : "X";
    QLineEdit* edit = Edits[size_t(stDOGPoint + p)];
    const QString number = TableEditValid(edit) ? QString::number(EditNumber(edit, false)) : "?";
    PointNames[size_t(p)]->setText(QString("(%1%2)").arg(kind, number));
  }
}

void TFormMotionP::SetRegisterLabels() {
  // Without a table the labels are made from an empty reference.
  const auto labels = ServoRegisterLabels(table_ ? table_->Ref : AnsiString());
  for (int i = 0; i < kServoLabelCount; ++i) RegisterLabels[size_t(i)]->setText(FromGbk(labels[size_t(i)]));
}

void TFormMotionP::TvBtnPanelOkClick() {
  const bool full = FromOS400();
  for (int t = 0; t < kServoTagCount; ++t) {
    QLineEdit* edit = Edits[size_t(t)];
    // Edits outside the layout or hidden do not block OK, so bad text in the field of an unused
    // point is passed over. isVisibleTo asks about visibility within the dialog, whether or not
    // the dialog itself is on screen.
    if (!ServoTagInLayout(t, full) || !edit->isVisibleTo(this) || TableEditValid(edit)) continue;
    const int caption = ServoTagCaption(t, full);
    if (caption)
      WarningBox(kBadValue, caption);
    else
      MsgBoxCaption(kBadValue, "", MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
    setResult(0);
    return;
  }
  // Reached only when no visible edit of the layout was refused. Fields still reads the hidden
  // ones, so their values go into the body as well.
  if (table_) StoreServoParameters(*table_, ServoBodyFromFields(Fields(), full, loaded_));
}

void TFormMotionP::ActionSetupExecute() {
  // The order matters: the header dialog opens only for a bound table with a name, and the rest
  // runs only if it reports success.
  if (!table_ || table_->Name.empty() || !table_->EditHeader()) return;
  // Binds the same table again, because ranges, rows and register labels derive from its header.
  // The fields are refilled from the stored block, so entries not yet confirmed with OK are
  // replaced.
  SetTable(table_);
  SetRegisterLabels();
  SetLayout();
}

void TFormMotionP::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done at each showing, so a caller that has bound a table need not ask for labels and layout
  // itself.
  SetRegisterLabels();
  SetLayout();
  ComboBoxUnit->setFocus();
}

// Up and Down move the focus between the fields.
bool TFormMotionP::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // Follows the tab order set in the constructor, forward for Down and back for Up; returning
      // true keeps the key from the field.
      focusNextPrevChild(key == Qt::Key_Down);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
