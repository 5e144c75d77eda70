/*
 * Drives a wizard of three stacked pages: mode, chip and ranges. The controller's family decides
 * the path: the older one goes through the chip page, the newer one jumps from the modes to the
 * ranges. Handlers change widgets and then call UpdateButtons, which derives captions and enabled
 * states from the page and the choices, so the widgets themselves are the wizard's state. Register
 * writes and commands stop at the first one not taken, and the dialog closes with OK after the
 * steps before it have succeeded.
 */
#include "link/TFormFlash.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "link/ReadsGiven.h"
#include "link/TFormFlashItem.h"
#include "link/TFormFlashWait.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/CommandForms.h"

using namespace flash_header;

TFormFlash* FormFlash = nullptr;
TFormFlashItem* FormFlashItem = nullptr;
TFormFlashWait* FormFlashWait = nullptr;

namespace {

constexpr uint16_t kNewFamily = 1024;
constexpr uint8_t kRegisterReadsBit = 0x01;  // status byte 1 of the older family
constexpr int kNextText = 4001;              // ">> 下一步"
constexpr int kStartText = 4002;             // "开始"
constexpr int kModeDone = 4322;              // "设定完成!"

// Texts by family: older, newer.
struct FamilyText {
  int older, newer;
  int Of(bool newer_) const { return newer_ ? newer : older; }
};
constexpr FamilyText kCaption{4318, 4319}, kWriteText{4310, 4311}, kClearText{4312, 4313},
    kItemLabel{4314, 4315};

QString Str(int id) { return FromGbk(LoadStr(id)); }

QRadioButton* NewRadio(QWidget* owner, const char* name, const QString& text = {}) {
  auto* radio = new QRadioButton(text, owner);
  radio->setObjectName(name);
  return radio;
}

QPushButton* NewButton(QWidget* owner, const char* name, const QString& text) {
  auto* button = new QPushButton(text, owner);
  button->setObjectName(name);
  return button;
}

QTreeWidget* NewList(QWidget* owner, const char* name, const QStringList& columns) {
  auto* list = new QTreeWidget(owner);
  list->setObjectName(name);
  list->setRootIsDecorated(false);
  list->setHeaderLabels(columns);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

}  // namespace

TFormFlash::TFormFlash(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFlash");
  PageControl = new QStackedWidget(this);
  PageControl->setObjectName("PageControl");

  TabSheetSelectMode = new QWidget(PageControl);
  RadioButtonWrite = NewRadio(TabSheetSelectMode, "RadioButtonWrite");
  RadioButtonModifer =
      NewRadio(TabSheetSelectMode, "RadioButtonModifer", QString::fromUtf8("进入试车修改模式"));
  RadioButtonNormal = NewRadio(TabSheetSelectMode, "RadioButtonNormal", QString::fromUtf8("进入正常模式"));
  RadioButtonClear = NewRadio(TabSheetSelectMode, "RadioButtonClear");
  RadioButtonWrite->setChecked(true);
  auto* modes = new QVBoxLayout(TabSheetSelectMode);
  // A click on a mode may change both the caption and the enabled state of the next button, so
  // each one refreshes them.
  for (QRadioButton* r : {RadioButtonWrite, RadioButtonModifer, RadioButtonNormal, RadioButtonClear}) {
    modes->addWidget(r);
    connect(r, &QRadioButton::clicked, this, [this] { ReflashClick(); });
  }
  modes->addStretch();

  TabSheetSelectFlash = new QWidget(PageControl);
  ListView = NewList(TabSheetSelectFlash, "ListView",
                     {QString::fromUtf8("厂商"), QString::fromUtf8("零件编号"), QString::fromUtf8("索引")});
  // Rows are added in the order of Chips(), and ChosenChip uses the row number as an index into
  // that table. Sorting this list would make it return the wrong chip.
  for (const Chip& chip : Chips())
    new QTreeWidgetItem(ListView, {chip.vendor, chip.part, QString::number(chip.index)});
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { ReflashClick(); });
  (new QVBoxLayout(TabSheetSelectFlash))->addWidget(ListView);

  TabSheetItem = new QWidget(PageControl);
  LabelItem = new QLabel(TabSheetItem);
  ListViewItem =
      NewList(TabSheetItem, "ListViewItem",
              {QString::fromUtf8("起始地址"), QString::fromUtf8("终止地址"), QString::fromUtf8("资料长度")});
  connect(ListViewItem, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewItemSelectItem(); });
  BitBtnAdd = NewButton(TabSheetItem, "BitBtnAdd", QString::fromUtf8("新增"));
  BitBtnEdit = NewButton(TabSheetItem, "BitBtnEdit", QString::fromUtf8("修改"));
  BitBtnDelete = NewButton(TabSheetItem, "BitBtnDelete", QString::fromUtf8("删除"));
  BitBtnClearAll = NewButton(TabSheetItem, "BitBtnClearAll", QString::fromUtf8("全部删除"));
  connect(BitBtnAdd, &QPushButton::clicked, this, [this] { BitBtnAddClick(); });
  connect(BitBtnEdit, &QPushButton::clicked, this, [this] { BitBtnEditClick(); });
  connect(BitBtnDelete, &QPushButton::clicked, this, [this] { BitBtnDeleteClick(); });
  connect(BitBtnClearAll, &QPushButton::clicked, this, [this] { BitBtnClearAllClick(); });
  GroupBoxRegBack = new QGroupBox(QString::fromUtf8("资料缓存器加载PLC设定"), TabSheetItem);
  GroupBoxRegBack->setObjectName("GroupBoxRegBack");
  RadioButtonAllBack = NewRadio(GroupBoxRegBack, "RadioButtonAllBack", QString::fromUtf8("每次开机皆加载"));
  RadioButtonOneBack =
      NewRadio(GroupBoxRegBack, "RadioButtonOneBack", QString::fromUtf8("只在初始化后加载一次"));
  RadioButtonOneBack->setChecked(true);
  auto* regBack = new QVBoxLayout(GroupBoxRegBack);
  regBack->addWidget(RadioButtonAllBack);
  regBack->addWidget(RadioButtonOneBack);
  GroupBoxSysBack = new QGroupBox(TabSheetItem);
  GroupBoxSysBack->setObjectName("GroupBoxSysBack");
  RadioButtonRegBack = NewRadio(GroupBoxSysBack, "RadioButtonRegBack", QString::fromUtf8("资料缓存器"));
  RadioButtonSysBack = NewRadio(GroupBoxSysBack, "RadioButtonSysBack", Str(kSystemBackupText[0]));
  RadioButtonSysBackN =
      NewRadio(GroupBoxSysBack, "RadioButtonSysBackN", QString::fromUtf8("系统备份(不含PLC ID)"));
  RadioButtonRegBack->setChecked(true);
  // These three use clicked, which Qt does not emit for setChecked. Code that ticks them must
  // therefore clear or fill the ranges and refresh the buttons itself.
  connect(RadioButtonRegBack, &QRadioButton::clicked, this, [this] { RadioButtonRegBackClick(); });
  connect(RadioButtonSysBack, &QRadioButton::clicked, this, [this] { RadioButtonSysBackClick(); });
  connect(RadioButtonSysBackN, &QRadioButton::clicked, this, [this] { RadioButtonSysBackNClick(); });
  auto* sysBack = new QHBoxLayout(GroupBoxSysBack);
  for (QRadioButton* r : {RadioButtonRegBack, RadioButtonSysBack, RadioButtonSysBackN}) sysBack->addWidget(r);

  auto* rangeButtons = new QVBoxLayout;
  for (QPushButton* b : {BitBtnAdd, BitBtnEdit, BitBtnDelete, BitBtnClearAll}) rangeButtons->addWidget(b);
  rangeButtons->addStretch();
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(ListViewItem, 1);
  rangeRow->addLayout(rangeButtons);
  auto* item = new QVBoxLayout(TabSheetItem);
  item->addWidget(GroupBoxSysBack);
  item->addWidget(LabelItem);
  item->addLayout(rangeRow, 1);
  item->addWidget(GroupBoxRegBack);

  // The order of adding fixes the page numbers that Page() is compared with: 0 modes, 1 chips, 2
  // ranges.
  for (QWidget* page : {TabSheetSelectMode, TabSheetSelectFlash, TabSheetItem}) PageControl->addWidget(page);

  BitBtnProir = NewButton(this, "BitBtnProir", QString::fromUtf8("<< 上一步"));
  BitBtnNext = NewButton(this, "BitBtnNext", Str(kNextText));
  BitBtnCancel = NewButton(this, "BitBtnCancel", QString::fromUtf8("离开"));
  connect(BitBtnProir, &QPushButton::clicked, this, [this] { BitBtnProirClick(); });
  connect(BitBtnNext, &QPushButton::clicked, this, [this] { BitBtnNextClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {BitBtnProir, BitBtnNext, BitBtnCancel}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addWidget(PageControl, 1);
  all->addLayout(buttons);
  resize(520, 380);
}

// Asked anew at each call and never stored, so the wizard follows the CPU type PLC reports at that
// moment.
bool TFormFlash::Newer() const { return PLC->CPUType() >= kNewFamily; }
int TFormFlash::Page() const { return PageControl->currentIndex(); }

bool TFormFlash::SystemBackupChosen() const {
  return RadioButtonSysBack->isChecked() || RadioButtonSysBackN->isChecked();
}

// Gives null when no row is selected; otherwise the result points into the Chips() table and is
// not a copy. The next button on the chip page is enabled by this result.
const Chip* TFormFlash::ChosenChip() const {
  const QList<QTreeWidgetItem*> chosen = ListView->selectedItems();
  if (chosen.size() != 1) return nullptr;
  const int row = ListView->indexOfTopLevelItem(chosen.front());
  return row >= 0 && size_t(row) < Chips().size() ? &Chips()[size_t(row)] : nullptr;
}

void TFormFlash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Each showing starts at the first page with no ranges, while the ticked mode and the selected
// chip stay from the last use. The empty range list also makes the older family read the header
// again on its next way to the ranges page.
void TFormFlash::FormActivate() {
  const bool newer = Newer();
  ListViewItem->clear();
  PageControl->setCurrentIndex(0);
  RadioButtonWrite->setText(Str(kWriteText.Of(newer)));
  RadioButtonClear->setText(Str(kClearText.Of(newer)));
  LabelItem->setText(Str(kItemLabel.Of(newer)));
  GroupBoxSysBack->setVisible(newer);
  GroupBoxRegBack->setVisible(newer);
  UpdateButtons();
}

// The one place that decides what can be pressed, called after each change of page, selection or
// rows. BitBtnNextClick relies on it, because it takes the enabled state of the button as its
// precondition.
void TFormFlash::UpdateButtons() {
  const bool newer = Newer();
  setWindowTitle(Str(kCaption.Of(newer)));
  switch (Page()) {
    case 0: {
      BitBtnProir->setEnabled(false);
      const bool burn = RadioButtonWrite->isChecked(), clear = RadioButtonClear->isChecked();
      const bool chosen = burn || clear || RadioButtonModifer->isChecked() || RadioButtonNormal->isChecked();
      BitBtnNext->setEnabled(chosen);
      // The caption says whether another page follows. Burning leads on in both families, clearing
      // leads on in the older one, where a chip must be chosen first, and starts at once in the
      // newer one. The two mode changes start at once as well.
      BitBtnNext->setText(Str(!chosen || burn || (clear && !newer) ? kNextText : kStartText));
      break;
    }
    // Reached by the older family alone, since the newer one skips this page. Clearing starts from
    // here, while burning goes on to the ranges.
    case 1:
      BitBtnProir->setEnabled(true);
      BitBtnNext->setText(Str(RadioButtonWrite->isChecked() ? kNextText : kStartText));
      BitBtnNext->setEnabled(ChosenChip() != nullptr);
      break;
    default: {
      BitBtnProir->setEnabled(true);
      BitBtnNext->setEnabled(true);
      BitBtnNext->setText(Str(kStartText));
      const int rows = ListViewItem->topLevelItemCount();
      // A system backup takes no ranges, so all four range buttons are off while one is chosen.
      const bool backup = newer && SystemBackupChosen();
      const bool selected = !ListViewItem->selectedItems().isEmpty();
      // The limit on rows depends on the family.
      BitBtnAdd->setEnabled(!backup && rows < MaxRanges(newer));
      BitBtnEdit->setEnabled(!backup && selected);
      BitBtnDelete->setEnabled(!backup && selected);
      BitBtnClearAll->setEnabled(!backup && rows > 0);
      // The load setting is shown when there is something to load: a backup or at least one range.
      // For the older family it stays hidden, as FormActivate left it.
      if (newer) GroupBoxRegBack->setVisible(backup || rows > 0);
      break;
    }
  }
}

void TFormFlash::ReflashClick() { UpdateButtons(); }
void TFormFlash::ListViewItemSelectItem() { UpdateButtons(); }
void TFormFlash::RadioButtonRegBackClick() { UpdateButtons(); }

// Ranges and a system backup exclude each other, so choosing the backup drops the rows already
// entered.
void TFormFlash::RadioButtonSysBackClick() {
  ListViewItem->clear();
  UpdateButtons();
}

void TFormFlash::RadioButtonSysBackNClick() {
  ListViewItem->clear();
  UpdateButtons();
}

// The list's texts are the sole store of the ranges. They are read back in row order, so index i
// here is row i of the list.
std::vector<Range> TFormFlash::Ranges() const {
  std::vector<Range> ranges;
  for (int i = 0; i < ListViewItem->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = ListViewItem->topLevelItem(i);
    ranges.push_back({row->text(0).toStdString(), row->text(1).toStdString(), row->text(2).toInt()});
  }
  return ranges;
}

// Overwrites the row at a valid position and appends otherwise; callers pass -1 to append.
// Rewriting in place keeps the row's order and selection.
void TFormFlash::AddRow(const Range& range, int at) {
  const QStringList texts = {QString::fromStdString(range.start), QString::fromStdString(range.end),
                             QString::number(range.length)};
  if (at >= 0 && at < ListViewItem->topLevelItemCount()) {
    QTreeWidgetItem* row = ListViewItem->topLevelItem(at);
    for (int c = 0; c < 3; ++c) row->setText(c, texts[c]);
    return;
  }
  new QTreeWidgetItem(ListViewItem, texts);
}

void TFormFlash::SetRanges(const std::vector<Range>& ranges) {
  ListViewItem->clear();
  for (const Range& r : ranges) AddRow(r, -1);
}

// Fills the shared item dialog, runs it and takes its fields back. On Cancel the range is left
// untouched, so the caller can simply drop it.
bool TFormFlash::EditRange(Range& range) {
  TFormFlashItem& item = FormOf(FormFlashItem);
  item.EditAddress->setText(QString::fromStdString(range.start));
  // A length of 0 or less is shown as an empty field instead of a number.
  item.EditLen->setText(range.length > 0 ? QString::number(range.length) : QString());
  if (item.exec() != QDialog::Accepted) return false;
  // The end address is taken from the dialog's own field and not calculated here.
  range = {item.EditAddress->text().trimmed().toStdString(), item.EditEndAdd->text().toStdString(),
           item.EditLen->text().trimmed().toInt()};
  return true;
}

void TFormFlash::BitBtnAddClick() {
  Range range;
  // A disabled button emits no click; the test upholds the row limit when the handler is called
  // directly.
  if (BitBtnAdd->isEnabled() && EditRange(range)) AddRow(range, -1);
  UpdateButtons();
}

void TFormFlash::BitBtnEditClick() {
  QTreeWidgetItem* row = ListViewItem->currentItem();
  // A tree's current item can be one that is not selected, while the button's state follows the
  // selection, so both are tested.
  if (row && row->isSelected()) {
    const int at = ListViewItem->indexOfTopLevelItem(row);
    // Works on a copy; the row changes after the dialog is accepted.
    Range range = Ranges()[size_t(at)];
    if (EditRange(range)) AddRow(range, at);
  }
  UpdateButtons();
}

void TFormFlash::BitBtnDeleteClick() {
  QTreeWidgetItem* row = ListViewItem->currentItem();
  // Deleting a QTreeWidgetItem also removes it from its tree.
  if (row && row->isSelected()) delete row;
  UpdateButtons();
}

void TFormFlash::BitBtnClearAllClick() {
  ListViewItem->clear();
  UpdateButtons();
}

void TFormFlash::BitBtnProirClick() {
  const int page = Page();
  // Goes back the way the family came: the newer one from 2 to 0, the older one from 2 to 1 and
  // then to 0. Rows on the ranges page are kept.
  if (page > 0) PageControl->setCurrentIndex(page == 2 && Newer() ? 0 : page - 1);
  UpdateButtons();
}

bool TFormFlash::Write(const char* ref, uint16_t value) {
  return PLC->TellNotTaken(PLC->WriteRegister(ref, value, false));
}

// all_of stops at the first write not taken, so the later ones are not sent and the caller must
// not go on to a command. An empty list counts as success.
bool TFormFlash::WriteAll(const std::vector<std::pair<std::string, uint16_t>>& writes) {
  return std::all_of(writes.begin(), writes.end(),
                     [this](const auto& write) { return Write(write.first.c_str(), write.second); });
}

// The buffer must have room for count words; false means that its contents must not be used.
bool TFormFlash::ReadWords(const char* ref, uint16_t* words, int count) {
  return TellReadNotGiven([&] { return PLC->ReadRegisters(ref, words, true, false, count); });
}

// Start comes before exec because exec does not return until the wait box closes.
void TFormFlash::RunWait(bool clearing) {
  TFormFlashWait& wait = FormOf(FormFlashWait);
  wait.Start(clearing, Newer());
  wait.exec();
}

bool TFormFlash::WriteCommand(uint16_t command) { return Write(kCommandRegister, command); }

// Without the command taken, R4052 still holds the last burn's result: no
// wait box may read it as this one's.
bool TFormFlash::Command(uint16_t command, bool clearing) {
  if (!WriteCommand(command)) return false;
  RunWait(clearing);
  return true;
}

// Mode changes use no wait box: a command taken is reported as done at once and closes the wizard.
// A command not taken leaves it open on the same page.
void TFormFlash::ChangeMode(uint16_t command) {
  if (!WriteCommand(command)) return;
  MsgBoxCaption(kModeDone, ToGbk(windowTitle()), MB_OK | MB_ICONINFORMATION);
  accept();
}

// Carries out the step for the current page, mode and family. Paths that start an action return
// directly and close the dialog on success; paths that may change the page fall through to the
// refresh at the end.
void TFormFlash::BitBtnNextClick() {
  if (!BitBtnNext->isEnabled()) return;
  // The two mode changes need neither chip nor ranges and are the same for both families, so they
  // are settled before the families part.
  if (Page() == 0 && (RadioButtonModifer->isChecked() || RadioButtonNormal->isChecked())) {
    ChangeMode(RadioButtonModifer->isChecked() ? kTestRun : kNormal);
    return;
  }
  const bool burn = RadioButtonWrite->isChecked();
  if (Newer()) {
    if (Page() == 0 && burn) {
      // The ranges' page shows the controller's header or nothing: a read
      // not given keeps the wizard here, its choices as they were.
      if (ReadBackNewer()) PageControl->setCurrentIndex(2);
    } else if (Page() == 0) {
      // The newer family clears without a chip choice, so the command goes out from the first
      // page.
      if (Command(kClear, true)) accept();
      return;
    } else if (Page() == 2) {
      StartNewer();
      return;
    }
  } else if (Page() == 0) {
    PageControl->setCurrentIndex(1);
  } else if (Page() == 1 && ChosenChip()) {
    if (!burn) {
      // The chip index must be in its register before the command that works on it, and a failed
      // write keeps the command from being sent.
      if (Write(kChipRegister, ChosenChip()->index) && Command(kClear, true)) accept();
      return;
    }
    // Rows still present from an earlier visit are kept, so stepping back to choose another chip
    // does not lose typed ranges. The header is read when the list is empty.
    if (ListViewItem->topLevelItemCount() > 0 || ReadBackOlder()) PageControl->setCurrentIndex(2);
  } else if (Page() == 2 && ChosenChip()) {
    // The burn only over a header the controller took whole.
    if (WriteAll(RangeWrites(Ranges(), false)) && Write(kChipRegister, ChosenChip()->index) &&
        Command(kBurn, false))
      accept();
    return;
  }
  // Brings captions and enabled states in line with a page that may have just changed.
  UpdateButtons();
}

// True means that the ranges page may open, which includes the case where nothing was read. A
// failed read gives false and leaves the list as it was.
bool TFormFlash::ReadBackOlder() {
  // A controller without register reads (status byte 1, bit 0) has no
  // header to give: the page opens empty for the ranges to be typed.
  if (!(PLC->StatusBytes[1] & kRegisterReadsBit)) return true;
  std::vector<uint16_t> words(size_t(HeaderWords(false)));
  if (!ReadWords(kHeaderRegister, words.data(), int(words.size()))) return false;
  SetRanges(ParseRanges(words, false));
  return true;
}

// Fills the ranges page from the controller's load mode and header. False means that a read
// failed; the widgets then still hold what they held before.
bool TFormFlash::ReadBackNewer() {
  // Every word read before anything is shown.
  uint16_t mode = 0;
  std::vector<uint16_t> words(size_t(HeaderWords(true)));
  // The || skips the header when the load mode was not given, so one failure ends the reading.
  if (!ReadWords(kLoadModeRegister, &mode, 1) || !ReadWords(kHeaderRegister, words.data(), int(words.size())))
    return false;
  const bool backup = IsSystemBackup(words);
  bool withoutId = false;
  // The last read that can fail, which is why it stands before the first change to the page.
  if (!ReadBackIDMode(backup, withoutId)) return false;
  // A load mode other than kLoadOnce counts as loading at every start.
  ListViewItem->clear();
  (mode == kLoadOnce ? RadioButtonOneBack : RadioButtonAllBack)->setChecked(true);
  (backup ? RadioButtonSysBack : RadioButtonRegBack)->setChecked(true);
  // Runs before the test below, so that the test sees the final state of the backup choices.
  SetBackIDMode(withoutId);
  // Parses the header as ranges when no backup is ticked; with a backup the list stays empty, as
  // it does when the user picks one.
  if (!SystemBackupChosen()) {
    RadioButtonRegBack->setChecked(true);
    SetRanges(ParseRanges(words, true));
  }
  // Calls Start for a burn on the newer family without the exec that RunWait adds, so no modal
  // wait runs here.
  FormOf(FormFlashWait).Start(false, true);
  return true;
}
