// The frame of the early main units' I/O configuration dialogs: window,
// interface-usage list, counter tabs with the signal panel, retentive
// outputs, the working copy and its write-back.
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "EarlyRules.h"
#include "FormBoxes.h"
#include "FormFrame.h"
#include "HscRules.h"
#include "ModePictures.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tviocfg/FormIOConfigEarly.h"
#include "tviocfg/Iocfgutl.h"
#include "tvwin/BtnPanel.h"

TFormIOConfigMA2* FormIOConfigMA2 = nullptr;
TFormIOConfigMA3* FormIOConfigMA3 = nullptr;
TFormIOConfigMC2* FormIOConfigMC2 = nullptr;
TFormIOConfigMC3* FormIOConfigMC3 = nullptr;

namespace {

// The same count is used to fill the check list and to read it back, so every output shown is also
// written.
constexpr int kLatchOutputs = 256;
constexpr int kMaskLabel = 9022;   // "遮没(MSK):"
constexpr int kClearLabel = 9023;  // "清除(CLR):"

QString Str(int id) { return FromGbk(LoadStr(id)); }

}  // namespace

// Sets up the window only. The controls come with BuildFrame, which has to run before a block is
// taken, because TakeBlock fills the usage list and the latch list.
EarlyIoConfigForm::EarlyIoConfigForm(const iocfg::EarlyFormTraits& traits, QWidget* owner)
    : QDialog(owner), traits_(traits) {
  setObjectName(traits.name);
  iocfg::SetUpFormWindow(this, traits.caption);
}

// The layout is saved here while ListView still exists: Qt deletes the child widgets in the base
// class destructor, which runs after this body.
EarlyIoConfigForm::~EarlyIoConfigForm() { FormDestroy(); }

// Puts the dialog together from the parts handed in, which pass to the layouts and the tab widget
// as their owners. counterSide and outputExtras may be null. The pages between sit after the
// counter page and before the output page.
void EarlyIoConfigForm::BuildFrame(QWidget* usage, QWidget* counterSide,
                                   std::span<QWidget* const> pagesBetween, QWidget* outputExtras) {
  GroupBoxUse = iocfg::NewUsageBox(ListView);

  PageControl = new QTabWidget;
  PageControl->setObjectName("PageControl");
  PageControl->setDocumentMode(true);
  TabSheetHHSC = BuildCounterPage(usage, counterSide);
  PageControl->addTab(TabSheetHHSC, QString::fromUtf8("计数器"));
  // A page's window title serves as its tab caption, so it must be set before the page is handed
  // over.
  for (QWidget* page : pagesBetween) PageControl->addTab(page, page->windowTitle());
  TabSheetOut = BuildOutputPage(outputExtras);
  PageControl->addTab(TabSheetOut, QString::fromUtf8("输出设定"));

  Splitter = iocfg::NewUsageSplitter(GroupBoxUse, PageControl, 520);
  TvBtnPanel = iocfg::NewOkCancelPanel(this, [this](QObject* sender) { TvBtnPanelOkClick(sender); });
  iocfg::LayOutFormBody(this, Splitter, TvBtnPanel);
  resize(700, 460);
  // Comes last because restoring the layout needs the list and the finished window; the saved
  // layout can then replace the default size set above.
  FormCreate();
}

QWidget* EarlyIoConfigForm::BuildCounterPage(QWidget* usage, QWidget* counterSide) {
  auto* page = new QWidget;
  page->setObjectName("TabSheetHHSC");
  TabControlHSC = new QTabBar;
  TabControlHSC->setObjectName("TabControlHSC");
  TabControlHSC->setDocumentMode(true);
  // Tab i stands for counter firstCounter + i, and TabCounter makes the same conversion back, so
  // tabs must not be reordered or left out.
  for (int i = 0; i < traits_.counters; ++i)
    TabControlHSC->addTab(QStringLiteral("HSC%1").arg(traits_.firstCounter + i));

  GroupBoxCnt = new QGroupBox;
  GroupBoxCnt->setObjectName("GroupBoxCnt");
  LabelHSCMode = new QLabel(QString::fromUtf8("计数模式:"));
  LabelHSCMode->setObjectName("LabelHSCMode");
  ComboBoxHSCMode =
      iocfg::NewFormBox("ComboBoxHSCMode", this, [this](QComboBox* b) { ComboBoxHSCModeChange(b); });
  PanelHSCT = iocfg::NewSignalPanel(this, ImageHSC, LabelPara, ComboBoxPara,
                                    [this](QComboBox* b) { ComboBoxParaChange(b); });
  auto* usageLabel = new QLabel(QString::fromUtf8("使用模式:"));
  usageLabel->setObjectName("Label1");
  auto* cnt = new QGridLayout(GroupBoxCnt);
  cnt->addWidget(usageLabel, 0, 0);
  cnt->addWidget(usage, 0, 1);
  cnt->addWidget(LabelHSCMode, 1, 0);
  cnt->addWidget(ComboBoxHSCMode, 1, 1);
  cnt->addWidget(PanelHSCT, 2, 0, 1, 2);
  cnt->setRowStretch(3, 1);

  auto* body = new QHBoxLayout;
  body->addWidget(GroupBoxCnt, 1);
  if (counterSide) {
    auto* side = new QVBoxLayout;
    side->addWidget(counterSide);
    side->addStretch(1);
    body->addLayout(side);
  }
  auto* all = new QVBoxLayout(page);
  all->addWidget(TabControlHSC);
  all->addLayout(body, 1);
  // Connected after the tabs and boxes are in place. Adding the first tab emits currentChanged,
  // which would otherwise start a tab change before there is a block to show.
  connect(TabControlHSC, &QTabBar::currentChanged, this, [this] { TabControlHSCChange(TabControlHSC); });
  return page;
}

QWidget* EarlyIoConfigForm::BuildOutputPage(QWidget* extras) {
  auto* page = new QWidget;
  page->setObjectName("TabSheetOut");
  GroupBoxOutLatch = new QGroupBox(QString::fromUtf8("输出停电保持"));
  GroupBoxOutLatch->setObjectName("GroupBoxOutLatch");
  CheckListBoxLatch = new QListWidget;
  CheckListBoxLatch->setObjectName("CheckListBoxLatch");
  (new QVBoxLayout(GroupBoxOutLatch))->addWidget(CheckListBoxLatch);
  auto* all = new QHBoxLayout(page);
  all->addWidget(GroupBoxOutLatch);
  // Without extras a stretch takes up the free space, so the latch group keeps its place on the
  // left.
  if (extras) {
    all->addWidget(extras, 1);
  } else {
    all->addStretch(1);
  }
  return page;
}

void EarlyIoConfigForm::FormCreate() {
  loading_ = false;
  iocfg::LoadFormLayout(this, ListView);
}

void EarlyIoConfigForm::FormDestroy() { iocfg::SaveFormLayout(this, ListView); }

// Loads the current tab again from the working copy each time the dialog is shown or its window
// becomes active. Anything a control shows must therefore already be in block_, or it is lost when
// the user switches windows.
void EarlyIoConfigForm::FormActivate() { TabControlHSCChange(TabControlHSC); }

bool EarlyIoConfigForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  if (e->type() == QEvent::WindowDeactivate) FormDeactivate();
  return QDialog::event(e);
}

void EarlyIoConfigForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

// Takes a working copy of the caller's block. The pointer is kept for GiveBlockBack, so the buffer
// must hold at least block_.size() bytes and stay alive until then. Edits go to the copy, and the
// caller's data doesn't change before the write-back.
void EarlyIoConfigForm::TakeBlock(unsigned char* block) {
  callerBlock_ = block;
  std::memcpy(block_.data(), block, block_.size());
  RefreshList();
  CodeToLatchCoil(block_.data(), CheckListBoxLatch, kLatchOutputs);
}

void EarlyIoConfigForm::GiveBlockBack() {
  if (!callerBlock_) return;  // never filled: nothing to write back
  // The latch ticks are gathered into the copy at this point, whereas the counter signal changes
  // went into it as they were made. This must come before the memcpy, or the ticks would not reach
  // the caller.
  LatchCoilToCode(block_.data(), CheckListBoxLatch, kLatchOutputs);
  std::memcpy(callerBlock_, block_.data(), block_.size());
}

void EarlyIoConfigForm::RefreshList() { CodeToXDef(block_.data(), Inputs(), ListView); }

int EarlyIoConfigForm::Inputs() const { return traits_.inputs; }

int EarlyIoConfigForm::TabCounter() const {
  // With firstCounter 4, tab 2 gives counter 6. No current tab, index -1, counts as the first one.
  return traits_.firstCounter + std::max(0, TabControlHSC->currentIndex());
}

int EarlyIoConfigForm::Item(const QComboBox* box) { return box->currentIndex(); }

void EarlyIoConfigForm::FillModes(std::span<const iocfg::ModeItem> list, int item) {
  // Clearing and refilling move the current index, and the first item added to an empty box
  // becomes current. Quiet filling keeps the mode handler from running on these steps, so the
  // caller has to run it afterwards, as ShowListTab does.
  const QSignalBlocker quiet(ComboBoxHSCMode);
  ComboBoxHSCMode->clear();
  for (const iocfg::ModeItem& mode : list) ComboBoxHSCMode->addItem(Str(mode.text));
  ComboBoxHSCMode->setCurrentIndex(item);
}

void EarlyIoConfigForm::FillModes(std::initializer_list<int> textIds, int item) {
  const QSignalBlocker quiet(ComboBoxHSCMode);
  ComboBoxHSCMode->clear();
  for (int id : textIds) ComboBoxHSCMode->addItem(Str(id));
  ComboBoxHSCMode->setCurrentIndex(item);
}

// Shows the signal panel for a counter kind. For ckNone it removes the counter's input definitions
// from the block and hides the panel, even while a tab is loading. For other kinds the picture and
// labels are set, then SetHSC prepares each signal box, and the panel is shown last so it appears
// complete.
void EarlyIoConfigForm::ShowCounterKind(int kind, int picture, bool hardware) {
  const int n = counter_;
  if (kind == ckNone) {
    ClearHSCTDef(block_.data(), Inputs(), n, ListView, 0);
    PanelHSCT->hide();
    return;
  }
  ImageHSC->setPixmap(iocfg::ModePicture(picture));
  const iocfg::SignalLabels labels = iocfg::SignalLabelsOfKind(kind);
  LabelPara[0]->setText(Str(labels.first));
  LabelPara[1]->setText(Str(labels.second));
  LabelPara[2]->setText(Str(kMaskLabel));
  LabelPara[3]->setText(Str(kClearLabel));
  for (QComboBox* box : ComboBoxPara)
    SetHSC(traits_.generation, block_.data(), Inputs(), hardware, n, (unsigned char)kind, box);
  PanelHSCT->show();
}

// Checks the chosen input against the working copy before storing it. A refused choice puts the
// box back and returns early, with neither the clearing nor the list refresh below; an accepted
// one replaces the old assignment.
void EarlyIoConfigForm::ComboBoxParaChange(QObject* Sender) {
  auto* box = static_cast<QComboBox*>(Sender);
  const int role = box->property("Tag").toInt();
  const int n = counter_;
  const int count = Inputs();
  const auto kind = (unsigned char)ModeKind();
  const AnsiString text = ToGbk(box->currentText());
  if (kind == ckAB && role == crFirst) {
    QComboBox* b = ComboBoxPara[crSecond];
    // The A/B inputs are taken as a pair, so one check covers both, and a refusal resets both
    // boxes. Item 0 skips the check.
    if (Item(box) != 0 && !CheckResourceEx(block_.data(), count, text.c_str())) {
      SetHSCTDefault(block_.data(), count, n, kind, box);
      SetHSCTDefault(block_.data(), count, n, kind, b);
      return;
    }
    {
      // Without the blocker the second box would run this same handler for its own role and store
      // its input before the pair is cleared.
      const QSignalBlocker quiet(b);
      b->setCurrentIndex(Item(box));
    }
    // Clearing both roles before setting either keeps the second clear from removing an input the
    // first signal has just been given.
    ClearXDefHSCT(block_.data(), count, n, crFirst, kind, 0);
    ClearXDefHSCT(block_.data(), count, n, crSecond, kind, 0);
    SetXDefHSCT(block_.data(), count, text.c_str(), n, crFirst, kind);
    SetXDefHSCT(block_.data(), count, ToGbk(b->currentText()).c_str(), n, crSecond, kind);
  } else {
    if (Item(box) != 0 && !CheckResource(block_.data(), count, text.c_str())) {
      // With no counting mode there is no default input to return to, so item 0 is selected
      // quietly instead.
      if (kind == ckNone) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(0);
      } else {
        SetHSCTDefault(block_.data(), count, n, kind, box);
      }
      return;
    }
    ClearXDefHSCT(block_.data(), count, n, role, kind, 0);
    SetXDefHSCT(block_.data(), count, text.c_str(), n, role, kind);
  }
  RefreshList();
}

// The item index has meaning only against the list that Modes() gives, so the box must have been
// filled from that same list.
int EarlyIoConfigForm::ModeKind() const { return iocfg::KindOfItem(Modes(), Item(ComboBoxHSCMode)); }

// Loads the selected counter into the mode box and the signal panel. loading_ is true until the
// end so that ListModeChange doesn't treat the refill as a user's change and clear the inputs
// being shown.
void EarlyIoConfigForm::ShowListTab() {
  loading_ = true;
  // Set before the calls below because ShownCounterKind and ShowCounterKind work on this counter.
  counter_ = TabCounter();
  PrepareTab();
  const iocfg::ModeList modes = Modes();
  // The kind found in the block is turned into an item of the current mode list, and ModeKind
  // later turns the item back into a kind.
  FillModes(modes, iocfg::ModeItemOfKind(modes, iocfg::ShownCounterKind(block_.data(), Inputs(), counter_)));
  // Called by hand since the quiet fill raised no signal. It runs even when the index is the same
  // as on the former tab, where Qt would report no change.
  ComboBoxHSCModeChange(ComboBoxHSCMode);
  if (ComboBoxHSCMode->isVisible()) ComboBoxHSCMode->setFocus();
  loading_ = false;
}

void EarlyIoConfigForm::ListModeChange(bool hardware) {
  // A new mode chosen by the user makes the counter's old inputs invalid, so they go before the
  // panel is set up again. While a tab is loading they are left for ShowCounterKind to display.
  if (!loading_) ClearHSCTDef(block_.data(), Inputs(), counter_, ListView, 0);
  const int kind = ModeKind();
  ShowCounterKind(kind, iocfg::PictureOfKind(kind), hardware);
}
