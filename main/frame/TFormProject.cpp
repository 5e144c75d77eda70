/*
 * Edits a project's name, description, PLC model and calendar option. The hidden ComboBoxModel is
 * the catalogue behind the dialog: FormCreate fills it with module records, and SelectedModel,
 * TypeName and MemoDesc are brought in line with its current item. That happens in
 * ComboBoxModelChange when the index changes, or in SelectModel when a model is chosen by name.
 * The edit button lets FormSelModelIO make the choice and passes the name it returns to
 * SelectModel.
 */
#include "frame/TFormProject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "hardware/TFormSelModelIO.h"
#include "hardware/core/ModuleDatabase.h"
#include "platform/QtGbk.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

TFormProject* FormProject = nullptr;

namespace {

constexpr unsigned short kSizeOnly = 2;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives the module record an item carries, or null for index -1, which a combo box reports when
// nothing is chosen. The item holds a bare pointer, so the record must live as long as the item
// does.
const TVarkoModule* ModelOfItem(const QComboBox* box, int index) {
  if (index < 0) return nullptr;
  return static_cast<const TVarkoModule*>(box->itemData(index).value<const void*>());
}

}  // namespace

TFormProject::TFormProject(QWidget* owner) : QDialog(owner) {
  setObjectName("FormProject");
  setWindowTitle(Text("专案资讯"));
  EditName = new QLineEdit(this);
  EditName->setObjectName("EditName");
  ComboBoxModel = new QComboBox(this);
  ComboBoxModel->setObjectName("ComboBoxModel");
  ComboBoxModel->hide();
  TypeName = new QLabel(this);
  TypeName->setObjectName("TypeName");
  TypeName->setFrameShape(QFrame::StyledPanel);
  TypeName->setMinimumWidth(140);
  EditModelType = new QPushButton(Text("编辑"), this);
  EditModelType->setObjectName("EditModelType");
  MemoDesc = new QPlainTextEdit(this);
  MemoDesc->setObjectName("MemoDesc");
  MemoDesc->setReadOnly(true);
  MemoDesc->setMaximumHeight(60);
  MemoDescription = new QPlainTextEdit(this);
  MemoDescription->setObjectName("MemoDescription");
  MemoDescription->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* options = new QGroupBox(Text("选项"), this);
  CheckBoxCalendar = new QCheckBox(Text("万年历"), options);
  CheckBoxCalendar->setObjectName("CheckBoxCalendar");
  (new QVBoxLayout(options))->addWidget(CheckBoxCalendar);
  TvBtnPanel = new TTvBtnPanel(this);
  TvBtnPanel->setObjectName("TvBtnPanel");
  TvBtnPanel->SetHelpBtn(false);
  TvBtnPanel->SetOkCaption(ToGbk(Text("确定")));
  TvBtnPanel->SetCancelCaption(ToGbk(Text("取消")));
  TvBtnPanel->OnOkClick = [this](QObject* sender) { TvBtnPanelOkClick(sender); };
  // Freezes the panel at its present height, so that extra height goes to the grid, where row 3
  // with the project's description takes it.
  TvBtnPanel->setFixedHeight(TvBtnPanel->height());

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Text("专案名称:"), this), 0, 0);
  grid->addWidget(EditName, 0, 1, 1, 2);
  grid->addWidget(new QLabel(Text("PLC型号:"), this), 1, 0);
  grid->addWidget(TypeName, 1, 1);
  grid->addWidget(EditModelType, 1, 2);
  grid->addWidget(MemoDesc, 2, 1, 1, 2);
  grid->addWidget(new QLabel(Text("说明:"), this), 3, 0, Qt::AlignTop);
  grid->addWidget(MemoDescription, 3, 1, 1, 2);
  grid->addWidget(options, 4, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(3, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(TvBtnPanel);
  resize(420, 400);
  connect(ComboBoxModel, &QComboBox::currentIndexChanged, this, &TFormProject::ComboBoxModelChange);
  connect(EditModelType, &QPushButton::clicked, this, &TFormProject::EditModelTypeClick);
  // Runs last because it fills the combo box and the type label made above.
  FormCreate();
}

TFormProject::~TFormProject() {
  FormDestroy();
  // Clears the form variable only if it points to this form, so destroying another instance leaves
  // it alone.
  if (FormProject == this) FormProject = nullptr;
}

void TFormProject::FormCreate() {
  SelectedModel = nullptr;
  // Adding the first item to an empty combo box makes it current and emits currentIndexChanged.
  // Blocking the signal keeps ComboBoxModelChange from running on a half-filled list;
  // SelectedModel therefore stays null until FormActivate or SelectModel sets it.
  const QSignalBlocker quiet(ComboBoxModel);
  ComboBoxModel->clear();
  for (const auto& type : Modules.Types) {
    if (type->Type != "PLC") continue;
    for (const TVarkoModule* m : type->Modules) {
      ComboBoxModel->addItem(FromGbk(m->Name), QVariant::fromValue(static_cast<const void*>(m)));
      // The type's default module becomes current when its name matches; otherwise the first item
      // added stays current.
      if (!type->Default.empty() && m->Name == type->Default)
        ComboBoxModel->setCurrentIndex(ComboBoxModel->count() - 1);
    }
  }
  TypeName->setText(ComboBoxModel->currentText());
  Reg.LoadForm(this, kSizeOnly);
}

void TFormProject::FormDestroy() { Reg.SaveForm(this, kSizeOnly); }

void TFormProject::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormProject::FormActivate() {
  // After a failed SelectModel the index is -1, so showing the dialog falls back to the first
  // model.
  if (ComboBoxModel->currentIndex() < 0 && ComboBoxModel->count() > 0) ComboBoxModel->setCurrentIndex(0);
  // Called directly because no signal comes when the index was already set, as after FormCreate.
  ComboBoxModelChange();
  EditName->setFocus();
}

void TFormProject::ComboBoxModelChange() {
  SelectedModel = ModelOfItem(ComboBoxModel, ComboBoxModel->currentIndex());
  MemoDesc->setPlainText(SelectedModel ? FromGbk(SelectedModel->Description) : QString());
  TypeName->setText(ComboBoxModel->currentText());
}

bool TFormProject::SelectModel(const AnsiString& name) {
  const int index = name.empty() ? -1 : ComboBoxModel->findText(FromGbk(name), Qt::MatchExactly);
  if (index < 0) {
    // The signal is held back because the fields are cleared by hand below.
    const QSignalBlocker quiet(ComboBoxModel);
    ComboBoxModel->setCurrentIndex(-1);
    SelectedModel = nullptr;
    TypeName->clear();
    return false;
  }
  {
    // Blocked as above: the lines below do the work of ComboBoxModelChange and also set the
    // calendar and the model dialog.
    const QSignalBlocker quiet(ComboBoxModel);
    ComboBoxModel->setCurrentIndex(index);
  }
  // Not null here: index is a valid row, and FormCreate gives each item a record.
  SelectedModel = ModelOfItem(ComboBoxModel, index);
  MemoDesc->setPlainText(FromGbk(SelectedModel->Description));
  SetCalendarDefault();
  if (FormSelModelIO) FormSelModelIO->SelectCatalogueItem(SelectedModel->Name);
  TypeName->setText(ComboBoxModel->currentText());
  return true;
}

// Starts from unchecked, so a disabled box or a model that doesn't qualify ends up cleared,
// whatever the user had set. With AuxType 'C', a MaxOS of 0x412 checks the box and 0x500 doesn't.
void TFormProject::SetCalendarDefault() {
  CheckBoxCalendar->setChecked(false);
  if (CheckBoxCalendar->isEnabled() && SelectedModel && SelectedModel->MaxOS >= 0x400 &&
      SelectedModel->MaxOS <= 0x4FF && SelectedModel->AuxType == 'C')
    CheckBoxCalendar->setChecked(true);
}

void TFormProject::EditModelTypeClick() {
  if (FormSelModelIO) {
    FormSelModelIO->SelectCatalogueItem(SelectedModel ? SelectedModel->Name : AnsiString());
    if (ExecModal(*FormSelModelIO) == QDialog::Accepted) {
      const AnsiString chosen = FormSelModelIO->SelectedName();
      // A name that isn't in the combo box is dropped here, since SelectModel would clear the
      // present choice for it.
      if (ComboBoxModel->findText(FromGbk(chosen), Qt::MatchExactly) >= 0) SelectModel(chosen);
    }
  }
  // Runs after Cancel too, so the calendar box returns to the model's default each time this
  // command is used.
  SetCalendarDefault();
}

// Refuses an empty name: it warns, puts the focus back on the name and sets the result to 0, which
// is QDialog::Rejected. With a name present the result is left untouched.
void TFormProject::TvBtnPanelOkClick(QObject*) {
  if (!EditName->text().isEmpty()) return;
  WarningBox(4052, 4053);
  EditName->setFocus();
  setResult(0);
}
