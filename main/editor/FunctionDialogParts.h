#pragma once
// What the two function-instruction dialogs share: operand rows of a label,
// an upper-case edit and a comment button 24 pixels apart, the colours of a
// checked operand, the caption panel and buttons, the arrow keys between the
// fields, and the controller parameters the operand checks run under.
#include <QString>

#include "editor/core/ElementKinds.h"

class QCheckBox;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The dialogs' width and the geometry of their rows.
inline constexpr int kFunDialogWidth = 360;
inline constexpr int kOperandTop = 40;
inline constexpr int kOperandPitch = 24;

struct TOperandRow {
  QLabel* label;
  QLineEdit* edit;
  QToolButton* button;
};

// Row index (0 the first) of a dialog, its controls tagged with the index.
TOperandRow MakeOperandRow(QDialog* form, int index);
// The panel above the rows that names the instruction.
QLabel* MakeCaptionPanel(QDialog* form);
// The 32-bit and pulse boxes beside the caption panel.
QCheckBox* MakeFormBox(QDialog* form, const char* name, const char* caption, int left);
// A button of the bottom bar ("确定", "取消", "辅助"), at left.
QPushButton* MakeBarButton(QDialog* form, const char* name, const char* caption, int left);
// Puts the bottom bar at the foot of a form of that height.
void PlaceBottomBar(QWidget* button, int formHeight);

// Green (accepted) or red (refused) text; the verdict is kept with the edit.
void ColourOperand(QLineEdit* edit, bool accepted);
bool OperandAccepted(const QLineEdit* edit);

// The model generation, OS version and flags of the moment.
TLadderParams LadderParamsNow();

// Up and Down in an operand edit move the focus to the previous or next
// field; true when the key was taken.
bool MoveFocusByArrow(QDialog* form, const QKeyEvent* key);

// Tag of a control: its operand index (0 for the form's other controls).
int TagOf(const QWidget* control);
