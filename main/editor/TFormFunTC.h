#pragma once
// TFormFunTC ("功能指令"): the element (T or C number) and the preset value of
// a timer or counter box. The element decides the form: the timer base by
// the image's timer ranges, the counter width by its type; both edits are
// checked while typed (green accepted, red refused) and OK refuses an empty
// or red one.
//
// The caller sets TimerCounterForm, runs Setup, fills the edits when a box is
// changed, places the form and runs it modally; on OK it reads
// TimerCounterForm (the form of the element typed) and the texts. Created
// once into FormFunTC.
#include <QDialog>

#include "editor/FunctionDialogParts.h"
#include "platform/StringList.h"

// The form of a timer or counter box; also the basic instruction code.
enum TTimerCounterForm : uint8_t {
  tcTimer001 = 0,   // "T (0.01S)"
  tcTimer01 = 1,    // "T (0.1S)"
  tcTimer1 = 2,     // "T (1S)"
  tcCounter16 = 3,  // "C (16bit)"
  tcCounter32 = 4,  // "C (32bit)"
};

class TFormFunTC : public QDialog {
 public:
  explicit TFormFunTC(QWidget* owner = nullptr);

  uint8_t TimerCounterForm = tcTimer001;
  TStringList Params;
  char RefText[256] = {};

  QLabel* PanelCaption;
  QLabel* Label1;
  QLineEdit* Edit1;
  QToolButton* SpeedButton1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QToolButton* SpeedButton2;
  QCheckBox* CheckBoxP;
  QCheckBox* CheckBoxD;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  QPushButton* BitBtnHelp;

  // Captions for the form ("T", "T:", "PV:" or "C", "C:", "PV:"); both edits emptied.
  void Setup();
  // The element and preset texts.
  TStringList& GetParams();
  QLineEdit* FindEditByTag(int tag) const;

  void Edit1Change();
  void Edit2Change();
  void BitBtnOKClick();
  void SpeedButtonClick(int tag);
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormFunTC* FormFunTC;

// The form an element text (GBK) gives with timer0001 timers of 0.01 s and
// timer01 of 0.1 s after them; with the controller limit, the elements a
// connected CPU 0x500-0x535 lacks are refused too. False for a text that is
// no timer or counter, or a refused number.
bool TimerCounterFormOf(const char* text, uint16_t timer001, uint16_t timer01, bool limit, uint8_t& form);
