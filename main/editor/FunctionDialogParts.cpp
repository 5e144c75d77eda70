/*
 * Builds the controls that function-instruction dialogs share and keeps per-operand state on the
 * widgets as Qt dynamic properties, not in a side table. MakeOperandRow stamps the row index
 * through SetTag and TagOf reads it back; ColourOperand stores a verdict that OperandAccepted
 * returns later. The widgets are created with the form as parent, so Qt deletes them with it.
 */
#include "editor/FunctionDialogParts.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "editor/ElementPictures.h"
#include "editor/UpperCaseEdit.h"
#include "model/TTvPLC.h"
#include "tvwin/SysColors.h"

namespace {

// TColor holds red in its low byte and green in the next, so 0x8000 is a mid green and 255 full
// red.
constexpr TColor kAcceptedColour = 0x8000;
constexpr TColor kRefusedColour = 255;
constexpr int kRowHeight = 21;
constexpr int kBarHeight = 26;
constexpr int kBarGap = 8;
constexpr const char* kTag = "Tag";
constexpr const char* kAccepted = "Accepted";

void SetTag(QWidget* control, int tag) { control->setProperty(kTag, tag); }

}  // namespace

// A control without the property also gives 0, so tag 0 alone does not tell the first operand's
// controls from the form's others.
int TagOf(const QWidget* control) { return control->property(kTag).toInt(); }

// Tags count from 0 but object names from 1: index 2 sits at 40 + 2 * 24 = 88 and holds Edit3,
// tagged 2.
TOperandRow MakeOperandRow(QDialog* form, int index) {
  const int top = kOperandTop + index * kOperandPitch;
  const QString n = QString::number(index + 1);
  TOperandRow row;
  row.label = new QLabel(form);
  row.label->setObjectName("Label" + n);
  row.label->setGeometry(8, top, 80, kRowHeight);
  row.edit = new QLineEdit(form);
  row.edit->setObjectName("Edit" + n);
  row.edit->setGeometry(92, top, kFunDialogWidth - 92 - 34, kRowHeight);
  row.edit->setValidator(new UpperCaseValidator(row.edit));
  row.button = new QToolButton(form);
  row.button->setObjectName("SpeedButton" + n);
  row.button->setGeometry(kFunDialogWidth - 30, top, 22, kRowHeight);
  row.button->setIcon(QIcon(ElementPicture(kExpandImage)));
  row.button->setAutoRaise(true);
  // Without focus the button leaves the cursor in the edit when clicked, and MoveFocusByArrow
  // passes over it.
  row.button->setFocusPolicy(Qt::NoFocus);
  row.button->setToolTip(QString::fromUtf8("批注"));
  for (QWidget* w :
       {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.edit), static_cast<QWidget*>(row.button)})
    SetTag(w, index);
  return row;
}

QLabel* MakeCaptionPanel(QDialog* form) {
  auto* panel = new QLabel(form);
  panel->setObjectName("PanelCaption");
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  QFont bold = panel->font();
  bold.setBold(true);
  panel->setFont(bold);
  panel->setGeometry(8, 8, 160, 24);
  SetTag(panel, 0);
  return panel;
}

QCheckBox* MakeFormBox(QDialog* form, const char* name, const char* caption, int left) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), form);
  box->setObjectName(name);
  box->setGeometry(left, 8, 90, 24);
  SetTag(box, 0);
  return box;
}

QPushButton* MakeBarButton(QDialog* form, const char* name, const char* caption, int left) {
  auto* button = new QPushButton(QString::fromUtf8(caption), form);
  button->setObjectName(name);
  button->setGeometry(left, 0, 80, kBarHeight);
  // Push buttons in a QDialog are auto-default otherwise, and Enter in an edit would click one.
  button->setAutoDefault(false);
  SetTag(button, 0);
  return button;
}

void PlaceBottomBar(QWidget* button, int formHeight) {
  button->move(button->x(), formHeight - kBarHeight - kBarGap);
}

void ColourOperand(QLineEdit* edit, bool accepted) {
  edit->setProperty(kAccepted, accepted);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, ColorToQColor(accepted ? kAcceptedColour : kRefusedColour));
  edit->setPalette(palette);
}

// An edit that was never coloured has no verdict yet and counts as refused.
bool OperandAccepted(const QLineEdit* edit) { return edit->property(kAccepted).toBool(); }

TLadderParams LadderParamsNow() {
  return {PLC->ProjectMem->GetModelGeneration(), PLC->GetLadOSVersion(), PLC->GetLadFlags()};
}

bool MoveFocusByArrow(QDialog* form, const QKeyEvent* key) {
  if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
  if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
  const bool forward = key->key() == Qt::Key_Down;
  QWidget* from = form->focusWidget();
  // The key still counts as taken when no field has the focus.
  if (from == nullptr) return true;
  // The previous or next field in tab order that can take the focus.
  QWidget* to = from;
  // The focus chain is a ring, so the walk ends at the starting field at the latest.
  do {
    to = forward ? to->nextInFocusChain() : to->previousInFocusChain();
  } while (to != from && !(to->isVisible() && to->isEnabled() && (to->focusPolicy() & Qt::TabFocus) &&
                           form->isAncestorOf(to)));
  to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}
