/*
 * Builds the controls of the medium pages, fills their lists and connects their signals, then
 * hands them back as structs of bare pointers. The widgets belong to the page passed in, so a
 * struct is good only while that page lives. The modem boxes show and hide their fields through
 * connected handlers, while CheckFields waits for the caller to run it and sends its refusals
 * through RefuseField. The modem and network grids come without a parent, so the caller has to
 * install them.
 */
#include "link/LinkMediumControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "link/core/LinkProfiles.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "widgets/NamedControls.h"

using named_controls::NewButton;
using named_controls::NewLabel;

namespace {

constexpr int kNoModem = 4008, kNoPhone = 1110, kNoDialBack = 1116, kWizardCaption = 1005;
constexpr int kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kComPorts = 64;
// Characters the port box shows: a whole device path of the by-id kind
// ("/dev/serial/by-id/usb-" and the maker's, product's and serial names).
constexpr int kPortPathRoom = 64;

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

QComboBox* PickList(QWidget* owner, const char* name) {
  auto* box = Named(new QComboBox(owner), name);
  box->setEditable(false);
  return box;
}

}  // namespace

// In a line edit the text is selected so that typing replaces it; for another widget, such as the
// modem list, the cast yields null and only the focus moves.
void RefuseField(int textId, int captionId, QWidget* field) {
  WarningBox(textId, captionId);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  field->setFocus();
}

SerialControls NewSerialControls(QWidget* page) {
  SerialControls c{PickList(page, "ComboBoxComPort"), PickList(page, "ComboBoxBaud"),
                   PickList(page, "ComboBoxParity"), PickList(page, "ComboBoxDataBit"),
                   PickList(page, "ComboBoxStopBit")};
  QComboBox* port = c.ComboBoxComPort;
  // The box must become editable first: setCompleter needs the line edit that setEditable makes,
  // and making it brings Qt's default completer along.
  port->setEditable(true);
  // A typed path is taken as typed: no completion that could add to it, no
  // entry made of it.
  port->setCompleter(nullptr);
  port->setInsertPolicy(QComboBox::NoInsert);
  port->setMinimumContentsLength(kPortPathRoom);
  OfferSerialPorts(port, {});
  for (int rate : kBaudRates) c.ComboBoxBaud->addItem(QString::number(rate));
  // Entry i shows the text for number i. The bounds 0-2, 0-3 and 0-2 are the ranges
  // ApplyProfileToComm accepts, so the two places have to change together.
  for (int i = 0; i < 3; ++i) c.ComboBoxParity->addItem(FromGbk(ParityText(i)));
  for (int i = 0; i < 4; ++i) c.ComboBoxDataBit->addItem(FromGbk(DataBitsText(i)));
  for (int i = 0; i < 3; ++i) c.ComboBoxStopBit->addItem(FromGbk(StopBitsText(i)));
  return c;
}

// The text is saved first because clear() empties the edit line too, and signals stay blocked so
// that the refill doesn't pass for a choice. With two devices present the separator is entry 2 and
// COM1 entry 3, so a shown "COM3" is found again at entry 5.
void OfferSerialPorts(QComboBox* box, const std::vector<SerialPortEntry>& present) {
  const QString shown = box->currentText();
  const QSignalBlocker quiet(box);
  box->clear();
  for (const SerialPortEntry& p : present) {
    box->addItem(QString::fromStdString(p.Name));
    box->setItemData(box->count() - 1, QString::fromStdString(p.Display), Qt::ToolTipRole);
  }
  if (!present.empty()) box->insertSeparator(box->count());
  for (int i = 1; i <= kComPorts; ++i) box->addItem(QString("COM%1").arg(i));
  // A path without an entry gives index -1, which clears the edit line, so the text has to be put
  // back after the index is set.
  box->setCurrentIndex(box->findText(shown));
  box->setEditText(shown);
}

void ShowSerialPort(QComboBox* box, const AnsiString& port) {
  const QString text = FromGbk(port);
  box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text));
  box->setEditText(text);
}

AnsiString ChosenSerialPort(const QComboBox* box) { return ToGbk(box->currentText().trimmed()); }

// The handlers copy c, which is only pointers, and keep dialBack as a pointer: the string must
// outlive the page's connections, and each click reads the value it has then.
ModemControls NewModemControls(QWidget* page, const std::vector<AnsiString>& modems,
                               const AnsiString* dialBack, ModemLineEditor editLine) {
  ModemControls c;
  auto* selLabel = new QLabel(QString::fromUtf8("请选择调制解调器的型号"), page);
  c.ComboBoxMODEMSel = PickList(page, "ComboBoxMODEMSel");
  for (const AnsiString& name : modems) c.ComboBoxMODEMSel->addItem(FromGbk(name));
  c.BitBtnMODEMPara = NewButton(page, "BitBtnMODEMPara", "参数设定");
  const auto enable = [c, editLine](int line) { c.BitBtnMODEMPara->setEnabled(line >= 0 && editLine); };
  // Called once by hand because the entries were added before the signal was connected.
  enable(c.ComboBoxMODEMSel->currentIndex());
  QObject::connect(c.ComboBoxMODEMSel, &QComboBox::currentIndexChanged, page, enable);
  QObject::connect(c.BitBtnMODEMPara, &QPushButton::clicked, page, [c, editLine] {
    QComboBox* lines = c.ComboBoxMODEMSel;
    const int line = lines->currentIndex();
    const std::optional<std::vector<AnsiString>> names =
        line >= 0 && editLine ? editLine(line) : std::nullopt;
    if (!names) return;
    // A line whose device is gone keeps its place without a name.
    lines->clear();
    for (const AnsiString& name : *names) lines->addItem(FromGbk(name));
    lines->setCurrentIndex(line < lines->count() ? line : -1);
  });
  c.LabelTelNumber = NewLabel(page, "LabelTelNumber", "电话号码:");
  c.EditTelNumber = Named(new QLineEdit(page), "EditTelNumber");
  c.CheckBoxRecall = Named(new QCheckBox(QString::fromUtf8("使用回拨模式"), page), "CheckBoxRecall");
  c.LabelRecall = NewLabel(page, "LabelRecall", "回拨号码:");
  c.EditRecall = Named(new QLineEdit(page), "EditRecall");
  c.CheckBoxWaitcall = Named(new QCheckBox(QString::fromUtf8("使用被动模式"), page), "CheckBoxWaitcall");
  c.LabelRecall->hide();
  c.EditRecall->hide();
  QObject::connect(c.CheckBoxWaitcall, &QCheckBox::toggled, page,
                   [c, dialBack] { c.CheckBoxWaitcallClick(dialBack); });
  QObject::connect(c.CheckBoxRecall, &QCheckBox::toggled, page,
                   [c, dialBack] { c.CheckBoxRecallClick(dialBack); });

  c.Layout = new QGridLayout;
  c.Layout->addWidget(selLabel, 0, 0, 1, 2);
  c.Layout->addWidget(c.ComboBoxMODEMSel, 1, 0);
  c.Layout->addWidget(c.BitBtnMODEMPara, 1, 1);
  c.Layout->addWidget(c.LabelTelNumber, 2, 0);
  c.Layout->addWidget(c.EditTelNumber, 2, 1);
  c.Layout->addWidget(c.CheckBoxRecall, 3, 0, 1, 2);
  c.Layout->addWidget(c.LabelRecall, 4, 0);
  c.Layout->addWidget(c.EditRecall, 4, 1);
  c.Layout->addWidget(c.CheckBoxWaitcall, 5, 0, 1, 2);
  return c;
}

// The dial-back box keeps its check while hidden. The closing call works out its number field from
// both boxes, so leaving passive mode brings the earlier choice back.
void ModemControls::CheckBoxWaitcallClick(const AnsiString* dialBack) const {
  const bool passive = CheckBoxWaitcall->isChecked();
  CheckBoxRecall->setVisible(!passive);
  LabelTelNumber->setVisible(!passive);
  EditTelNumber->setVisible(!passive);
  CheckBoxRecallClick(dialBack);
}

void ModemControls::CheckBoxRecallClick(const AnsiString* dialBack) const {
  const bool on = CheckBoxRecall->isChecked();
  const bool shown = on && !CheckBoxWaitcall->isChecked();
  LabelRecall->setVisible(shown);
  EditRecall->setVisible(shown);
  // Filled only when empty, so a typed number survives switching the box off and on; this happens
  // even while passive mode hides the field.
  if (on && EditRecall->text().isEmpty() && dialBack) EditRecall->setText(FromGbk(*dialBack));
}

// Stops at the first refusal, so one warning shows at a time. On the passive path, or with the
// dial-back box clear, *dialBack keeps its old value.
bool ModemControls::CheckFields(int captionId, AnsiString* dialBack) const {
  if (ComboBoxMODEMSel->currentIndex() < 0) {
    RefuseField(kNoModem, captionId, ComboBoxMODEMSel);
    return false;
  }
  if (CheckBoxWaitcall->isChecked()) return true;  // a passive line dials nobody
  if (EditTelNumber->text().isEmpty()) {
    RefuseField(kNoPhone, kWizardCaption, EditTelNumber);
    return false;
  }
  if (CheckBoxRecall->isChecked()) {
    if (EditRecall->text().isEmpty()) {
      RefuseField(kNoDialBack, kWizardCaption, EditRecall);
      return false;
    }
    if (dialBack) *dialBack = ToGbk(EditRecall->text());
  }
  return true;
}

// The radio buttons are children of the group box, which makes them exclude each other. Neither is
// checked here, so the protocol is the caller's to set.
NetworkControls NewNetworkControls(QWidget* page) {
  NetworkControls c;
  c.GroupBoxProtocol = Named(new QGroupBox(QString::fromUtf8("通讯协议"), page), "GroupBoxProtocol");
  c.RadioButtonTCP =
      Named(new QRadioButton(QString::fromUtf8("TCP(连结导向式传输)"), c.GroupBoxProtocol), "RadioButtonTCP");
  c.RadioButtonUDP =
      Named(new QRadioButton(QString::fromUtf8("UDP(无连结式传输)"), c.GroupBoxProtocol), "RadioButtonUDP");
  auto* protocols = new QVBoxLayout(c.GroupBoxProtocol);
  protocols->addWidget(c.RadioButtonTCP);
  protocols->addWidget(c.RadioButtonUDP);
  c.LabelIP = NewLabel(page, "LabelIP", "网络地址:");
  c.ComboBoxIP = Named(new QComboBox(page), "ComboBoxIP");
  c.ComboBoxIP->setEditable(true);
  c.LabelPort = NewLabel(page, "LabelPort", "连接埠编号:");
  c.EditPort = Named(new QLineEdit("500", page), "EditPort");
  c.Layout = new QGridLayout;
  c.Layout->addWidget(c.GroupBoxProtocol, 0, 0, 1, 2);
  c.Layout->addWidget(c.LabelIP, 1, 0);
  c.Layout->addWidget(c.ComboBoxIP, 1, 1);
  c.Layout->addWidget(c.LabelPort, 2, 0);
  c.Layout->addWidget(c.EditPort, 2, 1);
  return c;
}
