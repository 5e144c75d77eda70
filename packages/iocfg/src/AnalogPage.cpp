// The expansion-module list of the later dialogs and the analog-input page:
// the modules sorted into the module pages, and per analog channel its valid
// bits and average count.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "LaterFormTraits.h"
#include "ModuleSort.h"
#include "ModuleWidgets.h"
#include "platform/QtGbk.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/ModuleAddr.h"

namespace {

// The page is built once with this many rows, and a module's channels are mapped onto them. The
// row loops, the two getters and the control arrays all work within this bound.
constexpr int kChannelRows = 6;
// These two values are item positions in the ComboBoxADBit boxes, so they must match the order in
// which BuildAnalogPage adds "12-bit" and "14-bit". Swapping the items alone would store the
// opposite bit choice.
constexpr int kBits12 = 0;
constexpr int kBits14 = 1;

}  // namespace

// The view is created without a parent, so the caller has to put it into a layout, which then owns
// it. The column order is relied on later: the click handler reads the module name back from
// column 1 and the start register from column 2. registerHead must be UTF-8.
QTreeWidget* iocfg::NewModuleList(const char* name, const char* registerHead) {
  auto* view = new QTreeWidget;
  view->setObjectName(name);
  view->setColumnCount(3);
  view->setHeaderLabels(
      {QString::fromUtf8("位置"), QString::fromUtf8("模块名称"), QString::fromUtf8(registerHead)});
  view->setRootIsDecorated(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->header()->setSectionsClickable(false);
  return view;
}

namespace {

// The register text in column 2 is more than display. EditADStrToAddr parses it back when a row of
// the analog list is chosen, so it has to stay a plain register text. entry counts from 0 and is
// shown from 1.
void AddModuleRow(QTreeWidget* view, const iocfg::SortedModule& m) {
  auto* row = new QTreeWidgetItem(view);
  row->setText(0, QString::number(m.entry + 1));
  row->setText(1, FromGbk(m.name));
  row->setText(2, FromGbk(m.listRegister));
}

int Tag(QObject* sender) { return sender->property("Tag").toInt(); }

}  // namespace

QWidget* LaterIoConfigForm::BuildAnalogPage() {
  auto* page = new QWidget;
  auto* format = new QGroupBox;
  auto* formatRow = new QHBoxLayout(format);
  RadioButtonAD12B = new QRadioButton(QString::fromUtf8("12位格式"));
  RadioButtonAD12B->setObjectName("RadioButtonAD12B");
  RadioButtonAD14B = new QRadioButton(QString::fromUtf8("14位格式"));
  RadioButtonAD14B->setObjectName("RadioButtonAD14B");
  // The default is set before the handlers are connected, and clicked isn't emitted by setChecked
  // in any case, so building the page writes nothing to the format word.
  RadioButtonAD14B->setChecked(true);
  connect(RadioButtonAD12B, &QRadioButton::clicked, this,
          [this] { RadioButtonAD12BClick(RadioButtonAD12B); });
  connect(RadioButtonAD14B, &QRadioButton::clicked, this,
          [this] { RadioButtonAD14BClick(RadioButtonAD14B); });
  formatRow->addWidget(new QLabel(QString::fromUtf8("模拟输入格式:")));
  formatRow->addWidget(RadioButtonAD12B);
  formatRow->addWidget(RadioButtonAD14B);
  formatRow->addStretch(1);

  auto* modules = new QGroupBox(QString::fromUtf8("模拟输入模块"));
  ListViewADModul = iocfg::NewModuleList("ListViewADModul", "起始缓存器");
  ListViewADModul->setColumnWidth(0, 40);
  ListViewADModul->setColumnWidth(1, 110);
  // A click on the row already chosen shows its channels again (after a format switch).
  connect(ListViewADModul, &QTreeWidget::itemSelectionChanged, this,
          [this] { ListViewADModulClick(ListViewADModul); });
  connect(ListViewADModul, &QTreeWidget::itemClicked, this,
          [this] { ListViewADModulClick(ListViewADModul); });
  (new QVBoxLayout(modules))->addWidget(ListViewADModul);

  auto* settings = new QGroupBox(QString::fromUtf8("模拟输入设定"));
  auto* grid = new QGridLayout(settings);
  grid->setVerticalSpacing(2);
  const char* heads[] = {"信道", "地址", "有效位", "平均次数"};
  for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c])), 0, c);
  for (int i = 0; i < kChannelRows; ++i) {
    auto* channel = new QLabel(QStringLiteral("ch%1").arg(i));
    channel->setObjectName(QStringLiteral("LabelADCh%1").arg(i + 1));
    auto* reg = new QLabel;
    reg->setObjectName(QStringLiteral("LabelADIR%1").arg(i + 1));
    reg->setMinimumWidth(48);
    auto* bits = new QComboBox;
    bits->setObjectName(QStringLiteral("ComboBoxADBit%1").arg(i + 1));
    bits->addItems({QStringLiteral("12-bit"), QStringLiteral("14-bit")});
    // The tag is the row index. The change handlers add it to the first channel of the selected
    // module to find the channel to store.
    bits->setProperty("Tag", i);
    connect(bits, &QComboBox::currentIndexChanged, this, [this, bits] { ComboBoxADBitChange(bits); });
    auto* average = new QLineEdit;
    average->setObjectName(QStringLiteral("EditADAvg%1").arg(i + 1));
    average->setToolTip(QStringLiteral("1~16"));
    average->setProperty("Tag", i);
    average->setMaximumWidth(48);
    // textChanged also fires when code sets the text, unlike textEdited. EditADAvgChange depends
    // on that to store its corrected value, and for the same reason CodeToADTypeStatus has to
    // block signals while it fills the edit.
    connect(average, &QLineEdit::textChanged, this, [this, average] { EditADAvgChange(average); });
    LabelADCh[size_t(i)] = channel;
    LabelADIR[size_t(i)] = reg;
    ComboBoxADBit[size_t(i)] = bits;
    EditADAvg[size_t(i)] = average;
    grid->addWidget(channel, i + 1, 0);
    grid->addWidget(reg, i + 1, 1);
    grid->addWidget(bits, i + 1, 2);
    grid->addWidget(average, i + 1, 3);
  }
  grid->setRowStretch(kChannelRows + 1, 1);

  auto* lower = new QHBoxLayout;
  lower->addWidget(modules, 1);
  lower->addWidget(settings);
  auto* all = new QVBoxLayout(page);
  all->addWidget(format);
  all->addLayout(lower, 1);
  if (ModuleSet() == iocfg::ModuleSet::Ma55) {  // the 5.5x units read 12 bits only
    RadioButtonAD14B->setEnabled(false);
    for (QComboBox* bits : ComboBoxADBit) bits->setEnabled(false);
  }
  // This has to come after the row loop, because it goes through the control arrays filled there.
  // The page starts with its channel rows hidden until a module is chosen.
  MaskADTypeStatus();
  return page;
}

iocfg::ModuleSet LaterIoConfigForm::ModuleSet() const {
  return Traits().generation == 10 ? iocfg::ModuleSet::Ma55 : iocfg::ModuleSet::Full;
}

// Gives nullptr for a row outside 0-5, so callers have to test the result.
QComboBox* LaterIoConfigForm::GetADBitComboBox(int row) const {
  return row >= 0 && row < kChannelRows ? ComboBoxADBit[size_t(row)] : nullptr;
}

QLineEdit* LaterIoConfigForm::GetADAvgEdit(int row) const {
  return row >= 0 && row < kChannelRows ? EditADAvg[size_t(row)] : nullptr;
}

// Rebuilds the module pages from a new module list. The format word is settled first, then the old
// channel and row displays are masked, and only then are the modules sorted and shown, so nothing
// of the previous list stays visible beside the new one.
void LaterIoConfigForm::ResortModulView(const IoModuleList& list) {
  unsigned short& format = regs_[iocfg::kAdFormatWord];
  // For this set the stored word itself is overwritten, not just the display, so a block that held
  // another format changes as soon as the list is sorted.
  if (ModuleSet() == iocfg::ModuleSet::Ma55) format = iocfg::kAdFormat12;
  if (format == iocfg::kAdFormat12) {
    RadioButtonAD12B->setChecked(true);
  } else {
    // Any stored value other than the 12-bit one is normalised to the 14-bit one, so after this
    // point the word holds one of the two known formats.
    format = iocfg::kAdFormat14;
  }
  MaskThTypeStatus();
  MaskADTypeStatus();
  MaskLCTypeStatus();
  MaskSITypeStatus();
  ListViewADModul->clear();
  ListViewThModul->clear();

  *modules_ = iocfg::SortModules(list, moduleNames_, ModuleSet());
  // A reference into *modules_, so it is valid only until the next sort replaces that content.
  const iocfg::ModuleSort& sorted = *modules_;
  for (const iocfg::SortedModule& m : sorted.analog) AddModuleRow(ListViewADModul, m);
  for (size_t i = 0; i < sorted.temperature.size(); ++i) {
    AddModuleRow(ListViewThModul, sorted.temperature[i]);
    // Every temperature module gets a list row, but only the first kTemperatureRows of them have
    // setting controls to fill.
    if (i < iocfg::kTemperatureRows) FillThRow(int(i), sorted.temperature[i]);
  }
  LcCount = sorted.lcCount;
  SiCount = sorted.siCount;
  // Cleared before the loop because it writes just the entries of load cells that are present.
  // With a shorter list, flags of the earlier modules would otherwise remain.
  LcTwoChannel.fill(false);
  LcHighSpeed.fill(false);
  for (size_t i = 0; i < sorted.loadCells.size(); ++i) {
    LcTwoChannel[i] = sorted.loadCells[i].twoChannel;
    LcHighSpeed[i] = sorted.loadCells[i].highSpeed;
    FillLCRow(int(i), sorted.loadCells[i]);
  }
  for (size_t i = 0; i < sorted.ssi.size(); ++i) FillSIRow(int(i), sorted.ssi[i]);
}

// Finds the first channel of the selected module from its register text. For "R3846" the address
// is 256 + 2 * 6 = 268 and c0 becomes 6. The result is false with no selection or with a register
// outside the IR area, and callers then store nothing.
bool LaterIoConfigForm::SelectedAdChannel(int& c0) const {
  const QList<QTreeWidgetItem*> rows = ListViewADModul->selectedItems();
  if (rows.isEmpty()) return false;
  unsigned short start = 0;
  return EditADStrToAddr(ToGbk(rows.first()->text(2)).c_str(), start) && EditADPosChk(start, c0);
}

void LaterIoConfigForm::ListViewADModulClick(QObject*) {
  const QList<QTreeWidgetItem*> rows = ListViewADModul->selectedItems();
  if (rows.isEmpty()) return;
  unsigned short start = 0;
  if (EditADStrToAddr(ToGbk(rows.first()->text(2)).c_str(), start))
    CodeToADTypeStatus(ToGbk(rows.first()->text(1)).c_str(), start);
  else
    MaskADTypeStatus();  // a module past the IR area has no channels
}

// Shows the channels of the module that starts at start. Masking comes first, so rows beyond this
// module's channel count stay hidden even if the module shown before had more.
void LaterIoConfigForm::CodeToADTypeStatus(const char* name, unsigned short start) {
  MaskADTypeStatus();
  int c0 = 0;
  if (ListViewADModul->selectedItems().isEmpty() || !EditADPosChk(start, c0)) return;
  const int channels = iocfg::AnalogChannels(name, moduleNames_, ModuleSet());
  const bool bits12 = RadioButtonAD12B->isChecked();
  // Showing a channel stores nothing: the controls are filled quietly.
  for (int i = 0; i < channels && i < kChannelRows && c0 + i < iocfg::kIrChannels; ++i) {
    AnsiString text;
    // Addresses count bytes and a register takes two, hence 2 * i. From start 268 (R3846), row 2
    // gives 272, which is R3848.
    EditADAddrToStr((unsigned short)(start + 2 * i), text);
    LabelADCh[size_t(i)]->show();
    LabelADIR[size_t(i)]->setText(FromGbk(text));
    QComboBox* bits = ComboBoxADBit[size_t(i)];
    {
      const QSignalBlocker quiet(bits);
      // In the 12-bit format the box shows 12-bit whatever flag is stored. The flag itself is left
      // alone, so it shows again once the 14-bit format is back and the module is clicked.
      bits->setCurrentIndex(!bits12 && iocfg::AdBit14(regs_.data(), c0 + i) ? kBits14 : kBits12);
    }
    bits->setEnabled(!bits12);
    bits->show();
    QLineEdit* average = EditADAvg[size_t(i)];
    {
      const QSignalBlocker quiet(average);
      average->setText(QString::number(iocfg::AdAverage(regs_.data(), c0 + i)));
    }
    average->show();
  }
}

void LaterIoConfigForm::MaskADTypeStatus() {
  for (int i = 0; i < kChannelRows; ++i) {
    LabelADCh[size_t(i)]->hide();
    LabelADIR[size_t(i)]->clear();
    const QSignalBlocker quietBits(ComboBoxADBit[size_t(i)]);
    ComboBoxADBit[size_t(i)]->setCurrentIndex(-1);
    ComboBoxADBit[size_t(i)]->hide();
    EditADAvg[size_t(i)]->clear();  // an empty edit stores nothing
    EditADAvg[size_t(i)]->hide();
  }
}

void LaterIoConfigForm::RadioButtonAD12BClick(QObject*) {
  // Only the format word changes here; the bit flags and averages of the channels are kept. The
  // rows are hidden because their boxes were filled for the former format.
  regs_[iocfg::kAdFormatWord] = iocfg::kAdFormat12;
  MaskADTypeStatus();
}

void LaterIoConfigForm::RadioButtonAD14BClick(QObject*) {
  regs_[iocfg::kAdFormatWord] = iocfg::kAdFormat14;
  MaskADTypeStatus();
}

void LaterIoConfigForm::ComboBoxADBitChange(QObject* Sender) {
  const int i = Tag(Sender);
  const int item = static_cast<QComboBox*>(Sender)->currentIndex();
  int c0 = 0;
  // An index of -1 means no item is chosen. Without a usable module selection there is no channel
  // to write to, so both cases leave the registers as they are.
  if (item < 0 || !SelectedAdChannel(c0)) return;
  iocfg::SetAdBit14(regs_.data(), c0 + i, item == kBits14);
}

void LaterIoConfigForm::EditADAvgChange(QObject* Sender) {
  auto* edit = static_cast<QLineEdit*>(Sender);
  int samples = 0;
  switch (iocfg::ParseAverage(ToGbk(edit->text()).c_str(), samples)) {
    case iocfg::AverageText::Empty:
      return;
    case iocfg::AverageText::Invalid:
      // The return below matters: the nested run has already stored the value, and samples holds
      // no valid number in this run.
      edit->setText(QStringLiteral("1"));  // runs this handler again, which stores 1
      return;
    case iocfg::AverageText::Valid:
      break;
  }
  int c0 = 0;
  // With the module at R3846 selected, c0 is 6, so the edit of row 2 sets the average of channel
  // 8.
  if (SelectedAdChannel(c0)) iocfg::SetAdAverage(regs_.data(), c0 + Tag(Sender), samples);
}
