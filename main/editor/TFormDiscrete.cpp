/*
 * Runs a small modal dialog that asks for the name of a ladder element and edits its comment and
 * description on a panel that folds away. A changed name, or a new kind while a name is there,
 * goes through EditNameChange, which checks the text, colours it, keeps the verdict in accepted_
 * and loads the stored texts. OK relies on that verdict. AskElementOperand wraps a whole run for a
 * caller: it sets the kind, fills in the name, runs the form and turns the name back into an
 * operand number. Widgets hold Unicode, while the project and the engine get GBK.
 */
#include "editor/TFormDiscrete.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

#include "editor/ElementPictures.h"
#include "editor/UpperCaseEdit.h"
#include "editor/dialogs/TypedKey.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "quillcore/Quillcore18.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"
#include "tvwin/SysColors.h"

TFormDiscrete* FormDiscrete = nullptr;

namespace {

constexpr int kTextBadName = 4370;  // "输入编号有错误或超过范围!"
constexpr int kTextCaption = 4387;  // "编号输入"
// A TColor has red in its lowest byte and green in the next, so 0x8000 is a half-bright green and
// 255 a full red.
constexpr TColor kAcceptedColour = 0x8000;
constexpr TColor kRefusedColour = 255;
constexpr uint16_t kNoOperand = 4095;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Read from PLC at every check and not kept, so a project switched to another model or version is
// judged by its new limits. The constructor never gets here, because the name is still empty then.
TLadderParams ParamsOfNow() {
  return {PLC->ProjectMem->GetModelGeneration(), PLC->GetLadOSVersion(), PLC->GetLadFlags()};
}

}  // namespace

TFormDiscrete::TFormDiscrete(QWidget* owner) : QDialog(owner) {
  setObjectName("FormDiscrete");
  setWindowTitle(U("编号输入"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  std::memset(HintText, 0, sizeof HintText);

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setMovable(false);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  for (size_t i = 0; i < kElementKinds.size(); ++i) {
    const TElementKindRow& row = kElementKinds[i];
    QAction* item = PopupMenu->addAction(QIcon(ElementPicture(row.image)), U(row.caption));
    item->setObjectName(row.item);
    // PMClick reads the kind back from here, so the menu's order and captions can change without
    // touching it.
    item->setData(int(row.kind));  // its Tag
    PMItems[i] = item;
  }
  connect(PopupMenu, &QMenu::triggered, this, [this](QAction* item) { PMClick(item); });

  TBGate = new QToolButton(this);
  TBGate->setObjectName("TBGate");
  TBGate->setMenu(PopupMenu);
  TBGate->setPopupMode(QToolButton::MenuButtonPopup);
  TBGate->setAutoRaise(true);
  // Clicking the button must not take the focus from EditName, where typing goes on.
  TBGate->setFocusPolicy(Qt::NoFocus);
  connect(TBGate, &QToolButton::clicked, this, [this] { TBGateClick(); });

  EditName = new QLineEdit(this);
  EditName->setObjectName("EditName");
  EditName->setValidator(new UpperCaseValidator(EditName));
  EditName->setMinimumWidth(120);
  EditName->installEventFilter(this);
  // textChanged also fires for setText and clear, so a name filled in by AskElementOperand is
  // checked just like a typed one.
  connect(EditName, &QLineEdit::textChanged, this, [this] { EditNameChange(); });

  TBExpand = new QToolButton(this);
  TBExpand->setObjectName("TBExpand");
  TBExpand->setCheckable(true);
  TBExpand->setAutoRaise(true);
  TBExpand->setFocusPolicy(Qt::NoFocus);
  TBExpand->setIcon(QIcon(ElementPicture(kExpandImage)));
  TBExpand->setToolTip(U("批注 (Ctrl+D)"));
  connect(TBExpand, &QToolButton::toggled, this, [this] { TBExpandClick(); });

  TBHelp = new QToolButton(this);
  TBHelp->setObjectName("TBHelp");
  TBHelp->setAutoRaise(true);
  TBHelp->setEnabled(false);
  TBHelp->setIcon(QIcon(ElementPicture(kHelpImage)));

  ToolBar->addWidget(TBGate);
  ToolBar->addWidget(EditName);
  ToolBar->addWidget(TBExpand);
  ToolBar->addWidget(TBHelp);

  PanelClient = new QWidget(this);
  PanelClient->setObjectName("PanelClient");
  LabelComment = new QLabel(U("批注"), PanelClient);
  Image1 = new QLabel(PanelClient);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(17, 17);
  Image1->setPixmap(CommentOutsidePicture());
  QSizePolicy keepPlace = Image1->sizePolicy();  // the comment field doesn't jump when it hides
  keepPlace.setRetainSizeWhenHidden(true);
  Image1->setSizePolicy(keepPlace);
  EditComment = new QLineEdit(PanelClient);
  EditComment->setObjectName("EditComment");
  EditComment->setMaxLength(16);
  EditComment->installEventFilter(this);
  LabelDescription = new QLabel(U("说明"), PanelClient);
  MemoDescription = new QPlainTextEdit(PanelClient);
  MemoDescription->setObjectName("MemoDescription");
  // Lucida Console isn't installed on every platform; the system's fixed font keeps the columns
  // aligned there.
  QFont memoFont(QString("Lucida Console"));
  if (!QFontDatabase::families().contains(memoFont.family()))
    memoFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  MemoDescription->setFont(memoFont);
  MemoDescription->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoDescription->setFixedHeight(72);
  MemoDescription->installEventFilter(this);
  BitBtnOK = new QPushButton(U("确定"), PanelClient);
  BitBtnOK->setObjectName("BitBtnOK");
  // The button is hidden while its panel is folded, so Enter in the name field doesn't depend on
  // it: EditNameKeyPress answers that key itself.
  BitBtnOK->setDefault(true);
  BitBtnOK->setAutoDefault(true);
  connect(BitBtnOK, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  BitBtnCancel = new QPushButton(U("取消"), PanelClient);
  BitBtnCancel->setObjectName("BitBtnCancel");
  BitBtnCancel->setAutoDefault(false);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(PanelClient);
  grid->setContentsMargins(6, 2, 6, 6);
  grid->addWidget(LabelComment, 0, 0);
  grid->addWidget(Image1, 0, 1);
  grid->addWidget(EditComment, 0, 2);
  grid->addWidget(LabelDescription, 1, 0, 1, 3);
  grid->addWidget(MemoDescription, 2, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  grid->addLayout(buttons, 3, 0, 1, 3);

  auto* all = new QVBoxLayout(this);
  // Ties the window to the layout's size hint: it grows and shrinks with PanelClient, and the user
  // can't resize it.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(2, 2, 2, 2);
  all->setSpacing(0);
  all->addWidget(ToolBar);
  all->addWidget(PanelClient);
  FormCreate();
}

// Has to run after the widgets exist, as SetKind uses TBGate and EditName. Kind already starts as
// 3; the call is there to put the picture on the button. The hidden panel matches TBExpand, which
// starts unchecked.
void TFormDiscrete::FormCreate() {
  PanelClient->setVisible(false);
  SetKind(3);
}

void TFormDiscrete::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Runs at each show and after a click on the kind button: the focus returns to the name, and the
// tool tip is fetched for the kind and controller of the moment.
void TFormDiscrete::FormActivate() {
  EditName->setFocus();
  const TLadderParams params = ParamsOfNow();
  std::memset(HintText, 0, sizeof HintText);
  GetPanoHintMsgEx(false, 0, 0, GetKind(), 0, HintText, params.model, params.os, params.flags);
  // Ends the text even if the engine filled the whole buffer, since FromGbk reads up to a zero
  // byte.
  HintText[sizeof HintText - 1] = 0;
  EditName->setToolTip(FromGbk(HintText));
}

// The name is checked again because a reference that suits one kind may not suit another.
// Assigning Kind directly would leave the picture and accepted_ as they were.
void TFormDiscrete::SetKind(int kind) {
  Kind = kind;
  const int image = ElementImageOf(kind);
  TBGate->setIcon(image >= 0 ? QIcon(ElementPicture(image)) : QIcon());
  if (!EditName->text().isEmpty()) EditNameChange();
}

int TFormDiscrete::GetKind() const {
  const int image = ElementImageOf(Kind);
  return image >= 0 ? kImageToKind[size_t(image)] : Kind;
}

bool TFormDiscrete::IsTypeAllowed(const AnsiString& text) const {
  unsigned char type = 0;
  uint32_t number = 0;
  return StrToType(text.c_str(), type, number) && IsTypeAllowedForKind(Kind, type);
}

// The palette is copied and only its text colour replaced, so the field's other colours stay.
// BitBtnOKClick decides by accepted_, not by the colour.
void TFormDiscrete::ColourName(bool accepted) {
  accepted_ = accepted;
  QPalette palette = EditName->palette();
  palette.setColor(QPalette::Text, ColorToQColor(accepted ? kAcceptedColour : kRefusedColour));
  EditName->setPalette(palette);
}

// Image1 is hidden first, so a refused name never shows it. A refused name also leaves the comment
// fields as they are; an accepted one replaces whatever they held.
void TFormDiscrete::EditNameChange() {
  Image1->setVisible(false);
  const AnsiString text = ToGbk(EditName->text());
  if (!CheckElementText(text.c_str(), Kind, ParamsOfNow(), HintText)) {
    ColourName(false);
    return;
  }
  ColourName(true);
  Image1->setVisible(!PLC->IsDocInProgram(text));
  if (const TvDocInf* doc = PLC->FindDoc(text)) {
    EditComment->setText(FromGbk(doc->Comment));
    MemoDescription->setPlainText(FromGbk(doc->Description));
  } else {
    // A name without stored texts must empty the fields, or OK would store the previous name's
    // comment under this one.
    EditComment->clear();
    MemoDescription->clear();
  }
}

void TFormDiscrete::TBGateClick() {
  SetKind(NextElementKind(GetKind()));
  FormActivate();
}

void TFormDiscrete::PMClick(QAction* item) { SetKind(item->data().toInt()); }

// Driven by toggled, so a mouse click and the toggle from Ctrl+D both end here, and the button and
// panel can't disagree.
void TFormDiscrete::TBExpandClick() { PanelClient->setVisible(TBExpand->isChecked()); }

void TFormDiscrete::BitBtnOKClick() {
  const AnsiString text = ToGbk(EditName->text());
  // An empty name is a valid answer, meaning no operand; it skips the checks and stores no
  // comment.
  if (text.empty()) {
    accept();
    return;
  }
  if (!accepted_ || !IsTypeAllowed(text)) {
    WarningBox(kTextBadName, kTextCaption);
    EditName->setFocus();
    return;
  }
  // Also reached when a run edit has disabled the comment fields; they then still hold what
  // EditNameChange loaded for this name.
  PLC->SetDoc(text, ToGbk(EditComment->text()), ToGbk(MemoDescription->toPlainText()));
  accept();
}

// True means the key is used up and eventFilter keeps it from the field; false lets it be typed as
// part of the name.
bool TFormDiscrete::EditNameKeyPress(const QString& key) {
  const QString upper = key.toUpper();
  if (upper == "\r" || upper == "\n") {
    BitBtnOKClick();
    return true;
  }
  if (upper == "\x1b") {
    reject();
    return true;
  }
  // Only ASCII may be cut down to a char: U+0141 would otherwise lose its high byte, become 0x41
  // and pass for the letter A.
  const int kind =
      upper.size() == 1 && upper[0].unicode() < 0x80 ? ElementKindOfKey(char(upper[0].unicode())) : -1;
  if (kind < 0) return false;
  SetKind(kind);
  return true;
}

bool TFormDiscrete::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The form sees its keys first: Ctrl+D folds the comment panel in and out.
  if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
    TBExpand->toggle();
    return true;
  }
  // A kind's letter is a typed character: with Ctrl or Alt the key is a
  // shortcut of the field (Ctrl+A selects all), whatever text it carries.
  const bool typed = !key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Limited to EditName, so in the comment and description the kind letters stay ordinary text.
  if (watched == EditName && typed && EditNameKeyPress(key->text())) return true;
  return QDialog::eventFilter(watched, event);
}

bool AskElementOperand(TFormDiscrete& form, uint8_t& kind, uint16_t& operand, const AnsiString& startText,
                       bool runEdit, const std::function<void(QDialog*)>& place) {
  // The range test depends on the order of the kinds from nkContact to nkCoilL; a kind inserted
  // between them would be asked for too. Other kinds return false with kind and operand untouched.
  const bool asked = (kind >= quillcore::nkContact && kind <= quillcore::nkCoilL) ||
                     kind == quillcore::nkCoilSet || kind == quillcore::nkCoilReset;
  if (!asked) return false;
  // The kind goes in before the name, so the new name is judged against the right one. The form is
  // reused between calls, which is why the old name has to be cleared.
  form.SetKind(kind);
  form.EditName->clear();
  const bool letter = startText.size() == 1;
  if (startText.empty()) {
    char text[32] = {};
    if (operand != kNoOperand && DRefToStr(text, operand)) form.EditName->setText(FromGbk(text));
  } else if (!letter) {
    form.EditName->setText(FromGbk(startText));
    form.EditName->selectAll();
  }
  if (place) place(&form);
  form.EditComment->setEnabled(!runEdit);
  form.MemoDescription->setEnabled(!runEdit);
  // The opening letter is typed into the empty field once the dialog runs,
  // and what the user typed on after it follows, so typing goes on there.
  const TTypedAhead typed(form.EditName, letter ? FromGbk(startText) : QString());
  // Cancel leaves the caller's kind and operand unchanged, even if another kind was picked in the
  // form.
  if (form.exec() != QDialog::Accepted) return false;
  kind = uint8_t(form.GetKind());
  const AnsiString name = ToGbk(form.EditName->text());
  if (name.empty()) {
    operand = kNoOperand;
    return true;
  }
  unsigned short ref = 0;
  if (!StrToDRef(name.c_str(), ref)) return false;
  operand = ref;
  return true;
}
