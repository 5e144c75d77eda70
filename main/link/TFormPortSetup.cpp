/*
 * Edits the communication settings of one controller port, chosen by Port and Port2H, which must
 * be set before the dialog is shown. Showing it runs FormActivate, which reads the port's
 * registers into the controls and notes in unreadAtOpening_ those that could not be read. OK
 * checks the choices, collects the changed words in a PlannedWrites, sends them and writes the
 * parameter word last, moving the PC's own port along when asked. Registers noted as unread are
 * left unwritten, so values that were never really shown do not reach the controller.
 */
#include "link/TFormPortSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "link/DialogButtons.h"
#include "link/LinkFormsHost.h"
#include "link/LinkPortMove.h"
#include "link/OemPortDefaults.h"
#include "link/ReadsGiven.h"
#include "link/TFormLink.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "tvwin/Comm.h"

using namespace port_params;

namespace {

constexpr int kCaption = 4470;     // "通讯参数设定"
constexpr int kUnfinished = 4471;  // "参数设定未完成,请重新设定!"
constexpr int kPcBaud = 4472;      // the PC's port can't take that rate
constexpr int kLinkBreaks = 4473;  // protocol or modem would end the current link
constexpr int kDone = 4474;        // "通讯参数设定完成!"
constexpr int kReadFailed = 4271;  // "读回PLC缓存器失败!"
// The PC's port would not open again: reported as opening a link reports it.
constexpr int kPortFailed = 1117, kPortFailedCaption = 1023;
constexpr int kProtocolEntries[] = {4330, 4331, 4332};
// Matched as text against the chosen list entry, so the spelling must be the one BaudList gives.
constexpr const char* kPcBauds[] = {"300",  "600",   "1200",  "2400",  "4800",
                                    "9600", "19200", "38400", "57600", "115200"};

QString Str(int id) { return FromGbk(LoadStr(id)); }

bool ReadWord(const char* ref, uint16_t& word) { return PLC->ReadRegisters(ref, &word, true, false, 1); }

// A word written with its reply awaited; one the controller did not take is told.
void WriteWord(const char* ref, uint16_t value) { PLC->TellNotTaken(PLC->WriteRegister(ref, value, false)); }

// An empty or non-numeric field counts as 0: " 12 " gives 12, "abc" gives 0. PlanTimings passes
// the result on without telling the user.
int NumberOf(const QLineEdit* edit) {
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  return ok ? v : 0;
}

QComboBox* NewBox(QWidget* owner, const char* name) {
  auto* box = new QComboBox(owner);
  box->setObjectName(name);
  return box;
}

QLineEdit* NewEdit(QWidget* owner, const char* name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

TFormPortSetup::TFormPortSetup(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPortSetup");
  ComboBoxBaudRate = NewBox(this, "ComboBoxBaudRate");
  ComboBoxParity = NewBox(this, "ComboBoxParity");
  ComboBoxDataBit = NewBox(this, "ComboBoxDataBit");
  ComboBoxStopBit = NewBox(this, "ComboBoxStopBit");
  // The order of the entries carries meaning, because PortChoice and ChosenLine work with indexes:
  // parity 1 is odd and 2 even, data bits 1 is 8 bits, stop bits 1 is two.
  for (int id : {4340, 4341, 4342}) ComboBoxParity->addItem(Str(id));
  for (int id : {4345, 4346}) ComboBoxDataBit->addItem(Str(id));
  for (int id : {4347, 4349}) ComboBoxStopBit->addItem(Str(id));
  CheckBoxLink = new QCheckBox(QString::fromUtf8("本埠用于程序编辑,请同步变更PC通讯参数"), this);
  CheckBoxLink->setObjectName("CheckBoxLink");
  EditRxDelay = NewEdit(this, "EditRxDelay");
  EditTxDelay = NewEdit(this, "EditTxDelay");
  EditRxDetect = NewEdit(this, "EditRxDetect");
  CheckBoxCheckSTNo = new QCheckBox(QString::fromUtf8("外部通讯命令格式不检查站号"), this);
  CheckBoxCheckSTNo->setObjectName("CheckBoxCheckSTNo");
  ComboBoxProtoc = NewBox(this, "ComboBoxProtoc");
  GroupBoxModem = new QGroupBox(QString::fromUtf8("Port_1用于Modem之设定"), this);
  GroupBoxModem->setObjectName("GroupBoxModem");
  RadioButtonNormal = new QRadioButton(QString::fromUtf8("与Modem无关"), GroupBoxModem);
  RadioButtonNormal->setObjectName("RadioButtonNormal");
  RadioButtonCPULink = new QRadioButton(QString::fromUtf8("透过Modem作远程CPU_Link"), GroupBoxModem);
  RadioButtonCPULink->setObjectName("RadioButtonCPULink");
  RadioButtonLadder = new QRadioButton(QString::fromUtf8("透过Modem作远程程序修改"), GroupBoxModem);
  RadioButtonLadder->setObjectName("RadioButtonLadder");
  RadioButtonNormal->setChecked(true);
  auto* modem = new QVBoxLayout(GroupBoxModem);
  for (auto* r : {RadioButtonNormal, RadioButtonCPULink, RadioButtonLadder}) modem->addWidget(r);
  // Over a modem the port runs 8 data bits without parity.
  for (auto* r : {RadioButtonCPULink, RadioButtonLadder})
    connect(r, &QRadioButton::clicked, this, [this] {
      // Tied to clicked, which setChecked in LoadTimings does not emit, so filling the dialog
      // leaves the parity and data bits read from the controller alone.
      ComboBoxDataBit->setCurrentIndex(1);
      ComboBoxParity->setCurrentIndex(0);
    });
  QHBoxLayout* buttons = NewOkCancelRow(this, BitBtnOK, BitBtnCancel);
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });

  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("通讯速率:"), ComboBoxBaudRate);
  form->addRow(QString::fromUtf8("同位检查:"), ComboBoxParity);
  form->addRow(QString::fromUtf8("资料位:"), ComboBoxDataBit);
  form->addRow(QString::fromUtf8("停止位:"), ComboBoxStopBit);
  form->addRow(CheckBoxLink);
  form->addRow(QString::fromUtf8("回复延迟时间(mS):"), EditRxDelay);
  form->addRow(QString::fromUtf8("传送延迟时间(x10mS):"), EditTxDelay);
  form->addRow(QString::fromUtf8("接收错误侦测时间(x10mS):"), EditRxDetect);
  form->addRow(CheckBoxCheckSTNo);
  form->addRow(QString::fromUtf8("通讯协议:"), ComboBoxProtoc);
  auto* all = new QVBoxLayout(this);
  // Makes the window follow its layout, so it shrinks and grows as the load methods hide and show
  // rows for the port at hand.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(form);
  all->addWidget(GroupBoxModem);
  all->addLayout(buttons);
}

void TFormPortSetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Filling happens at showing and not in the constructor, because the shared dialog can be shown
  // again for another port or controller.
  FormActivate();
}

bool TFormPortSetup::Newer() const { return PLC->CPUType() >= kNewerFamily; }

PortKind TFormPortSetup::Kind() const {
  // Without a project in memory the OS version counts as 0.
  return {Newer(), Port, Port2H != 0, PLC->ProjectMem ? PLC->ProjectMem->OSVersion : uint16_t(0)};
}

// Port2H is not looked at here; LoadParams adds that test before it ticks CheckBoxLink.
bool TFormPortSetup::OnConnectionsPort() const { return Newer() && PLC->PortNo == Port; }

void TFormPortSetup::FormActivate() {
  setWindowTitle(QString("%1 - Port%2").arg(Str(kCaption)).arg(Port));
  // The order of the steps matters. The OEM's default word is written first so that LoadParams
  // reads it back. ApplyOemParamFix comes after LoadParams, which enables the boxes again, and
  // ApplyOemProtocol comes last because it overrides the entry LoadProtocol selects.
  ApplyOemParamDefault();
  unreadAtOpening_.clear();
  shortAtOpening_ = false;
  // A word the controller refused or did not give is told once for all, a
  // short reply with the others.
  const ReadTellMark mark;
  PLC->TellUnansweredRead([this] {
    LoadParams();
    ApplyOemParamFix();
    LoadTimings();
    LoadProtocol();
    // True only when each ShownWord call of this opening got its word.
    return unreadAtOpening_.empty();
  });
  // ShownWord only flags a short reply; it is told here, once, and only if no other message has
  // come up since mark was made.
  if (shortAtOpening_ && !mark.Told()) PLC->ReportLinkFailure();
  ApplyOemProtocol();
}

uint16_t TFormPortSetup::ShownWord(const char* ref) {
  uint16_t word = 0;
  const ReadTellMark mark;
  if (ReadWord(ref, word)) return word;
  // The caller still gets a value to display, but the entry made here keeps BitBtnOKClick from
  // writing this register.
  unreadAtOpening_.insert(ref);
  // A reply short of the word, which the link let pass (no warning digit).
  if (!mark.Told() && PLC->ErrorDigit == 0) shortAtOpening_ = true;
  return word;
}

void TFormPortSetup::ApplyOemParamDefault() {
  if (!OemPortDefaults) return;
  // A result of 0 means the OEM file sets no word for this port, and the register is left alone.
  const int para = OemPortFile::Load(OemNumber).ParaToWrite(Port);
  // The OEM's word goes to port 2's ordinary register, also for 2 (H).
  if (para != 0) WriteWord(RegistersOf(Port, false).param, uint16_t(para));
}

void TFormPortSetup::LoadParams() {
  // The protocol list is filled here, ahead of LoadProtocol, which selects an entry in it. It is
  // rebuilt at each opening because the third entry depends on the CPU type, and this also drops
  // an OEM text put into entry 0 earlier.
  ComboBoxProtoc->clear();
  for (int i = 0; i < (PLC->CPUType() >= kTwoBitProtocol ? 3 : 2); ++i)
    ComboBoxProtoc->addItem(Str(kProtocolEntries[i]));
  ComboBoxBaudRate->clear();
  // The rates on offer depend on the port kind. The baud index in PortChoice counts within this
  // list, so it has to be filled before the decoded index is set.
  for (const BaudEntry& e : BaudList(Kind())) ComboBoxBaudRate->addItem(e.text);
  // On port 0 only the rate can be chosen; the other three boxes show their values but stay
  // disabled.
  for (auto* box : {ComboBoxParity, ComboBoxDataBit, ComboBoxStopBit}) box->setEnabled(Port != 0);
  const PortChoice choice = DecodeWord(Kind(), ShownWord(RegistersOf(Port, Port2H != 0).param));
  ComboBoxBaudRate->setCurrentIndex(choice.baud);
  ComboBoxParity->setCurrentIndex(choice.parity);
  ComboBoxDataBit->setCurrentIndex(choice.dataBits);
  ComboBoxStopBit->setCurrentIndex(choice.stopBits);
  CheckBoxLink->setChecked(OnConnectionsPort() && Port2H == 0);
  CheckBoxLink->setVisible(PLC->Medium == lmSerial || PLC->Medium == lmModem);
}

void TFormPortSetup::ApplyOemParamFix() {
  const bool fixed = OemPortDefaults && OemPortFile::Load(OemNumber).ParaFixed(Port);
  ComboBoxBaudRate->setEnabled(!fixed);
  // Port 0 is left out, as enabling these boxes here would undo the lock LoadParams has just set.
  if (Port != 0)
    for (auto* box : {ComboBoxParity, ComboBoxDataBit, ComboBoxStopBit}) box->setEnabled(!fixed);
}

void TFormPortSetup::LoadTimings() {
  const bool newer = Newer();
  for (auto* edit : {EditRxDelay, EditTxDelay, EditRxDetect}) edit->setVisible(newer);
  GroupBoxModem->setVisible(newer && Port == 1);
  // Older controllers end here with the timing fields and the modem group hidden and none of their
  // registers read.
  if (!newer) return;
  const PortRegisters regs = RegistersOf(Port, Port2H != 0);
  const std::pair<QLineEdit*, RegByte> timings[] = {
      {EditRxDelay, regs.rxDelay}, {EditTxDelay, regs.txDelay}, {EditRxDetect, regs.rxDetect}};
  // A null register means the port has no such timing, and its field is hidden. A timing fills one
  // byte of its word, picked by at.high, so two fields may come from the same register.
  for (const auto& [edit, at] : timings) {
    edit->setVisible(at.reg != nullptr);
    if (at.reg) edit->setText(QString::number(ByteOf(ShownWord(at.reg), at.high)));
  }
  if (Port != 1) return;
  // Use 1 is CPU link and 2 is ladder editing; any other value shows as no modem. PlanFlags writes
  // the same numbers back.
  const int use = ModemUse(ShownWord(kModemRegister));
  (use == 1 ? RadioButtonCPULink : use == 2 ? RadioButtonLadder : RadioButtonNormal)->setChecked(true);
}

void TFormPortSetup::LoadProtocol() {
  const uint16_t word = ShownWord(kProtocolRegister);
  const bool newer = Newer();
  CheckBoxCheckSTNo->setVisible(newer);
  ComboBoxProtoc->setVisible(newer && Port != 0);
  if (!newer) return;
  // The station check flag is a single byte, and the box is ticked only when it is exactly 1.
  const RegByte check = RegistersOf(Port, Port2H != 0).stationCheck;
  CheckBoxCheckSTNo->setChecked(ByteOf(ShownWord(check.reg), check.high) == 1);
  ComboBoxProtoc->setCurrentIndex(Port == 0 ? 0 : ProtocolEntry(word, Port, PLC->CPUType()));
}

void TFormPortSetup::ApplyOemProtocol() {
  // Enabled first, because the same dialog may have been locked for another port at an earlier
  // opening.
  ComboBoxProtoc->setEnabled(true);
  if (!OemPortDefaults) return;
  const OemPortFile oem = OemPortFile::Load(OemNumber);
  const OemPortFile::Port& port = oem.ports[Port];
  // An item of -1 keeps the entry read from the controller; any other replaces it on screen, and
  // it reaches the controller only with OK.
  if (port.protoItem != -1) ComboBoxProtoc->setCurrentIndex(port.protoItem);
  if (port.protoItemFix) ComboBoxProtoc->setEnabled(false);
  if (!oem.protoMsg.empty() && ComboBoxProtoc->count() > 0) {
    ComboBoxProtoc->setItemText(0, FromGbk(oem.protoMsg));
    if (ComboBoxProtoc->currentIndex() < 0) ComboBoxProtoc->setCurrentIndex(0);
  }
}

void TFormPortSetup::Refuse(int textId, QWidget* control) {
  control->setFocus();
  WarningBox(textId, kCaption);
}

void TFormPortSetup::BitBtnOKClick() {
  // The port that carries the link may not switch to another protocol or to modem use, as either
  // would cut off the writes that follow. Hidden controls are not tested, since the user could not
  // have set them.
  if (OnConnectionsPort()) {
    if (ComboBoxProtoc->isVisible() && ComboBoxProtoc->currentIndex() > 0)
      return Refuse(kLinkBreaks, ComboBoxProtoc);
    if (GroupBoxModem->isVisible() && !RadioButtonNormal->isChecked())
      return Refuse(kLinkBreaks, RadioButtonCPULink->isChecked() ? RadioButtonCPULink : RadioButtonLadder);
  }
  // Every choice is checked before anything is read or written.
  const int word = ParamWord();
  // ParamWord has already told the user what is wrong; the dialog stays open with nothing sent.
  if (word < 0) return;
  // A link that has ended takes nothing.
  if (!PLC->Connected() || PLC->Medium == lmNone) {
    PLC->ReportLinkFailure();
    return reject();
  }
  // The former state is kept and put back below, so a monitor that was already paused stays
  // paused. The returns above come before this point and need no restoring.
  const bool paused = PLC->MonitorPaused;
  PLC->MonitorPaused = true;  // no monitoring round between the reads and writes
  // Every word written is read first; one whose read failed, now or when the
  // dialog opened, is not written.
  PlannedWrites writes;
  // A copy, so a read that fails during this OK blocks its register for this attempt only; a
  // further OK starts again from the failures of the opening.
  writes.unread = unreadAtOpening_;
  if (Newer()) {
    PlanProtocol(writes);
    PlanTimings(writes);
    PlanFlags(writes);
  }
  // The parameter word goes last: on the link's own port the link moves with it.
  bool taken = std::all_of(writes.words.begin(), writes.words.end(), [](const auto& w) {
    // all_of stops at the first word the controller does not take: later words and the parameter
    // word are then not sent, while those already written stay. An empty plan counts as taken,
    // which lets older controllers go straight to the parameter word.
    return PLC->TellNotTaken(PLC->WriteRegister(w.first.c_str(), w.second, false));
  });
  const char* param = RegistersOf(Port, Port2H != 0).param;
  // If this word could not be read at opening, the line boxes do not show the port's real setting,
  // and writing them would replace it with a guess.
  const bool paramShown = unreadAtOpening_.count(param) == 0;
  PortMove move = PortMove::NotTaken;
  if (taken && !paramShown) {
    move = PortMove::Kept;  // nothing of the port's line was written: it stays as it was
  } else if (taken) {
    TComm* comm = LinkForms() ? LinkForms()->Comm() : nullptr;
    // A ticked box that is hidden does not count: over a medium other than serial or modem the
    // word is simply written and the PC's port stays as it is.
    if (CheckBoxLink->isVisible() && CheckBoxLink->isChecked() && comm != nullptr)
      move = MoveLinkPort(*comm, param, uint16_t(word), ChosenLine());
    else
      move = PLC->TellNotTaken(PLC->WriteRegister(param, uint16_t(word), false)) ? PortMove::Kept
                                                                                 : PortMove::NotTaken;
    // Only Moved and Kept count as success; any other result suppresses the done text.
    taken = move == PortMove::Moved || move == PortMove::Kept;
  }
  // The connection manager's profile follows the PC's port, so the next link opens alike.
  LinkIniInf* profile = FormLink ? FormLink->SelectedProfile() : nullptr;
  if (move == PortMove::Moved && profile != nullptr) StoreLine(ChosenLine(), *profile);
  // The status read after the words is told before the done text, which
  // claims the words alone.
  if (taken && Newer()) PLC->TellNotAnswered(PLC->ReadStatusAtStation());
  // Needs both conditions: with a register left out as unread, the warning below appears in place
  // of the done text, even if each word sent was taken.
  if (taken && writes.unread.empty()) InformationBox(kDone, kCaption);
  PLC->MonitorPaused = paused;
  if (!writes.unread.empty()) WarningBox(kReadFailed, kCaption);
  if (move == PortMove::PcPortShut) {
    // Returns without closing, so the user has the dialog with the rate box in focus after the
    // message.
    ComboBoxBaudRate->setFocus();
    ErrorBox(kPortFailed, kPortFailedCaption);
    return;
  }
  // Nothing more to do here once the link has ended.
  if (taken || PLC->Medium == lmNone) accept();
}

// Returns the register word for the chosen line, or a negative number. In the negative case Refuse
// has already shown the message and set the focus, so the caller just stops.
int TFormPortSetup::ParamWord() {
  if (ComboBoxBaudRate->currentIndex() < 0) return Refuse(kUnfinished, ComboBoxBaudRate), -1;
  const QString baud = ComboBoxBaudRate->currentText();
  if (OnConnectionsPort() && CheckBoxLink->isChecked() &&
      std::none_of(std::begin(kPcBauds), std::end(kPcBauds), [&](const char* b) { return baud == b; }))
    return Refuse(kPcBaud, ComboBoxBaudRate), -1;
  for (auto* box : {ComboBoxParity, ComboBoxDataBit, ComboBoxStopBit})
    if (box->currentIndex() < 0) return Refuse(kUnfinished, box), -1;
  const PortChoice choice{ComboBoxBaudRate->currentIndex(), ComboBoxParity->currentIndex(),
                          ComboBoxDataBit->currentIndex(), ComboBoxStopBit->currentIndex()};
  const int word = EncodeWord(Kind(), choice);
  if (word < 0) Refuse(kUnfinished, ComboBoxBaudRate);
  return word;
}

PcLine TFormPortSetup::ChosenLine() const {
  // Turns list indexes into the PC's line settings. "19200" with parity 2, data bits 1 and stop
  // bits 0 gives 19200 baud, even, 8 bits, one stop bit. A rate text that is not a number falls
  // back to 9600.
  bool ok = false;
  const int baud = ComboBoxBaudRate->currentText().toInt(&ok);
  const int parity = ComboBoxParity->currentIndex();
  return {uint32_t(ok ? baud : 9600),
          parity == 1   ? TParity::Odd
          : parity == 2 ? TParity::Even
                        : TParity::None,
          ComboBoxDataBit->currentIndex() == 1 ? TByteSize::_8 : TByteSize::_7,
          ComboBoxStopBit->currentIndex() == 1 ? TStopBits::_2 : TStopBits::_1};
}

void TFormPortSetup::PlannedWrites::Change(const char* ref, const std::function<uint16_t(uint16_t)>& change) {
  // Plans a change to a register without writing it. A register already planned is changed in its
  // planned value, not read again, so changes to both bytes of one word add up and go out as one
  // write. Reading anew would bring back the old word and lose the first change.
  if (unread.count(ref) > 0) return;
  for (auto& [planned, value] : words)
    if (planned == ref) {
      value = change(value);
      return;
    }
  uint16_t word = 0;
  if (!ReadWord(ref, word)) {
    // Noted so that later changes to the same register are skipped too, and so that the user gets
    // the read warning at the end.
    unread.insert(ref);
    return;
  }
  // The order of first mention here is the order in which BitBtnOKClick writes.
  words.emplace_back(ref, change(word));
}

void TFormPortSetup::PlanProtocol(PlannedWrites& writes) {
  // One register holds the protocol choice of several ports, so its current word is read and
  // altered for Port instead of being built from scratch.
  writes.Change(kProtocolRegister, [this](uint16_t word) {
    return ChangeProtocol(word, Port, ComboBoxProtoc->currentIndex(), PLC->CPUType());
  });
}

void TFormPortSetup::PlanTimings(PlannedWrites& writes) {
  const PortRegisters regs = RegistersOf(Port, Port2H != 0);
  const std::pair<QLineEdit*, RegByte> timings[] = {
      {EditRxDelay, regs.rxDelay}, {EditTxDelay, regs.txDelay}, {EditRxDetect, regs.rxDetect}};
  for (const auto& timing : timings) {
    const RegByte at = timing.second;
    const int value = NumberOf(timing.first);
    // Capturing by reference is sound because Change calls the function before it returns and does
    // not store it. Timings the port lacks have no register and are passed over.
    if (at.reg) writes.Change(at.reg, [&](uint16_t word) { return WithByte(word, at.high, value); });
  }
}

void TFormPortSetup::PlanFlags(PlannedWrites& writes) {
  const RegByte check = RegistersOf(Port, Port2H != 0).stationCheck;
  const int noCheck = CheckBoxCheckSTNo->isChecked() ? 1 : 0;
  // If this byte shares a register with a timing, the change lands on the word PlanTimings has
  // already planned.
  writes.Change(check.reg, [&](uint16_t word) { return WithByte(word, check.high, noCheck); });
  // Only port 1 has a modem setting, so other ports must leave this register alone.
  if (Port != 1) return;
  const int use = RadioButtonCPULink->isChecked() ? 1 : RadioButtonLadder->isChecked() ? 2 : 0;
  writes.Change(kModemRegister, [use](uint16_t word) { return WithModemUse(word, use); });
}

TFormPortSetup* PortSetupForm() {
  static TFormPortSetup* form = nullptr;
  if (!form) {
    form = new TFormPortSetup(LinkFormsOwner());
    // Clears the static pointer when the owner destroys the dialog, so the next call makes a new
    // one instead of returning a dead one.
    QObject::connect(form, &QObject::destroyed, [] { form = nullptr; });
  }
  return form;
}
