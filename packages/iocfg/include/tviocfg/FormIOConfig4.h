#pragma once
// The I/O configuration dialogs of the main units from OS 4 on: MA4 (code 4),
// MC4 (20), MA5 (5) and MA55 (10). One form family: the interface-usage list
// beside a page control, working copies of the caller's buffers written back
// only on OK; the counter, interrupt, output, input and analog pages and the
// module pages of temperature, load-cell and SSI modules with the check of
// their register ranges on OK.
#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/ModuleSlots.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TTvBtnPanel;

namespace iocfg {
struct LaterFormTraits;
struct ModuleSort;
struct SortedModule;
enum class ModuleSet;
}  // namespace iocfg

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

  // Output page.
  void ComboBoxPSO0Change(QObject*) { PulseOutputChange(0); }
  void ComboBoxPSO1Change(QObject*) { PulseOutputChange(1); }
  void ComboBoxPSO2Change(QObject*) { PulseOutputChange(2); }
  void ComboBoxPSO3Change(QObject*) { PulseOutputChange(3); }
  // Input page.
  void CheckBoxInFXSClick(QObject* Sender);
  void CheckBoxInFXAClick(QObject* Sender);
  void CheckBoxInFXCClick(QObject* Sender);
  void RadioButtonInFtmXGClick(QObject* Sender);
  void RadioButtonInFfqXGClick(QObject* Sender);
  void EditInFtmXGChange(QObject* Sender);
  void ComboBoxInFtbXGChange(QObject* Sender);
  void ComboBoxInFfqXGChange(QObject* Sender);
  void ComboBoxXPointRunChange(QObject* Sender);
  // The capture box of input n; null past the form's inputs.
  QCheckBox* GetBoxInFXCheckBox(int n) const;
  // Applies a change of filter group g: event 0 time chosen, 1 frequency
  // chosen, 2 time text changed, 3 unit changed, 4 frequency changed.
  void SetInFXGClick(int group, int event);
  void InitInFScrn();

  // Module list and analog page.
  void ResortModulView(const IoModuleList& modules);
  void ListViewADModulClick(QObject* Sender);
  void RadioButtonAD12BClick(QObject* Sender);
  void RadioButtonAD14BClick(QObject* Sender);
  void ComboBoxADBitChange(QObject* Sender);
  void EditADAvgChange(QObject* Sender);
  void CodeToADTypeStatus(const char* name, unsigned short start);
  void MaskADTypeStatus();
  QComboBox* GetADBitComboBox(int row) const;
  QLineEdit* GetADAvgEdit(int row) const;
  // The sorted module list the module pages show.
  const iocfg::ModuleSort& Modules() const { return *modules_; }

  // Temperature page.
  void FillThRow(int t, const iocfg::SortedModule& m);
  void MaskThTypeStatus();
  void ThModulChangeType(int kind, QComboBox* sensor);
  void CodeToThDefine(bool store);
  void RefreshThLabAddr();
  void RefreshThDefine();
  void EditThTabSAddrChange(QObject* Sender);
  void EditThRdTSAddrChange(QObject* Sender);
  void EditThRdWSAddrChange(QObject* Sender);
  void ComboBoxThTypeChange(QObject*) { RefreshThDefine(); }
  QLabel* GetThLabelIRText(int row) const;
  QLabel* GetThStaticText(int row) const;
  QComboBox* GetThTypeComboBox(int row) const;
  QLabel* GetThLabelVRText(int row) const;
  // The hidden kind of temperature row t: -1 for a row without a module.
  int ThRowKind(int t) const;
  // Load-cell and SSI pages.
  void FillLCRow(int r, const iocfg::SortedModule& m);
  void FillSIRow(int s, const iocfg::SortedModule& m);
  void MaskLCTypeStatus();
  void MaskSITypeStatus();
  void CodeToLCDefine(bool store);
  void CodeToSIDefine(bool store);
  void RefreshLCLabAddr();
  void RefreshSILabAddr();
  void EditLCAddrChange(QObject* Sender);  // the three start edits of the load-cell page
  void EditSIAddrChange(QObject* Sender);  // the two of the SSI page
  // The OK check of the three pages: false after showing the first fault.
  bool CheckThLabSAddr();

  // The item index of a box as the handlers see it: -1 once text was typed.
  static int ItemIndex(const QComboBox* box);

  // The working copies.
  const unsigned char* BlockCopy() const { return block_.data(); }
  unsigned char* BlockCopy() { return block_.data(); }
  const unsigned short* RegsCopy() const { return regs_.data(); }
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

  QWidget* TabSheetOut = nullptr;
  QGroupBox* GroupBoxOutLatch = nullptr;  // not in MA5
  QListWidget* CheckListBoxLatch = nullptr;
  std::array<QComboBox*, 4> ComboBoxPSO{};
  std::array<QComboBox*, 4> ComboBoxPSOP{};

  QWidget* TabSheetSetIn = nullptr;
  std::vector<QCheckBox*> CheckBoxInFX;  // X0-X35 (X0-X23 in MA5, MA55)
  QCheckBox* CheckBoxInFXA = nullptr;
  QCheckBox* CheckBoxInFXC = nullptr;
  // Filter groups X0-X3, X4-X7, X8-X11, X12-X15; the last two have a time only.
  std::array<QRadioButton*, 4> RadioButtonInFtm{};
  std::array<QRadioButton*, 4> RadioButtonInFfq{};
  std::array<QLineEdit*, 6> EditInFtm{};  // X16-X23, X24-X35 at 4 and 5; 5 null in MA5, MA55
  std::array<QComboBox*, 4> ComboBoxInFtb{};
  std::array<QComboBox*, 4> ComboBoxInFfq{};
  QComboBox* ComboBoxXPointRun = nullptr;

  QWidget* TabSheetTher = nullptr;
  QGroupBox* GroupBox14 = nullptr;  // never shown
  QTreeWidget* ListViewThModul = nullptr;
  QLineEdit* EditThTabSAddr = nullptr;
  QLineEdit* EditThRdTSAddr = nullptr;
  QLineEdit* EditThRdWSAddr = nullptr;
  QLabel* LabEditThTabSAddr = nullptr;
  QLabel* LabEditThRdSAddr = nullptr;
  QLabel* LabEditThRdWAddr = nullptr;
  QComboBox* ComboBoxThGrade = nullptr;
  QComboBox* ComboBoxThAvg = nullptr;
  QComboBox* ComboBoxThRate = nullptr;
  // Eight rows (two in MA55; null past them).
  std::array<QLabel*, 8> LabelThIR{};
  std::array<QLabel*, 8> StaticTextTh{};
  std::array<QComboBox*, 8> ComboBoxThType{};
  std::array<QLabel*, 8> LabelThVR{};
  int ThTableLen = 0, ThReadLen = 0, ThWorkLen = 0;
  QWidget* TabSheetAD = nullptr;
  QRadioButton* RadioButtonAD12B = nullptr;
  QRadioButton* RadioButtonAD14B = nullptr;
  QTreeWidget* ListViewADModul = nullptr;
  std::array<QLabel*, 6> LabelADCh{};
  std::array<QLabel*, 6> LabelADIR{};
  std::array<QComboBox*, 6> ComboBoxADBit{};
  std::array<QLineEdit*, 6> EditADAvg{};
  // Load cells met by the module list (Modules() holds their rows).
  int LcCount = 0;
  int SiCount = 0;
  std::array<bool, 16> LcTwoChannel{};
  std::array<bool, 16> LcHighSpeed{};

  QWidget* TabSheetLC = nullptr;
  QLineEdit* EditLCTabSAddr = nullptr;
  QLineEdit* EditLCRdTSAddr = nullptr;
  QLineEdit* EditLCRdWSAddr = nullptr;
  QLabel* LabEditLCTabSAddr = nullptr;
  QLabel* LabEditLCRdSAddr = nullptr;
  QLabel* LabEditLCRdWAddr = nullptr;
  std::array<QLabel*, 16> LabelLCIR{};
  std::array<QLabel*, 16> StaticTextLC{};
  std::array<QComboBox*, 16> ComboBoxSpCh0{};
  std::array<QComboBox*, 16> ComboBoxSpCh1{};
  std::array<QComboBox*, 16> ComboBoxLCRt{};
  std::array<QComboBox*, 16> ComboBoxLCAv{};
  std::array<QLabel*, 16> LabelLCVR{};
  int LcTableLen = 0, LcReadLen = 0, LcWorkLen = 0;

  QWidget* TabSheetSI = nullptr;
  QLineEdit* EditSITabSAddr = nullptr;
  QLineEdit* EditSIRdTSAddr = nullptr;
  QLabel* LabEditSITabSAddr = nullptr;
  QLabel* LabEditSIRdSAddr = nullptr;
  std::array<QLabel*, 4> LabelSIIR{};
  std::array<QLabel*, 4> StaticTextSI{};
  std::array<QComboBox*, 4> ComboBoxSIBit{};
  std::array<QComboBox*, 4> ComboBoxSICd{};
  std::array<QComboBox*, 4> ComboBoxSISig{};
  std::array<QLabel*, 4> LabelSIVR{};
  int SiTableLen = 0, SiReadLen = 0;

 protected:
  LaterIoConfigForm(const iocfg::LaterFormTraits& traits, QWidget* owner);
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildFrame();
  QWidget* BuildCounterPage();
  QWidget* BuildInterruptPage();
  QWidget* BuildOutputPage();
  QWidget* BuildInputPage();
  QWidget* BuildFilterGroups();
  QWidget* BuildTemperaturePage();
  QWidget* BuildAnalogPage();
  QWidget* BuildLoadCellPage();
  QWidget* BuildSsiPage();
  void LoadOutputPage();
  void PulseOutputChange(int k);
  void SetAllCaptures(bool capture);
  // The first channel of the selected A/D row; false without one.
  bool SelectedAdChannel(int& c0) const;
  iocfg::ModuleSet ModuleSet() const;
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
  std::unique_ptr<iocfg::ModuleSort> modules_;
  int counter_ = 0;
  bool loading_ = false;
  bool hardwareMode_ = false;
  std::array<int, 8> thKind_{-1, -1, -1, -1, -1, -1, -1, -1};  // the hidden kind selectors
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
