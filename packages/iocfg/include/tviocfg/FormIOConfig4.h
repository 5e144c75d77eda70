#pragma once
// The I/O configuration dialogs of the main units from OS 4 on: MA4 (code 4),
// MC4 (20), MA5 (5) and MA55 (10). One form family: the interface-usage list
// beside a page control, working copies of the caller's buffers written back
// only on OK, and the counter and interrupt pages. The output, input and
// module pages are present by name; their operations do nothing yet.
#include <QDialog>
#include <array>

#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/ModuleSlots.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TTvBtnPanel;

namespace iocfg {
struct LaterFormTraits;
}

class LaterIoConfigForm : public QDialog {
 public:
  ~LaterIoConfigForm() override;  // runs FormDestroy

  // Copies the caller's buffers, fills the controls; true.
  bool SetCode(unsigned char* block, unsigned char* block2, unsigned short* regs, const IoModuleList* modules,
               const SYSAdTpDefInf2* names);

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void FormDeactivate() {}
  void TvBtnPanelOkClick(QObject* Sender);

  // Counter page.
  void TabControlHSCChange(QObject* Sender);
  void ComboBoxHSCTypeChange(QObject* Sender);
  void ComboBoxHSCModeChange(QObject* Sender);
  void ComboBoxParaChange(QObject* Sender);
  void ComboBoxABChange(QObject*) { InputInvChange(); }
  void ComboBoxMaskChange(QObject*) { InputInvChange(); }
  void ComboBoxClearChange(QObject*) { InputInvChange(); }
  void ComboBox16BChange(QObject*) { InputInvChange(); }
  void InputInvChange();
  // Interrupt page.
  void CheckBoxIntClick(QObject* Sender);
  void ComboBoxIntChange(QObject* Sender);

  // Operations of the pages still to come.
  void ResortModulView(const IoModuleList&) {}
  void CodeToThDefine(bool) {}
  void CodeToLCDefine(bool) {}
  void CodeToSIDefine(bool) {}
  void RefreshThLabAddr() {}
  void RefreshLCLabAddr() {}
  void RefreshSILabAddr() {}
  bool CheckThLabSAddr() { return true; }
  void InitInFScrn() {}

  // The item index of a box as the handlers see it: -1 once text was typed.
  static int ItemIndex(const QComboBox* box);

  // The working copies.
  const unsigned char* BlockCopy() const { return block_.data(); }
  unsigned char* BlockCopy() { return block_.data(); }
  const iocfg::LaterFormTraits& Traits() const { return traits_; }
  int CurrentCounter() const { return counter_; }
  bool Loading() const { return loading_; }

  QGroupBox* GroupBoxUse;
  QTreeWidget* ListView;
  QSplitter* Splitter;
  QTabWidget* PageControl;
  std::array<QWidget*, 8> TabSheets{};  // TabSheetHHSC ... TabSheetSI; null past the form's pages
  QWidget* TabSheetHHSC;
  QWidget* TabSheetINT;
  TTvBtnPanel* TvBtnPanel;

  QTabBar* TabControlHSC;
  QGroupBox* GroupBoxCnt;
  QLabel* Label1;
  QComboBox* ComboBoxHSCType;
  QLabel* LabelHSCMode;
  QComboBox* ComboBoxHSCMode;
  QWidget* PanelHSCT;
  QLabel* ImageHSC;
  std::array<QLabel*, 4> LabelPara{};
  std::array<QComboBox*, 4> ComboBoxPara{};
  QGroupBox* GroupBoxHSCSteup;
  QComboBox* ComboBoxAB;
  QComboBox* ComboBoxMask;
  QComboBox* ComboBoxClear;
  QGroupBox* GroupBox16B = nullptr;  // MC4 only
  QComboBox* ComboBox16B = nullptr;

  QGroupBox* GroupBoxInt;
  std::array<QCheckBox*, 16> CheckBoxInt{};
  std::array<QComboBox*, 16> ComboBoxInt{};

 protected:
  LaterIoConfigForm(const iocfg::LaterFormTraits& traits, QWidget* owner);
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildFrame();
  QWidget* BuildCounterPage();
  QWidget* BuildInterruptPage();
  void RefreshList();
  void ShowModePicture(int picture);
  void SetBoxColour(QComboBox* box, bool enabled);
  // The counting kind of the mode box (hardware or software list).
  int ModeKind() const;

  const iocfg::LaterFormTraits& traits_;
  std::array<unsigned char, iocfg::kBlockSize> block_{};
  std::array<unsigned char, iocfg::kBlockSize> block2_{};
  std::array<unsigned short, iocfg::kRegWords> regs_{};
  unsigned char* callerBlock_ = nullptr;
  unsigned char* callerBlock2_ = nullptr;
  unsigned short* callerRegs_ = nullptr;
  std::vector<AnsiString> moduleNames_;
  int counter_ = 0;
  bool loading_ = false;
  bool hardwareMode_ = false;
};

class TFormIOConfigMA4 : public LaterIoConfigForm {
 public:
  explicit TFormIOConfigMA4(QWidget* owner = nullptr);
};
class TFormIOConfigMC4 : public LaterIoConfigForm {
 public:
  explicit TFormIOConfigMC4(QWidget* owner = nullptr);
};
class TFormIOConfigMA5 : public LaterIoConfigForm {
 public:
  explicit TFormIOConfigMA5(QWidget* owner = nullptr);
};
class TFormIOConfigMA55 : public LaterIoConfigForm {
 public:
  explicit TFormIOConfigMA55(QWidget* owner = nullptr);
};

// The forms while IOConfig shows them; null otherwise.
extern TFormIOConfigMA4* FormIOConfigMA4;
extern TFormIOConfigMC4* FormIOConfigMC4;
extern TFormIOConfigMA5* FormIOConfigMA5;
extern TFormIOConfigMA55* FormIOConfigMA55;
