/*
 * Edits the scan settings of a simulation and the profile of its server link. Two profiles are
 * kept side by side, and the radio buttons only choose which one ChosenProfile returns, so
 * switching the medium loses nothing. Refresh redraws what depends on the choices, and it runs
 * after a change of scan type, medium or profile and on each show. The edit button opens a
 * TFormLinkEdit on the chosen profile and copies its values back only when that dialog is
 * accepted. The results stay in the widgets and the two profile members for the caller to read.
 */
#include "link/TFormSimuScanMode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "link/TFormLinkEdit.h"
#include "link/core/SerialPortList.h"
#include "link/core/SettingsFiles.h"
#include "link/core/SimSettingsLayout.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "widgets/ModalHook.h"
#include "widgets/NamedControls.h"

TFormSimuScanMode* FormSimuScanMode = nullptr;

namespace {

// QRgb has red in its high byte, while the colour values named here have it in the low byte, so
// 255 becomes 0xFF0000. QColor ignores the alpha of a plain QRgb, so the zero there still gives an
// opaque colour.
constexpr QRgb kValidColour = 0x008000;    // colour value 0x8000, green
constexpr QRgb kInvalidColour = 0xFF0000;  // colour value 255, red
constexpr int kFewestScans = 2, kMostScans = 65535;
// Tied to the order in which the constructor fills ComboBoxScanType: the third item has index 2.
// Inserting an item before it means changing this too.
constexpr int kMultipleScans = 2;  // index of "多次扫描"

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

}  // namespace

TFormSimuScanMode::TFormSimuScanMode(QWidget* owner) : QDialog(owner) {
  using named_controls::NewButton;
  using named_controls::NewLabel;
  setObjectName("FormSimuScanMode");
  setWindowTitle(QString::fromUtf8("仿真设定"));
  PageControl = Named(new QTabWidget(this), "PageControl");

  // The page has no parent yet; addTab below hands it to the tab widget, which then owns it.
  TabSheetComm = Named(new QWidget, "TabSheetComm");
  CheckBoxSimuComm = Named(new QCheckBox(QString::fromUtf8("通讯联机"), TabSheetComm), "CheckBoxSimuComm");
  GroupBoxServerSet = Named(new QGroupBox(TabSheetComm), "GroupBoxServerSet");
  RadioButton232 = Named(new QRadioButton("232", GroupBoxServerSet), "RadioButton232");
  RadioButtonTCP = Named(new QRadioButton("TCP", GroupBoxServerSet), "RadioButtonTCP");
  RadioButton232->setChecked(true);
  ListView = Named(new QTreeWidget(GroupBoxServerSet), "ListView");
  ListView->setColumnCount(2);
  ListView->setHeaderLabels({QString::fromUtf8("属性"), QString::fromUtf8("资料")});
  ListView->setRootIsDecorated(false);
  ListView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  BitBtnCommEdit = NewButton(GroupBoxServerSet, "BitBtnCommEdit", "编辑");
  // Push buttons in a dialog are auto-default, so without this Enter could open the profile editor
  // when the button has the focus, instead of pressing OK.
  BitBtnCommEdit->setAutoDefault(false);
  auto* media = new QHBoxLayout;
  media->addWidget(RadioButton232);
  media->addWidget(RadioButtonTCP);
  media->addStretch();
  media->addWidget(BitBtnCommEdit);
  auto* group = new QVBoxLayout(GroupBoxServerSet);
  group->addLayout(media);
  group->addWidget(ListView);
  auto* comm = new QVBoxLayout(TabSheetComm);
  comm->addWidget(CheckBoxSimuComm);
  comm->addWidget(GroupBoxServerSet);

  TabSheetScan = Named(new QWidget, "TabSheetScan");
  ComboBoxScanType = Named(new QComboBox(TabSheetScan), "ComboBoxScanType");
  // The first item added becomes current, so the dialog starts on index 0. The change signal is
  // connected later, and FormCreate does the first Refresh.
  for (const char* item : {"连续扫描", "单次扫描", "多次扫描"})
    ComboBoxScanType->addItem(QString::fromUtf8(item));
  LabelScanTimes = NewLabel(TabSheetScan, "LabelScanTimes", "扫描次数:");
  EditScanTimes = Named(new QLineEdit("2", TabSheetScan), "EditScanTimes");
  CheckBoxRunInCool =
      Named(new QCheckBox(QString::fromUtf8("冷开机执行"), TabSheetScan), "CheckBoxRunInCool");
  auto* scan = new QFormLayout(TabSheetScan);
  scan->addRow(NewLabel(TabSheetScan, "LabelScanType", "扫描模式:"), ComboBoxScanType);
  scan->addRow(LabelScanTimes, EditScanTimes);
  scan->addRow(CheckBoxRunInCool);

  PageControl->addTab(TabSheetComm, QString::fromUtf8("通讯设定"));
  PageControl->addTab(TabSheetScan, QString::fromUtf8("扫描设定"));
  BitBtnOk = NewButton(this, "BitBtnOk", "确定");
  BitBtnOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  auto* all = new QVBoxLayout(this);
  all->addWidget(PageControl);
  all->addLayout(buttons);
  resize(380, 340);

  connect(ComboBoxScanType, &QComboBox::currentIndexChanged, this, [this] { ComboBoxScanTypeChange(); });
  connect(EditScanTimes, &QLineEdit::textChanged, this, [this] { EditScanTimesChange(); });
  connect(CheckBoxSimuComm, &QCheckBox::toggled, this, [this] { CheckBoxSimuCommClick(); });
  // These fire on user clicks only. If code checks a medium button, the list follows at the next
  // show, through FormActivate.
  connect(RadioButton232, &QRadioButton::clicked, this, [this] { Refresh(); });
  connect(RadioButtonTCP, &QRadioButton::clicked, this, [this] { Refresh(); });
  connect(BitBtnCommEdit, &QPushButton::clicked, this, [this] { BitBtnCommEditClick(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  // Comes last because it needs the widgets built above and sets the profiles that Refresh lists.
  FormCreate();
}

// Puts both profiles back to their defaults, so a second call would drop any edits. The profiles
// must be set before Refresh reads the chosen one.
void TFormSimuScanMode::FormCreate() {
  SerialProfile = TSimSettings::DefaultSerialServer();
  TcpProfile = TSimSettings::DefaultTcpServer();
  EditScanTimesChange();
  Refresh();
}

void TFormSimuScanMode::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormSimuScanMode::FormActivate() { Refresh(); }

void TFormSimuScanMode::ComboBoxScanTypeChange() { Refresh(); }

// Connected to toggled, so it also runs when code changes the check box, not just on a click.
void TFormSimuScanMode::CheckBoxSimuCommClick() {
  GroupBoxServerSet->setVisible(CheckBoxSimuComm->isChecked());
  Refresh();
}

void TFormSimuScanMode::EditScanTimesChange() {
  bool ok = false;
  int count = EditScanTimes->text().toInt(&ok);
  // Text that is no number, or too large for an int, counts as 0 and so falls below the lowest
  // count of 2. For example 65535 is green, 65536 and an empty edit are red.
  if (!ok) count = 0;
  QPalette p = EditScanTimes->palette();
  p.setColor(QPalette::Text,
             QColor(count >= kFewestScans && count <= kMostScans ? kValidColour : kInvalidColour));
  EditScanTimes->setPalette(p);
}

// Returns a reference to the member itself, so what the profile editor writes through it stays in
// the dialog. TCP is whatever is not 232.
LinkIniInf& TFormSimuScanMode::ChosenProfile() {
  return RadioButton232->isChecked() ? SerialProfile : TcpProfile;
}

void TFormSimuScanMode::Refresh() {
  const bool counted = ComboBoxScanType->currentIndex() == kMultipleScans;
  LabelScanTimes->setVisible(counted);
  EditScanTimes->setVisible(counted);
  // clear deletes the old rows, which the tree owns, so the list can be rebuilt on each call
  // without piling up.
  ListView->clear();
  // Captions come from the string table by number; captions and values are both GBK and are
  // converted for Qt.
  for (const LinkDetailRow& row : ProfileDetailRows(ChosenProfile()))
    ListView->addTopLevelItem(new QTreeWidgetItem({FromGbk(LoadStr(row.captionId)), FromGbk(row.value)}));
}

void TFormSimuScanMode::BitBtnCommEditClick() {
  TFormLinkEdit editor({}, ListSerialPorts(SysRoot), nullptr, {}, this);
  // The settings block keeps the port's name in a field of its own width.
  editor.PortRoom = kSimAddressWidth - 1;
  LinkIniInf& p = ChosenProfile();
  // Comparing addresses tells which member was returned, so the medium is settled once and the
  // rest of the method keeps to it.
  const bool serial = &p == &SerialProfile;
  if (serial) {
    editor.FillFrom(p);
  } else {
    // A TCP server uses just two fields, the station and the port in ValueA, so they are set by
    // hand and the editor is opened on its internet page.
    editor.EditNum->setText(QString::number(p.Station));
    editor.RadioButtonTCP->setChecked(true);
    editor.EditPort->setText(QString::number(p.ValueA));
    editor.PageControlMain->setCurrentWidget(editor.TabSheetInternet);
  }
  // A server has no address and no UDP choice.
  QWidget* const serverHides[] = {editor.RadioButtonUDP, editor.LabelIP, editor.ComboBoxIP};
  for (QWidget* w : serverHides) w->setVisible(serial);
  // Cancelling the editor leaves the profile as it was. On acceptance the serial profile is stored
  // by the editor, while for TCP only Station and ValueA are written and the other fields keep
  // their values.
  if (ExecModal(editor) == QDialog::Accepted) {
    if (serial) {
      editor.StoreInto(p);
    } else {
      p.Station = LinkNumberOr(ToGbk(editor.EditNum->text()), 0);
      p.ValueA = LinkNumberOr(ToGbk(editor.EditPort->text()), 500);
    }
    Refresh();
  }
  for (QWidget* w : serverHides) w->setVisible(true);
}
