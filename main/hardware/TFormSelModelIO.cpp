/*
 * Lets the user pick a PLC model by series, points and type, and turns the three texts into one
 * entry of the catalogue. FormCreate builds the catalogue once from the module database; on each
 * show the boxes are filled from the selected entry or else the project's model. A change of
 * series or points rebuilds the part lists and then checks the texts against them, with red for a
 * text that isn't listed. The hidden ComboBox0 holds the result: its index is also the index into
 * names_, and OK sets it before closing.
 */
#include "hardware/TFormSelModelIO.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "hardware/ChoiceForm.h"
#include "hardware/FontColour.h"
#include "hardware/HardwareHost.h"
#include "hardware/core/ModuleDatabase.h"
#include "platform/QtGbk.h"
#include "tvutil/Reg.h"
#include "widgets/NamedControls.h"

TFormSelModelIO* FormSelModelIO = nullptr;

namespace {

using named_controls::NewLabel;

// The same value must go to LoadForm and SaveForm, so that what is saved is what is read back.
constexpr unsigned short kSizeOnly = 2;

// A combo box that reports the opening of its list first.
class DropDownComboBox : public QComboBox {
 public:
  DropDownComboBox(QWidget* parent, const char* name, bool editable) : QComboBox(parent) {
    setObjectName(name);
    setEditable(editable);
    if (editable) {
      setInsertPolicy(QComboBox::NoInsert);
      setCompleter(nullptr);  // typed text stays as typed
    }
    setMinimumWidth(120);
  }
  // QComboBox has no signal for the opening of its list, so showPopup is overridden and calls this
  // first. It may be empty.
  std::function<void()> OnDropDown;
  void showPopup() override {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
  }
};

// The items of a box replaced, its text kept as it is.
void Refill(QComboBox* box, const std::vector<AnsiString>& items) {
  // clear() also wipes the edit text, and adding the first item selects it, so the text is saved,
  // the selection removed and the text written back. Unblocked signals would run the change
  // handlers, which call this function again.
  const QSignalBlocker quiet(box);
  const QString text = box->currentText();
  box->clear();
  for (const AnsiString& item : items) box->addItem(FromGbk(item));
  box->setCurrentIndex(-1);
  box->setEditText(text);
}

// The module database's main-unit types as the catalogue reads them.
std::vector<CatalogueType> MainUnitTypes(const TTvModules& modules) {
  std::vector<CatalogueType> types;
  for (const auto& type : modules.Types) {
    // Types other than "PLC" hold no main units and are skipped.
    if (type->Type != "PLC") continue;
    CatalogueType& t = types.emplace_back();
    t.OemLoaded = type->OemLoaded;
    for (const TVarkoModule* m : type->Modules) t.Entries.push_back({m->Name, m->Renamed, m->DispDel});
  }
  return types;
}

}  // namespace

TFormSelModelIO::TFormSelModelIO(QWidget* owner) : QDialog(owner) {
  setObjectName("FormSelModelIO");
  setWindowTitle(QString::fromUtf8("PLC型号"));
  LabelSeriesTMsg = NewLabel(this, "LabelSeriesTMsg", "系列:");
  auto* series = new DropDownComboBox(this, "ComboBoxSeriesStr", false);
  LabelPointsTMsg = NewLabel(this, "LabelPointsTMsg", "点数:");
  auto* points = new DropDownComboBox(this, "ComboBoxPointsStr", true);
  LabelModelTMsg = NewLabel(this, "LabelModelTMsg", "机型:");
  auto* model = new DropDownComboBox(this, "ComboBoxModelStr", true);
  ComboBoxSeriesStr = series;
  ComboBoxPointsStr = points;
  ComboBoxModelStr = model;
  series->OnDropDown = [this] { ComboBoxSeriesStrDropDown(); };
  points->OnDropDown = [this] { ComboBoxPointsStrDropDown(); };
  model->OnDropDown = [this] { ComboBoxModelStrDropDown(); };
  LabelSeriesTMsg->setBuddy(series);
  LabelPointsTMsg->setBuddy(points);
  LabelModelTMsg->setBuddy(model);
  // Never shown; it only carries the index of the chosen catalogue entry.
  ComboBox0 = new QComboBox(this);
  ComboBox0->setObjectName("ComboBox0");
  ComboBox0->hide();
  // This call comes before the connection of BitBtnOK below, which needs the button to exist.
  LayOutChoiceForm(this,
                   {{LabelSeriesTMsg, ComboBoxSeriesStr},
                    {LabelPointsTMsg, ComboBoxPointsStr},
                    {LabelModelTMsg, ComboBoxModelStr}},
                   BitBtnOK, BitBtnCancel);
  resize(260, 170);

  // The series box can't be typed into, so its index tells of a change; the two editable boxes
  // report each change of their text.
  connect(ComboBoxSeriesStr, &QComboBox::currentIndexChanged, this,
          &TFormSelModelIO::ComboBoxSeriesStrChange);
  connect(ComboBoxPointsStr, &QComboBox::editTextChanged, this, &TFormSelModelIO::ComboBoxPointsStrChange);
  connect(ComboBoxModelStr, &QComboBox::editTextChanged, this, &TFormSelModelIO::ComboBoxModelStrChange);
  ComboBoxPointsStr->installEventFilter(this);
  ComboBoxModelStr->installEventFilter(this);
  connect(BitBtnOK, &QPushButton::clicked, this, &TFormSelModelIO::BitBtnOKClick);
  FormCreate();
}

TFormSelModelIO::~TFormSelModelIO() {
  // The form is saved while its widgets still exist; Qt deletes them only after this destructor
  // body.
  FormDestroy();
  if (FormSelModelIO == this) FormSelModelIO = nullptr;
}

void TFormSelModelIO::FormCreate() {
  Kind = CatalogueKindOf(Modules.OemTag);
  const Catalogue catalogue = BuildCatalogue(MainUnitTypes(Modules));
  names_ = catalogue.Names;
  series_ = catalogue.Series;
  // The boxes are filled silently, or the series handler would rebuild the lists for a half-filled
  // form.
  const QSignalBlocker quietCatalogue(ComboBox0);
  const QSignalBlocker quietSeries(ComboBoxSeriesStr);
  ComboBox0->clear();
  ComboBoxSeriesStr->clear();
  for (const AnsiString& name : names_) ComboBox0->addItem(FromGbk(name));
  for (const AnsiString& s : series_) ComboBoxSeriesStr->addItem(FromGbk(s));
  // Adding the first item made it current; -1 takes that back, so an untouched form has no
  // selected name.
  ComboBox0->setCurrentIndex(-1);
  ComboBoxSeriesStr->setCurrentIndex(-1);
  Reg.LoadForm(this, kSizeOnly);
}

void TFormSelModelIO::FormDestroy() { Reg.SaveForm(this, kSizeOnly); }

void TFormSelModelIO::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormSelModelIO::FormActivate() { FillFromCatalogue(); }

void TFormSelModelIO::FillFromCatalogue() {
  // A name preset through SelectCatalogueItem or chosen earlier wins over the project's model.
  // With neither, the boxes stay as they are.
  AnsiString name = SelectedName();
  if (name.empty() && HardwareForms()) name = HardwareForms()->ModelName();
  if (name.empty()) return;
  const int series = FindSeries(series_, name);
  // For a model of no known series only the series box turns red; the other boxes keep their
  // texts, as the name can't be split without its series.
  if (series < 0) {
    SetFontColour(ComboBoxSeriesStr, kInvalidRed);
    return;
  }
  const ModelParts parts = SplitModelName(Kind, series_[size_t(series)], name);
  {
    // All three signals are held back until the parts are in place. Otherwise the lists would be
    // rebuilt from the new series and the old points.
    const QSignalBlocker quietSeries(ComboBoxSeriesStr);
    const QSignalBlocker quietPoints(ComboBoxPointsStr);
    const QSignalBlocker quietModel(ComboBoxModelStr);
    ComboBoxSeriesStr->setCurrentIndex(series);
    ComboBoxPointsStr->setEditText(FromGbk(parts.Points));
    ComboBoxModelStr->setEditText(FromGbk(parts.Type));
  }
  SetFontColour(ComboBoxSeriesStr, clBlack);
  // The lists must be rebuilt first, since both checks search parts_.
  RebuildLists();
  CheckPoints();
  CheckModel();
  ComboBoxSeriesStr->setFocus();
}

void TFormSelModelIO::RebuildLists() {
  // Both lists depend on the series and points texts, so this must run after either of them
  // changes.
  parts_ = RebuildPartLists(Kind, names_, SeriesText(), PointsText());
  Refill(ComboBoxPointsStr, parts_.Points);
  Refill(ComboBoxModelStr, parts_.Types);
}

// Looks the box's text up in its list and shows the result by colour. A match also becomes the
// current item, silently, so that the check doesn't set off the change handler that may have
// called it. Without a match the text is left for the user to correct.
bool TFormSelModelIO::CheckText(QComboBox* box, const std::vector<AnsiString>& items) {
  const int index = IndexOfText(items, ToGbk(box->currentText()));
  if (index < 0) {
    SetFontColour(box, kInvalidRed);
    return false;
  }
  {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
  }
  SetFontColour(box, clBlack);
  return true;
}

bool TFormSelModelIO::CheckPoints() { return CheckText(ComboBoxPointsStr, parts_.Points); }

bool TFormSelModelIO::CheckModel() { return CheckText(ComboBoxModelStr, parts_.Types); }

// Shared by series and points. The focus is put back so that the user can go on in the same box.
void TFormSelModelIO::PartChanged(QComboBox* box) {
  RebuildLists();
  CheckPoints();
  CheckModel();
  box->setFocus();
}

void TFormSelModelIO::ComboBoxSeriesStrChange() { PartChanged(ComboBoxSeriesStr); }

void TFormSelModelIO::ComboBoxPointsStrChange() { PartChanged(ComboBoxPointsStr); }

// No list depends on the model text, so a check is enough here.
void TFormSelModelIO::ComboBoxModelStrChange() { CheckModel(); }

void TFormSelModelIO::ComboBoxPointsStrExit() { CheckPoints(); }

void TFormSelModelIO::ComboBoxModelStrExit() { CheckModel(); }

// Opening a list takes away the red, as the user is about to choose; the next check colours the
// box again.
void TFormSelModelIO::ComboBoxSeriesStrDropDown() { SetFontColour(ComboBoxSeriesStr, clBlack); }

void TFormSelModelIO::ComboBoxPointsStrDropDown() { SetFontColour(ComboBoxPointsStr, clBlack); }

void TFormSelModelIO::ComboBoxModelStrDropDown() { SetFontColour(ComboBoxModelStr, clBlack); }

bool TFormSelModelIO::eventFilter(QObject* watched, QEvent* event) {
  // Leaving a box, not opening its list, checks it.
  if (event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // The filter only looks on: the event still goes to the base class, so the box handles its
    // loss of focus as usual.
    if (watched == ComboBoxPointsStr) ComboBoxPointsStrExit();
    if (watched == ComboBoxModelStr) ComboBoxModelStrExit();
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSelModelIO::BitBtnOKClick() {
  // The three parts are joined into a full name, which must be in the catalogue for the dialog to
  // close. If it isn't, the focus goes to the first part that fails its own check, points before
  // model.
  const int index = IndexOfText(names_, BuildModelName(Kind, SeriesText(), PointsText(), ModelText()));
  if (index >= 0) {
    ComboBox0->setCurrentIndex(index);
    accept();
    return;
  }
  if (!CheckPoints())
    ComboBoxPointsStr->setFocus();
  else if (!CheckModel())
    ComboBoxModelStr->setFocus();
}

void TFormSelModelIO::SelectCatalogueItem(const AnsiString& name) {
  // An empty name clears the selection, so that the next show falls back on the project's model.
  ComboBox0->setCurrentIndex(name.empty() ? -1 : IndexOfText(names_, name));
}

AnsiString TFormSelModelIO::SelectedName() const {
  const int index = ComboBox0->currentIndex();
  // No selection gives an empty name. The upper bound keeps the index within names_, whose order
  // the box shares.
  return index < 0 || size_t(index) >= names_.size() ? AnsiString() : names_[size_t(index)];
}

// The boxes hold Unicode, while the catalogue's texts are GBK, so the text is converted before it
// is compared.
AnsiString TFormSelModelIO::SeriesText() const { return ToGbk(ComboBoxSeriesStr->currentText()); }

AnsiString TFormSelModelIO::PointsText() const { return ToGbk(ComboBoxPointsStr->currentText()); }

AnsiString TFormSelModelIO::ModelText() const { return ToGbk(ComboBoxModelStr->currentText()); }
