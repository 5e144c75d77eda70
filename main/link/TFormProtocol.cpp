#include "link/TFormProtocol.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/DialogButtons.h"
#include "link/LinkFormsHost.h"
#include "link/OemPortDefaults.h"
#include "link/core/PortParams.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"

using namespace port_params;

namespace {

constexpr int kCaption = 1200;        // "通讯协议设定"
constexpr int kConnectionAsk = 1209;  // Modbus on the port of the current link
constexpr int kDone = 1210;           // "设定完成!"
constexpr int kReadFailed = 4271;     // "读回PLC缓存器失败!"
constexpr int kEntries[] = {4330, 4331, 4332};
constexpr uint16_t kUpperPortsOs = 1024;

}  // namespace

TFormProtocol::TFormProtocol(QWidget* owner) : QDialog(owner) {
  setObjectName("FormProtocol");
  setWindowTitle(QString::fromUtf8("通讯协议"));
  auto* form = new QFormLayout;
  for (int i = 0; i < 4; ++i) {
    ComboBoxPort[i] = new QComboBox(this);
    ComboBoxPort[i]->setObjectName(QString("ComboBoxPort%1").arg(i + 1));
    ComboBoxPort[i]->setMinimumWidth(200);
    form->addRow(QString("Port%1:").arg(i + 1), ComboBoxPort[i]);
  }
  QHBoxLayout* buttons = NewOkCancelRow(this, BitBtnOK, BitBtnCancel);
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(form);
  all->addLayout(buttons);
}

void TFormProtocol::EnableUpperPorts(uint16_t osVersion) {
  ComboBoxPort[2]->setEnabled(osVersion >= kUpperPortsOs);
  ComboBoxPort[3]->setEnabled(osVersion >= kUpperPortsOs);
}

void TFormProtocol::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormProtocol::FormActivate() {
  const uint16_t cpu = PLC->CPUType();
  for (QComboBox* box : ComboBoxPort) {
    box->clear();
    for (int i = 0; i < (cpu >= kTwoBitProtocol ? 3 : 2); ++i) box->addItem(FromGbk(LoadStr(kEntries[i])));
  }
  uint16_t word = 0;
  // An unread word is 0, every port at its first entry; told once.
  wordShown_ = PLC->TellUnansweredRead(
      [&word] { return PLC->ReadRegisters(kProtocolRegister, &word, true, false, 1); });
  for (int p = 1; p <= 4; ++p) ComboBoxPort[p - 1]->setCurrentIndex(ProtocolEntry(word, p, cpu));
  if (!OemPortDefaults) return;
  const OemPortFile oem = OemPortFile::Load(OemNumber);
  for (int p = 1; p <= 4; ++p) {
    QComboBox* box = ComboBoxPort[p - 1];
    if (oem.ports[p].protoItem != -1) box->setCurrentIndex(oem.ports[p].protoItem);
    if (oem.ports[p].protoItemFix) box->setEnabled(false);
    if (oem.protoMsg.empty()) continue;
    box->setItemText(0, FromGbk(oem.protoMsg));
    if (box->currentIndex() < 0) box->setCurrentIndex(0);
  }
}

void TFormProtocol::BitBtnOKClick() {
  // The word is built from every port's box: with boxes that never showed the
  // controller's protocols, the other ports' would be written as the first entry.
  if (!wordShown_) {
    if (!PLC->Connected() || PLC->Medium == lmNone) {
      PLC->ReportLinkFailure();
      return reject();
    }
    WarningBox(kReadFailed, kCaption);
    return;
  }
  int entries[4];
  for (int i = 0; i < 4; ++i) entries[i] = ComboBoxPort[i]->currentIndex();
  const uint16_t word = BuildProtocolWord(entries, PLC->CPUType());
  const int linkPort = PLC->PortNo;
  const bool linkLeaves = linkPort >= 1 && linkPort <= 4 && entries[linkPort - 1] > 0;
  if (linkLeaves) {
    QComboBox* box = ComboBoxPort[linkPort - 1];
    box->setFocus();
    if (MsgBox(kConnectionAsk, kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  // A link that has ended takes nothing.
  if (!PLC->Connected() || PLC->Medium == lmNone) {
    PLC->ReportLinkFailure();
    return reject();
  }
  // The word is read before it is written: a controller that does not tell
  // it is not written to either.
  uint16_t now = 0;
  if (!PLC->ReadRegisters(kProtocolRegister, &now, true, false, 1)) {
    if (PLC->Medium == lmNone) return reject();
    WarningBox(kReadFailed, kCaption);
    return;
  }
  // The link's own port leaves the protocol the link speaks: its controller
  // may not answer, and the link ends offline without a question.
  const auto write = [word] { return PLC->WriteRegister(kProtocolRegister, word, false); };
  const RequestResult written = linkLeaves ? PLC->Quietly(PLC->ClockPeriod(), true, write) : write();
  if (!PLC->TellNotTaken(written)) {
    if (PLC->Medium == lmNone) reject();
    return;
  }
  MsgBox(kDone, kCaption, MB_OK | MB_ICONINFORMATION);
  accept();
  if (linkLeaves) PLC->EndLinkQuietly();
}

TFormProtocol* ProtocolForm() {
  static TFormProtocol* form = nullptr;
  if (!form) {
    form = new TFormProtocol(LinkFormsOwner());
    QObject::connect(form, &QObject::destroyed, [] { form = nullptr; });
  }
  return form;
}
