/*
 * Manages two sets of station numbers, the preset ones and those found by a check, and lets the
 * user pick one found station for the selected link profile. DefaultSet, ScanResult and
 * SelectedStation hold the state; the lists and the label are refilled from them at each showing.
 * The constructor loads all three from the registry settings and the destructor saves them.
 * Presets can also come from a file or from the last check's result, and OK hands the picked
 * station to the profile.
 */
#include "link/TFormSchPLCSTs.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "link/DialogButtons.h"
#include "link/LinkFormsHost.h"
#include "link/TFormLink.h"
#include "link/TFormSchPLCSer.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tables/core/ExchangeFile.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "widgets/ModalHook.h"
#include "widgets/NamedControls.h"

TFormSchPLCSTs* FormSchPLCSTs = nullptr;

namespace {

using named_controls::NewButton;

// Station numbers index the set arrays directly, while list rows start at 0, so station 1 is row 0
// and station 254 is row 253.
constexpr int kFirstStation = 1, kLastStation = 254;
constexpr unsigned short kPlacement = 3;
constexpr int kLoadFailed = 4445, kLoadCaption = 4439;  // "档案错误,取消还原!" under "系统还原"
const char kSelectedKey[] = "RS485SelNo";
const char kDefaultKey[] = "RS485STsDef";
const char kResultKey[] = "RS485STsNow";

QFileDialog* NewStationDialog(QWidget* owner, const char* name, bool save) {
  auto* d = new QFileDialog(owner);
  d->setObjectName(name);
  d->setNameFilter("Station's File [*.sts] (*.sts)");
  d->setDefaultSuffix("sts");
  d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet; loading accepts only one that does.
  d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  return d;
}

// The chosen file, empty when the dialog was cancelled.
QString ChosenFile(QFileDialog& dialog) {
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

// The header of a station file, from the open project when there is one.
TTagFileHeader StationFileHeader() {
  if (const LinkFormsHost* host = LinkForms())
    return MakeFileHeader(host->Naming(), host->ModelName(), *PLC->ProjectMem);
  // Without a host the header is made from default names and an empty model name. PLC->ProjectMem
  // is dereferenced on both paths, so it must be set before a save.
  TNamingTable naming;
  naming.SetDefaults();
  return MakeFileHeader(naming, "", *PLC->ProjectMem);
}

}  // namespace

TFormSchPLCSTs::TFormSchPLCSTs(LinkManagerHost& host, TFormLink& manager, TFormSchPLCSer& search,
                               QWidget* owner)
    : QDialog(owner), host_(host), manager_(manager), search_(search) {
  setObjectName("FormSchPLCSTs");
  setWindowTitle(QString::fromUtf8("站号检知"));

  GroupBox1 = new QGroupBox(QString::fromUtf8("预设站号"), this);
  GroupBox1->setObjectName("GroupBox1");
  CheckListBox = new QListWidget(GroupBox1);
  CheckListBox->setObjectName("CheckListBox");
  // The rows are made before itemChanged is connected, so setting their first check state does not
  // reach CheckListBoxClick.
  for (int st = kFirstStation; st <= kLastStation; ++st) {
    auto* item = new QListWidgetItem(QString::number(st), CheckListBox);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  ButtonRstAll = NewButton(GroupBox1, "ButtonRstAll", "全部清除");
  ButtonSetAll = NewButton(GroupBox1, "ButtonSetAll", "全部设定");
  ButtonLoadSTs = NewButton(GroupBox1, "ButtonLoadSTs", "加载预设");
  ButtonSaveSTs = NewButton(GroupBox1, "ButtonSaveSTs", "预设存盘");
  auto* defaults = new QGridLayout(GroupBox1);
  defaults->addWidget(CheckListBox, 0, 0, 1, 2);
  defaults->addWidget(ButtonRstAll, 1, 0);
  defaults->addWidget(ButtonSetAll, 1, 1);
  defaults->addWidget(ButtonLoadSTs, 2, 0);
  defaults->addWidget(ButtonSaveSTs, 2, 1);

  GroupBox2 = new QGroupBox(QString::fromUtf8("联机站号"), this);
  GroupBox2->setObjectName("GroupBox2");
  LabelSelectSTNo = named_controls::NewLabel(GroupBox2, "LabelSelectSTNo", "");
  LabelSelectSTNo->setFrameShape(QFrame::Panel);
  LabelSelectSTNo->setFrameShadow(QFrame::Sunken);
  LabelSelectSTNo->setMinimumWidth(60);
  ListView = new QTreeWidget(GroupBox2);
  ListView->setObjectName("ListView");
  ListView->setRootIsDecorated(false);
  ListView->setHeaderLabels({QString::fromUtf8("站号"), QString::fromUtf8("状态")});
  ButtonSTsCheck = NewButton(GroupBox2, "ButtonSTsCheck", "站号检查");
  ButtonRefashDef = NewButton(GroupBox2, "ButtonRefashDef", "预设更新");
  auto* found = new QGridLayout(GroupBox2);
  found->addWidget(LabelSelectSTNo, 0, 0, 1, 2, Qt::AlignLeft);
  found->addWidget(ListView, 1, 0, 1, 2);
  found->addWidget(ButtonSTsCheck, 2, 0);
  found->addWidget(ButtonRefashDef, 2, 1);

  OpenDialogSTs = NewStationDialog(this, "OpenDialogSTs", false);
  SaveDialogSTs = NewStationDialog(this, "SaveDialogSTs", true);

  auto* groups = new QHBoxLayout;
  groups->addWidget(GroupBox1);
  groups->addWidget(GroupBox2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(groups);
  QHBoxLayout* buttons = NewOkCancelRow(this, BitBtnOK, BitBtnCancel);
  BitBtnHelp = NewButton(this, "BitBtnHelp", "辅助(&H)");
  buttons->addWidget(BitBtnHelp);
  all->addLayout(buttons);
  resize(460, 420);

  // itemChanged also reports a box toggled with the keyboard, so DefaultSet follows either way of
  // ticking.
  connect(CheckListBox, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { CheckListBoxClick(CheckListBox->row(item)); });
  connect(ButtonRstAll, &QPushButton::clicked, this, [this] { ButtonRstAllClick(); });
  connect(ButtonSetAll, &QPushButton::clicked, this, [this] { ButtonSetAllClick(); });
  connect(ButtonRefashDef, &QPushButton::clicked, this, [this] { ButtonRefashDefClick(); });
  connect(ButtonSaveSTs, &QPushButton::clicked, this, [this] { ButtonSaveSTsClick(); });
  connect(ButtonLoadSTs, &QPushButton::clicked, this, [this] { ButtonLoadSTsClick(); });
  connect(ButtonSTsCheck, &QPushButton::clicked, this, [this] { ButtonSTsCheckClick(); });
  connect(ListView, &QTreeWidget::itemClicked, this, [this] { ListViewClick(); });
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewDblClick(); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { TvBtnPanel1OkClick(); });
  LoadSettings();
}

// Saving is tied to destruction, not to OK, so preset changes made before a Cancel are kept too.
TFormSchPLCSTs::~TFormSchPLCSTs() { SaveSettings(); }

void TFormSchPLCSTs::LoadSettings() {
  Reg.LoadForm(this, kPlacement);
  // Only a stored position moves the window; unmoved, the dialog comes up
  // over the middle of the main window, its owner.
  placed_ = testAttribute(Qt::WA_Moved);
  int selected = 0;
  // Station 0 stands for no choice. A missing value or one out of range becomes 0: 254 is kept,
  // 255 is not.
  SelectedStation =
      Reg.LoadInteger("", kSelectedKey, selected) && selected >= kFirstStation && selected <= kLastStation
          ? selected
          : 0;
  AnsiString text;
  DefaultSet = StationSetFromText(Reg.LoadStringA("", kDefaultKey, text) ? text : AnsiString());
  // Any nonzero mark becomes 1, as presets are only on or off.
  for (uint8_t& b : DefaultSet) b = b != 0;
  text.clear();
  // Not reduced to 0 and 1 like the presets, because the value 2 has its own display in
  // FillResultList.
  ScanResult = StationSetFromText(Reg.LoadStringA("", kResultKey, text) ? text : AnsiString());
}

void TFormSchPLCSTs::SaveSettings() {
  // A window never shown has no placement of its own: the stored one stays.
  if (placed_) Reg.SaveForm(this, kPlacement);
  Reg.SaveInteger("", kSelectedKey, SelectedStation);
  Reg.SaveString("", kDefaultKey, StationSetText(DefaultSet));
  Reg.SaveString("", kResultKey, StationSetText(ScanResult));
}

void TFormSchPLCSTs::showEvent(QShowEvent* event) {
  // From the first showing on, the window has a position of its own, so SaveSettings may store it
  // even if none was loaded.
  placed_ = true;
  QDialog::showEvent(event);
  FormActivate();
}

void TFormSchPLCSTs::FormActivate() {
  FillDefaultList();
  FillResultList();
  ListView->setFocus();
}

void TFormSchPLCSTs::FillDefaultList() {
  // Each setCheckState would otherwise emit itemChanged and make CheckListBoxClick write the row
  // back into DefaultSet during the fill.
  const QSignalBlocker quiet(CheckListBox);
  for (int st = kFirstStation; st <= kLastStation; ++st)
    CheckListBox->item(st - 1)->setCheckState(DefaultSet[size_t(st)] ? Qt::Checked : Qt::Unchecked);
}

void TFormSchPLCSTs::FillResultList() {
  LabelSelectSTNo->setText(SelectedStation > 0 ? QString::number(SelectedStation) : QString());
  ListView->clear();
  for (int st = kFirstStation; st <= kLastStation; ++st) {
    // Only stations with a nonzero result get a row, so row numbers here do not give the station.
    if (ScanResult[size_t(st)] == 0) continue;
    auto* item = new QTreeWidgetItem(ListView);
    item->setText(0, QString::asprintf("%3d", st));
    // The station is kept as a number beside the padded text, and ListViewDblClick reads it from
    // here.
    item->setData(0, Qt::UserRole, st);
    // A result of 2 shows a question mark; other nonzero results leave the status column empty.
    if (ScanResult[size_t(st)] == 2) item->setText(1, "?");
  }
}

void TFormSchPLCSTs::CheckListBoxClick(int index) {
  // Accepts rows 0 to 253, which map to stations 1 to 254. row() gives -1 for an item that is not
  // in the list.
  if (index < 0 || index >= kLastStation) return;
  DefaultSet[size_t(index + 1)] = CheckListBox->item(index)->checkState() == Qt::Checked;
}

void TFormSchPLCSTs::ButtonRstAllClick() {
  DefaultSet.fill(0);
  FillDefaultList();
}

void TFormSchPLCSTs::ButtonSetAllClick() {
  // Fills the whole array, slot 0 included, which has no row in the list.
  DefaultSet.fill(1);
  FillDefaultList();
}

void TFormSchPLCSTs::ButtonRefashDefClick() {
  DefaultSet.fill(0);
  // Results of 1 and 2 both count as present: results 1, 0, 2 for stations 1 to 3 make stations 1
  // and 3 the presets. The former presets are dropped, not merged.
  for (int st = kFirstStation; st <= kLastStation; ++st) DefaultSet[size_t(st)] = ScanResult[size_t(st)] != 0;
  FillDefaultList();
}

void TFormSchPLCSTs::ListViewClick() {
  // A single click drops the choice. A double click sends its first click here and then reaches
  // ListViewDblClick, which sets the station again, so only a double click selects.
  SelectedStation = 0;
  LabelSelectSTNo->clear();
}

void TFormSchPLCSTs::ListViewDblClick() {
  const QTreeWidgetItem* item = ListView->currentItem();
  if (!item) return;
  SelectedStation = item->data(0, Qt::UserRole).toInt();
  LabelSelectSTNo->setText(QString::number(SelectedStation));
}

void TFormSchPLCSTs::ButtonSaveSTsClick() {
  const QString path = ChosenFile(*SaveDialogSTs);
  if (path.isEmpty()) return;
  const std::vector<uint8_t> bytes = BuildStationFile(StationFileHeader(), DefaultSet);
  // QSaveFile writes to a temporary file and replaces the target at commit(), so an existing
  // station file keeps its content until the new one is written.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  file.commit();
}

void TFormSchPLCSTs::ButtonLoadSTsClick() {
  const QString path = ChosenFile(*OpenDialogSTs);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    WarningBox(kLoadFailed, kLoadCaption);
    return;
  }
  const QByteArray bytes = file.readAll();
  ReadStationFile(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), DefaultSet);
  // The bytes read into DefaultSet get the same 0 or 1 form that the check boxes store, before the
  // list is redrawn from them.
  for (uint8_t& b : DefaultSet) b = b != 0;
  FillDefaultList();
}

void TFormSchPLCSTs::ButtonSTsCheckClick() {
  // The search dialog is borrowed and reduced to its station range for this call. The last line
  // restores it after an accept and after a cancel alike; skipping that would leave it reduced for
  // its next use.
  search_.ShowStationRangeOnly(true);
  if (ExecModal(search_) == QDialog::Accepted) CheckStations();
  search_.ShowStationRangeOnly(false);
}

void TFormSchPLCSTs::TvBtnPanel1OkClick() {
  bool number = false;
  // An empty label fails the conversion, so with no station chosen the profile keeps its old one.
  const int station = LabelSelectSTNo->text().toInt(&number);
  // SelectedProfile() may give null when no profile is selected, and the dialog is still accepted
  // then.
  if (number && station > 0)
    if (LinkIniInf* p = manager_.SelectedProfile()) p->Station = station;
  accept();
}
