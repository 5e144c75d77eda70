/*
 * Edits one connection profile through a station field and a stack of three pages: serial, modem
 * and network. FillFrom picks the page by the profile's type and loads its fields, BitBtnOKClick
 * checks the station and the page on show, and StoreInto reads the fields back. The dialog keeps
 * no copy of the profile, and StoreInto chooses its branch by the type of the profile it is given.
 * That has to be the type FillFrom saw, or the fields of a page never filled are stored.
 */
#include "link/TFormLinkEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <string>

#include "link/LinkMediumControls.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/NamedControls.h"

using named_controls::NewButton;
using named_controls::NewLabel;

namespace {

constexpr int kBadStation = 4007, kEditorCaption = 4350;
constexpr int kPortTooLong = 4278;  // "通讯端口名称最多%d个字符!"

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// Selects the entry showing text; a value the list lacks (a rate the
// detection found) is added, so OK keeps it.
void SelectText(QComboBox* box, const QString& text) {
  int at = box->findText(text);
  if (at < 0 && !text.isEmpty()) {
    box->addItem(text);
    at = box->count() - 1;
  }
  box->setCurrentIndex(at);
}

// An index the list doesn't have leaves the box blank instead of showing a setting the profile
// doesn't hold.
void SelectIndex(QComboBox* box, int index) {
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}  // namespace

// Only the pointer dialBack is kept, so the text behind it must outlive the dialog. The modem
// names and the line editor are moved into members first, because MakeModemPage passes them on.
TFormLinkEdit::TFormLinkEdit(std::vector<AnsiString> modems, const std::vector<SerialPortEntry>& ports,
                             AnsiString* dialBack, ModemLineEditor editLine, QWidget* owner)
    : QDialog(owner), modems_(std::move(modems)), dialBack_(dialBack), editLine_(std::move(editLine)) {
  setObjectName("FormLinkEdit");
  setWindowTitle(QString::fromUtf8("联机组态编辑"));
  LabelSTNo = NewLabel(this, "LabelSTNo", "PLC工作站号码");
  EditNum = Named(new QLineEdit(this), "EditNum");
  PageControlMain = Named(new QStackedWidget(this), "PageControlMain");
  TabSheetRS232 = MakeSerialPage();
  // Needs ComboBoxComPort, which MakeSerialPage has just set.
  OfferSerialPorts(ComboBoxComPort, ports);
  TabSheetMODEM = MakeModemPage();
  TabSheetInternet = MakeNetworkPage();
  PageControlMain->addWidget(TabSheetRS232);
  PageControlMain->addWidget(TabSheetMODEM);
  PageControlMain->addWidget(TabSheetInternet);
  BitBtnOK = NewButton(this, "BitBtnOK", "确定");
  BitBtnOK->setDefault(true);
  BitBtnCancel = NewButton(this, "BitBtnCancel", "取消");
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* station = new QHBoxLayout;
  station->addWidget(LabelSTNo);
  station->addWidget(EditNum);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  auto* column = new QVBoxLayout(this);
  column->addLayout(station);
  column->addWidget(PageControlMain);
  column->addLayout(buttons);
}

QWidget* TFormLinkEdit::MakeSerialPage() {
  auto* page = Named(new QWidget(this), "TabSheetRS232");
  const SerialControls c = NewSerialControls(page);
  ComboBoxComPort = c.ComboBoxComPort;
  ComboBoxBaud = c.ComboBoxBaud;
  ComboBoxParity = c.ComboBoxParity;
  ComboBoxDataBit = c.ComboBoxDataBit;
  ComboBoxStopBit = c.ComboBoxStopBit;
  auto* form = new QFormLayout(page);
  form->addRow(QString::fromUtf8("通讯端口编号"), ComboBoxComPort);
  form->addRow(QString::fromUtf8("通讯速率"), ComboBoxBaud);
  form->addRow(QString::fromUtf8("同位检查"), ComboBoxParity);
  form->addRow(QString::fromUtf8("资料位数"), ComboBoxDataBit);
  form->addRow(QString::fromUtf8("停止位数"), ComboBoxStopBit);
  return page;
}

QWidget* TFormLinkEdit::MakeModemPage() {
  auto* page = Named(new QWidget(this), "TabSheetMODEM");
  // The whole set of modem controls is kept, unlike those of the other two pages, because its own
  // methods later handle the check boxes and test the fields.
  modem_ = NewModemControls(page, modems_, dialBack_, editLine_);
  page->setLayout(modem_.Layout);
  ComboBoxMODEMSel = modem_.ComboBoxMODEMSel;
  BitBtnMODEMPara = modem_.BitBtnMODEMPara;
  LabelTelNumber = modem_.LabelTelNumber;
  EditTelNumber = modem_.EditTelNumber;
  CheckBoxRecall = modem_.CheckBoxRecall;
  LabelRecall = modem_.LabelRecall;
  EditRecall = modem_.EditRecall;
  CheckBoxWaitcall = modem_.CheckBoxWaitcall;
  return page;
}

QWidget* TFormLinkEdit::MakeNetworkPage() {
  auto* page = Named(new QWidget(this), "TabSheetInternet");
  const NetworkControls c = NewNetworkControls(page);
  page->setLayout(c.Layout);
  GroupBoxProtocol = c.GroupBoxProtocol;
  RadioButtonTCP = c.RadioButtonTCP;
  RadioButtonUDP = c.RadioButtonUDP;
  LabelIP = c.LabelIP;
  ComboBoxIP = c.ComboBoxIP;
  LabelPort = c.LabelPort;
  EditPort = c.EditPort;
  return page;
}

void TFormLinkEdit::CheckBoxWaitcallClick() { modem_.CheckBoxWaitcallClick(dialBack_); }

void TFormLinkEdit::CheckBoxRecallClick() { modem_.CheckBoxRecallClick(dialBack_); }

void TFormLinkEdit::BitBtnOKClick() {
  // The fallback 256 lies just outside 0-255, so a text that gives no number is refused by the
  // same test as 300 would be, and doesn't pass for a station.
  const int station = LinkNumberOr(ToGbk(EditNum->text()), 256);
  if (station < 0 || station > 255) return RefuseField(kBadStation, kEditorCaption, EditNum);
  // Only the page on show is checked, so fields of a hidden page can't hold up OK.
  if (PageControlMain->currentWidget() == TabSheetMODEM && !modem_.CheckFields(kEditorCaption, dialBack_))
    return;
  // A name that fills the room exactly still passes: with PortRoom 8, eight bytes are accepted and
  // nine refused. With 0 the test is skipped.
  if (PageControlMain->currentWidget() == TabSheetRS232 && PortRoom > 0 &&
      ChosenSerialPort(ComboBoxComPort).size() > PortRoom) {
    MsgBoxStr(Format(LoadStr(kPortTooLong).c_str(), int(PortRoom)), kEditorCaption,
              MB_OK | MB_ICONEXCLAMATION);
    // A combo box has a line edit only while it is editable, so this line depends on the port box
    // staying so.
    ComboBoxComPort->lineEdit()->selectAll();
    ComboBoxComPort->setFocus();
    return;
  }
  accept();
}

void TFormLinkEdit::FillFrom(const LinkIniInf& p) {
  EditNum->setText(QString::number(p.Station));
  if (p.Type == kLinkTypeSerial) {
    ShowSerialPort(ComboBoxComPort, p.Address);
    // A rate of 0 or less becomes an empty text, which SelectText doesn't add to the list; the box
    // then shows no rate, and StoreInto has 9600 as its fallback.
    SelectText(ComboBoxBaud, p.ValueA > 0 ? QString::number(p.ValueA) : QString());
    SelectIndex(ComboBoxParity, p.ValueB);
    SelectIndex(ComboBoxDataBit, p.DataBits);
    SelectIndex(ComboBoxStopBit, p.StopBits);
    PageControlMain->setCurrentWidget(TabSheetRS232);
  } else if (p.Type == kLinkTypeModem) {
    // Unlike a rate, a modem that isn't in the list is not added: findText gives -1 and the box
    // shows none.
    ComboBoxMODEMSel->setCurrentIndex(ComboBoxMODEMSel->findText(FromGbk(p.Address)));
    EditTelNumber->setText(FromGbk(p.Aux0));
    EditRecall->setText(FromGbk(p.Aux1));
    CheckBoxWaitcall->setChecked(p.ValueA == 1);
    CheckBoxRecall->setChecked(p.ValueB == 1);
    // setChecked raises no clicked signal, so the handler is run by hand, after both boxes and
    // both numbers hold the profile's values.
    CheckBoxWaitcallClick();
    PageControlMain->setCurrentWidget(TabSheetMODEM);
  } else {
    (p.Type == kLinkTypeUdp ? RadioButtonUDP : RadioButtonTCP)->setChecked(true);
    ComboBoxIP->setCurrentText(FromGbk(p.Address));
    EditPort->setText(QString::number(p.ValueA));
    PageControlMain->setCurrentWidget(TabSheetInternet);
  }
}

void TFormLinkEdit::StoreInto(LinkIniInf& p) const {
  // The fallback differs from the 256 in BitBtnOKClick because OK has already refused unusable
  // text; 0 matters only if this is called without that check.
  p.Station = LinkNumberOr(ToGbk(EditNum->text()), 0);
  if (p.Type == kLinkTypeSerial) {
    p.Address = ChosenSerialPort(ComboBoxComPort);
    p.ValueA = LinkNumberOr(ToGbk(ComboBoxBaud->currentText()), 9600);
    // Parity, data bits and stop bits are kept as list positions, not as values. Reordering the
    // entries of these boxes would change the meaning of profiles already saved.
    p.ValueB = ComboBoxParity->currentIndex();
    p.DataBits = ComboBoxDataBit->currentIndex();
    p.StopBits = ComboBoxStopBit->currentIndex();
  } else if (p.Type == kLinkTypeModem) {
    p.Address = ToGbk(ComboBoxMODEMSel->currentText());
    p.Aux0 = ToGbk(EditTelNumber->text());
    p.Aux1 = ToGbk(EditRecall->text());
    p.ValueA = CheckBoxWaitcall->isChecked() ? 1 : 0;
    p.ValueB = CheckBoxRecall->isChecked() ? 1 : 0;
  } else {
    // The radio buttons decide the type here, so a network profile can change between TCP and UDP,
    // while serial and modem profiles keep their type.
    p.Type = RadioButtonUDP->isChecked() ? kLinkTypeUdp : kLinkTypeTcp;
    p.Address = ToGbk(ComboBoxIP->currentText());
    p.ValueA = LinkNumberOr(ToGbk(EditPort->text()), 500);
  }
}
