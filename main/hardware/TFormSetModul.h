#pragma once
// TFormSetModul: the choice of one model name. In database mode it lists the
// expansion modules of the categories the caller allows that fit the main
// unit's OS range (an OEM configuration's own models first, the maker's kept
// ones grey below a separator); in list mode the names the caller gives. OK
// refuses a second I/O board on the main unit and warns when the series' I/O
// limits are passed. Callers set the members, show it modally and read
// ChosenName after OK.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFormSetModul : public QDialog {
 public:
  explicit TFormSetModul(QWidget* owner = nullptr);
  ~TFormSetModul() override;

  QLabel* Label1;
  QLabel* StaticText1;  // the position text the caller sets
  QLabel* Label2;
  QComboBox* ComboBoxName;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // Set by the caller before showing.
  bool ShowBoards = false;  // "I/OB"
  bool ShowIO = false;      // "I/O"
  bool ShowIOP = false;     // "I/OP"
  bool ShowPOW = false;     // "POW"
  bool ShowCOM = false;     // "COM"
  bool ListMode = false;    // offer NameList instead of the database
  std::vector<AnsiString> NameList;
  uint16_t MinOS = 0, MaxOS = 0;  // the main unit's OS range

  // The list rebuilt: the caller's names or the database's modules; nothing selected.
  void FormActivate();
  // Closes with OK unless nothing (or the separator) is chosen or the chosen
  // board would be a second one; warns when the I/O limits are passed.
  void BitBtnOKClick();

  void SetPosition(const AnsiString& text);
  // The chosen name (GBK); empty when none.
  AnsiString ChosenName() const;
  // The first grey item (below the separator); -1 without a separator.
  int GreyIndex() const { return greyIndex_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool separatorAdded_ = false;
  int greyIndex_ = -1;
};

// Made at start-up; kept until the program ends.
extern TFormSetModul* FormSetModul;
