/*
 * Shows and edits the power budget of a main unit with its modules. PowerGrid holds the rows and
 * does the sums; the table is only a picture of it, rewritten in full by ShowGrid. User commands
 * are actions, reached from the context menu or the two buttons, and nearly every change goes
 * through Apply: table row to grid, one grid operation, grid back to table. Grid row 0 holds the
 * titles, so table and grid rows differ by one throughout. Module and source choices borrow the
 * shared FormSetModul dialog, which is set up anew before each use.
 */
#include "hardware/TFormPowCalcu.h"

#include <strings.h>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "hardware/DatabaseListing.h"
#include "hardware/HardwareHost.h"
#include "hardware/TFormSetModul.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "widgets/ActionUpdater.h"
#include "widgets/ModalHook.h"
#include "widgets/NamedControls.h"

TFormPowCalcu* FormPowCalcu = nullptr;

namespace {

using named_controls::NewLabel;

constexpr int kFirstTitle = 1190;  // 1190-1199: the column titles
// A zero-based index, so this is the ninth entry of the main-unit list.
constexpr int kMainUnitItem = 8;   // the main unit shown at creation
// The lowest CPU type for which loading from the PLC is enabled.
constexpr uint16_t kFirstNewCPU = 1024;
constexpr int kIconHalf = 8;
constexpr int kNameColumnWidth = 110;
constexpr int kMinColumnWidth = 56;
constexpr int kColumnPadding = 8;

// Handed to PowerGrid as its look-up function, so the grid can ask for a module's figures without
// knowing the PLC object.
ModulePower LookUpPower(const AnsiString& name) {
  ModulePower power;
  PLC->GetModulePower(name, power);
  return power;
}

// Collects the series names that tell PowerGrid which family a main unit belongs to. The ordinary
// and the OEM name of a family go into the same list, and an unset name is left out so that no
// empty text gets compared. Without a host both lists are empty.
MainUnitFamilies Families() {
  MainUnitFamilies families;
  const HardwareHost* host = HardwareForms();
  if (!host) return families;
  const TNamingTable& naming = host->Naming();
  for (const auto& [series, into] :
       {std::pair{&naming.SeriesJqz, &families.Jqz}, std::pair{&naming.Oem.SeriesJqz, &families.Jqz},
        std::pair{&naming.SeriesJq, &families.Jq}, std::pair{&naming.Oem.SeriesJq, &families.Jq}})
    if (!series->Empty()) into->push_back(series->Get());
  return families;
}

// The names of a module list packed as zero-ended texts, each without the
// blank the plain form puts after it.
std::vector<AnsiString> UnpackNames(const AnsiString& packed) {
  // For "AB \0CD" the first pass finds the zero at 3, strips the blank and stores "AB", then goes
  // on from 4. No further zero is found, so the text ends at the size, 6, and "CD" is stored. Two
  // zeros in a row give an empty name, which is dropped.
  std::vector<AnsiString> names;
  size_t from = 0;
  while (from < packed.size()) {
    size_t end = packed.find('\0', from);
    if (end == AnsiString::npos) end = packed.size();
    AnsiString name = packed.substr(from, end - from);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty()) names.push_back(name);
    from = end + 1;
  }
  return names;
}

// A yellow triangle with an exclamation mark, 16 x 16.
QIcon WarningIcon() {
  // The picture is drawn on demand and not kept in a static object, because a QPixmap needs the
  // running QGuiApplication.
  QPixmap picture(2 * kIconHalf, 2 * kIconHalf);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 210, 0));
  p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 15), QPointF(1, 15)}));
  p.fillRect(QRectF(7, 5, 2, 6), Qt::black);
  p.fillRect(QRectF(7, 12, 2, 2), Qt::black);
  return QIcon(picture);
}

// Column 0 of a row with a negative margin carries the warning icon.
class MarkDelegate : public QStyledItemDelegate {
 public:
  // The delegate keeps a reference to the form. Its parent is the form's table, so it doesn't
  // outlive the form's widgets.
  MarkDelegate(const TFormPowCalcu& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The normal cell is painted first so that the icon lies on top of the background and the
    // text.
    QStyledItemDelegate::paint(painter, option, index);
    // The delegate counts table rows from 0, while the grid's row 0 holds the titles, hence the +
    // 1.
    if (index.column() != pcNumber || !form_.Grid().MarksWarning(index.row() + 1)) return;
    // Half an icon is taken off the cell's centre to get its top left corner: a cell centred at
    // (27, 11) has the icon at (19, 3).
    const QPoint corner = option.rect.center() - QPoint(kIconHalf, kIconHalf);
    form_.ImageList[0].paint(painter, QRect(corner, QSize(2 * kIconHalf, 2 * kIconHalf)));
  }

 private:
  const TFormPowCalcu& form_;
};

}  // namespace

// Builds the widgets, then the actions, then the menu and buttons that refer to them. FormCreate
// comes last because it fills the table and the combo box and runs the first calculation, which
// needs all of these.
TFormPowCalcu::TFormPowCalcu(QWidget* owner) : QDialog(owner), grid_(LookUpPower) {
  setObjectName("FormPowCalcu");
  setWindowTitle(QString::fromUtf8("电源计算"));
  ImageList = {WarningIcon()};
  StringGridExp = new QTableWidget(0, kPowerColumnCount, this);
  StringGridExp->setObjectName("StringGridExp");
  StringGridExp->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridExp->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGridExp->verticalHeader()->hide();
  StringGridExp->setItemDelegate(new MarkDelegate(*this, StringGridExp));
  StringGridExp->setContextMenuPolicy(Qt::CustomContextMenu);
  Label2 = NewLabel(this, "Label2", "主机:");
  ComboBoxMainUnit = new QComboBox(this);
  ComboBoxMainUnit->setObjectName("ComboBoxMainUnit");
  ComboBoxMainUnit->setEditable(true);
  ComboBoxMainUnit->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxMainUnit->setCompleter(nullptr);  // typed text stays as typed
  ComboBoxMainUnit->setMinimumWidth(140);
  Label2->setBuddy(ComboBoxMainUnit);
  Label1 = NewLabel(this, "Label1", "外部24V耗电量:");
  LabelExtV24DCI = NewLabel(this, "LabelExtV24DCI", "0");
  Label3 = NewLabel(this, "Label3", "mA");
  Label24VDCIEA = NewLabel(this, "Label24VDCIEA", kExternalSupply);
  Label24VDCIEA->hide();

  ActionAddModule = NewAction("ActionAddModule", "增加模块", &TFormPowCalcu::ActionAddModuleExecute);
  ActionEraseModule = NewAction("ActionEraseModule", "模块移除", &TFormPowCalcu::ActionEraseModuleExecute);
  ActionUpModule = NewAction("ActionUpModule", "模块上移", &TFormPowCalcu::ActionUpModuleExecute);
  ActionDownModule = NewAction("ActionDownModule", "模块下移", &TFormPowCalcu::ActionDownModuleExecute);
  ActionBlankLine = NewAction("ActionBlankLine", "增加空列", &TFormPowCalcu::ActionBlankLineExecute);
  ActionLoadFromProj =
      NewAction("ActionLoadFromProj", "从项目加载", &TFormPowCalcu::ActionLoadFromProjExecute);
  ActionLoadFromPLC = NewAction("ActionLoadFromPLC", "从PLC加载", &TFormPowCalcu::ActionLoadFromPLCExecute);
  ActionPowIndex = NewAction("ActionPowIndex", "外部24V指定", &TFormPowCalcu::ActionPowIndexExecute);
  ActionACDCSet = NewAction("ActionACDCSet", "AC/DC", &TFormPowCalcu::ActionACDCSetExecute);
  ActionRTSet = NewAction("ActionRTSet", "R/T", &TFormPowCalcu::ActionRTSetExecute);

  // The menu must exist before the NewMenuItem calls, which add their items to it.
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  PMAddModule = NewMenuItem("PMAddModule", "下方增加模块", ActionAddModule);
  PMEraseModule = NewMenuItem("PMEraseModule", "模块移除", ActionEraseModule);
  PMUpModule = NewMenuItem("PMUpModule", "模块上移", ActionUpModule);
  PMDownModule = NewMenuItem("PMDownModule", "模块下移", ActionDownModule);
  N1 = NewMenuItem("N1", "下方增加空列", ActionBlankLine);
  PMPowIndex = NewMenuItem("PMPowIndex", "外部24V指定", ActionPowIndex);
  PMACDCSet = NewMenuItem("PMACDCSet", "AC/DC", ActionACDCSet);
  PMRTSet = NewMenuItem("PMRTSet", "R/T", ActionRTSet);
  connect(StringGridExp, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    updater_->Flush();
    // A scroll area reports the position in viewport coordinates, so the viewport and not the
    // table must map it; otherwise the header's height would shift the menu.
    PopupMenu->popup(StringGridExp->viewport()->mapToGlobal(at));
  });

  Button1 = new QPushButton(ActionLoadFromProj->text(), this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(ActionLoadFromPLC->text(), this);
  Button2->setObjectName("Button2");
  for (const auto& [button, action] :
       {std::pair{Button1, ActionLoadFromProj}, std::pair{Button2, ActionLoadFromPLC}}) {
    // A QPushButton has no link to a QAction of its own, so the click is forwarded and the enabled
    // state is copied back whenever the action changes.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [b = button, a = action] { b->setEnabled(a->isEnabled()); });
  }

  auto* top = new QHBoxLayout;
  top->addWidget(Label2);
  top->addWidget(ComboBoxMainUnit);
  top->addStretch();
  top->addWidget(Button1);
  top->addWidget(Button2);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label1);
  bottom->addWidget(LabelExtV24DCI);
  bottom->addWidget(Label3);
  bottom->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(StringGridExp, 1);
  all->addLayout(bottom);
  resize(860, 360);

  // The updater calls ActionList1Update, which decides whether the two load actions can be used.
  updater_ = new ActionUpdater(this, [this] { ActionList1Update(); });
  connect(ComboBoxMainUnit, &QComboBox::editTextChanged, this, &TFormPowCalcu::ComboBoxMainUnitChange);
  FormCreate();
}

TFormPowCalcu::~TFormPowCalcu() {
  // The global pointer is cleared only if it means this object, so destroying another instance
  // leaves it alone.
  if (FormPowCalcu == this) FormPowCalcu = nullptr;
}

QAction* TFormPowCalcu::NewAction(const char* name, const char* caption, void (TFormPowCalcu::*execute)()) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(name);
  connect(action, &QAction::triggered, this, execute);
  return action;
}

// Menu items are separate QActions because some captions differ from those of the actions they
// stand for. A click only triggers the action, and a disabled QAction ignores trigger().
QAction* TFormPowCalcu::NewMenuItem(const char* name, const char* caption, QAction* action) {
  QAction* item = PopupMenu->addAction(QString::fromUtf8(caption));
  item->setObjectName(name);
  connect(item, &QAction::triggered, action, &QAction::trigger);
  return item;
}

void TFormPowCalcu::FormCreate() {
  QStringList titles;
  for (int c = 0; c < kPowerColumnCount; ++c) {
    // The titles go into the grid's row 0 and the header is filled from there, so the two can't
    // differ.
    grid_.SetCell(c, 0, LoadStr(kFirstTitle + c));
    titles << FromGbk(grid_.Cell(c, 0));
  }
  StringGridExp->setHorizontalHeaderLabels(titles);
  // Room for the titles, the numbers and, in column 0, the number beside the icon.
  StringGridExp->resizeColumnsToContents();
  // Each column gets its fitted width plus the padding, but no less than the minimum: 40 becomes
  // 48 and is raised to 56, while 60 becomes 68. The name column is set afterwards, as this loop
  // would overwrite its fixed width.
  for (int c = 0; c < kPowerColumnCount; ++c)
    StringGridExp->setColumnWidth(c,
                                  std::max(StringGridExp->columnWidth(c) + kColumnPadding, kMinColumnWidth));
  StringGridExp->setColumnWidth(pcName, kNameColumnWidth);
  {
    // Filling the box changes its edit text several times. With the signal blocked the grid is
    // calculated once, by the explicit call at the end.
    const QSignalBlocker quiet(ComboBoxMainUnit);
    ComboBoxMainUnit->clear();
    for (const AnsiString& name : PowerMainUnits(ListingTypesOf(Modules)))
      ComboBoxMainUnit->addItem(FromGbk(name));
    // With fewer than nine main units there is no entry 8, and the box starts without a selection.
    ComboBoxMainUnit->setCurrentIndex(kMainUnitItem < ComboBoxMainUnit->count() ? kMainUnitItem : -1);
  }
  ComboBoxMainUnitChange();
}

void TFormPowCalcu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Flushing on show lets the form open with the load actions already matching the present project
  // and connection.
  updater_->Flush();
}

void TFormPowCalcu::ActionList1Update() {
  ActionLoadFromProj->setEnabled(HardwareForms() && HardwareForms()->LinkOpen());
  // The link may be null, so it is tested before use. Loading needs a connected PLC whose CPU type
  // is 1024 or above.
  const ModelLink* link = PLC->Host().link;
  ActionLoadFromPLC->setEnabled(link && link->Connected() && link->CPUType() >= kFirstNewCPU);
}

void TFormPowCalcu::Apply(const std::function<void()>& operation) {
  // The table is the master of the current row between operations, as the user can click anywhere.
  // Without a current row currentRow() is -1, which gives 0, the number of the title row.
  grid_.SetCurrent(StringGridExp->currentRow() + 1);
  operation();
  ShowGrid();
}

void TFormPowCalcu::ShowGrid() {
  // The column is noted before the rows change, so the cursor stays in its column; no current
  // column counts as column 0.
  const int column = std::max(StringGridExp->currentColumn(), 0);
  StringGridExp->setRowCount(grid_.RowCount() - 1);
  for (int r = 1; r < grid_.RowCount(); ++r) {
    for (int c = 0; c < kPowerColumnCount; ++c) {
      QTableWidgetItem* item = StringGridExp->item(r - 1, c);
      // New rows come without items, so these are made on first use; existing items are reused and
      // only get new text.
      if (!item) {
        item = new QTableWidgetItem;
        StringGridExp->setItem(r - 1, c, item);
      }
      item->setText(FromGbk(grid_.Cell(c, r)));
    }
  }
  // The operation may have moved the grid's current row, for example along with a shifted module,
  // so the table's cursor follows it.
  StringGridExp->setCurrentCell(grid_.Current() - 1, column);
  // The warning icon depends on the grid and not on the item's text. A row whose number stays the
  // same would otherwise keep its old picture.
  StringGridExp->viewport()->update();
  LabelExtV24DCI->setText(QString::number(grid_.ExternalTotal()));
}

// A name missing from the list gives index -1, and the edit text then still shows it. The signal
// is blocked because callers load the grid themselves.
void TFormPowCalcu::SetMainUnitText(const AnsiString& name) {
  const QSignalBlocker quiet(ComboBoxMainUnit);
  ComboBoxMainUnit->setCurrentIndex(ComboBoxMainUnit->findText(FromGbk(name)));
  ComboBoxMainUnit->setEditText(FromGbk(name));
}

// Runs on every change of the text, so also on each typed character, and hands the grid incomplete
// names in between.
void TFormPowCalcu::ComboBoxMainUnitChange() {
  Apply([this] { grid_.ChangeMainUnit(ToGbk(ComboBoxMainUnit->currentText()), Families()); });
}

void TFormPowCalcu::ActionAddModuleExecute() {
  const AnsiString mainUnit = ToGbk(ComboBoxMainUnit->currentText());
  int inputs = 0, outputs = 0;
  uint16_t maxOS = 0, minOS = 0;
  // The add command needs a main unit known to the PLC object, because its range limits for the
  // dialog come from this look-up. With half-typed text nothing happens.
  if (!FormSetModul || !PLC->FindMainUnit(mainUnit, inputs, maxOS, minOS, outputs)) return;
  grid_.SetCurrent(StringGridExp->currentRow() + 1);
  TFormSetModul& dialog = *FormSetModul;
  // All of the dialog's options are set each time, since ActionPowIndexExecute uses the same
  // object in list mode with the groups switched off.
  dialog.SetPosition(std::to_string(grid_.Current()));
  dialog.MinOS = minOS;
  dialog.MaxOS = maxOS;
  dialog.ShowBoards = !PLC->IsModuleUnExpB(mainUnit);
  // Three module groups hang on one property of the main unit, while the boards above have their
  // own; the COM group is offered for each main unit.
  dialog.ShowIO = dialog.ShowIOP = dialog.ShowPOW = !PLC->IsModuleUnExp(mainUnit);
  dialog.ShowCOM = true;
  dialog.ListMode = false;
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const AnsiString chosen = dialog.ChosenName();
  Apply([&] { grid_.AddModuleRow(chosen); });
}

void TFormPowCalcu::ActionEraseModuleExecute() {
  Apply([this] { grid_.EraseModule(); });
}

void TFormPowCalcu::ActionUpModuleExecute() {
  Apply([this] { grid_.UpModule(); });
}

void TFormPowCalcu::ActionDownModuleExecute() {
  Apply([this] { grid_.DownModule(); });
}

void TFormPowCalcu::ActionBlankLineExecute() {
  // An empty name makes a blank row.
  Apply([this] { grid_.AddModuleRow({}); });
}

void TFormPowCalcu::LoadModules(const AnsiString& mainUnit, const std::vector<AnsiString>& names) {
  // The box is set silently first; Load then replaces the whole grid in one step, so there is no
  // calculation with the new main unit and the old modules.
  SetMainUnitText(mainUnit);
  Apply([&] { grid_.Load(mainUnit, names, Families()); });
}

void TFormPowCalcu::ActionLoadFromProjExecute() {
  const HardwareHost* host = HardwareForms();
  if (!host) return;
  std::vector<AnsiString> names;
  // Without a module list the names stay empty and only the main unit is loaded.
  if (const std::vector<TModuleEntry>* modules = host->IOModules())
    for (const TModuleEntry& entry : *modules) names.push_back(ModuleEntryText(entry));
  LoadModules(host->ModelName(), names);
}

void TFormPowCalcu::ActionLoadFromPLCExecute() {
  AnsiString mainUnit;
  PLC->GetModelText(true, false, mainUnit);
  AnsiString packed;
  // An unreadable list keeps only the main unit; the PLC object has said why.
  if (!PLC->ReadIOModulesText(packed, 0, false, false)) packed.clear();
  LoadModules(mainUnit, UnpackNames(packed));
}

void TFormPowCalcu::ActionPowIndexExecute() {
  // The row is passed on here already, because the question below is asked before Apply runs.
  grid_.SetCurrent(StringGridExp->currentRow() + 1);
  if (!grid_.CanChooseSource() || !FormSetModul) return;
  TFormSetModul& dialog = *FormSetModul;
  dialog.ShowBoards = dialog.ShowIO = dialog.ShowIOP = dialog.ShowPOW = dialog.ShowCOM = false;
  dialog.ListMode = true;
  dialog.NameList = grid_.SourceList();
  dialog.SetPosition({});
  if (ExecModal(dialog) != QDialog::Accepted) {
    // Cancelling leaves the source as it was but still recalculates and redraws.
    Apply([this] { grid_.Recalculate(); });
    return;
  }
  const AnsiString chosen = dialog.ChosenName();
  const std::vector<AnsiString>& offered = dialog.NameList;
  // The dialog returns a name, while the grid also wants its place in the offered list. The
  // comparison ignores case: with "A" and "B" offered, "b" gives 1. A name that isn't offered
  // gives -1.
  const auto at = std::find_if(offered.begin(), offered.end(), [&](const AnsiString& n) {
    return strcasecmp(n.c_str(), chosen.c_str()) == 0;
  });
  const int index = at == offered.end() ? -1 : int(at - offered.begin());
  Apply([&] { grid_.SetSource(chosen, index); });
}

void TFormPowCalcu::ActionACDCSetExecute() {
  Apply([this] { grid_.SwitchSupply(); });
}

void TFormPowCalcu::ActionRTSetExecute() {
  Apply([this] { grid_.SwitchOutputs(); });
}
