/*
 * Offers module names in a drop-down list and checks the pick against the project before the
 * dialog closes with OK. Each show event runs FormActivate, which fills the list from NameList or
 * from the module database, so the caller must set the mode, the category flags and the OS range
 * beforehand. The row where grey items begin is kept in greyIndex_, which both the painting of the
 * list and ChosenName read. BitBtnOKClick stays open on an empty choice or a board conflict;
 * passed limits only bring a warning.
 */
#include "hardware/TFormSetModul.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "hardware/ChoiceForm.h"
#include "hardware/DatabaseListing.h"
#include "hardware/HardwareHost.h"
#include "hardware/core/ModuleDatabase.h"
#include "hardware/core/ModuleListing.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/NamedControls.h"

TFormSetModul* FormSetModul = nullptr;

namespace {

using named_controls::NewLabel;

constexpr int kCaptionAddModule = 4465;
constexpr int kMsgSecondBoard = 4466;
// Formatted with six values in the order X, Y, XY, IR, OR, temperature; a changed text must keep
// that order.
constexpr int kMsgLimitsPassed = 1208;
constexpr QRgb kGreyText = 0x808080;

// Items from the grey index on are written grey and never show the
// selection highlight; the others black on the usual background.
class NameItemDelegate : public QStyledItemDelegate {
 public:
  NameItemDelegate(const TFormSetModul& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The form is asked at each paint, so a rebuilt list needs no new delegate. With a grey index
    // of 5, rows 5 and up are grey, while row 4, the separator, is still black.
    const bool grey = form_.GreyIndex() >= 0 && index.row() >= form_.GreyIndex();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect,
                      selected && !grey ? option.palette.highlight().color() : QColor(Qt::white));
    painter->setPen(grey ? QColor(kGreyText) : QColor(Qt::black));
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
  }

 private:
  const TFormSetModul& form_;
};

std::vector<AnsiString> ProjectModules() {
  std::vector<AnsiString> names;
  const HardwareHost* host = HardwareForms();
  // Without a host, or when it gives no module list, the result is empty and the checks on OK
  // count no project modules.
  if (const std::vector<TModuleEntry>* modules = host ? host->IOModules() : nullptr)
    for (const TModuleEntry& entry : *modules) names.push_back(ModuleEntryText(entry));
  return names;
}

}  // namespace

TFormSetModul::TFormSetModul(QWidget* owner) : QDialog(owner) {
  setObjectName("FormSetModul");
  setWindowTitle(QString::fromUtf8("增加模块"));
  Label1 = NewLabel(this, "Label1", "位置:");
  StaticText1 = NewLabel(this, "StaticText1", "");
  Label2 = NewLabel(this, "Label2", "模块型号:");
  ComboBoxName = new QComboBox(this);
  ComboBoxName->setObjectName("ComboBoxName");
  ComboBoxName->setEditable(false);
  ComboBoxName->setMinimumWidth(160);
  // A view does not own its delegate; the box as parent frees it.
  ComboBoxName->setItemDelegate(new NameItemDelegate(*this, ComboBoxName));
  Label2->setBuddy(ComboBoxName);
  LayOutChoiceForm(this, {{Label1, StaticText1}, {Label2, ComboBoxName}}, BitBtnOK, BitBtnCancel);
  resize(280, 130);

  // Must follow LayOutChoiceForm, since nothing earlier gives BitBtnOK a value.
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormSetModul::BitBtnOKClick);
}

TFormSetModul::~TFormSetModul() {
  // Another instance may be the global one, so the pointer is cleared only for this form.
  if (FormSetModul == this) FormSetModul = nullptr;
}

void TFormSetModul::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormSetModul::SetPosition(const AnsiString& text) { StaticText1->setText(FromGbk(text)); }

void TFormSetModul::FormActivate() {
  separatorAdded_ = false;
  greyIndex_ = -1;
  ComboBoxName->clear();
  std::vector<AnsiString> items;
  if (ListMode) {
    items = NameList;
  } else {
    const ModuleListingResult listing =
        ListModules(ListingTypesOf(Modules), {ShowBoards, ShowIO, ShowIOP, ShowPOW, ShowCOM}, MinOS, MaxOS);
    items = listing.Items;
    greyIndex_ = listing.GreyIndex;
    separatorAdded_ = greyIndex_ >= 0;
  }
  for (const AnsiString& item : items) ComboBoxName->addItem(FromGbk(item));
  // Qt selects the first item added to an empty box; this undoes it, so OK without a pick finds no
  // name.
  ComboBoxName->setCurrentIndex(-1);
}

AnsiString TFormSetModul::ChosenName() const {
  const int index = ComboBoxName->currentIndex();
  // The separator names no module.
  if (index < 0 || (separatorAdded_ && index == greyIndex_ - 1)) return {};
  return ToGbk(ComboBoxName->currentText());
}

void TFormSetModul::BitBtnOKClick() {
  const AnsiString chosen = ChosenName();
  bool stayOpen = chosen.empty();
  const std::vector<AnsiString> project = ProjectModules();
  const HardwareHost* host = HardwareForms();
  const AnsiString mainUnit = host ? host->ModelName() : AnsiString();

  std::vector<AnsiString> boards, temperature;
  AnsiString firstSeries, secondSeries;
  if (host) {
    const TNamingTable& naming = host->Naming();
    boards = naming.BoardNames();
    temperature = {naming.SpecialModules[smJq6TC].Get(), naming.SpecialModules[smJq6RTD].Get()};
    firstSeries = naming.SeriesVks.Get();
    secondSeries = naming.SeriesJq.Get();
  }
  // Each conflicting board gets its own message, and one is enough to keep the dialog open.
  for (const AnsiString& board : BoardConflicts(chosen, project, boards)) {
    MsgBoxStr(Format(LoadStr(kMsgSecondBoard).c_str(), board.c_str()), kCaptionAddModule, MB_OK);
    stayOpen = true;
  }

  int inputs = 0, outputs = 0;
  uint16_t maxOS = 0, minOS = 0;
  // Only the main unit's own inputs and outputs are used below, as the start values of the totals;
  // the two OS values are just needed for the call.
  PLC->FindMainUnit(mainUnit, inputs, maxOS, minOS, outputs);
  const ModuleCountsLookup counts = [](const AnsiString& name, ModuleIOCounts& c) {
    uint8_t code = 0;
    return PLC->FindModuleByName(name, code, c);
  };
  const ExpansionTotals totals = SumExpansion(chosen, project, inputs, outputs, counts, temperature);
  const LimitExcess excess = CheckLimits(mainUnit, totals, firstSeries, secondSeries);
  // Unlike a second board, passed limits leave stayOpen alone: after the warning the choice is
  // still accepted.
  if (excess.Any())
    MsgBoxStr(Format(LoadStr(kMsgLimitsPassed).c_str(), excess.X, excess.Y, excess.XY, excess.IR, excess.OR,
                     excess.Temperature),
              kCaptionAddModule, MB_OK | MB_ICONEXCLAMATION);

  if (stayOpen) {
    ComboBoxName->setFocus();
    return;
  }
  accept();
}
