/*
 * Runs the modal picker in which the user types or picks an application instruction and the caller
 * gets its database record. Typing, clicks in the instruction list and changes of model or version
 * all end in EditNameChange, which evaluates the name, keeps the result in eval_ and FunData, and
 * colours and describes it. OK evaluates once more and closes only when there is no warning, while
 * cancelling clears FunData. TFunDB::GetSelectFunData makes the one dialog on first use and hands
 * it the model, then the version, before each run.
 */
#include "tvplcdb/FormFunSelect.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSizeGrip>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>

#include "platform/QtGbk.h"
#include "platform/StringList.h"
#include "platform/StringTable.h"
#include "tvplcdb/FunDB.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"

TFormFunSelect* FormFunSelect = nullptr;

namespace {

constexpr int kCaptionId = 8960;         // "应用指令", also the warnings' caption
constexpr unsigned short kSizeOnly = 2;  // form placement: width and height only
constexpr int kItemTextLimit = 64;

// Caption texts by model family: without version, with a whole-number version, with a full version.
struct CaptionIds {
  // The major text is formatted with the major number alone and the full text with major and
  // minor, so the texts in the string table must take exactly those arguments.
  int plain, major, full;
};

// Upper-case input, as the name field takes it.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // A validator may rewrite the text through the reference, which turns letters to upper case as
  // they are typed. Unknown names are accepted here too; EditNameChange marks them in red.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

QColor NameColour(TFunOffer offer) {
  switch (offer) {
    case TFunOffer::Offered:
      return QColor(0x00, 0x80, 0x00);
    case TFunOffer::NotOffered:
      return QColor(0x80, 0x80, 0x80);
    default:
      return QColor(0xFF, 0x00, 0x00);
  }
}

// Clearing the pointer lets GetSelectFunData build a new dialog instead of using the deleted one.
void DeleteFormFunSelect() {
  delete FormFunSelect;
  FormFunSelect = nullptr;
}

}  // namespace

TFormFunSelect::TFormFunSelect(QWidget* owner) : QDialog(owner) {
  setObjectName("FormFunSelect");
  setWindowTitle(QString::fromUtf8("应用指令资料"));
  BuildLayout();

  connect(EditName, &QLineEdit::textChanged, this, [this] { EditNameChange(); });
  connect(ListBoxType, &QListWidget::currentRowChanged, this, [this] { ListBoxTypeClick(); });
  // A click, also on the selected item again, or a selection moved by the keys
  // (tabbing into the list only sets a current row, not a selection).
  connect(ListBoxItem, &QListWidget::itemClicked, this, [this] { ListBoxItemClick(); });
  // Selecting another item with the mouse fires both this and itemClicked; the handler gives the
  // same result when it runs twice.
  connect(ListBoxItem, &QListWidget::itemSelectionChanged, this, [this] { ListBoxItemClick(); });
  connect(ListBoxItem, &QListWidget::itemDoubleClicked, this, [this] { ListBoxItemDblClick(); });
  connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  // Without tracking, the viewport reports moves only while a button is held, and the hints would
  // not follow the pointer. The filters go in after BuildLayout because eventFilter reads
  // ListBoxItem and PanelBtn.
  ListBoxItem->viewport()->setMouseTracking(true);
  ListBoxItem->viewport()->installEventFilter(this);
  PanelBtn->installEventFilter(this);
  FormCreate();
}

TFormFunSelect::~TFormFunSelect() { FormDestroy(); }

void TFormFunSelect::BuildLayout() {
  LabelName = new QLabel(QString::fromUtf8("应用指令名称"), this);
  EditName = new QLineEdit(this);
  EditName->setValidator(new UpperCaseValidator(EditName));
  EditName->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  LabelName->setBuddy(EditName);
  LabelDescription = new QLabel(QString::fromUtf8("应用指令说明"), this);
  MemoDescription = new QPlainTextEdit(this);
  MemoDescription->setReadOnly(true);
  MemoDescription->setMinimumHeight(72);
  LabelType = new QLabel(QString::fromUtf8("类别"), this);
  ListBoxType = new QListWidget(this);
  LabelItem = new QLabel(QString::fromUtf8("指令名称"), this);
  ListBoxItem = new QListWidget(this);
  // The numbered entries ("MOV       [8]") line up only in a fixed-pitch font.
  ListBoxItem->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  PanelBtn = new QWidget(this);
  BitBtnOk =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString::fromUtf8("确定"), PanelBtn);
  BitBtnOk->setDefault(true);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("取消"),
                            PanelBtn);
  BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QString::fromUtf8("辅助(&H)"),
                            PanelBtn);
  BitBtn3->hide();
  ImageGrid = new QSizeGrip(PanelBtn);
  auto* buttons = new QVBoxLayout(PanelBtn);
  buttons->setContentsMargins(8, 0, 8, 0);
  for (QPushButton* b : {BitBtnOk, BitBtn2, BitBtn3}) {
    b->setMinimumWidth(88);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  // The grip is outside the layout and placed by PanelBtnResize; this spacing keeps its height
  // free below the buttons.
  buttons->addSpacing(ImageGrid->sizeHint().height());

  auto* fields = new QGridLayout;
  fields->addWidget(LabelName, 0, 0);
  fields->addWidget(EditName, 0, 1);
  fields->addWidget(LabelDescription, 1, 0, 1, 2);
  fields->addWidget(MemoDescription, 2, 0, 1, 2);
  auto* lists = new QGridLayout;
  lists->addWidget(LabelType, 0, 0);
  lists->addWidget(ListBoxType, 1, 0);
  lists->addWidget(LabelItem, 0, 1);
  lists->addWidget(ListBoxItem, 1, 1);
  lists->setColumnStretch(0, 1);
  lists->setColumnStretch(1, 1);
  fields->setRowStretch(2, 1);
  // The description takes a third of the height, the lists the rest.
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 8);
  left->addLayout(fields, 1);
  left->addLayout(lists, 2);
  // The button panel reaches the right and bottom edges, so its grip sits in the corner.
  auto* all = new QHBoxLayout(this);
  all->setContentsMargins(8, 8, 0, 0);
  all->addLayout(left, 1);
  all->addWidget(PanelBtn);
  resize(580, 460);
}

void TFormFunSelect::FormCreate() {
  Reg.LoadForm(this, kSizeOnly);
  {
    // With the signals blocked, choosing the first row does not fill the item list; the direct
    // call after this block does it, once.
    QSignalBlocker quiet(ListBoxType);
    for (const TFunDB::TGroup& g : FunDB.groups) ListBoxType->addItem(FromGbk(g.name));
    if (ListBoxType->count() > 0) ListBoxType->setCurrentRow(0);
  }
  ListBoxTypeClick();
  model_ = kNoModelCode;
  version_ = 0xFFFF;
}

void TFormFunSelect::FormDestroy() { Reg.SaveForm(this, kSizeOnly); }

void TFormFunSelect::FormActivate() {
  if (!EditName->text().isEmpty()) EditName->selectAll();
  EditName->setFocus();
}

// Keeps the grip in the bottom right corner: in a panel of 104 by 460 a grip of 16 by 16 goes to
// (88, 444).
void TFormFunSelect::PanelBtnResize() {
  QSize grip = ImageGrid->sizeHint();
  ImageGrid->setGeometry(PanelBtn->width() - grip.width(), PanelBtn->height() - grip.height(), grip.width(),
                         grip.height());
}

void TFormFunSelect::SetPLCVerModel(uint8_t modelCode) {
  model_ = modelCode;
  UpdateCaption();
  EditNameChange();
}

void TFormFunSelect::SetPLCVersion(uint16_t osVersion) {
  version_ = osVersion;
  UpdateCaption();
  EditNameChange();
}

void TFormFunSelect::UpdateCaption() {
  CaptionIds ids;
  switch (model_) {
    case 2:
    case 3:
    case 4:
      ids = {8962, 8963, 8964};
      break;
    case 18:
    case 19:
    case 20:
      ids = {8965, 8966, 8967};
      break;
    case kNoModelCode:
      ids = {8960, 8961, 8961};
      break;  // always the full version
    default:
      return;  // other generations leave the caption as it is
  }
  const int major = version_ >> 8, minor = version_ & 0xFF;
  AnsiString caption;
  // 0xFFFF has to be tested first, as its low byte would also pass the whole-number test. A high
  // digit of F in the minor byte means a whole-number version: 0x04F0 gives major 4 alone, 0x0412
  // gives 4 and 18. Without a model the major and full ids are equal, which turns that test off.
  if (version_ == 0xFFFF)
    caption = LoadStr(ids.plain);
  else if ((version_ & 0xF0) == 0xF0 && ids.major != ids.full)
    caption = Format(LoadStr(ids.major).c_str(), major);
  else
    caption = Format(LoadStr(ids.full).c_str(), major, minor);
  setWindowTitle(FromGbk(caption));
}

void TFormFunSelect::EditNameChange() {
  // FunData receives the record even when the name is only grey, so it is a valid choice only
  // after BitBtnOkClick has let it pass.
  eval_ = EvaluateFunName(FunDB, ToGbk(EditName->text()), model_, version_);
  FunData = eval_.choice;
  QPalette p = EditName->palette();
  p.setColor(QPalette::Text, NameColour(eval_.offer));
  EditName->setPalette(p);
  MemoDescription->setPlainText(FromGbk(eval_.memo));
}

void TFormFunSelect::ListBoxTypeClick() {
  QListWidgetItem* group = ListBoxType->currentItem();
  if (!group) return;
  TStringList items;
  // The group is found again by its displayed name, converted back to GBK. If none matches, items
  // stays empty and the list is just cleared.
  FunDB.GetFunGroupItem(ToGbk(group->text()), &items, true);
  ListBoxItem->clear();
  // The remembered row belonged to the old entries; kept, it would suppress the hint of the new
  // entry in the same row.
  hintItem_ = -1;
  for (int i = 0; i < items.Count(); ++i) {
    auto* item = new QListWidgetItem(FromGbk(items[i]), ListBoxItem);
    // The record pointer travels with the item and is read back as void* for the hint, so both
    // places must use the same type.
    item->setData(Qt::UserRole, QVariant::fromValue(items.Objects(i)));
  }
}

void TFormFunSelect::ListBoxItemClick() {
  QListWidgetItem* item = ListBoxItem->currentItem();
  // An item that is current but not selected is ignored, so the typed name survives when the focus
  // merely enters the list.
  if (!item || !item->isSelected()) return;
  QString text = item->text().left(kItemTextLimit);
  // Numbered entries are padded with spaces after the mnemonic: in "MOV       [8]" the first space
  // is at 3, which leaves "MOV". Entries without a space are taken whole.
  qsizetype cut = text.indexOf(QRegularExpression("[ \n]"));
  EditName->setText(cut < 0 ? text : text.left(cut));
  // setText emits textChanged only when the text differs, so this call covers picking the name
  // already in the field.
  EditNameChange();
}

// The first click of the pair has already copied the name into EditName.
void TFormFunSelect::ListBoxItemDblClick() { BitBtnOkClick(); }

void TFormFunSelect::ListBoxItemMouseMove(const QPoint& pos) {
  QListWidgetItem* item = ListBoxItem->itemAt(pos);
  int index = item ? ListBoxItem->row(item) : -1;
  // Moves within one row end here, so the description is loaded only when the pointer reaches
  // another row or leaves the entries (-1).
  if (index == hintItem_) return;
  hintItem_ = index;
  auto* record = item ? static_cast<TFunData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
  QToolTip::hideText();
  ListBoxItem->setToolTip(record ? FromGbk(FunDB.GetFunDescriptionByDB(version_, record)) : QString());
}

void TFormFunSelect::BitBtnOkClick() {
  // Evaluates afresh, so the warning rests on the present text, model and version.
  EditNameChange();
  if (int warning = FunNameOkWarning(eval_, version_)) {
    WarningBox(warning, kCaptionId);
    EditName->setFocus();
    return;
  }
  accept();
}

void TFormFunSelect::BitBtn2Click() {
  FunData = nullptr;
  // The base class is called by name because the override of reject leads back here and would
  // recurse without end.
  QDialog::reject();
}

// Escape and the window's close button arrive here, so they clear FunData just like the cancel
// button.
void TFormFunSelect::reject() { BitBtn2Click(); }

bool TFormFunSelect::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  if (e->type() == QEvent::WindowDeactivate) FormDeactivate();
  return QDialog::event(e);
}

void TFormFunSelect::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

bool TFormFunSelect::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PanelBtn && e->type() == QEvent::Resize) PanelBtnResize();
  if (watched == ListBoxItem->viewport() && e->type() == QEvent::MouseMove)
    ListBoxItemMouseMove(static_cast<QMouseEvent*>(e)->position().toPoint());
  // The events are only observed; passing them on keeps the list and the panel working as usual.
  return QDialog::eventFilter(watched, e);
}

TFunData* TFunDB::GetSelectFunData(uint8_t modelCode, uint16_t osVersion, bool keepValid, TFunData* initial) {
  if (!FormFunSelect) {
    FormFunSelect = new TFormFunSelect();
    // The dialog has no parent to delete it, so it is freed when the application object goes; its
    // destructor then stores the size.
    qAddPostRoutine(DeleteFormFunSelect);
  }
  TFunData* previous = FormFunSelect->FunData;
  // With keepValid an earlier choice is returned without opening the dialog if its minimum version
  // is reached, for instance 0x0400 against 0x0412. After a cancel FunData is null, so the dialog
  // opens.
  if (keepValid && previous && previous->minOSVersion <= osVersion) return previous;
  FormFunSelect->FunData = initial;
  // This evaluates with the version of the previous run; the SetPLCVersion call after it settles
  // caption and evaluation for the new pair.
  FormFunSelect->SetPLCVerModel(modelCode);
  FormFunSelect->SetPLCVersion(osVersion);
  return FormFunSelect->exec() == QDialog::Accepted ? FormFunSelect->FunData : nullptr;
}
