// The load-cell and SSI module pages of the later dialogs: one row per
// module with its selectors, the start registers of their tables and areas.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ModuleRanges.h"
#include "ModuleSort.h"
#include "ModuleTables.h"
#include "ModuleWidgets.h"
#include "platform/QtGbk.h"
#include "tviocfg/FormIOConfig4.h"

namespace {

// Builds the load-cell and SSI pages and moves their contents between widgets, register arrays and
// derived address ranges. The build functions create the widgets and finish by hiding every module
// row; FillLCRow and FillSIRow then show one row per module with nothing selected. CodeToLCDefine
// and CodeToSIDefine copy start texts and selections to or from regs_ and block2_. The edit
// handlers recompute the range labels and length members, taking the rows from the names currently
// shown in the labels. A page may not have been built, so the functions that touch its widgets
// first test a member pointer.
constexpr int kOneChannelSlot = 21;
constexpr int kTwoChannelSlot = 22;
// These numbers index the default-name table in ModuleSlots.cpp, where 21 and 22 are the one- and
// two-channel load cells and 24 the SSI module, so both places have to change together.
constexpr int kSsiSlot = 24;

QStringList Items(std::initializer_list<const char*> texts) {
  QStringList items;
  for (const char* text : texts) items << QString::fromUtf8(text);
  return items;
}
// The list is built on first use and shared by both span columns. Selectors hand on their index,
// not their text, so the order of the entries is part of the stored data.
const QStringList& Spans() {
  static const QStringList items =
      Items({"0~10mV(2mV/V)", "0~25mV(5mV/V)", "0~50mV(10mV/V)", "0~100mV(20mV/V)"});
  return items;
}
const QStringList& Averages() {
  static const QStringList items = Items({"不平均", "2次平均", "4次平均", "8次平均"});
  return items;
}
// The same index means a different rate for each kind of module: index 2 is 25Hz for one channel,
// 5Hz for two channels and 30Hz for high speed. The highSpeed flag is looked at only when
// twoChannel is set.
const QStringList& Rates(const iocfg::SortedModule& m) {
  static const QStringList one = Items({"5Hz", "10Hz", "25Hz", "30Hz", "60Hz", "80Hz"});
  static const QStringList two = Items({"1Hz", "3Hz", "5Hz", "8Hz"});
  static const QStringList fast = Items({"10Hz", "20Hz", "30Hz", "High Speed"});
  return !m.twoChannel ? one : m.highSpeed ? fast : two;
}
// Counts down, so the width is 32 minus the index: index 0 is 32 bits, index 8 is 24 and index 20,
// the last, is 12.
QStringList BitSizes() {
  QStringList items;
  for (int bits = 32; bits >= 12; --bits) items << QString::number(bits);
  return items;
}

AnsiString Text(const QLineEdit* edit) { return ToGbk(edit->text()); }

// The module rows of a page in a scroll area of its own.
QWidget* Scrolled(QGridLayout* grid) {
  auto* rows = new QWidget;
  rows->setLayout(grid);
  auto* scroll = new QScrollArea;
  // The rows widget already has its layout here; Qt wants that done before setWidget, which also
  // takes ownership of the widget.
  scroll->setWidget(rows);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  return scroll;
}

void ShowLabel(QLabel* label, const AnsiString& text) {
  label->setText(FromGbk(text));
  label->show();
}

void HideLabel(QLabel* label) {
  // The text has to go as well as the label, because the refresh functions read module names back
  // from the labels and would otherwise count a hidden row.
  label->clear();
  label->hide();
}

// Index -1 is Qt's value for no selection. A hidden box gets it too, so the second span of a
// one-channel row does not keep the choice of an earlier module.
void Unselected(QComboBox* box, bool shown) {
  box->setCurrentIndex(-1);
  box->setVisible(shown);
}

}  // namespace

QWidget* LaterIoConfigForm::BuildLoadCellPage() {
  auto* group = new QGroupBox(QString::fromUtf8("荷重元规划页"));
  auto* starts = new QGridLayout;
  const auto changed = [this](QLineEdit* e) { EditLCAddrChange(e); };
  EditLCTabSAddr =
      iocfg::NewStartEdit(starts, 0, "EditLCTabSAddr", "荷重元规划表起始缓存器:", "LabEditLCTabSAddr",
                          LabEditLCTabSAddr, this, changed);
  EditLCRdTSAddr =
      iocfg::NewStartEdit(starts, 1, "EditLCRdTSAddr", "荷重元读值/控制起始缓存器:", "LabEditLCRdSAddr",
                          LabEditLCRdSAddr, this, changed);
  EditLCRdWSAddr =
      iocfg::NewStartEdit(starts, 2, "EditLCRdWSAddr", "荷重元量测起始工作缓存器 :", "LabEditLCRdWAddr",
                          LabEditLCRdWAddr, this, changed);
  starts->setColumnStretch(3, 1);

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  iocfg::AddRowHeads(
      grid, Items({"IR地址", "模块名称", "Span Ch0", "Span Ch1", "更新速率:", "量测平均:", "读值地址"}),
      iocfg::kLoadCellRows);
  for (int i = 0; i < iocfg::kLoadCellRows; ++i) {
    const auto n = size_t(i);
    // Object names count from 1 while the member arrays count from 0, so array element 0 belongs
    // to LabelLCIR1.
    const QString k = QString::number(i + 1);
    LabelLCIR[n] = iocfg::NewRowLabel("LabelLCIR" + k, 44);
    StaticTextLC[n] = iocfg::NewRowLabel("StaticTextLC" + k, 64);
    ComboBoxSpCh0[n] = iocfg::NewRowBox("ComboBoxSpCh0" + k, Spans());
    ComboBoxSpCh1[n] = iocfg::NewRowBox("ComboBoxSpCh1" + k, Spans());
    // Left empty because the rates depend on the module; FillLCRow puts in the matching list.
    ComboBoxLCRt[n] = iocfg::NewRowBox("ComboBoxLCRt" + k, {});
    ComboBoxLCAv[n] = iocfg::NewRowBox("ComboBoxLCAv" + k, Averages());
    LabelLCVR[n] = iocfg::NewRowLabel("LabelLCVR" + k, 84);
    QWidget* row[] = {LabelLCIR[n],    StaticTextLC[n], ComboBoxSpCh0[n], ComboBoxSpCh1[n],
                      ComboBoxLCRt[n], ComboBoxLCAv[n], LabelLCVR[n]};
    for (int c = 0; c < 7; ++c) grid->addWidget(row[c], i + 1, c + 1);
    // Narrow boxes keep every column of a row in view; the lists open wide enough.
    for (QComboBox* box : {ComboBoxSpCh0[n], ComboBoxSpCh1[n], ComboBoxLCRt[n], ComboBoxLCAv[n]}) {
      box->setFixedWidth(box == ComboBoxLCRt[n] || box == ComboBoxLCAv[n] ? 66 : 92);
      box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    }
  }
  // Column 8 lies just past the seven widget columns and takes the spare width, as the row below
  // the last module takes the spare height.
  grid->setColumnStretch(8, 1);
  grid->setRowStretch(iocfg::kLoadCellRows + 1, 1);

  auto* inner = new QVBoxLayout(group);
  inner->addLayout(starts);
  inner->addWidget(Scrolled(grid), 1);
  auto* page = new QWidget;
  (new QVBoxLayout(page))->addWidget(group);
  // Touches the widgets of every row, so it has to come after the loop that creates them.
  MaskLCTypeStatus();
  return page;
}

// Works like BuildLoadCellPage, but SSI has no work area and so only two start edits, and the rows
// sit directly in the group without a scroll area.
QWidget* LaterIoConfigForm::BuildSsiPage() {
  auto* group = new QGroupBox(QString::fromUtf8("3SSI规划页"));
  auto* starts = new QGridLayout;
  const auto changed = [this](QLineEdit* e) { EditSIAddrChange(e); };
  EditSITabSAddr =
      iocfg::NewStartEdit(starts, 0, "EditSITabSAddr", "3SSI规划表起始缓存器:", "LabEditSITabSAddr",
                          LabEditSITabSAddr, this, changed);
  EditSIRdTSAddr = iocfg::NewStartEdit(starts, 1, "EditSIRdTSAddr", "3SSI读值起始缓存器:", "LabEditSIRdSAddr",
                                       LabEditSIRdSAddr, this, changed);
  starts->setColumnStretch(3, 1);

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(2);
  iocfg::AddRowHeads(grid, Items({"IR地址", "模块名称", "Bit Size", "Code", "Signed", "读值地址"}),
                     iocfg::kSsiRows);
  for (int i = 0; i < iocfg::kSsiRows; ++i) {
    const auto n = size_t(i);
    const QString k = QString::number(i + 1);
    LabelSIIR[n] = iocfg::NewRowLabel("LabelSIIR" + k, 60);
    StaticTextSI[n] = iocfg::NewRowLabel("StaticTextSI" + k, 90);
    ComboBoxSIBit[n] = iocfg::NewRowBox("ComboBoxSIBit" + k, BitSizes());
    ComboBoxSICd[n] = iocfg::NewRowBox("ComboBoxSICd" + k, Items({"GRAY", "BINARY"}));
    ComboBoxSISig[n] = iocfg::NewRowBox("ComboBoxSISig" + k, Items({"NO", "YES"}));
    LabelSIVR[n] = iocfg::NewRowLabel("LabelSIVR" + k, 110);
    QWidget* row[] = {LabelSIIR[n],    StaticTextSI[n],  ComboBoxSIBit[n],
                      ComboBoxSICd[n], ComboBoxSISig[n], LabelSIVR[n]};
    for (int c = 0; c < 6; ++c) grid->addWidget(row[c], i + 1, c + 1);
  }
  grid->setColumnStretch(7, 1);
  grid->setRowStretch(iocfg::kSsiRows + 1, 1);

  auto* inner = new QVBoxLayout(group);
  inner->addLayout(starts);
  inner->addLayout(grid, 1);
  auto* page = new QWidget;
  (new QVBoxLayout(page))->addWidget(group);
  MaskSITypeStatus();
  return page;
}

// Shows module m in row r, which must lie within the row arrays. Selections are reset here, so
// stored ones have to be loaded with CodeToLCDefine(false) afterwards.
void LaterIoConfigForm::FillLCRow(int r, const iocfg::SortedModule& m) {
  if (!TabSheetLC) return;
  const auto n = size_t(r);
  ShowLabel(LabelLCIR[n], m.pageRegister);
  // Stays blank until RefreshLCLabAddr finds a read start that converts.
  ShowLabel(LabelLCVR[n], "");
  ShowLabel(StaticTextLC[n], m.name);
  ComboBoxLCRt[n]->clear();
  // The list must be in place before CodeToLCDefine selects a rate by its index.
  ComboBoxLCRt[n]->addItems(Rates(m));
  Unselected(ComboBoxSpCh0[n], true);
  Unselected(ComboBoxSpCh1[n], m.twoChannel);
  // Qt selects the first item when items are added to an empty box, so the selection is cleared
  // only after addItems.
  Unselected(ComboBoxLCRt[n], true);
  Unselected(ComboBoxLCAv[n], true);
}

void LaterIoConfigForm::FillSIRow(int s, const iocfg::SortedModule& m) {
  if (!TabSheetSI) return;
  const auto n = size_t(s);
  ShowLabel(LabelSIIR[n], m.pageRegister);
  ShowLabel(LabelSIVR[n], "");
  ShowLabel(StaticTextSI[n], m.name);
  for (QComboBox* box : {ComboBoxSIBit[n], ComboBoxSICd[n], ComboBoxSISig[n]}) Unselected(box, true);
}

// Hides all rows and empties the range labels. The start edits keep their texts and the boxes
// their indices until FillLCRow resets them.
void LaterIoConfigForm::MaskLCTypeStatus() {
  if (!EditLCTabSAddr) return;
  for (QLabel* label : {LabEditLCTabSAddr, LabEditLCRdSAddr, LabEditLCRdWAddr}) label->clear();
  for (size_t n = 0; n < LabelLCIR.size(); ++n) {
    for (QLabel* label : {LabelLCIR[n], LabelLCVR[n], StaticTextLC[n]}) HideLabel(label);
    for (QComboBox* box : {ComboBoxSpCh0[n], ComboBoxSpCh1[n], ComboBoxLCRt[n], ComboBoxLCAv[n]}) box->hide();
  }
}

void LaterIoConfigForm::MaskSITypeStatus() {
  if (!EditSITabSAddr) return;
  for (QLabel* label : {LabEditSITabSAddr, LabEditSIRdSAddr}) label->clear();
  for (size_t n = 0; n < LabelSIIR.size(); ++n) {
    for (QLabel* label : {LabelSIIR[n], LabelSIVR[n], StaticTextSI[n]}) HideLabel(label);
    for (QComboBox* box : {ComboBoxSIBit[n], ComboBoxSICd[n], ComboBoxSISig[n]}) box->hide();
  }
}

// With store set, the widgets are written to the registers; otherwise the registers are read into
// the widgets. LcCount, LcTwoChannel and LcHighSpeed must already describe the modules, since both
// directions pass them on in the page.
void LaterIoConfigForm::CodeToLCDefine(bool store) {
  if (!EditLCTabSAddr) return;
  iocfg::LcPage page;
  page.count = LcCount;
  for (size_t i = 0; i < page.kind.size(); ++i)
    page.kind[i] = !LcTwoChannel[i] ? iocfg::LcKind::OneChannel
                   : LcHighSpeed[i] ? iocfg::LcKind::HighSpeed
                                    : iocfg::LcKind::TwoChannel;
  if (store) {
    page.table = Text(EditLCTabSAddr);
    page.read = Text(EditLCRdTSAddr);
    page.work = Text(EditLCRdWSAddr);
    // Every row is copied, shown or not, and an unselected box passes on -1; page.count tells how
    // many modules there are.
    for (size_t i = 0; i < page.row.size(); ++i)
      page.row[i] = {ComboBoxSpCh0[i]->currentIndex(), ComboBoxSpCh1[i]->currentIndex(),
                     ComboBoxLCRt[i]->currentIndex(), ComboBoxLCAv[i]->currentIndex()};
    iocfg::StoreLcPage(page, regs_.data(), block2_.data());
    return;
  }
  iocfg::LoadLcPage(regs_.data(), block2_.data(), page);
  EditLCTabSAddr->setText(FromGbk(page.table));
  EditLCRdTSAddr->setText(FromGbk(page.read));
  EditLCRdWSAddr->setText(FromGbk(page.work));
  for (size_t i = 0; i < page.row.size(); ++i) {
    const iocfg::LcRow& r = page.row[i];
    iocfg::SelectItem(ComboBoxSpCh0[i], r.span0);
    iocfg::SelectItem(ComboBoxSpCh1[i], r.span1);
    iocfg::SelectItem(ComboBoxLCRt[i], r.rate);
    iocfg::SelectItem(ComboBoxLCAv[i], r.average);
  }
}

// The SSI counterpart of CodeToLCDefine. It passes no module kind, and its selectors are plain
// indices: code 0 is GRAY and sign 1 is YES.
void LaterIoConfigForm::CodeToSIDefine(bool store) {
  if (!EditSITabSAddr) return;
  iocfg::SiPage page;
  page.count = SiCount;
  if (store) {
    page.table = Text(EditSITabSAddr);
    page.read = Text(EditSIRdTSAddr);
    for (size_t i = 0; i < page.row.size(); ++i)
      page.row[i] = {ComboBoxSIBit[i]->currentIndex(), ComboBoxSICd[i]->currentIndex(),
                     ComboBoxSISig[i]->currentIndex()};
    iocfg::StoreSiPage(page, regs_.data(), block2_.data());
    return;
  }
  iocfg::LoadSiPage(regs_.data(), block2_.data(), page);
  EditSITabSAddr->setText(FromGbk(page.table));
  EditSIRdTSAddr->setText(FromGbk(page.read));
  for (size_t i = 0; i < page.row.size(); ++i) {
    iocfg::SelectItem(ComboBoxSIBit[i], page.row[i].bits);
    iocfg::SelectItem(ComboBoxSICd[i], page.row[i].code);
    iocfg::SelectItem(ComboBoxSISig[i], page.row[i].sign);
  }
}

// Recomputes lengths and labels from the start texts and shown names. For a one-channel row
// followed by a two-channel row, a read start of R0 gives the row texts R0 and R16;R32 and 48 read
// registers; a table start of R100 gives 6 registers, shown as (R100~R105).
void LaterIoConfigForm::RefreshLCLabAddr() {
  if (!EditLCTabSAddr) return;
  // The rows by their names, up to the first that is no load cell.
  std::vector<bool> twoChannel;
  for (QLabel* name : StaticTextLC) {
    const AnsiString text = ToGbk(name->text());
    if (iocfg::NameMatchesSlot(text.c_str(), moduleNames_, ModuleSet(), kOneChannelSlot))
      twoChannel.push_back(false);
    else if (iocfg::NameMatchesSlot(text.c_str(), moduleNames_, ModuleSet(), kTwoChannelSlot))
      twoChannel.push_back(true);
    else
      break;
  }
  // The temporary strings live until the end of this full expression, which is enough because
  // LcRanges keeps no pointer to them.
  const iocfg::PageRanges r = iocfg::LcRanges(Text(EditLCTabSAddr).c_str(), Text(EditLCRdTSAddr).c_str(),
                                              Text(EditLCRdWSAddr).c_str(), twoChannel);
  // Table and work lengths are 0 when their start text does not convert, whereas the read length
  // is counted from the rows in either case.
  LcTableLen = r.tableLen;
  LcReadLen = r.readLen;
  LcWorkLen = r.workLen;
  // An empty row text leaves the label as it was, while the three range labels below are
  // overwritten even with an empty text.
  for (size_t i = 0; i < r.rowLabels.size(); ++i)
    if (!r.rowLabels[i].empty()) LabelLCVR[i]->setText(FromGbk(r.rowLabels[i]));
  LabEditLCTabSAddr->setText(FromGbk(r.tableLabel));
  LabEditLCRdSAddr->setText(FromGbk(r.readLabel));
  LabEditLCRdWAddr->setText(FromGbk(r.workLabel));
}

// Each SSI module takes six read registers. With matching names in rows 0 and 2 and a read start
// of R0, row 0 shows R0~R5 and row 2 shows R6~R11.
void LaterIoConfigForm::RefreshSILabAddr() {
  if (!EditSITabSAddr) return;
  // Rows whose name is no SSI module's are passed over.
  std::vector<size_t> rows;
  for (size_t i = 0; i < StaticTextSI.size(); ++i)
    if (iocfg::NameMatchesSlot(ToGbk(StaticTextSI[i]->text()).c_str(), moduleNames_, ModuleSet(), kSsiSlot))
      rows.push_back(i);
  const iocfg::PageRanges r =
      iocfg::SiRanges(Text(EditSITabSAddr).c_str(), Text(EditSIRdTSAddr).c_str(), int(rows.size()));
  SiTableLen = r.tableLen;
  SiReadLen = r.readLen;
  // Here k counts the matching modules and rows[k] is the widget row it came from; the two differ
  // once a row has been passed over.
  for (size_t k = 0; k < rows.size(); ++k)
    if (!r.rowLabels[k].empty()) LabelSIVR[rows[k]]->setText(FromGbk(r.rowLabels[k]));
  LabEditSITabSAddr->setText(FromGbk(r.tableLabel));
  LabEditSIRdSAddr->setText(FromGbk(r.readLabel));
}

// Sender must be a QLineEdit, as the cast does not check it. One changed start refreshes all the
// ranges of the page.
void LaterIoConfigForm::EditLCAddrChange(QObject* Sender) {
  iocfg::ColourStartEdit(static_cast<QLineEdit*>(Sender));
  RefreshLCLabAddr();
}

void LaterIoConfigForm::EditSIAddrChange(QObject* Sender) {
  iocfg::ColourStartEdit(static_cast<QLineEdit*>(Sender));
  RefreshSILabAddr();
}
