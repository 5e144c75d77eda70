/*
 * Keeps a list of connection profiles in step with a combo box: entry i of the box stands for
 * Profiles[i], and the box's current index is the selection. The constructor loads both and the
 * destructor writes them back. Commands that change a profile or the selection end in
 * ComboBoxNameChange, which rebuilds the detail rows and the button states. Code that alters the
 * box does so under a signal blocker, so the rebuild runs once, when box and list agree again.
 */
#include "link/TFormLink.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "link/TFormLinkEdit.h"
#include "link/TFormProgressBar.h"
#include "platform/Paths.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/MsgBox.h"
#include "widgets/NamedControls.h"

TFormLink* FormLink = nullptr;

using named_controls::NewButton;

namespace {

constexpr int kDefaultName = 1146;  // "联机%d"
constexpr int kAskDelete = 1148;
constexpr int kWizardCaption = 1005;

void FileErrorBox() { MsgBoxText("Open Link.ini Error", "File Error", MB_OK | MB_ICONSTOP); }

}  // namespace

TFormLink::TFormLink(LinkManagerHost& host, QWidget* owner) : QDialog(owner), host_(host) {
  setObjectName("FormLink");
  setWindowTitle(QString::fromUtf8("联机"));
  ComboBoxName = new QComboBox(this);
  ComboBoxName->setObjectName("ComboBoxName");
  ListView = new QTreeWidget(this);
  ListView->setObjectName("ListView");
  ListView->setColumnCount(2);
  ListView->setHeaderLabels({QString::fromUtf8("属性"), QString::fromUtf8("资料")});
  ListView->setRootIsDecorated(false);
  ListView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  BitBtnAdd = NewButton(this, "BitBtnAdd", "新增[&A]");
  BitBtnEdit = NewButton(this, "BitBtnEdit", "编辑[&E]");
  BitBtnDelete = NewButton(this, "BitBtnDelete", "删除");
  BitBtnOK = NewButton(this, "BitBtnOK", "确定");
  BitBtnOK->setDefault(true);
  BitBtnCancel = NewButton(this, "BitBtnCancel", "取消");
  BitBtnAdva = NewButton(this, "BitBtnAdva", "进阶");
  ButtonAuto = NewButton(this, "ButtonAuto", "自动检知");
  ButtonStation = NewButton(this, "ButtonStation", "站号检知");
  // A push button in a dialog is auto-default unless told otherwise and would take Enter while it
  // has the focus. With that off, Enter goes to 确定 instead.
  for (QPushButton* b : {BitBtnAdd, BitBtnEdit, BitBtnDelete, BitBtnAdva, ButtonAuto, ButtonStation})
    b->setAutoDefault(false);

  connect(ComboBoxName, &QComboBox::currentIndexChanged, this, [this] { ComboBoxNameChange(); });
  connect(BitBtnAdd, &QPushButton::clicked, this, [this] { BitBtnAddClick(); });
  connect(BitBtnEdit, &QPushButton::clicked, this, [this] { BitBtnEditClick(); });
  connect(BitBtnDelete, &QPushButton::clicked, this, [this] { BitBtnDeleteClick(); });
  connect(BitBtnAdva, &QPushButton::clicked, this, [this] { BitBtnAdvaClick(); });
  connect(ButtonAuto, &QPushButton::clicked, this, [this] { ButtonAutoClick(); });
  connect(ButtonStation, &QPushButton::clicked, this, [this] { ButtonStationClick(); });
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  // Closing this way undoes nothing: added, edited and deleted profiles stay changed in Profiles
  // and are saved with the rest.
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QString::fromUtf8("联机名称"), this));
  nameRow->addWidget(ComboBoxName, 1);
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {BitBtnAdd, BitBtnEdit, BitBtnDelete, ButtonAuto, ButtonStation})
    commands->addWidget(b);
  auto* closing = new QHBoxLayout;
  closing->addWidget(BitBtnAdva);
  closing->addStretch();
  closing->addWidget(BitBtnOK);
  closing->addWidget(BitBtnCancel);
  auto* column = new QVBoxLayout(this);
  column->addLayout(nameRow);
  column->addWidget(new QLabel(QString::fromUtf8("联机细节"), this));
  column->addWidget(ListView, 1);
  column->addLayout(commands);
  column->addLayout(closing);
  resize(420, 360);

  // The window sees the keys before its components do.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Loading comes last because it fills the combo box and the list and sets the buttons made
  // above.
  FormCreate();
}

TFormLink::~TFormLink() { FormDestroy(); }

void TFormLink::FormCreate() {
  NextDefaultName = 1;
  if (!LoadProfiles()) hide();
}

// Runs from the destructor's body, while the child widgets still exist; SaveProfiles needs that,
// as it reads the selection from the combo box.
void TFormLink::FormDestroy() { SaveProfiles(); }

bool TFormLink::LoadProfiles() {
  std::optional<LinkProfileSet> set = LoadLinkProfiles(ProgramDir(), host_.AutoNet());
  if (!set) {
    FileErrorBox();
    return false;
  }
  Profiles = std::move(set->profiles);
  AddressList = std::move(set->addresses);
  DialBack = std::move(set->dialBack);
  // Clearing the box and adding the first name to an empty box both move the current index.
  // Blocked here, they cause no rebuild; the single call below does it after the stored selection
  // is set.
  const QSignalBlocker quiet(ComboBoxName);
  ComboBoxName->clear();
  for (const LinkIniInf& p : Profiles) ComboBoxName->addItem(FromGbk(p.Name));
  ComboBoxName->setCurrentIndex(set->selected);
  ComboBoxNameChange();
  return true;
}

bool TFormLink::SaveProfiles() {
  LinkProfileSet set{Profiles, AddressList, DialBack, ComboBoxName->currentIndex()};
  if (SaveLinkProfiles(ProgramDir(), set)) return true;
  FileErrorBox();
  return false;
}

// The pointer leads into the vector, so it is good only until a profile is added or deleted. An
// empty box has index -1 and gives nullptr.
LinkIniInf* TFormLink::SelectedProfile() {
  const int i = ComboBoxName->currentIndex();
  return i >= 0 && size_t(i) < Profiles.size() ? &Profiles[size_t(i)] : nullptr;
}

// Moves the selection without refreshing the window; the caller has to run ComboBoxNameChange
// afterwards.
void TFormLink::Select(int index) {
  const QSignalBlocker quiet(ComboBoxName);
  ComboBoxName->setCurrentIndex(index);
}

void TFormLink::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormLink::FormActivate() {
  if (isVisible()) ComboBoxName->setFocus();
  ComboBoxNameChange();
}

void TFormLink::ComboBoxNameChange() {
  const LinkIniInf* p = SelectedProfile();
  BitBtnAdd->setEnabled(true);
  BitBtnEdit->setEnabled(p != nullptr);
  BitBtnDelete->setEnabled(p != nullptr);
  // Cleared before the test, so that with no profile selected the old details don't stay on show.
  ListView->clear();
  if (!p) return;
  for (const LinkDetailRow& row : ProfileDetailRows(*p))
    ListView->addTopLevelItem(new QTreeWidgetItem({FromGbk(LoadStr(row.captionId)), FromGbk(row.value)}));
}

void TFormLink::BitBtnAddClick() {
  LinkWizardFields fields;
  // The number in the proposed name advances only after a profile was really added: a wizard given
  // up at 1 proposes 1 again, and one completed makes the next proposal 2.
  if (!host_.RunWizard(Format(LoadStr(kDefaultName).c_str(), NextDefaultName), AddressList, fields)) return;
  std::optional<LinkIniInf> p = ProfileFromWizard(fields);
  if (!p) return;
  // Network addresses are remembered for later runs of the wizard, each one once; serial and modem
  // addresses don't go into this list.
  if (p->Type == kLinkTypeTcp || p->Type == kLinkTypeUdp) {
    if (std::find(AddressList.begin(), AddressList.end(), p->Address) == AddressList.end())
      AddressList.push_back(p->Address);
  }
  Profiles.push_back(*p);
  {
    const QSignalBlocker quiet(ComboBoxName);
    ComboBoxName->addItem(FromGbk(p->Name));
  }
  // The search always finds something, since the profile was just appended, but the first match
  // wins: adding a second "A" to the list A, B selects index 0, not the new entry at 2.
  auto first =
      std::find_if(Profiles.begin(), Profiles.end(), [&](const LinkIniInf& q) { return q.Name == p->Name; });
  Select(int(first - Profiles.begin()));
  ComboBoxNameChange();
  ++NextDefaultName;
}

void TFormLink::BitBtnEditClick() {
  LinkIniInf* p = SelectedProfile();
  if (!p) return;
  // p stays valid across exec because the editor is modal and this window can't add or delete
  // meanwhile. The profile is written only after OK. StoreInto leaves Name alone, so the combo box
  // entry needs no update.
  TFormLinkEdit editor(host_.ModemNames(), host_.SerialPorts(), &DialBack, ModemLineEditorOf(host_), this);
  editor.FillFrom(*p);
  if (editor.exec() != QDialog::Accepted) return;
  editor.StoreInto(*p);
  ComboBoxNameChange();
}

void TFormLink::BitBtnDeleteClick() {
  const int i = ComboBoxName->currentIndex();
  if (!SelectedProfile()) return;
  const AnsiString text = Format(LoadStr(kAskDelete).c_str(), Profiles[size_t(i)].Name.c_str());
  // MB_DEFBUTTON2 preselects Cancel, so a stray Enter keeps the profile.
  if (MsgBoxStr(text, kWizardCaption, MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDOK) return;
  // The list and the box lose the same index; dropping only one of them would pair every later
  // name with the wrong profile.
  Profiles.erase(Profiles.begin() + i);
  {
    const QSignalBlocker quiet(ComboBoxName);
    ComboBoxName->removeItem(i);
  }
  // The first remaining profile becomes the selection, or -1 when none is left.
  Select(Profiles.empty() ? -1 : 0);
  ComboBoxNameChange();
  ComboBoxName->setFocus();
}

bool TFormLink::FormKeyDown(int key) {
  if (key == Qt::Key_Insert && BitBtnAdd->isEnabled()) {
    BitBtnAddClick();
    return true;
  }
  if (key == Qt::Key_Delete && BitBtnDelete->isEnabled()) {
    BitBtnDeleteClick();
    return true;
  }
  return false;
}

// Returning true keeps a taken key from the focused child. The filter sits on the widgets present
// when the constructor ran, so Delete typed in an editor opened later still edits its text.
bool TFormLink::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
  return QDialog::eventFilter(watched, event);
}

// Covers keys that reach the dialog itself, which the filter on its children doesn't see.
void TFormLink::keyPressEvent(QKeyEvent* event) {
  if (!FormKeyDown(event->key())) QDialog::keyPressEvent(event);
}

void TFormLink::BitBtnAdvaClick() { host_.RunAdvanceSettings(); }

LinkIniInf* TFormLink::SearchableProfile() {
  constexpr int kCaption = 1050, kNoProfile = 1053, kNotSerial = 1054;
  LinkIniInf* p = SelectedProfile();
  if (!p) {
    WarningBox(kNoProfile, kCaption);
    return nullptr;
  }
  if (p->Type != kLinkTypeSerial) {
    WarningBox(kNotSerial, kCaption);
    return nullptr;
  }
  return p;
}

void TFormLink::ButtonAutoClick() {
  LinkIniInf* p = SearchableProfile();
  if (!p) return;
  ProbeSearch search;
  if (!host_.RunSearchWindow(p->Address, search)) return;
  AutoDetect(search);
  ComboBoxNameChange();
}

void TFormLink::ButtonStationClick() {
  if (!SearchableProfile()) return;
  host_.RunStationSearch();
  // Its OK may have given the profile another station.
  ComboBoxNameChange();
}

// The program's window is looked up at each call and wins even if an own one exists already. The
// own one is made once, at first need, and is deleted with this dialog as its child.
TFormProgressBar* TFormLink::ProgressForm() {
  if (FormProgressBar) return FormProgressBar;
  if (!ownProgress_) ownProgress_ = new TFormProgressBar(this);
  return ownProgress_;
}
