/*
 * Leads the user through three steps to a new connection profile: a name, a medium, and the
 * settings of that medium. RunLinkWizard hands lists and the manager's dial-back number to
 * Prepare, shows the dialog, and collects the result with Fields once it is accepted. Next checks
 * the current page before moving on, and Prior always goes back by way of the medium page. The
 * dial-back number is edited in a copy, which reaches the manager only when the last page passes.
 */
#include "frame/TFormLinkWizard.h"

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
#include <algorithm>

#include "link/TFormLink.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/ModalHook.h"
#include "widgets/NamedControls.h"

using named_controls::NewButton;
using named_controls::NewLabel;

TFormLinkWizard* FormLinkWizard = nullptr;

namespace {

// Numbers in the string table, used for button texts, refusal messages and the caption.
constexpr int kFinish = 4000, kNext = 4001, kShowDetail = 4003, kHideDetail = 4004;
constexpr int kNoName = 4005, kNameTaken = 4006, kBadStation = 4007, kWizardCaption = 1005;
// The wizard's stations; the message names a wider range.
constexpr int kFirstStation = 1, kLastStation = 254;
constexpr char kDefaultPort[] = "COM1";
// Positions in the combo boxes, not values: changing the order of the entries there changes what
// these defaults mean.
constexpr int kDefaultBaud = 5, kDefaultParity = 2, kDefaultDataBits = 2, kDefaultStopBits = 0;

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

QString Text(int id) { return FromGbk(LoadStr(id)); }

}  // namespace

TFormLinkWizard::TFormLinkWizard(QWidget* owner) : QDialog(owner) {
  setObjectName("FormLinkWizard");
  setWindowTitle(Text(kWizardCaption));
  PageControl = Named(new QStackedWidget(this), "PageControl");
  TabSheetName = MakeNamePage();
  TabSheetMedia = MakeMediumPage();
  TabSheetRS232 = MakeSerialPage();
  TabSheetMODEM = MakeModemPage();
  TabSheetInternet = MakeNetworkPage();
  // The order matters: a page's position in the stack serves as its tag, so it has to agree with
  // the page constants used by ShowPage, StationOf and the button handlers.
  for (QWidget* page : {TabSheetName, TabSheetMedia, TabSheetRS232, TabSheetMODEM, TabSheetInternet})
    PageControl->addWidget(page);

  BitBtnPrior = NewButton(this, "BitBtnPrior", "<< 上一步");
  // Without this, Prior would become the default button when it has the focus, and Enter would go
  // back instead of on.
  BitBtnPrior->setAutoDefault(false);
  BitBtnNext = NewButton(this, "BitBtnNext", ">> 下一步");
  BitBtnNext->setDefault(true);
  connect(BitBtnPrior, &QPushButton::clicked, this, [this] { BitBtnPriorClick(); });
  connect(BitBtnNext, &QPushButton::clicked, this, [this] { BitBtnNextClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnPrior);
  buttons->addWidget(BitBtnNext);
  auto* column = new QVBoxLayout(this);
  column->addWidget(PageControl);
  column->addStretch();
  column->addLayout(buttons);
  resize(420, 320);
}

QWidget* TFormLinkWizard::MakeNamePage() {
  auto* page = Named(new QWidget(this), "TabSheetName");
  EditName = Named(new QLineEdit(page), "EditName");
  auto* column = new QVBoxLayout(page);
  column->addWidget(NewLabel(page, "LabelName", "请输入欲联机组态的名称"));
  column->addWidget(EditName);
  column->addStretch();
  return page;
}

QWidget* TFormLinkWizard::MakeMediumPage() {
  auto* page = Named(new QWidget(this), "TabSheetMedia");
  RadioButtonRS232 = Named(new QRadioButton(QString::fromUtf8("通讯端口(RS232)"), page), "RadioButtonRS232");
  RadioButtonMODEM =
      Named(new QRadioButton(QString::fromUtf8("调制解调器(MODEM)"), page), "RadioButtonMODEM");
  RadioButtonInternet =
      Named(new QRadioButton(QString::fromUtf8("使用网际网络(Internet)"), page), "RadioButtonInternet");
  auto* column = new QVBoxLayout(page);
  column->addWidget(NewLabel(page, "LabelMedia", "请选择欲联机的硬件媒介"));
  for (QRadioButton* r : {RadioButtonRS232, RadioButtonMODEM, RadioButtonInternet}) column->addWidget(r);
  column->addStretch();
  return page;
}

// A medium's page: its station field on top, its settings below.
QWidget* TFormLinkWizard::StationPage(const char* name, QLineEdit*& station) {
  // The new station field is handed back through the reference, so each medium keeps its own. The
  // page's layout is a QVBoxLayout, which the callers rely on when they add their settings to it.
  auto* page = Named(new QWidget(this), name);
  station = new QLineEdit(page);
  // Derives the field's name from the page's: "TabSheetRS232" loses "TabSheet" and gives
  // "EditRS232Num".
  station->setObjectName(QString("Edit%1Num").arg(QString(name).remove("TabSheet")));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromUtf8("PLC工作站号码"), page));
  row->addWidget(station);
  auto* column = new QVBoxLayout(page);
  column->addLayout(row);
  return page;
}

QWidget* TFormLinkWizard::MakeSerialPage() {
  QWidget* page = StationPage("TabSheetRS232", EditRS232Num);
  Serial = NewSerialControls(page);
  BitBtnDetail = NewButton(page, "BitBtnDetail", "显示通讯细节");
  // Keeps Enter on Next while the details button has the focus.
  BitBtnDetail->setAutoDefault(false);
  connect(BitBtnDetail, &QPushButton::clicked, this, [this] { BitBtnDetailClick(); });
  PanelDetail = Named(new QWidget(page), "PanelDetail");
  auto* details = new QFormLayout(PanelDetail);
  details->setContentsMargins(0, 0, 0, 0);
  details->addRow(QString::fromUtf8("通讯速率"), Serial.ComboBoxBaud);
  details->addRow(QString::fromUtf8("同位检查"), Serial.ComboBoxParity);
  details->addRow(QString::fromUtf8("资料位数"), Serial.ComboBoxDataBit);
  details->addRow(QString::fromUtf8("停止位数"), Serial.ComboBoxStopBit);
  // The details start folded away; BitBtnDetailClick shows and hides them.
  PanelDetail->hide();
  auto* port = new QFormLayout;
  port->addRow(QString::fromUtf8("通讯端口编号"), Serial.ComboBoxComPort);
  // The cast holds because StationPage created this layout as a QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(page->layout());
  column->addLayout(port);
  column->addWidget(BitBtnDetail, 0, Qt::AlignLeft);
  column->addWidget(PanelDetail);
  column->addStretch();
  // One label column over the station, the port and the details.
  QList<QLabel*> labels = page->findChildren<QLabel*>();
  int width = 0;
  // The search for labels goes through all levels and includes the hidden details, so the column
  // does not shift when they are unfolded.
  for (QLabel* label : labels) width = std::max(width, label->sizeHint().width());
  for (QLabel* label : labels) label->setMinimumWidth(width);
  return page;
}

QWidget* TFormLinkWizard::MakeModemPage() {
  QWidget* page = StationPage("TabSheetMODEM", EditMODEMNum);
  // The controls get the address of the wizard's own copy of the dial-back number. The line editor
  // is wrapped in a lambda because Prepare sets editLine_ only later; while there is none, the
  // result is an empty optional.
  Modem = NewModemControls(page, {}, &dialBack_, [this](int line) {
    return editLine_ ? editLine_(line) : std::optional<std::vector<AnsiString>>();
  });
  auto* column = static_cast<QVBoxLayout*>(page->layout());
  column->addLayout(Modem.Layout);
  column->addStretch();
  return page;
}

QWidget* TFormLinkWizard::MakeNetworkPage() {
  QWidget* page = StationPage("TabSheetInternet", EditInternetNum);
  Network = NewNetworkControls(page);
  Network.LabelIP->setText(QString::fromUtf8("网络地址"));
  auto* column = static_cast<QVBoxLayout*>(page->layout());
  column->addLayout(Network.Layout);
  column->addStretch();
  return page;
}

// Loads what differs from run to run and must be called before the dialog is shown. The remaining
// fields get their defaults from FormActivate when it appears.
void TFormLinkWizard::Prepare(const AnsiString& name, const std::vector<AnsiString>& takenNames,
                              AnsiString* dialBack, const std::vector<AnsiString>& modems,
                              const std::vector<SerialPortEntry>& ports,
                              const std::vector<AnsiString>& addresses, ModemLineEditor editLine) {
  EditName->setText(FromGbk(name));
  editLine_ = std::move(editLine);
  takenNames_ = takenNames;
  managerDialBack_ = dialBack;
  // A working copy: cancelling the wizard must leave the manager's number as it was.
  dialBack_ = dialBack ? *dialBack : AnsiString();
  // The line chosen last stays chosen while it is there; none at first.
  QComboBox* lines = Modem.ComboBoxMODEMSel;
  // Read before clear(), which would lose it. A line that is no longer offered is not found, and
  // findText then gives -1, meaning no selection.
  const QString chosen = lines->currentText();
  lines->clear();
  for (const AnsiString& line : modems) lines->addItem(FromGbk(line));
  lines->setCurrentIndex(chosen.isEmpty() ? -1 : lines->findText(chosen));
  OfferSerialPorts(Serial.ComboBoxComPort, ports);
  QComboBox* ip = Network.ComboBoxIP;
  ip->clear();
  for (const AnsiString& address : addresses) ip->addItem(FromGbk(address));
}

// The start state is set on showing, since the same dialog object serves every run.
void TFormLinkWizard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Returns to the name page and resets the serial settings, the stations, the protocol and the
// address. The name and the modem line stay as Prepare left them, and the details panel stays open
// or closed as it was.
void TFormLinkWizard::FormActivate() {
  BitBtnPrior->setEnabled(false);
  SetNextButton(false);
  RadioButtonRS232->setChecked(true);
  EditRS232Num->setText("1");
  ShowSerialPort(Serial.ComboBoxComPort, kDefaultPort);
  Serial.ComboBoxBaud->setCurrentIndex(kDefaultBaud);
  Serial.ComboBoxParity->setCurrentIndex(kDefaultParity);
  Serial.ComboBoxDataBit->setCurrentIndex(kDefaultDataBits);
  Serial.ComboBoxStopBit->setCurrentIndex(kDefaultStopBits);
  EditMODEMNum->setText("1");
  Network.RadioButtonUDP->setChecked(true);
  EditInternetNum->setText("1");
  // Filling an empty combo box selects its first entry, so the selection and the text are cleared
  // to let the address start blank.
  Network.ComboBoxIP->setCurrentIndex(-1);
  Network.ComboBoxIP->setEditText({});
  ShowPage(kNamePage);
  if (!EditName->text().isEmpty()) EditName->selectAll();
  EditName->setFocus();
}

int TFormLinkWizard::PageTag() const { return PageControl->currentIndex(); }

void TFormLinkWizard::ShowPage(int tag) { PageControl->setCurrentIndex(tag); }

// The last page shows the finish text, the others the next text. The button is enabled in both
// cases.
void TFormLinkWizard::SetNextButton(bool last) {
  BitBtnNext->setText(Text(last ? kFinish : kNext));
  BitBtnNext->setEnabled(true);
}

// Gives null on the name and medium pages, which have no station, so callers must ask only for a
// medium's page.
QLineEdit* TFormLinkWizard::StationOf(int tag) const {
  switch (tag) {
    case kSerialPage:
      return EditRS232Num;
    case kModemPage:
      return EditMODEMNum;
    case kNetworkPage:
      return EditInternetNum;
    default:
      return nullptr;
  }
}

// The name is compared in GBK, the encoding in which the taken names are held. An empty or taken
// name is refused with a message, and the wizard stays on the page.
bool TFormLinkWizard::NameAccepted() {
  const AnsiString name = ToGbk(EditName->text());
  if (name.empty()) {
    RefuseField(kNoName, kWizardCaption, EditName);
    return false;
  }
  if (std::find(takenNames_.begin(), takenNames_.end(), name) != takenNames_.end()) {
    RefuseField(kNameTaken, kWizardCaption, EditName);
    return false;
  }
  return true;
}

bool TFormLinkWizard::StationAccepted(QLineEdit* station) {
  // The fallback 256 lies outside the accepted range, so text that yields no number is refused by
  // the same test as a number such as 0 or 255.
  const int number = LinkNumberOr(ToGbk(station->text()), 256);
  if (number >= kFirstStation && number <= kLastStation) return true;
  RefuseField(kBadStation, kWizardCaption, station);
  return false;
}

// Handles one step by the current page. The name and medium pages return early; what follows them
// runs only on a medium's page, which is the last one.
void TFormLinkWizard::BitBtnNextClick() {
  const int tag = PageTag();
  if (tag == kNamePage) {
    if (!NameAccepted()) return;
    ShowPage(kMediumPage);
    BitBtnPrior->setEnabled(true);
    RadioButtonRS232->setFocus();
    SetNextButton(false);
    return;
  }
  if (tag == kMediumPage) {
    // Serial is the result when neither of the other two buttons is checked.
    const int medium = RadioButtonMODEM->isChecked()      ? kModemPage
                       : RadioButtonInternet->isChecked() ? kNetworkPage
                                                          : kSerialPage;
    ShowPage(medium);
    if (medium == kModemPage) Modem.CheckBoxWaitcallClick(&dialBack_);
    QLineEdit* station = StationOf(medium);
    if (!station->text().isEmpty()) station->selectAll();
    station->setFocus();
    SetNextButton(true);
    return;
  }
  // The tag is that of a medium's page here, so StationOf does not give null.
  if (!StationAccepted(StationOf(tag))) return;
  if (tag == kModemPage) {
    // A dial-back number that passes becomes the manager's.
    if (!Modem.CheckFields(kWizardCaption, &dialBack_)) return;
    // Written only after both the station and the modem fields have passed, directly before the
    // dialog is accepted. The pointer is null if Prepare was given none.
    if (managerDialBack_) *managerDialBack_ = dialBack_;
  }
  SetNextButton(false);
  accept();
}

// From any medium's page this leads to the choice of medium and not to the page before it in the
// stack. From the medium page it leads to the name, where Prior is disabled because nothing lies
// before it.
void TFormLinkWizard::BitBtnPriorClick() {
  const int tag = PageTag();
  if (tag == kMediumPage) {
    ShowPage(kNamePage);
    EditName->selectAll();
    EditName->setFocus();
    BitBtnPrior->setEnabled(false);
  } else if (tag > kMediumPage) {
    ShowPage(kMediumPage);
    BitBtnPrior->setEnabled(true);
  }
  SetNextButton(false);
}

void TFormLinkWizard::BitBtnDetailClick() {
  // isHidden reports the panel's own setting, whether or not the page around it is visible at the
  // moment.
  const bool show = PanelDetail->isHidden();
  PanelDetail->setVisible(show);
  BitBtnDetail->setText(Text(show ? kHideDetail : kShowDetail));
}

// Reads the result straight from the widgets, so it has to be called before the next Prepare or
// show resets them. Only the chosen medium's fields are filled; the others keep the values of a
// new LinkWizardFields.
LinkWizardFields TFormLinkWizard::Fields() const {
  using Medium = LinkWizardFields::Medium;
  LinkWizardFields f;
  f.name = ToGbk(EditName->text());
  if (RadioButtonRS232->isChecked()) {
    f.medium = Medium::Serial;
    f.station = ToGbk(EditRS232Num->text());
    // The port goes through ChosenSerialPort, the counterpart of OfferSerialPorts and
    // ShowSerialPort, instead of using the shown text directly.
    f.port = ChosenSerialPort(Serial.ComboBoxComPort);
    f.baud = ToGbk(Serial.ComboBoxBaud->currentText());
    // Parity, data bits and stop bits are returned as positions in their lists, while the baud
    // rate is returned as text.
    f.parity = Serial.ComboBoxParity->currentIndex();
    f.dataBits = Serial.ComboBoxDataBit->currentIndex();
    f.stopBits = Serial.ComboBoxStopBit->currentIndex();
  } else if (RadioButtonMODEM->isChecked()) {
    f.medium = Medium::Modem;
    f.station = ToGbk(EditMODEMNum->text());
    f.modem = ToGbk(Modem.ComboBoxMODEMSel->currentText());
    f.phone = ToGbk(Modem.EditTelNumber->text());
    f.dialBackNumber = ToGbk(Modem.EditRecall->text());
    f.passive = Modem.CheckBoxWaitcall->isChecked();
    f.dialBack = Modem.CheckBoxRecall->isChecked();
  } else if (RadioButtonInternet->isChecked()) {
    f.medium = Medium::Network;
    f.station = ToGbk(EditInternetNum->text());
    f.protocol = Network.RadioButtonUDP->isChecked()   ? LinkWizardFields::Protocol::Udp
                 : Network.RadioButtonTCP->isChecked() ? LinkWizardFields::Protocol::Tcp
                                                       : LinkWizardFields::Protocol::None;
    f.address = ToGbk(Network.ComboBoxIP->currentText());
    f.netPort = ToGbk(Network.EditPort->text());
  }
  return f;
}

// fields is written only when the user finishes the wizard. On false, whether by cancelling or
// because the manager or the dialog is missing, it keeps its old content.
bool RunLinkWizard(TFormLink* manager, const AnsiString& name, const std::vector<AnsiString>& addresses,
                   const std::vector<AnsiString>& modems, const std::vector<SerialPortEntry>& ports,
                   LinkWizardFields& fields, ModemLineEditor editLine) {
  if (manager == nullptr || FormLinkWizard == nullptr) return false;
  std::vector<AnsiString> taken;
  // Every existing profile counts as taken, so a proposed name that already belongs to one is
  // refused on the first page.
  for (const LinkIniInf& p : manager->Profiles) taken.push_back(p.Name);
  // The wizard keeps the address of the manager's DialBack and writes through it on finishing, so
  // the manager must live until ExecModal returns.
  FormLinkWizard->Prepare(name, taken, &manager->DialBack, modems, ports, addresses, std::move(editLine));
  if (ExecModal(*FormLinkWizard) != QDialog::Accepted) return false;
  fields = FormLinkWizard->Fields();
  return true;
}
