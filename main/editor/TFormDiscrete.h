#pragma once
// TFormDiscrete ("编号输入"): the operand of a contact or coil. The name field
// is checked while it is typed, against the element kind chosen on the kind
// button and the controller of the moment, and turns green or red; the
// fold-out panel shows and edits the element's comment and description.
//
// The caller calls SetKind, puts the start text into EditName, places the
// form and runs it modally; on OK it reads GetKind and EditName (an empty
// name: no operand). Created once into FormDiscrete.
#include <QDialog>
#include <array>
#include <functional>

#include "editor/core/ElementKinds.h"
#include "platform/AnsiString.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;

class TFormDiscrete : public QDialog {
 public:
  explicit TFormDiscrete(QWidget* owner = nullptr);

  int Kind = 3;
  char HintText[256];

  QToolBar* ToolBar;
  QToolButton* TBGate;
  QMenu* PopupMenu;
  std::array<QAction*, kElementKinds.size()> PMItems;  // PMGateA .. PMOutRst, each kind in its data
  QLineEdit* EditName;
  QToolButton* TBExpand;
  QToolButton* TBHelp;
  QWidget* PanelClient;
  QLabel* LabelComment;
  QLabel* Image1;
  QLineEdit* EditComment;
  QLabel* LabelDescription;
  QPlainTextEdit* MemoDescription;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // Stores the kind, shows its picture and checks a name that is there again.
  void SetKind(int kind);
  // The kind the picture stands for; a kind without a picture as it was set.
  int GetKind() const;
  // The text (GBK) is a reference whose type suits the current kind.
  bool IsTypeAllowed(const AnsiString& text) const;
  // The verdict of the live check: the name is coloured green.
  bool NameAccepted() const { return accepted_; }

  void FormCreate();
  void FormActivate();
  void EditNameChange();
  void TBGateClick();
  void PMClick(QAction* item);
  void TBExpandClick();
  void TBHelpClick() {}
  void BitBtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Keys of the name field: Enter is OK, Escape Cancel, a kind letter picks the kind.
  bool EditNameKeyPress(const QString& key);
  void ColourName(bool accepted);

  bool accepted_ = false;
};

extern TFormDiscrete* FormDiscrete;

// Runs form for an element: the kind and operand (4095: none) it starts with
// and, with a start text of one character, that character typed into an empty
// name; a longer start text stands selected. place puts the form where it
// belongs before it shows; runEdit disables the comment fields. On OK the
// kind and operand it gives; false on Cancel or when the name is no bit
// reference.
bool AskElementOperand(TFormDiscrete& form, uint8_t& kind, uint16_t& operand, const AnsiString& startText,
                       bool runEdit, const std::function<void(QDialog*)>& place);
