// The temperature module page of the later dialogs: one row per temperature
// module with its sensor, the unit, average and rate of all of them, and the
// three start registers of table, read values and work area.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "LaterFormTraits.h"
#include "ModuleRanges.h"
#include "ModuleSort.h"
#include "ModuleTables.h"
#include "ModuleWidgets.h"
#include "platform/QtGbk.h"
#include "tviocfg/FormIOConfig4.h"

namespace {

// Rows built for the Ma55 module set; the other sets get kTemperatureRows. MaskThTypeStatus and
// CodeToThDefine don't use this number: they walk the rows until GetThTypeComboBox gives null.
constexpr int kMa55Rows = 2;
// CodeToThDefine stores the position in the list as the sensor, so reordering or inserting names
// changes what a stored index means: K is 1. The same holds for kRtds.
const char* const kThermocouples[] = {"J", "K", "T", "E", "N", "B", "R", "S"};
const char* const kRtds[] = {"PT100-DIN", "PT100-JIS", "PT1000-DIN", "PT1000-JIS"};

QComboBox* NewPickBox(const char* name, std::initializer_list<const char*> items) {
  QStringList texts;
  for (const char* item : items) texts << QString::fromUtf8(item);
  return iocfg::NewRowBox(QString::fromLatin1(name), texts);
}

// ThPage and ThRanges take GBK text, so edit text is converted here on the way out and by FromGbk
// on the way back.
AnsiString Text(const QLineEdit* edit) { return ToGbk(edit->text()); }

}  // namespace

QWidget* LaterIoConfigForm::BuildTemperaturePage() {
  auto* page = new QWidget;
  // The temperature modules as the module list met them; the page counts its rows.
  GroupBox14 = new QGroupBox;
  GroupBox14->setObjectName("GroupBox14");
  ListViewThModul = iocfg::NewModuleList("ListViewThModul", "缓存器");
  (new QVBoxLayout(GroupBox14))->addWidget(ListViewThModul);
  // Hidden but still needed: its row count is the module count that CodeToThDefine,
  // RefreshThLabAddr and RefreshThDefine go by.
  GroupBox14->hide();

  auto* group = new QGroupBox(QString::fromUtf8("温度规划页"));
  auto* starts = new QGridLayout;
  EditThTabSAddr =
      iocfg::NewStartEdit(starts, 0, "EditThTabSAddr", "温度规划表起始缓存器:", "LabEditThTabSAddr",
                          LabEditThTabSAddr, this, [this](QLineEdit* e) { EditThTabSAddrChange(e); });
  EditThRdTSAddr =
      iocfg::NewStartEdit(starts, 1, "EditThRdTSAddr", "温度读值起始缓存器:", "LabEditThRdSAddr",
                          LabEditThRdSAddr, this, [this](QLineEdit* e) { EditThRdTSAddrChange(e); });
  EditThRdWSAddr =
      iocfg::NewStartEdit(starts, 2, "EditThRdWSAddr", "温度量测起始工作缓存器:", "LabEditThRdWAddr",
                          LabEditThRdWAddr, this, [this](QLineEdit* e) { EditThRdWSAddrChange(e); });
  starts->setColumnStretch(3, 1);

  auto* shared = new QHBoxLayout;
  // The item order of these three boxes is data, because CodeToThDefine stores the index as unit,
  // average and rate. Picking 4次平均 gives average 2.
  ComboBoxThGrade = NewPickBox("ComboBoxThGrade", {"摄氏(C)", "华氏(F)"});
  ComboBoxThAvg = NewPickBox("ComboBoxThAvg", {"不平均", "2次平均", "4次平均", "8次平均"});
  ComboBoxThRate = NewPickBox("ComboBoxThRate", {"一般", "快速"});
  const std::pair<const char*, QComboBox*> picks[] = {
      {"温度单位:", ComboBoxThGrade}, {"量测平均:", ComboBoxThAvg}, {"更新速率:", ComboBoxThRate}};
  for (const auto& [caption, box] : picks) {
    shared->addWidget(new QLabel(QString::fromUtf8(caption)));
    shared->addWidget(box);
  }
  shared->addStretch(1);

  // Rows past this count have no widgets, so code that indexes the widget arrays directly has to
  // ask a getter first.
  const int rows = ModuleSet() == iocfg::ModuleSet::Ma55 ? kMa55Rows : iocfg::kTemperatureRows;
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  iocfg::AddRowHeads(grid,
                     {QString::fromUtf8("IR地址"), QString::fromUtf8("模块名称"),
                      QString::fromUtf8("感温器种类"), QString::fromUtf8("读值地址")},
                     rows);
  for (int i = 0; i < rows; ++i) {
    const auto n = size_t(i);
    LabelThIR[n] = iocfg::NewRowLabel(QStringLiteral("LabelThIR%1").arg(i + 1), 60);
    StaticTextTh[n] = iocfg::NewRowLabel(QStringLiteral("StaticTextTh%1").arg(i + 1), 90);
    ComboBoxThType[n] = iocfg::NewRowBox(QStringLiteral("ComboBoxThType%1").arg(i + 1), {});
    // The tag counts from 0 while the object name counts from 1: ComboBoxThType3 carries tag 2.
    ComboBoxThType[n]->setProperty("Tag", i);
    ComboBoxThType[n]->setMinimumWidth(100);
    LabelThVR[n] = iocfg::NewRowLabel(QStringLiteral("LabelThVR%1").arg(i + 1), 90);
    QComboBox* box = ComboBoxThType[n];
    // The signal also fires when code changes the index, which is why ThModulChangeType blocks it
    // while it refills the box.
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { ComboBoxThTypeChange(box); });
    grid->addWidget(LabelThIR[n], i + 1, 1);
    grid->addWidget(StaticTextTh[n], i + 1, 2);
    grid->addWidget(box, i + 1, 3);
    grid->addWidget(LabelThVR[n], i + 1, 4);
  }
  // The empty column 5 and the empty row below the last module take the spare space, so the rows
  // stay packed at the top left.
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(rows + 1, 1);

  auto* inner = new QVBoxLayout(group);
  inner->addLayout(starts);
  inner->addLayout(shared);
  inner->addLayout(grid, 1);
  auto* all = new QVBoxLayout(page);
  all->addWidget(GroupBox14);
  all->addWidget(group, 1);
  // Has to come after the grid is filled, because it walks the finished rows.
  MaskThTypeStatus();
  return page;
}

QLabel* LaterIoConfigForm::GetThLabelIRText(int row) const { return iocfg::RowOf(LabelThIR, row); }
QLabel* LaterIoConfigForm::GetThStaticText(int row) const { return iocfg::RowOf(StaticTextTh, row); }
// The row loops in MaskThTypeStatus and CodeToThDefine need a null here past the last row built;
// nothing else ends them.
QComboBox* LaterIoConfigForm::GetThTypeComboBox(int row) const { return iocfg::RowOf(ComboBoxThType, row); }
QLabel* LaterIoConfigForm::GetThLabelVRText(int row) const { return iocfg::RowOf(LabelThVR, row); }
// Gives -1 both for an index outside thKind_ and for a row whose module kind wasn't found, so a
// caller can't tell the two apart.
int LaterIoConfigForm::ThRowKind(int t) const {
  return t >= 0 && t < int(thKind_.size()) ? thKind_[size_t(t)] : -1;
}

// Looks up the kind by name, records it and then shows the row. The row t must lie inside thKind_,
// as it isn't checked here; ThRowKind is the checked way to read a kind.
void LaterIoConfigForm::FillThRow(int t, const iocfg::SortedModule& m) {
  int kind = -1;
  thKind_[size_t(t)] =
      iocfg::ThModulStrChangeInx(m.name.c_str(), moduleNames_, ModuleSet(), kind) ? kind : -1;
  // The kind is already recorded at this point, so a module past the built rows can still add its
  // channels in RefreshThLabAddr, though it shows nothing.
  if (!GetThTypeComboBox(t)) return;
  const auto n = size_t(t);
  LabelThIR[n]->setText(FromGbk(m.pageRegister));
  LabelThIR[n]->show();
  LabelThVR[n]->show();
  StaticTextTh[n]->setText(FromGbk(m.name));
  StaticTextTh[n]->show();
  ComboBoxThType[n]->show();
  ComboBoxThType[n]->setEnabled(true);
  ThModulChangeType(thKind_[n], ComboBoxThType[n]);
}

// Refills the sensor box for a module kind and leaves no sensor chosen. A kind outside 0 to
// kThKinds - 1 returns early, with the old items in an enabled box; for -1 RefreshThDefine
// disables the box afterwards.
void LaterIoConfigForm::ThModulChangeType(int kind, QComboBox* sensor) {
  sensor->setEnabled(true);
  if (kind < 0 || kind >= iocfg::kThKinds) return;
  // Without the blocker, clearing, adding the first item and resetting the index could each run
  // ComboBoxThTypeChange on a half-filled box.
  const QSignalBlocker quiet(sensor);
  sensor->clear();
  switch (iocfg::ThSensorList(kind)) {
    case iocfg::SensorList::Thermocouple:
      for (const char* item : kThermocouples) sensor->addItem(QString::fromLatin1(item));
      break;
    case iocfg::SensorList::Rtd:
      for (const char* item : kRtds) sensor->addItem(QString::fromLatin1(item));
      break;
    case iocfg::SensorList::None:
      sensor->setEnabled(false);
      break;
  }
  // Qt selects the first item added to an empty box. This undoes it, so J or PT100-DIN doesn't
  // look chosen before a stored sensor is loaded.
  sensor->setCurrentIndex(-1);
}

// Takes the page back to no modules. The sensor boxes keep their items, which ThModulChangeType
// replaces when it next gets a valid kind for the row.
void LaterIoConfigForm::MaskThTypeStatus() {
  thKind_.fill(-1);
  for (int i = 0; GetThTypeComboBox(i); ++i) {
    const auto n = size_t(i);
    LabelThIR[n]->clear();
    LabelThVR[n]->clear();
    StaticTextTh[n]->clear();  // stays visible, empty
    LabelThIR[n]->hide();
    LabelThVR[n]->hide();
    ComboBoxThType[n]->hide();
  }
}

// Moves the page between the widgets and the form's regs_ and block2_ through one ThPage. Module
// count and kinds are set in both directions, because they come from the module list and not from
// the registers.
void LaterIoConfigForm::CodeToThDefine(bool store) {
  if (!EditThTabSAddr) return;  // a form without the page
  iocfg::ThPage page;
  page.moduleCount = ListViewThModul->topLevelItemCount();
  for (int i = 0; GetThTypeComboBox(i); ++i) page.kind[size_t(i)] = thKind_[size_t(i)];
  if (store) {
    page.table = Text(EditThTabSAddr);
    page.read = Text(EditThRdTSAddr);
    page.work = Text(EditThRdWSAddr);
    page.unit = ComboBoxThGrade->currentIndex();
    page.average = ComboBoxThAvg->currentIndex();
    page.rate = ComboBoxThRate->currentIndex();
    for (int i = 0; GetThTypeComboBox(i); ++i)
      page.sensor[size_t(i)] = ComboBoxThType[size_t(i)]->currentIndex();
    iocfg::StoreThPage(page, regs_.data(), block2_.data());
    return;
  }
  iocfg::LoadThPage(regs_.data(), block2_.data(), page);
  // The picks are loaded before the start addresses: EditThTabSAddrChange turns a missing pick
  // into item 0 and would judge the old picks if its text came first.
  iocfg::SelectItem(ComboBoxThGrade, page.unit);
  iocfg::SelectItem(ComboBoxThAvg, page.average);
  iocfg::SelectItem(ComboBoxThRate, page.rate);
  EditThTabSAddr->setText(FromGbk(page.table));
  EditThRdTSAddr->setText(FromGbk(page.read));
  EditThRdWSAddr->setText(FromGbk(page.work));
  // Bounded twice, since a module can lack a row and a row can lack a module.
  for (int i = 0; i < page.moduleCount && GetThTypeComboBox(i); ++i)
    iocfg::SelectItem(ComboBoxThType[size_t(i)], page.sensor[size_t(i)]);
}

// Recomputes the three lengths and the range labels from the edits and kinds as they stand, so it
// has to run again after a change to either.
void LaterIoConfigForm::RefreshThLabAddr() {
  if (!EditThTabSAddr) return;
  LabEditThTabSAddr->clear();
  LabEditThRdSAddr->clear();
  LabEditThRdWAddr->clear();
  // The rows up to the first without a module kind.
  std::vector<int> channels;
  const int count = ListViewThModul->topLevelItemCount();
  // Stops at the first gap instead of skipping it: kinds 2, -1, 3 give one entry, and the third
  // module isn't counted.
  for (int i = 0; i < count && i < iocfg::kTemperatureRows && thKind_[size_t(i)] >= 0; ++i)
    channels.push_back(iocfg::ThChannels(thKind_[size_t(i)]));
  const iocfg::PageRanges r = iocfg::ThRanges(Text(EditThTabSAddr).c_str(), Text(EditThRdTSAddr).c_str(),
                                              Text(EditThRdWSAddr).c_str(), channels);
  ThTableLen = r.tableLen;
  ThReadLen = r.readLen;
  ThWorkLen = r.workLen;
  for (size_t i = 0; i < r.rowLabels.size(); ++i)
    if (!r.rowLabels[i].empty() && GetThLabelVRText(int(i))) LabelThVR[i]->setText(FromGbk(r.rowLabels[i]));
  LabEditThTabSAddr->setText(FromGbk(r.tableLabel));
  LabEditThRdSAddr->setText(FromGbk(r.readLabel));
  LabEditThRdWAddr->setText(FromGbk(r.workLabel));
}

// Meant to run after FillThRow, which enables the box of each row it shows, even one without a
// kind.
void LaterIoConfigForm::RefreshThDefine() {
  // A row without a module kind has no sensor to choose.
  const int count = ListViewThModul->topLevelItemCount();
  for (int i = 0; i < count && GetThTypeComboBox(i); ++i)
    if (thKind_[size_t(i)] < 0) ComboBoxThType[size_t(i)]->setEnabled(false);
  RefreshThLabAddr();
}

// The sender must be a QLineEdit, since the cast isn't checked. Besides refreshing the ranges, a
// change of the table start gives each shared box without a choice its first item; the other two
// start edits don't do this.
void LaterIoConfigForm::EditThTabSAddrChange(QObject* Sender) {
  iocfg::ColourStartEdit(static_cast<QLineEdit*>(Sender));
  RefreshThLabAddr();
  for (QComboBox* box : {ComboBoxThGrade, ComboBoxThAvg, ComboBoxThRate})
    if (box->currentIndex() < 0) box->setCurrentIndex(0);
}

// Leaves the shared picks alone but refreshes all three ranges, since ThRanges takes the three
// addresses together.
void LaterIoConfigForm::EditThRdTSAddrChange(QObject* Sender) {
  iocfg::ColourStartEdit(static_cast<QLineEdit*>(Sender));
  RefreshThLabAddr();
}

void LaterIoConfigForm::EditThRdWSAddrChange(QObject* Sender) {
  iocfg::ColourStartEdit(static_cast<QLineEdit*>(Sender));
  RefreshThLabAddr();
}
