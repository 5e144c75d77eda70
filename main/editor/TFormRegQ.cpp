/*
 * Shows one shared modal pop-up in which the comment and description of a PLC element are edited.
 * AskElementComment checks the reference, creates the form on first use, fills it from the PLC
 * document, runs it and writes the texts back after OK. The form itself only builds its widgets
 * and handles dragging, as it has no title bar to move it by.
 */
#include "editor/TFormRegQ.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/CommentTexts.h"
#include "editor/ElementPictures.h"
#include "editor/UpperCaseEdit.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "tvutil/FormHelpers.h"
#include "tvutil/OperandRef.h"
#include "tvwin/SysColors.h"

// Null until AskElementComment first needs the form, then reused by later calls.
TFormRegQ* FormRegQ = nullptr;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Operand types that have a comment: X, Y, M (two forms), S, T and C
// contacts, and T, C, 32-bit C values, R ranges, D and F.
bool HasComment(unsigned char type) {
  // The range includes both ends: 64 and 72 pass, 73 does not. Type 34 lies between accepted
  // values but is refused.
  return type == 32 || type == 33 || type == 35 || type == 36 || type == 37 || type == 38 || type == 39 ||
         (type >= 64 && type <= 72);
}

}  // namespace

TFormRegQ::TFormRegQ(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("FormRegQ");
  Panel = new QFrame(this);
  Panel->setObjectName("Panel");
  Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // Mouse events on the panel go through eventFilter first, which turns them into a drag.
  Panel->installEventFilter(this);

  LabelRef = new QLabel(U("编号"), Panel);
  EditRef = new QLineEdit(Panel);
  EditRef->setObjectName("EditRef");
  EditRef->setReadOnly(true);
  EditRef->setValidator(new UpperCaseValidator(EditRef));
  QPalette face = EditRef->palette();
  face.setColor(QPalette::Base, ColorToQColor(clBtnFace));
  EditRef->setPalette(face);
  EditRef->setFocusPolicy(Qt::NoFocus);
  LabelComment = new QLabel(U("注解"), Panel);
  Image1 = new QLabel(Panel);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(17, 17);
  Image1->setPixmap(CommentOutsidePicture());
  // The picture keeps its 17 by 17 place while hidden, so the comment field does not shift between
  // elements with and without it.
  QSizePolicy keepPlace = Image1->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  Image1->setSizePolicy(keepPlace);
  Image1->setVisible(false);
  EditComment = new QLineEdit(Panel);
  EditComment->setObjectName("EditComment");
  EditComment->setMaxLength(16);
  EditComment->setMinimumWidth(160);
  LabelDescription = new QLabel(U("说明"), Panel);
  MemoDescription = new QPlainTextEdit(Panel);
  MemoDescription->setObjectName("MemoDescription");
  MemoDescription->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MemoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MemoDescription->setFixedHeight(72);
  BitBtnOK = new QPushButton(U("确定"), Panel);
  BitBtnOK->setObjectName("BitBtnOK");
  // Enter in the one-line comment field presses OK, while in the description it starts a new line.
  BitBtnOK->setDefault(true);
  BitBtnCancel = new QPushButton(U("取消"), Panel);
  BitBtnCancel->setObjectName("BitBtnCancel");
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(Panel);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->addWidget(LabelRef, 0, 0);
  grid->addWidget(EditRef, 0, 2);
  grid->addWidget(LabelComment, 1, 0);
  grid->addWidget(Image1, 1, 1);
  grid->addWidget(EditComment, 1, 2);
  grid->addWidget(LabelDescription, 2, 0, 1, 3);
  grid->addWidget(MemoDescription, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOK);
  buttons->addWidget(BitBtnCancel);
  grid->addLayout(buttons, 4, 0, 1, 3);
  auto* all = new QVBoxLayout(this);
  // The dialog stays at the size its layout asks for, so the user cannot resize it.
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(0, 0, 0, 0);
  all->addWidget(Panel);
}

// Switches both text fields together; the reference stays read-only and the buttons are
// unaffected.
void TFormRegQ::SetCommentsEnabled(bool enabled) {
  EditComment->setEnabled(enabled);
  MemoDescription->setEnabled(enabled);
}

void TFormRegQ::PanelMouseDown(const QPoint& screen) {
  dragging_ = true;
  dragForm_ = pos();
  dragMouse_ = screen;
}

void TFormRegQ::PanelMouseMove(const QPoint& screen) {
  // The move is worked out from the positions saved at the press, not from the last move, so
  // rounding or skipped events cannot add up. With the form at (100, 100) and a press at (150,
  // 120), a mouse at (170, 125) puts the form at (120, 105). Screen coordinates are needed because
  // panel coordinates would shift along with the form.
  if (dragging_) move(dragForm_ + (screen - dragMouse_));
}

void TFormRegQ::PanelMouseUp() { dragging_ = false; }

bool TFormRegQ::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        PanelMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // True ends the handling of the three mouse events here; other events take their normal
        // way through the base class.
        return true;
      case QEvent::MouseMove:
        PanelMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease:
        PanelMouseUp();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool AskElementComment(const char* text, QWidget* anchor) {
  unsigned char type = 0;
  uint32_t number = 0;
  char canonical[256] = {};
  // The order matters: StrToType fills type and number, which the next two checks use. TypeToStr
  // then writes the canonical spelling, and that is the key for every lookup and for the store
  // below, so different spellings of one element reach the same entry.
  if (!StrToType(text, type, number) || !HasComment(type) || !TypeToStr(canonical, type, number))
    return false;
  // The form lives for the rest of the run once made.
  if (FormRegQ == nullptr) FormRegQ = new TFormRegQ();
  TFormRegQ& form = *FormRegQ;
  form.EditRef->setText(FromGbk(canonical));
  form.Image1->setVisible(!PLC->IsDocInProgram(canonical));
  const TvDocInf* doc = PLC->FindDoc(canonical);
  // Both fields are set even when the element has no entry, because the reused form would
  // otherwise still show the previous element's texts.
  form.EditComment->setText(doc != nullptr ? FromGbk(doc->Comment) : QString());
  SetMemoText(form.MemoDescription, doc != nullptr ? doc->Description : AnsiString());
  // The anchor's geometry is relative to its parent, so the parent's screen origin is passed along
  // with it. Without an anchor or a parent this placement is skipped.
  if (anchor != nullptr && anchor->parentWidget() != nullptr)
    AlignForm(anchor->parentWidget()->mapToGlobal(QPoint(0, 0)), anchor->geometry(), alBottom, &form);
  // Cancel returns before SetDoc, so the stored texts stay as they were.
  if (form.exec() != QDialog::Accepted) return false;
  PLC->SetDoc(canonical, ToGbk(form.EditComment->text()), MemoText(form.MemoDescription));
  return true;
}
