/*
 * Collects the choices of a controller search and turns them into a ProbeSearch. Each show refills
 * the PC port lists, then UpdateGroups decides which station groups appear. Whether a group or the
 * port list is hidden is itself state: OK checks the station range only while its group is shown,
 * and Search builds the plan from the same flags. OK validates first, then stores the range here,
 * the resends in the PLC object and the period in the clock timer. Search takes the range from the
 * stored members, not from the edits.
 */
#include "link/TFormSchPLCSer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "link/DialogButtons.h"
#include "link/RangeEdit.h"
#include "link/core/SerialPortList.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"

TFormSchPLCSer* FormSchPLCSer = nullptr;

namespace {

constexpr EditRange kTimeOut = {1, 99};  // x 100 ms
constexpr EditRange kRetry = {0, 7};
// Station 255 is not part of a range: it has a radio button of its own, so the edits stop at 254.
constexpr EditRange kStation = {1, 254};
constexpr uint32_t kTimeOutUnitMs = 100;

QGroupBox* NewGroup(QWidget* owner, const char* name, const char* caption) {
  auto* g = new QGroupBox(QString::fromUtf8(caption), owner);
  g->setObjectName(name);
  return g;
}

// The group has to be the parent, not just the frame: Qt makes radio buttons with the same parent
// exclusive, so each group box keeps one choice of its own.
QRadioButton* NewRadio(QGroupBox* group, const char* name, const char* caption, QLayout* layout) {
  auto* r = new QRadioButton(QString::fromUtf8(caption), group);
  r->setObjectName(name);
  layout->addWidget(r);
  return r;
}

// The hint is only the tool tip. The limits OK enforces are the EditRange constants above, so the
// two must be changed together.
QLineEdit* NewEdit(QWidget* owner, const char* name, const char* hint, const char* text) {
  auto* e = new QLineEdit(QString::fromUtf8(text), owner);
  e->setObjectName(name);
  e->setToolTip(QString::fromUtf8(hint));
  e->setMaximumWidth(60);
  return e;
}

// A row of the value groups: caption, edit, unit.
void AddEditRow(QGridLayout* grid, QWidget* owner, int row, const char* caption, QLineEdit* edit,
                const char* unit) {
  grid->addWidget(new QLabel(QString::fromUtf8(caption), owner), row, 0);
  grid->addWidget(edit, row, 1);
  if (unit) grid->addWidget(new QLabel(QString::fromUtf8(unit), owner), row, 2);
}

}  // namespace

// Binds to the central PLC object, which must exist by now because the pointer is dereferenced
// here.
TFormSchPLCSer::TFormSchPLCSer(QWidget* owner) : TFormSchPLCSer(*PLC, owner) {}

TFormSchPLCSer::TFormSchPLCSer(TTvPLC& plc, QWidget* owner) : QDialog(owner), plc_(plc) {
  setObjectName("FormSchPLCSer");
  setWindowTitle(QString::fromUtf8("联机自动检知"));

  GroupBox1 = NewGroup(this, "GroupBox1", "选择PLC系列");
  auto* series = new QVBoxLayout(GroupBox1);
  RadioButtonVke = NewRadio(GroupBox1, "RadioButtonVke", "Vke 系列", series);
  RadioButtonVks = NewRadio(GroupBox1, "RadioButtonVks", "Vks/Jq 系列", series);
  GroupBox2 = NewGroup(this, "GroupBox2", "选择通讯端口");
  auto* port = new QVBoxLayout(GroupBox2);
  RadioButtonP0 = NewRadio(GroupBox2, "RadioButtonP0", "Port 0", port);
  RadioButtonPt = NewRadio(GroupBox2, "RadioButtonPt", "其它Port ", port);
  GroupBox3 = NewGroup(this, "GroupBox3", "选择站号");
  auto* station = new QVBoxLayout(GroupBox3);
  RadioButtonST255 = NewRadio(GroupBox3, "RadioButtonST255", "255", station);
  RadioButtonSTNo = NewRadio(GroupBox3, "RadioButtonSTNo", "站号设定", station);

  GroupBoxSTNo = NewGroup(this, "GroupBoxSTNo", "站号设定");
  EditSchPLCSNo = NewEdit(GroupBoxSTNo, "EditSchPLCSNo", "1~254", "1");
  EditSchPLCENo = NewEdit(GroupBoxSTNo, "EditSchPLCENo", "1~254", "20");
  auto* range = new QGridLayout(GroupBoxSTNo);
  AddEditRow(range, GroupBoxSTNo, 0, "搜寻起始站号:", EditSchPLCSNo, nullptr);
  AddEditRow(range, GroupBoxSTNo, 1, "搜寻结束站号:", EditSchPLCENo, nullptr);

  GroupBox4 = NewGroup(this, "GroupBox4", "选择PC通讯端口");
  auto* pc = new QVBoxLayout(GroupBox4);
  RadioButtonCPSch = NewRadio(GroupBox4, "RadioButtonCPSch", "通讯端口搜寻", pc);
  RadioButtonCPDef = NewRadio(GroupBox4, "RadioButtonCPDef", "原定通讯端口", pc);
  ComboBoxComPort = new QComboBox(GroupBox4);
  ComboBoxComPort->setObjectName("ComboBoxComPort");
  ComboBoxComPort->setMinimumContentsLength(24);
  pc->addWidget(ComboBoxComPort);
  ComboBoxComPortAux = new QComboBox(GroupBox4);
  ComboBoxComPortAux->setObjectName("ComboBoxComPortAux");
  ComboBoxComPortAux->hide();

  GroupBoxAdvance = NewGroup(this, "GroupBoxAdvance", "进阶设定");
  EditSchPLCTimeOut = NewEdit(GroupBoxAdvance, "EditSchPLCTimeOut", "1~99", "2");
  EditSchPLCRetry = NewEdit(GroupBoxAdvance, "EditSchPLCRetry", "0~7", "2");
  auto* advance = new QGridLayout(GroupBoxAdvance);
  AddEditRow(advance, GroupBoxAdvance, 0, "搜寻Time_Out:", EditSchPLCTimeOut, "x0.1秒");
  AddEditRow(advance, GroupBoxAdvance, 1, "搜寻断线重试:", EditSchPLCRetry, "次");

  RadioButtonVks->setChecked(true);
  RadioButtonP0->setChecked(true);
  RadioButtonST255->setChecked(true);
  RadioButtonCPDef->setChecked(true);

  auto* left = new QVBoxLayout;
  for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox3, GroupBoxSTNo}) left->addWidget(g);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox4);
  right->addWidget(GroupBoxAdvance);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* all = new QVBoxLayout(this);
  // The fixed-size constraint ties the window to its layout's size hint, so it shrinks and grows
  // as groups are hidden and shown.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(columns);
  all->addLayout(NewOkCancelRow(this, BitBtnOK, BitBtnCancel));

  // clicked comes from the user, not from setChecked, so code that changes these buttons must call
  // UpdateGroups itself or rely on the next show.
  for (QRadioButton* r :
       {RadioButtonVke, RadioButtonVks, RadioButtonP0, RadioButtonPt, RadioButtonST255, RadioButtonSTNo})
    connect(r, &QRadioButton::clicked, this, [this] { UpdateGroups(); });
  connect(RadioButtonCPSch, &QRadioButton::clicked, this, [this] { RadioButtonCPSchClick(); });
  connect(RadioButtonCPDef, &QRadioButton::clicked, this, [this] { RadioButtonCPDefClick(); });
  connect(ComboBoxComPort, &QComboBox::currentIndexChanged, this, [this] { ComboBoxComPortChange(); });
  connect(EditSchPLCTimeOut, &QLineEdit::textChanged, this, [this] { EditSchPLCTimeOutChange(); });
  connect(EditSchPLCRetry, &QLineEdit::textChanged, this, [this] { EditSchPLCRetryChange(); });
  connect(EditSchPLCSNo, &QLineEdit::textChanged, this, [this] { EditSchPLCSNoChange(); });
  connect(EditSchPLCENo, &QLineEdit::textChanged, this, [this] { EditSchPLCENoChange(); });
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { TvBtnPanel1OkClick(); });
  // The edits got their text before the signals were connected, so the first colouring is done by
  // hand.
  EditSchPLCTimeOutChange();
  EditSchPLCRetryChange();
  EditSchPLCSNoChange();
  EditSchPLCENoChange();
  // Matches the defaults above: Vks on Port 0 asks for no station, and keeping the original port
  // needs no port list.
  GroupBox3->hide();
  GroupBoxSTNo->hide();
  ComboBoxComPort->hide();
}

void TFormSchPLCSer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// The order matters: UpdateGroups picks the profile's port out of the lists that FillComPorts has
// just rebuilt.
void TFormSchPLCSer::FormActivate() {
  FillComPorts();
  UpdateGroups();
}

void TFormSchPLCSer::UpdateGroups() {
  // In range-only mode the series and port groups are hidden, and this test keeps the refresh on
  // show from hiding the range group again. isHidden reports the group's own flag, so it works
  // before the dialog is on screen, where isVisible would still be false.
  if (!GroupBox1->isHidden() && !GroupBox2->isHidden()) {
    const bool otherPort = RadioButtonPt->isChecked();
    GroupBox3->setVisible(RadioButtonVks->isChecked() && otherPort);
    // Vke on another port goes straight to the range; Vks on another port shows GroupBox3 first,
    // and the range follows only with RadioButtonSTNo. On Port 0 both groups stay hidden.
    // GroupBox3 must be set before this, as its new state is read here.
    GroupBoxSTNo->setVisible((RadioButtonVke->isChecked() && otherPort) ||
                             (!GroupBox3->isHidden() && RadioButtonSTNo->isChecked()));
  }
  if (ComboBoxComPortAux->count() == 0) return;
  std::vector<SerialPortEntry> ports;
  for (int i = 0; i < ComboBoxComPortAux->count(); ++i)
    ports.push_back({ComboBoxComPortAux->itemText(i).toStdString(), {}});
  // A negative result, for a port that is not listed, becomes the first entry.
  ComboBoxComPort->setCurrentIndex(std::max(0, FindSerialPort(ports, ProfilePort)));
  // setCurrentIndex emits nothing when the index does not change, so the device list is aligned
  // explicitly.
  ComboBoxComPortChange();
}

void TFormSchPLCSer::FillComPorts() {
  // Adding the first item to an empty combo box changes its current index; without the blocker the
  // change handler would run while the two lists differ in length.
  const QSignalBlocker quiet(ComboBoxComPort);
  ComboBoxComPort->clear();
  ComboBoxComPortAux->clear();
  // Both lists grow in the same pass, which is what makes one index valid for both.
  for (const SerialPortEntry& p : ListSerialPorts(SysRoot)) {
    ComboBoxComPort->addItem(QString::fromStdString(p.Display));
    ComboBoxComPortAux->addItem(QString::fromStdString(p.Name));
  }
  ComboBoxComPort->setCurrentIndex(ComboBoxComPort->count() > 0 ? 0 : -1);
  ComboBoxComPortAux->setCurrentIndex(ComboBoxComPort->currentIndex());
  ComboBoxComPort->setVisible(RadioButtonCPSch->isChecked());
}

// Showing the list is also what makes Search use it: there is no separate flag for a chosen port.
void TFormSchPLCSer::RadioButtonCPSchClick() { ComboBoxComPort->show(); }

void TFormSchPLCSer::RadioButtonCPDefClick() { ComboBoxComPort->hide(); }

void TFormSchPLCSer::ComboBoxComPortChange() {
  ComboBoxComPortAux->setCurrentIndex(ComboBoxComPort->currentIndex());
}

// The colour only informs while typing; a bad value is turned away in TvBtnPanel1OkClick.
void TFormSchPLCSer::EditSchPLCTimeOutChange() { ColourByRange(EditSchPLCTimeOut, kTimeOut); }
void TFormSchPLCSer::EditSchPLCRetryChange() { ColourByRange(EditSchPLCRetry, kRetry); }
void TFormSchPLCSer::EditSchPLCSNoChange() { ColourByRange(EditSchPLCSNo, kStation); }
void TFormSchPLCSer::EditSchPLCENoChange() { ColourByRange(EditSchPLCENo, kStation); }

// The checks come before the first assignment, so a refused value leaves the stored range, the
// resends and the timer as they were.
void TFormSchPLCSer::TvBtnPanel1OkClick() {
  const int timeOut = EditValue(EditSchPLCTimeOut), retry = EditValue(EditSchPLCRetry);
  if (!kTimeOut.Holds(timeOut)) {
    EditSchPLCTimeOut->setFocus();
    return;
  }
  if (!kRetry.Holds(retry)) {
    EditSchPLCRetry->setFocus();
    return;
  }
  if (!GroupBoxSTNo->isHidden()) {
    const int first = EditValue(EditSchPLCSNo), last = EditValue(EditSchPLCENo);
    if (!kStation.Holds(first)) {
      EditSchPLCSNo->setFocus();
      return;
    }
    // Equal ends are accepted and mean a single station, such as 5 to 5; 20 to 5 is refused with
    // the focus on the end edit.
    if (!kStation.Holds(last) || last < first) {
      EditSchPLCENo->setFocus();
      return;
    }
    FirstStation = first;
    LastStation = last;
  }
  plc_.ProbeRetry = retry;
  // A host without timers simply gets no new period. A time-out of 2 gives 200 ms, and the
  // largest, 99, gives 9900 ms.
  if (ModelTimers* timers = plc_.Host().timers)
    timers->SetInterval(LinkTimer::Clock, uint32_t(timeOut) * kTimeOutUnitMs);
  accept();
}

void TFormSchPLCSer::ShowStationRangeOnly(bool rangeOnly) {
  for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox4}) g->setVisible(!rangeOnly);
  // Leaving the mode hides both station groups for now; UpdateGroups on the next show brings back
  // what the series and port call for.
  GroupBox3->setVisible(false);
  GroupBoxSTNo->setVisible(rangeOnly);
}

ProbeSearch TFormSchPLCSer::Search() const {
  ProbeSearch s;
  s.plan.series = RadioButtonVks->isChecked() ? ProbeSeries::Vks : ProbeSeries::Vke;
  s.plan.port0 = RadioButtonP0->isChecked();
  s.plan.stationRange = !GroupBoxSTNo->isHidden();
  if (s.plan.stationRange) {
    s.plan.firstStation = FirstStation;
    s.plan.lastStation = LastStation;
  }
  // Only a shown list with an entry selected names a device; otherwise portDevice keeps its
  // initial value.
  if (!ComboBoxComPort->isHidden() && ComboBoxComPortAux->currentIndex() >= 0)
    s.portDevice = ComboBoxComPortAux->currentText().toStdString();
  return s;
}
