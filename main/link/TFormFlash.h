#pragma once
// TFormFlash: the Flash (older controllers) / MEMORY_PACK (newer) wizard.
// Page 0 picks the work (burn, clear, test-run or normal mode), page 1 the
// Flash chip of an older controller, page 2 the register ranges or the
// system backup a burn stores with the program. Every request is a few
// system-register writes and a command word in R4052, which the wait box
// then polls until the controller reports the result.
#include <QDialog>

#include "link/core/FlashHeader.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TFormFlashItem;
class TFormFlashWait;

class TFormFlash : public QDialog {
 public:
  explicit TFormFlash(QWidget* owner = nullptr);

  // Opened while online (true) or by the stand-alone command that connects
  // for itself (false).
  bool FromOnline = true;

  QStackedWidget* PageControl;
  QWidget* TabSheetSelectMode;
  QWidget* TabSheetSelectFlash;
  QWidget* TabSheetItem;
  QRadioButton* RadioButtonWrite;
  QRadioButton* RadioButtonModifer;
  QRadioButton* RadioButtonNormal;
  QRadioButton* RadioButtonClear;
  QTreeWidget* ListView;      // the chips: vendor, part, index
  QTreeWidget* ListViewItem;  // the ranges: start, end, length
  QLabel* LabelItem;
  QPushButton* BitBtnAdd;
  QPushButton* BitBtnEdit;
  QPushButton* BitBtnDelete;
  QPushButton* BitBtnClearAll;
  QGroupBox* GroupBoxRegBack;
  QRadioButton* RadioButtonAllBack;
  QRadioButton* RadioButtonOneBack;
  QGroupBox* GroupBoxSysBack;
  QRadioButton* RadioButtonRegBack;
  QRadioButton* RadioButtonSysBack;
  QRadioButton* RadioButtonSysBackN;
  QPushButton* BitBtnProir;
  QPushButton* BitBtnNext;
  QPushButton* BitBtnCancel;

  void FormActivate();
  void ReflashClick();
  void ListViewItemSelectItem();
  void RadioButtonRegBackClick();
  void RadioButtonSysBackClick();
  void RadioButtonSysBackNClick();
  void BitBtnAddClick();
  void BitBtnEditClick();
  void BitBtnDeleteClick();
  void BitBtnClearAllClick();
  void BitBtnProirClick();
  void BitBtnNextClick();
  void UpdateButtons();
  // The system-backup choices of the controller: with or without its PLC ID
  // (withoutId, as ReadBackIDMode read it).
  void SetBackIDMode(bool withoutId);

  // The range list's rows as the header holds them.
  std::vector<flash_header::Range> Ranges() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // RadioButtonSysBack's caption: "系统备份" before controller 1094, with the PLC ID from it.
  static constexpr int kSystemBackupText[2] = {4383, 4384};

  bool Newer() const;
  int Page() const;
  bool SystemBackupChosen() const;
  const flash_header::Chip* ChosenChip() const;
  void SetRanges(const std::vector<flash_header::Range>& ranges);
  void AddRow(const flash_header::Range& range, int at);
  // The item dialog on a range; false unless it closed with OK.
  bool EditRange(flash_header::Range& range);
  // The wait box until the controller's result (clearing: its delete
  // animation and texts); Command writes R4052 first and opens no wait box
  // when the controller did not take it (false).
  void RunWait(bool clearing);
  bool Command(uint16_t command, bool clearing);
  // R4052 written, its reply awaited; false when the controller did not take
  // the command (a refusal with digit 1 told, a warning digit has its box).
  bool WriteCommand(uint16_t command);
  // A mode change: the command, message 4322, the wizard closes.
  void ChangeMode(uint16_t command);
  // A register written with its reply awaited; false when the controller
  // did not take it, told: digit 1 with 4270, a warning digit by its box, no
  // link or a request given up with 4101. WriteAll stops at the first such.
  bool Write(const char* ref, uint16_t value);
  bool WriteAll(const std::vector<std::pair<std::string, uint16_t>>& writes);
  // The link ended under the wizard (a request given up).
  static bool LinkEnded();
  // count registers from ref, every word given; false when the controller
  // did not give them all: a refusal with digit 1, a request never sent or
  // given up, and a reply short of the words are told once with 4101, a
  // warning digit by its own box.
  bool ReadWords(const char* ref, uint16_t* words, int count);
  // Whether a system backup the header holds leaves the PLC ID out (from
  // controller 1094, the status read "02"); false when that read was not
  // given (told).
  bool ReadBackIDMode(bool backup, bool& withoutId);

  // The header read back for the ranges' page (newer: the load mode and the
  // backup's kind too); false, nothing shown of it, when a read was not
  // given (told).
  bool ReadBackNewer();
  bool ReadBackOlder();
  void StartNewer();
  void StartOlder();
  // The newer family's checks before a burn (in TFormFlashStart.cpp): false
  // when the wizard stops there.
  bool StandaloneRangeCheck();
  // System backup: the header is written and the burn command follows, the
  // wizard stops (stays open; also when the controller did not take "3B"),
  // or the controller took the burn through "3B" and its wait box ran.
  enum class BackupPath { Command, Stop, Closed };
  BackupPath SystemBackupStart();
  // The memory check of a stand-alone burn: false (message 1109) when the
  // controller's program state asks for the MEMORY_PACK command.
  bool StandaloneMemoryAllows();
  // Program password ("25...:") or PLC ID ("25...8") until the controller
  // takes it; false when the prompt was cancelled.
  bool EnterSecret(bool plcId);
};

extern TFormFlash* FormFlash;
extern TFormFlashItem* FormFlashItem;
extern TFormFlashWait* FormFlashWait;
