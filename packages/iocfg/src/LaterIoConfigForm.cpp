// The frame of the later generations' I/O configuration dialogs: window,
// interface-usage list, pages, working copies and the write-back on OK.
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "FormFrame.h"
#include "HscRules.h"
#include "LaterFormTraits.h"
#include "ModuleSort.h"
#include "platform/QtGbk.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/Iocfgutl.h"
#include "tvwin/BtnPanel.h"

TFormIOConfigMA4* FormIOConfigMA4 = nullptr;
TFormIOConfigMC4* FormIOConfigMC4 = nullptr;
TFormIOConfigMA5* FormIOConfigMA5 = nullptr;
TFormIOConfigMA55* FormIOConfigMA55 = nullptr;

namespace {

constexpr int kHeight = 460;
constexpr int kMinWidth = 600;
// The inputs with an interrupt box and a row in the usage list.
constexpr int kInputs = 16;
// Y0 to Y7, the outputs that YDefText can name.
constexpr int kOutputs = 8;
// The number of retentive outputs asked for on OK; LatchCoilToCode limits it to what the block
// holds.
constexpr int kLatchOutputs = 256;

}  // namespace

LaterIoConfigForm::LaterIoConfigForm(const iocfg::LaterFormTraits& traits, QWidget* owner)
    : QDialog(owner), traits_(traits) {
  // The frame must be built before FormCreate, which restores the saved layout and needs the
  // object name and ListView for it.
  BuildFrame();
  FormCreate();
}

// The layout is saved in the destructor body, while the child widgets still exist; QWidget deletes
// them later.
LaterIoConfigForm::~LaterIoConfigForm() { FormDestroy(); }

TFormIOConfigMA4::TFormIOConfigMA4(QWidget* owner) : LaterIoConfigForm(iocfg::kFormMA4, owner) {}
TFormIOConfigMC4::TFormIOConfigMC4(QWidget* owner) : LaterIoConfigForm(iocfg::kFormMC4, owner) {}
TFormIOConfigMA5::TFormIOConfigMA5(QWidget* owner) : LaterIoConfigForm(iocfg::kFormMA5, owner) {}
TFormIOConfigMA55::TFormIOConfigMA55(QWidget* owner) : LaterIoConfigForm(iocfg::kFormMA55, owner) {}

void LaterIoConfigForm::BuildFrame() {
  // The form's name keys its saved size: the class name of each form.
  static constexpr const char* kNames[] = {"FormIOConfigMA4", "FormIOConfigMC4", "FormIOConfigMA5",
                                           "FormIOConfigMA55"};
  // The index must match the order of kNames. Generation 10 has no test of its own and takes the
  // last name. Another name would lose touch with the size saved under the old one.
  const int which = traits_.generation == 4    ? 0
                    : traits_.generation == 20 ? 1
                    : traits_.generation == 5  ? 2
                                               : 3;
  setObjectName(kNames[which]);
  modules_ = std::make_unique<iocfg::ModuleSort>();
  iocfg::SetUpFormWindow(this, traits_.caption);

  GroupBoxUse = iocfg::NewUsageBox(ListView);

  PageControl = new QTabWidget;
  PageControl->setObjectName("PageControl");
  PageControl->setDocumentMode(true);
  // Builds the first traits_.pages pages of the fixed order. With 4 pages, as for generation 5, it
  // stops after the input page and no module page is created.
  for (int i = 0; i < traits_.pages; ++i) {
    QWidget* page = i == 0   ? BuildCounterPage()
                    : i == 1 ? BuildInterruptPage()
                    : i == 2 ? BuildOutputPage()
                    : i == 3 ? BuildInputPage()
                    : i == 4 ? BuildTemperaturePage()
                    : i == 5 ? BuildAnalogPage()
                    : i == 6 ? BuildLoadCellPage()
                             : BuildSsiPage();
    page->setObjectName(iocfg::kPages[i].name);
    PageControl->addTab(page, QString::fromUtf8(iocfg::kPages[i].caption));
    // Entries from traits_.pages on are not set here, so a named pointer below can stand for a
    // page that was not built.
    TabSheets[size_t(i)] = page;
  }
  TabSheetHHSC = TabSheets[0];
  TabSheetINT = TabSheets[1];
  TabSheetOut = TabSheets[2];
  TabSheetSetIn = TabSheets[3];
  TabSheetTher = TabSheets[4];
  TabSheetAD = TabSheets[5];
  TabSheetLC = TabSheets[6];
  TabSheetSI = TabSheets[7];

  Splitter = iocfg::NewUsageSplitter(GroupBoxUse, PageControl, 580);
  TvBtnPanel = iocfg::NewOkCancelPanel(this, [this](QObject* sender) { TvBtnPanelOkClick(sender); });
  iocfg::LayOutFormBody(this, Splitter, TvBtnPanel);
  setMinimumWidth(kMinWidth);
  // The height is fixed and just the width can be changed, down to kMinWidth.
  setFixedHeight(kHeight);
  resize(760, kHeight);  // every page tab and counter tab in view
}

void LaterIoConfigForm::FormCreate() {
  loading_ = false;
  iocfg::LoadFormLayout(this, ListView);
  setFixedHeight(kHeight);  // a saved height never changes the fixed one
}

void LaterIoConfigForm::FormDestroy() { iocfg::SaveFormLayout(this, ListView); }

bool LaterIoConfigForm::SetCode(unsigned char* block, unsigned char* block2, unsigned short* regs,
                                const IoModuleList* modules, const SYSAdTpDefInf2* names) {
  // Fills the dialog from the caller's data. It has to run before OK can have any effect, and it
  // may run again, which is why the old module names are dropped first.
  moduleNames_.clear();
  if (names) {
    for (int k = 0; k < traits_.moduleSlots; ++k) {
      // The forms read different parts of the name table: generation 10 takes three slots from 25
      // on, generations 4 and 20 take 25 slots from 0 on.
      const char* slot = names->Name[traits_.firstModuleSlot + k];
      // A name may fill its slot without a final zero, so its length is limited to the slot size.
      moduleNames_.emplace_back(slot, strnlen(slot, kModuleNameSize));
    }
  }
  // The pointers are kept for the write-back on OK, so the caller's buffers must stay valid until
  // then.
  callerBlock_ = block;
  callerBlock2_ = block2;
  callerRegs_ = regs;
  // From here on the pages work on copies, and closing the dialog without OK leaves the caller's
  // data unchanged. Both blocks must be at least as long as the copies.
  std::memcpy(block_.data(), block, block_.size());
  std::memcpy(block2_.data(), block2, block2_.size());
  // Copies 64 or 128 words depending on the form; the caller's array must have that many.
  std::copy_n(regs, traits_.regWords, regs_.begin());

  // Stays set until all pages are filled, to tell signals caused by loading from those caused by
  // the user.
  loading_ = true;
  RefreshList();
  for (int n = 0; n < kInputs; ++n)
    GetXIntDef(block_.data(), kInputs, n, CheckBoxInt[size_t(n)], ComboBoxInt[size_t(n)]);
  LoadOutputPage();  // with the retentive outputs; the forced-run input with the input page
  // A missing module list is treated as an empty one, so the module view is still brought up to
  // date.
  if (traits_.moduleSlots > 0) ResortModulView(modules ? *modules : IoModuleList{});
  // False loads the pages; the OK handler calls the same three functions with true to store them.
  CodeToThDefine(false);
  CodeToLCDefine(false);
  CodeToSIDefine(false);
  RefreshThLabAddr();
  RefreshLCLabAddr();
  RefreshSILabAddr();
  InitInFScrn();
  loading_ = false;
  return true;
}

// Runs the tab-change handler for the counter tab already in view, so the page is refreshed
// without a click.
void LaterIoConfigForm::FormActivate() { TabControlHSCChange(TabControlHSC); }

void LaterIoConfigForm::TvBtnPanelOkClick(QObject*) {
  if (!callerBlock_) return;  // never filled: nothing to write back
  // The check comes before the first write: when it fails, the caller's data stays unchanged and
  // the result is set to 0.
  if (traits_.checkBeforeOk && !CheckThLabSAddr()) {
    setResult(0);
    return;
  }
  // ItemIndex gives -1 for a box with typed text, so the values passed on can be negative.
  const int polarity[4] = {ItemIndex(ComboBoxPSOP[0]), ItemIndex(ComboBoxPSOP[1]), ItemIndex(ComboBoxPSOP[2]),
                           ItemIndex(ComboBoxPSOP[3])};
  // The polarities are gathered from their boxes here, so this must come before block_ is copied
  // out.
  block_[iocfg::kOutputFlags] = iocfg::OutputFlagsFromPolarity(polarity);
  // The list box may be missing, since one of the forms has no retentive list; the retentive bits
  // then go back as they came.
  if (CheckListBoxLatch) LatchCoilToCode(block_.data(), CheckListBoxLatch, kLatchOutputs);
  std::memcpy(callerBlock_, block_.data(), block_.size());
  // The module pages are stored before block2_ and regs_ are copied, or their last edits would not
  // reach the caller.
  CodeToThDefine(true);
  CodeToLCDefine(true);
  CodeToSIDefine(true);
  std::memcpy(callerBlock2_, block2_.data(), block2_.size());
  // Writes back exactly as many words as SetCode read.
  std::copy_n(regs_.begin(), traits_.regWords, callerRegs_);
}

bool LaterIoConfigForm::event(QEvent* e) {
  // Activation is handled in addition to the normal event processing, so the event still goes on
  // to QDialog.
  if (e->type() == QEvent::WindowActivate) FormActivate();
  if (e->type() == QEvent::WindowDeactivate) FormDeactivate();
  return QDialog::event(e);
}

void LaterIoConfigForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Showing the dialog can also bring a WindowActivate event, so FormActivate has to stand being
  // run twice in a row.
  FormActivate();
}

int LaterIoConfigForm::ItemIndex(const QComboBox* box) {
  // Typed text does not have to match an item, and the current index could still name the earlier
  // choice; -1 stands for no item picked.
  return box->property("typed").toBool() ? -1 : box->currentIndex();
}

// Reads the working copy, so the list shows edits that have not been confirmed yet.
void LaterIoConfigForm::RefreshList() { CodeToXYDef(block_.data(), kInputs, kOutputs, ListView); }

void LaterIoConfigForm::SetBoxColour(QComboBox* box, bool enabled) {
  box->setEnabled(enabled);
  QPalette palette = box->palette();
  // The colour is set by hand so that a locked box is filled with the button colour, as SetHSC
  // does for the boxes it fills.
  palette.setColor(QPalette::Base,
                   QApplication::palette(box).color(enabled ? QPalette::Base : QPalette::Button));
  box->setPalette(palette);
}
