/*
 * Fills a form from one modem line's settings and turns the fields back into a line on request.
 * The constructor selects the entry matching each setting, and Line() reverses that mapping from
 * list positions or texts, so the two must change together: a new entry or another order in a box
 * alters what Line() returns. OK merely accepts the dialog, and it is disabled while the device
 * text is blank.
 */
#include "link/ModemLineDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/DialogButtons.h"
#include "link/core/LinkProfiles.h"
#include "platform/QtGbk.h"

namespace {

// The rates a modem line's port is set to.
constexpr int kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// A line stops with one or two bits: the list's texts by their profile index.
constexpr int kStopBitTexts[] = {0, 2};
constexpr int kDevicePathRoom = 20;  // characters the device box shows

QComboBox* List(QWidget* owner, const char* name) {
  auto* box = new QComboBox(owner);
  box->setObjectName(name);
  return box;
}

}  // namespace

ModemLineDialog::ModemLineDialog(const ModemLine& line, const std::vector<SerialPortEntry>& ports,
                                 QWidget* owner)
    : QDialog(owner), line_(line) {
  setObjectName("ModemLineDialog");
  setWindowTitle(QString::fromUtf8("参数设定"));
  LabelName = new QLabel(FromGbk(line.Name), this);
  LabelName->setObjectName("LabelName");
  ComboBoxDevice = List(this, "ComboBoxDevice");
  ComboBoxDevice->setEditable(true);
  // A typed path is taken as typed.
  ComboBoxDevice->setCompleter(nullptr);
  // Without this, pressing Return in the box would add the typed path to the list.
  ComboBoxDevice->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxDevice->setMinimumContentsLength(kDevicePathRoom);
  for (const SerialPortEntry& p : ports) {
    ComboBoxDevice->addItem(QString::fromStdString(p.Name));
    // The description goes into the tooltip because Line() takes the box's text as the device
    // path.
    ComboBoxDevice->setItemData(ComboBoxDevice->count() - 1, QString::fromStdString(p.Display),
                                Qt::ToolTipRole);
  }
  const QString device = QString::fromStdString(line.Device);
  // A device that isn't present gives -1, which selects nothing and empties the edit field. The
  // text is therefore set after the index, so the line's path still shows.
  ComboBoxDevice->setCurrentIndex(ComboBoxDevice->findText(device));
  ComboBoxDevice->setEditText(device);

  ComboBoxBaud = List(this, "ComboBoxBaud");
  for (int rate : kBaudRates) ComboBoxBaud->addItem(QString::number(rate));
  // A rate the list lacks (set in the settings store) stays the line's.
  if (ComboBoxBaud->findText(QString::number(line.Baud)) < 0)
    ComboBoxBaud->addItem(QString::number(line.Baud));
  ComboBoxBaud->setCurrentIndex(ComboBoxBaud->findText(QString::number(line.Baud)));
  ComboBoxParity = List(this, "ComboBoxParity");
  for (int i = 0; i < 3; ++i) ComboBoxParity->addItem(FromGbk(ParityText(i)));
  // The position is the parity value itself: 0 none, 1 odd, 2 even, as the port applies it.
  ComboBoxParity->setCurrentIndex(line.Parity);
  ComboBoxDataBit = List(this, "ComboBoxDataBit");
  for (int i = 0; i < 4; ++i) ComboBoxDataBit->addItem(FromGbk(DataBitsText(i)));
  // Five to eight bits sit at positions 0 to 3, so 8 data bits select 3.
  ComboBoxDataBit->setCurrentIndex(line.DataBits - 5);
  ComboBoxStopBit = List(this, "ComboBoxStopBit");
  for (int text : kStopBitTexts) ComboBoxStopBit->addItem(FromGbk(StopBitsText(text)));
  ComboBoxStopBit->setCurrentIndex(line.StopBits == 2 ? 1 : 0);
  EditInit = new QLineEdit(QString::fromStdString(line.Init), this);
  EditInit->setObjectName("EditInit");

  auto* fields = new QFormLayout;
  fields->addRow(QString::fromUtf8("调制解调器"), LabelName);
  fields->addRow(QString::fromUtf8("通讯端口"), ComboBoxDevice);
  fields->addRow(QString::fromUtf8("通讯速率"), ComboBoxBaud);
  fields->addRow(QString::fromUtf8("同位检查"), ComboBoxParity);
  fields->addRow(QString::fromUtf8("资料位数"), ComboBoxDataBit);
  fields->addRow(QString::fromUtf8("停止位数"), ComboBoxStopBit);
  fields->addRow(QString::fromUtf8("初始化命令"), EditInit);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->addLayout(fields);
  // BitBtnOK is used from here on, so this must stay ahead of the connect calls.
  all->addLayout(NewOkCancelRow(this, BitBtnOK, BitBtnCancel));
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  // A line without a device would drop out of the line list.
  connect(ComboBoxDevice, &QComboBox::editTextChanged, this,
          [this](const QString& text) { BitBtnOK->setEnabled(!text.trimmed().isEmpty()); });
  // The device text was set before the signal was connected, so the button's first state is set by
  // hand.
  BitBtnOK->setEnabled(!device.trimmed().isEmpty());
}

ModemLine ModemLineDialog::Line() const {
  // Starting from the stored copy keeps the name and whatever else no field edits.
  ModemLine l = line_;
  l.Device = ComboBoxDevice->currentText().trimmed().toStdString();
  l.Baud = ComboBoxBaud->currentText().toInt();
  l.Parity = ComboBoxParity->currentIndex();
  // Undoes the constructor's offset: position 2 gives 7 data bits.
  l.DataBits = 5 + ComboBoxDataBit->currentIndex();
  l.StopBits = ComboBoxStopBit->currentIndex() == 1 ? 2 : 1;
  // No command is the default one, as the settings store reads it.
  const std::string init = EditInit->text().trimmed().toStdString();
  l.Init = init.empty() ? ModemLine{}.Init : init;
  return l;
}
