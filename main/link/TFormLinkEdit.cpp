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

#include "frame/NamedControls.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"

using named_controls::NewButton;
using named_controls::NewLabel;

namespace {

constexpr int kBadStation = 4007, kNoModem = 4008, kEditorCaption = 4350;
constexpr int kNoPhone = 1110, kNoDialBack = 1116, kWizardCaption = 1005;
constexpr int kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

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

void Refuse(int textId, int captionId, QWidget* field) {
  WarningBox(textId, captionId);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  field->setFocus();
}

// Selects the entry showing text; a value the list lacks (a port given as a
// device path, a rate the detection found) is added, so OK keeps it.
void SelectText(QComboBox* box, const QString& text) {
  int at = box->findText(text);
  if (at < 0 && !text.isEmpty()) {
    box->addItem(text);
    at = box->count() - 1;
  }
  box->setCurrentIndex(at);
}

void SelectIndex(QComboBox* box, int index) {
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

}  // namespace

TFormLinkEdit::TFormLinkEdit(std::vector<AnsiString> modems, AnsiString* dialBack, QWidget* owner)
    : QDialog(owner), modems_(std::move(modems)), dialBack_(dialBack) {
  setObjectName("FormLinkEdit");
  setWindowTitle(QString::fromUtf8("联机组态编辑"));
  LabelSTNo = NewLabel(this, "LabelSTNo", "PLC工作站号码");
  EditNum = Named(new QLineEdit(this), "EditNum");
  PageControlMain = Named(new QStackedWidget(this), "PageControlMain");
  TabSheetRS232 = MakeSerialPage();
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
  FormCreate();
}

QWidget* TFormLinkEdit::MakeSerialPage() {
  auto* page = Named(new QWidget(this), "TabSheetRS232");
  ComboBoxComPort = PickList(page, "ComboBoxComPort");
  for (int i = 1; i <= 64; ++i) ComboBoxComPort->addItem(QString("COM%1").arg(i));
  ComboBoxBaud = PickList(page, "ComboBoxBaud");
  for (int rate : kBaudRates) ComboBoxBaud->addItem(QString::number(rate));
  ComboBoxParity = PickList(page, "ComboBoxParity");
  ComboBoxDataBit = PickList(page, "ComboBoxDataBit");
  ComboBoxStopBit = PickList(page, "ComboBoxStopBit");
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
  auto* selLabel = new QLabel(QString::fromUtf8("请选择调制解调器的型号"), page);
  ComboBoxMODEMSel = PickList(page, "ComboBoxMODEMSel");
  // No line configuration dialog exists on this platform.
  BitBtnMODEMPara = NewButton(page, "BitBtnMODEMPara", "参数设定");
  BitBtnMODEMPara->setEnabled(false);
  LabelTelNumber = NewLabel(page, "LabelTelNumber", "电话号码:");
  EditTelNumber = Named(new QLineEdit(page), "EditTelNumber");
  CheckBoxRecall = Named(new QCheckBox(QString::fromUtf8("使用回拨模式"), page), "CheckBoxRecall");
  LabelRecall = NewLabel(page, "LabelRecall", "回拨号码:");
  EditRecall = Named(new QLineEdit(page), "EditRecall");
  CheckBoxWaitcall = Named(new QCheckBox(QString::fromUtf8("使用被动模式"), page), "CheckBoxWaitcall");
  LabelRecall->hide();
  EditRecall->hide();
  connect(CheckBoxWaitcall, &QCheckBox::toggled, this, [this] { CheckBoxWaitcallClick(); });
  connect(CheckBoxRecall, &QCheckBox::toggled, this, [this] { CheckBoxRecallClick(); });

  auto* grid = new QGridLayout(page);
  grid->addWidget(selLabel, 0, 0, 1, 2);
  grid->addWidget(ComboBoxMODEMSel, 1, 0);
  grid->addWidget(BitBtnMODEMPara, 1, 1);
  grid->addWidget(LabelTelNumber, 2, 0);
  grid->addWidget(EditTelNumber, 2, 1);
  grid->addWidget(CheckBoxRecall, 3, 0, 1, 2);
  grid->addWidget(LabelRecall, 4, 0);
  grid->addWidget(EditRecall, 4, 1);
  grid->addWidget(CheckBoxWaitcall, 5, 0, 1, 2);
  return page;
}

QWidget* TFormLinkEdit::MakeNetworkPage() {
  auto* page = Named(new QWidget(this), "TabSheetInternet");
  GroupBoxProtocol = Named(new QGroupBox(QString::fromUtf8("通讯协议"), page), "GroupBoxProtocol");
  RadioButtonTCP =
      Named(new QRadioButton(QString::fromUtf8("TCP(连结导向式传输)"), GroupBoxProtocol), "RadioButtonTCP");
  RadioButtonUDP =
      Named(new QRadioButton(QString::fromUtf8("UDP(无连结式传输)"), GroupBoxProtocol), "RadioButtonUDP");
  auto* protocols = new QVBoxLayout(GroupBoxProtocol);
  protocols->addWidget(RadioButtonTCP);
  protocols->addWidget(RadioButtonUDP);
  LabelIP = NewLabel(page, "LabelIP", "网络地址:");
  ComboBoxIP = Named(new QComboBox(page), "ComboBoxIP");
  ComboBoxIP->setEditable(true);
  LabelPort = NewLabel(page, "LabelPort", "连接埠编号:");
  EditPort = Named(new QLineEdit("500", page), "EditPort");
  auto* grid = new QGridLayout(page);
  grid->addWidget(GroupBoxProtocol, 0, 0, 1, 2);
  grid->addWidget(LabelIP, 1, 0);
  grid->addWidget(ComboBoxIP, 1, 1);
  grid->addWidget(LabelPort, 2, 0);
  grid->addWidget(EditPort, 2, 1);
  return page;
}

void TFormLinkEdit::FormCreate() {
  for (int id = 4340; id <= 4342; ++id) ComboBoxParity->addItem(FromGbk(ParityText(id - 4340)));
  for (int id = 4343; id <= 4346; ++id) ComboBoxDataBit->addItem(FromGbk(DataBitsText(id - 4343)));
  for (int id = 4347; id <= 4349; ++id) ComboBoxStopBit->addItem(FromGbk(StopBitsText(id - 4347)));
  for (const AnsiString& name : modems_) ComboBoxMODEMSel->addItem(FromGbk(name));
}

void TFormLinkEdit::CheckBoxWaitcallClick() {
  const bool passive = CheckBoxWaitcall->isChecked();
  CheckBoxRecall->setVisible(!passive);
  LabelTelNumber->setVisible(!passive);
  EditTelNumber->setVisible(!passive);
  CheckBoxRecallClick();
}

void TFormLinkEdit::CheckBoxRecallClick() {
  const bool on = CheckBoxRecall->isChecked();
  const bool shown = on && !CheckBoxWaitcall->isChecked();
  LabelRecall->setVisible(shown);
  EditRecall->setVisible(shown);
  if (on && EditRecall->text().isEmpty() && dialBack_) EditRecall->setText(FromGbk(*dialBack_));
}

void TFormLinkEdit::BitBtnOKClick() {
  const int station = LinkNumberOr(ToGbk(EditNum->text()), 256);
  if (station < 0 || station > 255) return Refuse(kBadStation, kEditorCaption, EditNum);
  if (PageControlMain->currentWidget() == TabSheetMODEM) {
    if (ComboBoxMODEMSel->currentIndex() < 0) return Refuse(kNoModem, kEditorCaption, ComboBoxMODEMSel);
    if (!CheckBoxWaitcall->isChecked()) {
      if (EditTelNumber->text().isEmpty()) return Refuse(kNoPhone, kWizardCaption, EditTelNumber);
      if (CheckBoxRecall->isChecked()) {
        if (EditRecall->text().isEmpty()) return Refuse(kNoDialBack, kWizardCaption, EditRecall);
        if (dialBack_) *dialBack_ = ToGbk(EditRecall->text());
      }
    }
  }
  accept();
}

void TFormLinkEdit::FillFrom(const LinkIniInf& p) {
  EditNum->setText(QString::number(p.Station));
  if (p.Type == kLinkTypeSerial) {
    SelectText(ComboBoxComPort, FromGbk(p.Address));
    SelectText(ComboBoxBaud, p.ValueA > 0 ? QString::number(p.ValueA) : QString());
    SelectIndex(ComboBoxParity, p.ValueB);
    SelectIndex(ComboBoxDataBit, p.DataBits);
    SelectIndex(ComboBoxStopBit, p.StopBits);
    PageControlMain->setCurrentWidget(TabSheetRS232);
  } else if (p.Type == kLinkTypeModem) {
    ComboBoxMODEMSel->setCurrentIndex(ComboBoxMODEMSel->findText(FromGbk(p.Address)));
    EditTelNumber->setText(FromGbk(p.Aux0));
    EditRecall->setText(FromGbk(p.Aux1));
    CheckBoxWaitcall->setChecked(p.ValueA == 1);
    CheckBoxRecall->setChecked(p.ValueB == 1);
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
  p.Station = LinkNumberOr(ToGbk(EditNum->text()), 0);
  if (p.Type == kLinkTypeSerial) {
    p.Address = ToGbk(ComboBoxComPort->currentText());
    p.ValueA = LinkNumberOr(ToGbk(ComboBoxBaud->currentText()), 9600);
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
    p.Type = RadioButtonUDP->isChecked() ? kLinkTypeUdp : kLinkTypeTcp;
    p.Address = ToGbk(ComboBoxIP->currentText());
    p.ValueA = LinkNumberOr(ToGbk(EditPort->text()), 500);
  }
}
