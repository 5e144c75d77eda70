#pragma once
// The I/O configuration dialogs of the early main units: MA2 (code 2), MA3
// (3), MC2 (18) and MC3 (19). Each edits a private copy of the caller's
// configuration block (inputs X0-X7, X0-X15 on MC3): counters and their
// signal inputs, interrupts, polarities, the filter frequency, pulse outputs
// and retentive outputs; OK writes the copy back.
#include <QDialog>
#include <array>
#include <span>

#include "tviocfg/IoConfigBlock.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class TTvBtnPanel;

namespace iocfg {
struct EarlyFormTraits;
struct ModeItem;
}  // namespace iocfg

// What the four dialogs share: the interface-usage list beside the pages,
// the counter tabs with the mode box and the signal panel, the retentive
// outputs, the working copy and the write-back.
class EarlyIoConfigForm : public QDialog {
 public:
  ~EarlyIoConfigForm() override;  // runs FormDestroy

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void FormDeactivate() {}
  virtual void TabControlHSCChange(QObject* Sender) = 0;
  virtual void ComboBoxHSCModeChange(QObject* Sender) = 0;
  // Shared by the four signal boxes.
  void ComboBoxParaChange(QObject* Sender);
  virtual void TvBtnPanelOkClick(QObject* Sender) = 0;

  const unsigned char* BlockCopy() const { return block_.data(); }
  unsigned char* BlockCopy() { return block_.data(); }
  int CurrentCounter() const { return counter_; }
  bool Loading() const { return loading_; }
  const iocfg::EarlyFormTraits& Traits() const { return traits_; }

  QGroupBox* GroupBoxUse;
  QTreeWidget* ListView;
  QSplitter* Splitter;
  QTabWidget* PageControl;
  QWidget* TabSheetHHSC;
  QWidget* TabSheetOut;
  TTvBtnPanel* TvBtnPanel;

  QTabBar* TabControlHSC;
  QGroupBox* GroupBoxCnt;
  QLabel* LabelHSCMode;
  QComboBox* ComboBoxHSCMode;
  QWidget* PanelHSCT;
  QLabel* ImageHSC;
  std::array<QLabel*, 4> LabelPara{};
  std::array<QComboBox*, 4> ComboBoxPara{};
  QGroupBox* GroupBoxOutLatch;
  QListWidget* CheckListBoxLatch;

 protected:
  EarlyIoConfigForm(const iocfg::EarlyFormTraits& traits, QWidget* owner);
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

  // Builds the window: the counter page holds usage (the control naming the
  // counter's use) above the mode box; pages follow it, the output page last.
  void BuildFrame(QWidget* usage, QWidget* counterSide, std::span<QWidget* const> pagesBetween,
                  QWidget* outputExtras);
  // Copies the caller's block and fills the use list and the retentive outputs.
  void TakeBlock(unsigned char* block);
  // Rewrites LatchCoil from the list and copies the block back to the caller.
  void GiveBlockBack();
  void RefreshList();
  int Inputs() const;
  // The counter of the selected tab.
  int TabCounter() const;
  // Fills the mode box with a list and selects an item, signals blocked.
  void FillModes(std::span<const iocfg::ModeItem> list, int item);
  void FillModes(std::initializer_list<int> textIds, int item);
  // Step of every mode change: a counter of kind shows its picture, labels
  // and signal boxes; kind none frees its inputs and hides the panel.
  void ShowCounterKind(int kind, int picture, bool hardware);
  // The kind the signal boxes serve: from the mode box and Modes().
  virtual int ModeKind() const;
  // The mode list of the current counter, for the dialogs without a type box.
  virtual std::span<const iocfg::ModeItem> Modes() const { return {}; }
  // Tab change of the dialogs without a type box: the mode list selects the
  // kind the counter's inputs define, then the mode change runs, loading.
  void ShowListTab();
  // Their mode change: frees the counter's inputs unless loading, shows the kind.
  void ListModeChange(bool hardware);
  // What a dialog does first on a tab change, the counter known.
  virtual void PrepareTab() {}
  // The item index of a box (-1 when none).
  static int Item(const QComboBox* box);

  std::array<unsigned char, iocfg::kBlockSize> block_{};
  unsigned char* callerBlock_ = nullptr;
  int counter_ = 0;
  bool loading_ = false;

 private:
  QWidget* BuildCounterPage(QWidget* usage, QWidget* counterSide);
  QWidget* BuildOutputPage(QWidget* extras);

  const iocfg::EarlyFormTraits& traits_;
};

class TFormIOConfigMA2 : public EarlyIoConfigForm {
 public:
  explicit TFormIOConfigMA2(QWidget* owner = nullptr);
  bool SetCode(unsigned char* block);
  void TabControlHSCChange(QObject*) override { ShowListTab(); }
  void ComboBoxHSCModeChange(QObject*) override { ListModeChange(false); }
  void TvBtnPanelOkClick(QObject* Sender) override;

  QLabel* StaticText2;

 protected:
  std::span<const iocfg::ModeItem> Modes() const override;
};

class TFormIOConfigMA3 : public EarlyIoConfigForm {
 public:
  explicit TFormIOConfigMA3(QWidget* owner = nullptr);
  bool SetCode(unsigned char* block);
  void TabControlHSCChange(QObject*) override { ShowListTab(); }
  void ComboBoxHSCModeChange(QObject*) override { ListModeChange(false); }
  void TvBtnPanelOkClick(QObject* Sender) override;

  QLabel* StaticText2;
  QGroupBox* GroupBoxHSCSteup;
  QComboBox* ComboBoxMask;
  QComboBox* ComboBoxClear;
  QComboBox* ComboBoxAB;
  QComboBox* ComboBoxY8_Y15;

 protected:
  std::span<const iocfg::ModeItem> Modes() const override;
};

class TFormIOConfigMC2 : public EarlyIoConfigForm {
 public:
  explicit TFormIOConfigMC2(QWidget* owner = nullptr);
  bool SetCode(unsigned char* block);
  void TabControlHSCChange(QObject*) override { ShowListTab(); }
  void ComboBoxHSCModeChange(QObject*) override { ListModeChange(hardware_); }
  void CheckBoxIntClick(QObject* Sender);
  void TvBtnPanelOkClick(QObject* Sender) override;
  bool HardwareFlag() const { return hardware_; }

  QLabel* StaticTextHSCMode;
  QWidget* TabSheetINT;
  QGroupBox* GroupBoxInt;
  std::array<QCheckBox*, 8> CheckBoxInt{};

 protected:
  std::span<const iocfg::ModeItem> Modes() const override;
  void PrepareTab() override;

 private:
  bool hardware_ = false;
};

class TFormIOConfigMC3 : public EarlyIoConfigForm {
 public:
  explicit TFormIOConfigMC3(QWidget* owner = nullptr);
  bool SetCode(unsigned char* block);
  void TabControlHSCChange(QObject* Sender) override;
  void ComboBoxHSCTypeChange(QObject* Sender);
  void ComboBoxHSCModeChange(QObject* Sender) override;
  void CheckBoxIntClick(QObject* Sender);
  void ComboBoxIntChange(QObject* Sender);
  void TvBtnPanelOkClick(QObject* Sender) override;
  bool HardwareFlag() const { return hardware_; }

  QLabel* Label1;
  QComboBox* ComboBoxHSCType;
  QGroupBox* GroupBoxHSCSteup;
  QComboBox* ComboBoxMask;
  QComboBox* ComboBoxClear;
  QComboBox* ComboBoxAB;
  QWidget* TabSheetINT;
  QGroupBox* GroupBoxInt;
  std::array<QCheckBox*, 16> CheckBoxInt{};
  std::array<QComboBox*, 16> ComboBoxInt{};
  QGroupBox* GroupBoxInFeq;
  QComboBox* ComboBoxFeq;
  std::array<QComboBox*, 4> ComboBoxPSO{};
  std::array<QComboBox*, 4> ComboBoxPSOP{};
  QComboBox* ComboBoxY8_Y15;

 protected:
  int ModeKind() const override;

 private:
  QWidget* BuildInputPage();
  QWidget* BuildOutputBoxes();
  bool hardware_ = false;
};

// The forms while IOConfig shows them; null otherwise.
extern TFormIOConfigMA2* FormIOConfigMA2;
extern TFormIOConfigMA3* FormIOConfigMA3;
extern TFormIOConfigMC2* FormIOConfigMC2;
extern TFormIOConfigMC3* FormIOConfigMC3;
