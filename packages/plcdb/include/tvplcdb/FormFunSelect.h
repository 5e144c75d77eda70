#pragma once
// TFormFunSelect: the instruction picker. The user types a mnemonic or
// function number, or picks one from the instruction groups; the typed name
// turns green (offered), grey (not offered by the current model or OS version,
// with the reason above the description) or red (unknown). OK refuses what is
// not green with a warning. Opened through TFunDB::GetSelectFunData; created
// on first use and kept until the application ends, so the typed name, group
// and choice survive from one use to the next.
#include <QDialog>
#include <cstdint>

#include "tvplcdb/FunSelectEval.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSizeGrip;
struct TFunData;

class TFormFunSelect : public QDialog {
 public:
  explicit TFormFunSelect(QWidget* owner = nullptr);  // runs FormCreate
  ~TFormFunSelect() override;                         // runs FormDestroy

  // Store the model generation code (255 none) or OS version (0xFFFF none),
  // update the caption and evaluate the typed name again.
  void SetPLCVerModel(uint8_t modelCode);
  void SetPLCVersion(uint16_t osVersion);
  void UpdateCaption();
  // Evaluates EditName: the current choice, the name's colour and the description.
  void EditNameChange();

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void FormDeactivate() {}
  void PanelBtnResize();
  void ListBoxTypeClick();
  void ListBoxItemClick();
  void ListBoxItemDblClick();
  void ListBoxItemMouseMove(const QPoint& pos);
  void BitBtnOkClick();
  void BitBtn2Click();

  uint8_t PLCVerModel() const { return model_; }
  uint16_t PLCVersion() const { return version_; }
  TFunOffer Offer() const { return eval_.offer; }

  // The current choice; nullptr when none.
  TFunData* FunData = nullptr;

  QLabel* LabelName;
  QLineEdit* EditName;
  QLabel* LabelDescription;
  QPlainTextEdit* MemoDescription;
  QLabel* LabelType;
  QListWidget* ListBoxType;
  QLabel* LabelItem;
  QListWidget* ListBoxItem;
  QWidget* PanelBtn;
  QPushButton* BitBtnOk;
  QPushButton* BitBtn2;
  QPushButton* BitBtn3;
  QSizeGrip* ImageGrid;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void BuildLayout();

  uint8_t model_ = kNoModelCode;
  uint16_t version_ = 0xFFFF;
  TFunNameEval eval_;
  int hintItem_ = -1;  // the item whose description the list's hint shows
};

// The picker, nullptr until its first use.
extern TFormFunSelect* FormFunSelect;
