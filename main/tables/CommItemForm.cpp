/*
 * Runs the dialog that edits one link or Modbus command record. The base class builds the
 * controls, wires their signals and handles OK, while the two derived classes supply texts, checks
 * and the write-back through virtual methods. SetItem passes the record to Fill, which loads the
 * command list before the edits because the checks read the chosen command. Typing only recolours
 * fields; the record changes in OK alone, after Check has found no fault, so it must stay alive
 * until then.
 */
#include "tables/CommItemForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tables/TableEditChecks.h"
#include "tables/TableFormParts.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "widgets/NamedControls.h"

namespace {

using named_controls::NewLabel;

constexpr unsigned short kSizeOnly = 2;
// A zero-based list index; the record's Command counts from 1, so this entry is command 2.
constexpr int kWriteEntry = 1;
// Room for an area digit and a five-digit address, such as 300012.
constexpr int kModbusSlaveChars = 6;

AnsiString TextOf(const QLineEdit* edit) { return ToGbk(edit->text()); }
QString Str(int id) { return FromGbk(LoadStr(id)); }

}  // namespace

TFormCommItem::TFormCommItem(const char* name, QWidget* owner) : QDialog(owner) {
  setObjectName(name);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  LabelStation = NewLabel(this, "LabelStation", "");
  LabelCommand = NewLabel(this, "LabelCommand", "命令:");
  LabelDataLen = NewLabel(this, "LabelDataLen", "资料长度:");
  LabelMStart = NewLabel(this, "LabelMStart", "");
  LabelSStart = NewLabel(this, "LabelSStart", "仆站数据起始位置:");
  ComboBoxCommand = new QComboBox(this);
  ComboBoxCommand->setObjectName("ComboBoxCommand");
  // Addresses of the members, so that one loop can create the edits and fill the named pointers;
  // names must keep the same order.
  QLineEdit** edits[] = {&EditStation, &EditLen, &EditMaster, &EditServant};
  const char* names[] = {"EditStation", "EditLen", "EditMaster", "EditServant"};
  for (size_t i = 0; i < std::size(edits); ++i) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(names[i]);
    KeepUpperCase(edit);
    edit->installEventFilter(this);
    *edits[i] = edit;
  }
  TvBtnPanel = NewOkCancelPanel(this);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };

  auto* grid = new QGridLayout;
  QWidget* rows[][2] = {{LabelStation, EditStation},
                        {LabelCommand, ComboBoxCommand},
                        {LabelDataLen, EditLen},
                        {LabelMStart, EditMaster},
                        {LabelSStart, EditServant}};
  for (int r = 0; r < int(std::size(rows)); ++r) {
    grid->addWidget(rows[r][0], r, 0);
    grid->addWidget(rows[r][1], r, 1);
  }
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addStretch(1);
  all->addWidget(TvBtnPanel);

  // These handlers end in virtual methods of the derived class, so no edit's text may change while
  // this constructor is still running.
  connect(EditStation, &QLineEdit::textChanged, this, [this] { EditStationChange(); });
  connect(EditLen, &QLineEdit::textChanged, this, [this] { EditLenChange(); });
  connect(EditMaster, &QLineEdit::textChanged, this, [this] { EditMasterChange(EditMaster); });
  connect(EditServant, &QLineEdit::textChanged, this, [this] { EditMasterChange(EditServant); });
  connect(ComboBoxCommand, &QComboBox::currentIndexChanged, this, [this] { ComboBoxCommandChange(); });
  Reg.LoadForm(this, kSizeOnly);
}

// The child widgets still exist here, as QWidget's own destructor deletes them later.
TFormCommItem::~TFormCommItem() { Reg.SaveForm(this, kSizeOnly); }

// Null unbinds the record: the fields keep their texts and OK then writes nothing.
void TFormCommItem::SetItem(LinkCommandItem* item) {
  item_ = item;
  if (item_) Fill(*item_);
}

void TFormCommItem::SetCommandEntries(std::initializer_list<int> textIds, int selected) {
  // Clearing the list and adding its first entry both change the current index, which would run
  // the checks on edits not yet filled.
  const QSignalBlocker quiet(ComboBoxCommand);
  ComboBoxCommand->clear();
  for (int id : textIds) ComboBoxCommand->addItem(Str(id));
  // A stored command beyond the list selects nothing: command 5 with two entries gives 4, which is
  // not below 2, so -1.
  ComboBoxCommand->setCurrentIndex(selected < ComboBoxCommand->count() ? selected : -1);
}

void TFormCommItem::FillTexts(const LinkItemTexts& t) {
  // Each text runs its check, even when it is the text the edit already has.
  EditStation->setText(FromGbk(t.station));
  // The station goes first because its check may switch the command, which the later checks read.
  EditStationChange();
  EditLen->setText(FromGbk(t.length));
  EditLenChange();
  EditMaster->setText(FromGbk(t.master));
  EditMasterChange(EditMaster);
  EditServant->setText(FromGbk(t.slave));
  EditMasterChange(EditServant);
}

LinkItemTexts TFormCommItem::Texts() const {
  // The order must follow the members of LinkItemTexts: command, station, length, master, slave.
  return {ComboBoxCommand->currentIndex(), TextOf(EditStation), TextOf(EditLen), TextOf(EditMaster),
          TextOf(EditServant)};
}

QWidget* TFormCommItem::FieldOf(ItemField field) const {
  switch (field) {
    case ItemField::Station:
      return EditStation;
    case ItemField::Length:
      return EditLen;
    case ItemField::Master:
      return EditMaster;
    default:
      return EditServant;
  }
}

void TFormCommItem::TvBtnPanelOkClick() {
  // The checks run again: station 0 of a read turns the command into a write.
  EditStationChange();
  EditLenChange();
  EditMasterChange(EditMaster);
  EditMasterChange(EditServant);
  // Read only after the checks above, so that a command switched by station 0 is the one checked
  // and stored.
  const LinkItemTexts texts = Texts();
  const ItemFault fault = Check(texts);
  if (fault.field != ItemField::None) {
    // A register master's length check also shows its field red.
    if (fault.field == ItemField::Length) ColourTableEdit(EditLen, false);
    WarningBox(fault.message, fault.caption);
    FieldOf(fault.field)->setFocus();
    // 0 is QDialog::Rejected. Returning here skips Apply, so the record keeps its old values.
    setResult(0);
    return;
  }
  if (item_) Apply(texts, *item_);
}

void TFormCommItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // With the whole text selected, the first key typed replaces the station.
  EditStation->selectAll();
  EditStation->setFocus();
}

// Up and Down in an edit move the focus to the previous or next control.
bool TFormCommItem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      focusNextPrevChild(key == Qt::Key_Down);
      // True consumes the key, so the edit never sees it. The command list has no such filter and
      // keeps its arrow keys for choosing an entry.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- link tables -----------------------------------------------------------

TFormLinkItem::TFormLinkItem(QWidget* owner) : TFormCommItem("FormLinkItem", owner) {
  setWindowTitle(QString::fromUtf8("通讯命令项目"));
}

// The texts are set here, not in the constructor, because they depend on the table kind, which is
// told after construction.
void TFormLinkItem::Fill(const LinkCommandItem& item) {
  setWindowTitle(Str(highSpeed_ ? 7120 : 7121));
  LabelStation->setText(Str(highSpeed_ ? 7122 : 7124));
  LabelMStart->setText(Str(highSpeed_ ? 7123 : 7125));
  // High-speed tables have a single command, so the stored one is not consulted. Otherwise command
  // 1 selects entry 0 and command 2 entry 1.
  if (highSpeed_)
    SetCommandEntries({7130}, 0);
  else
    SetCommandEntries({7126, 7127}, int(item.Command) - 1);
  ComboBoxCommand->setEnabled(!highSpeed_);
  // The hidden edit is still filled and still runs its check on OK.
  LabelSStart->setVisible(!highSpeed_);
  EditServant->setVisible(!highSpeed_);
  FillTexts(LinkItemFields(item, highSpeed_));
}

void TFormLinkItem::EditStationChange() {
  const int entry = ComboBoxCommand->currentIndex();
  ColourTableEdit(EditStation, LinkStationValid(TextOf(EditStation), entry, highSpeed_));
  // Station 0 addresses every slave, which only a write can.
  if (!highSpeed_ && EditStation->text() == "0" && entry != kWriteEntry) {
    ComboBoxCommand->setCurrentIndex(kWriteEntry);
    // The link dialog does not react to a change of command, so the colour set for the old entry
    // has to be renewed here.
    ColourTableEdit(EditStation, LinkStationValid(TextOf(EditStation), kWriteEntry, highSpeed_));
  }
}

void TFormLinkItem::EditLenChange() {
  ColourTableEdit(EditLen, LinkLengthValid(TextOf(EditLen), highSpeed_));
}

void TFormLinkItem::EditMasterChange(QLineEdit* edit) {
  CheckLinkRefEdit(edit, ComboBoxCommand->currentIndex(), highSpeed_);
}

// ---- Modbus master tables --------------------------------------------------

TFormMBusItem::TFormMBusItem(QWidget* owner) : TFormCommItem("FormMBusItem", owner) {
  EditServant->setMaxLength(kModbusSlaveChars);
  setWindowTitle(FromGbk(Format(LoadStr(7134).c_str(), LoadStr(7007).c_str())));
  LabelStation->setText(Str(7124));
  LabelMStart->setText(Str(7125));
}

void TFormMBusItem::Fill(const LinkCommandItem& item) {
  // The third entry, a single write, exists only for Modbus tables.
  SetCommandEntries({7126, 7127, 7135}, int(item.Command) - 1);
  FillTexts(ModbusItemFields(item));
  ComboBoxCommandChange();
}

void TFormMBusItem::EditStationChange() {
  ColourTableEdit(EditStation, ModbusStationValid(TextOf(EditStation), ComboBoxCommand->currentIndex()));
}

void TFormMBusItem::EditLenChange() {
  ColourTableEdit(EditLen, ModbusLengthValid(TextOf(EditLen), ComboBoxCommand->currentIndex()));
}

void TFormMBusItem::EditMasterChange(QLineEdit* edit) {
  const AnsiString text = TextOf(edit);
  // The two edits accept different notations: a PLC element for the master, an area and address
  // for the slave, which is valid if it can be parsed.
  ColourTableEdit(edit, edit == EditMaster ? ModbusMasterValid(text) : ParseModbusSlaveRef(text).has_value());
}

// Station and length are judged by the chosen command, so a new choice can turn them valid or
// invalid; master and slave do not depend on it.
void TFormMBusItem::ComboBoxCommandChange() {
  EditStationChange();
  EditLenChange();
}
