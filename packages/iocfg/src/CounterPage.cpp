// The counter page of the later dialogs: type, counting mode, signal inputs
// with the mode picture, and the signal polarities of HSC0-HSC3.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include "FormBoxes.h"
#include "FormFrame.h"
#include "HscRules.h"
#include "IoStrings.h"
#include "LaterFormTraits.h"
#include "ModePictures.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/Iocfgutl.h"

namespace {

// The input count handed to the block functions on this page.
constexpr int kInputs = 16;
// Counters below this number have a type choice and a polarity byte. HSC4-HSC7 are software
// counters with a mode only, and the handlers branch on this limit.
constexpr int kHardwareCounters = 4;

QString Str(int id) { return FromGbk(LoadStr(id)); }

// Sets the item without raising the change handler, dropping typed text.
void Select(QComboBox* box, int index) {
  const QSignalBlocker quiet(box);
  box->setProperty("typed", QVariant());
  box->setCurrentIndex(index);
}

void Fill(QComboBox* box, std::initializer_list<int> ids) {
  // Both clear and the first addItem change the current index, so without the blocker the change
  // handler would run on a half-filled list. Afterwards item 0 is current if there are items, and
  // callers pick the real one with Select.
  const QSignalBlocker quiet(box);
  box->clear();
  for (int id : ids) box->addItem(Str(id));
}

}  // namespace

QWidget* LaterIoConfigForm::BuildCounterPage() {
  auto* page = new QWidget;
  TabControlHSC = new QTabBar;
  TabControlHSC->setObjectName("TabControlHSC");
  TabControlHSC->setDocumentMode(true);
  for (int n = 0; n < 8; ++n) TabControlHSC->addTab(QStringLiteral("HSC%1").arg(n));

  GroupBoxCnt = new QGroupBox(QString::fromUtf8("计数器设定"));
  GroupBoxCnt->setObjectName("GroupBoxCnt");
  Label1 = new QLabel(QString::fromUtf8("使用模式:"));
  ComboBoxHSCType =
      iocfg::NewFormBox("ComboBoxHSCType", this, [this](QComboBox* b) { ComboBoxHSCTypeChange(b); });
  LabelHSCMode = new QLabel(QString::fromUtf8("计数模式:"));
  ComboBoxHSCMode =
      iocfg::NewFormBox("ComboBoxHSCMode", this, [this](QComboBox* b) { ComboBoxHSCModeChange(b); });
  PanelHSCT = iocfg::NewSignalPanel(this, ImageHSC, LabelPara, ComboBoxPara,
                                    [this](QComboBox* b) { ComboBoxParaChange(b); });
  auto* cnt = new QGridLayout(GroupBoxCnt);
  cnt->addWidget(Label1, 0, 0);
  cnt->addWidget(ComboBoxHSCType, 0, 1);
  cnt->addWidget(LabelHSCMode, 1, 0);
  cnt->addWidget(ComboBoxHSCMode, 1, 1);
  cnt->addWidget(PanelHSCT, 2, 0, 1, 2);
  cnt->setRowStretch(3, 1);

  GroupBoxHSCSteup = new QGroupBox(QString::fromUtf8("HSC极性设定"));
  GroupBoxHSCSteup->setObjectName("GroupBoxHSCSteup");
  auto* polarity = new QGridLayout(GroupBoxHSCSteup);
  // The table holds addresses of the member pointers, so the loop below can create each box and
  // assign it to its member.
  const std::pair<const char*, QComboBox**> rows[] = {
      {"计数讯号:", &ComboBoxAB}, {"遮没讯号:", &ComboBoxMask}, {"清除讯号:", &ComboBoxClear}};
  static constexpr const char* kBoxNames[] = {"ComboBoxAB", "ComboBoxMask", "ComboBoxClear"};
  for (int i = 0; i < 3; ++i) {
    *rows[i].second = iocfg::NewFormBox(kBoxNames[i], this, [this](QComboBox*) { InputInvChange(); });
    // The item order is the stored bit: item 0, inverted, stands for a 0 bit and item 1, normal,
    // for a 1 bit. TabControlHSCChange and InputInvChange use the index directly as that bit.
    Fill(*rows[i].second, {iocfg::str::kInverted, iocfg::str::kNormal});
    polarity->addWidget(new QLabel(QString::fromUtf8(rows[i].first)), i, 0);
    polarity->addWidget(*rows[i].second, i, 1);
  }
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBoxHSCSteup);
  // Dialogs without this trait have no width box, which is why the other methods test GroupBox16B
  // and ComboBox16B before using them.
  if (Traits().counterWidthBox) {
    GroupBox16B = new QGroupBox(QString::fromUtf8("HSC内容长度设定"));
    GroupBox16B->setObjectName("GroupBox16B");
    ComboBox16B = iocfg::NewFormBox("ComboBox16B", this, [this](QComboBox* b) { ComboBox16BChange(b); });
    Fill(ComboBox16B, {iocfg::str::kTimerPlusCounter, iocfg::str::kCounter32});
    (new QVBoxLayout(GroupBox16B))->addWidget(ComboBox16B);
    right->addWidget(GroupBox16B);
  }
  right->addStretch(1);

  auto* body = new QHBoxLayout;
  body->addWidget(GroupBoxCnt, 1);
  body->addLayout(right);
  auto* all = new QVBoxLayout(page);
  all->addWidget(TabControlHSC);
  all->addLayout(body, 1);

  if (Traits().editableCounterSignals) {
    for (QComboBox* box : {ComboBoxPara[2], ComboBoxPara[3]})
      iocfg::MakeTypable(box, this, [this](QComboBox* b) { ComboBoxParaChange(b); });
    for (QComboBox* box : {ComboBoxMask, ComboBoxClear})
      iocfg::MakeTypable(box, this, [this](QComboBox*) { InputInvChange(); });
  }
  if (ComboBox16B) iocfg::MakeTypable(ComboBox16B, this, [this](QComboBox* b) { ComboBox16BChange(b); });
  // Connected last because adding the first tab already emits currentChanged. An earlier
  // connection would run the handler before the boxes it fills exist.
  connect(TabControlHSC, &QTabBar::currentChanged, this, [this] { TabControlHSCChange(TabControlHSC); });
  return page;
}

// Loads the chosen counter from the block into the controls. loading_ stays true throughout, which
// keeps ComboBoxHSCModeChange from clearing the stored signal inputs as it would after a user's
// change.
void LaterIoConfigForm::TabControlHSCChange(QObject*) {
  loading_ = true;
  // The tab bar reports -1 when it has no current tab; that counts as HSC0.
  counter_ = std::max(0, TabControlHSC->currentIndex());
  const int c = counter_;
  if (c < kHardwareCounters) {
    Fill(ComboBoxHSCType, {iocfg::str::kHardwareCounter, iocfg::str::kHardwareTimer});
    // Bit 7 of the counter's code separates the two types: set means counter, clear means timer.
    Select(ComboBoxHSCType, GetHSCTCode(BlockCopy(), c) & 0x80 ? iocfg::kTypeCounter : iocfg::kTypeTimer);
    SetBoxColour(ComboBoxHSCType, true);
    GroupBoxHSCSteup->show();
    // One byte per hardware counter: bit 0 count signal, bit 1 mask, bit 2 clear, bit 3 content
    // width. A value of 5 selects normal, inverted, normal and width item 0. The boxes must be set
    // quietly, since InputInvChange rebuilds the whole byte from them and would write the previous
    // counter's remaining choices into this one.
    const int polarity = BlockCopy()[iocfg::kHscPolarity + c];
    Select(ComboBoxAB, polarity & 1);
    Select(ComboBoxMask, polarity >> 1 & 1);
    Select(ComboBoxClear, polarity >> 2 & 1);
    if (GroupBox16B) {
      GroupBox16B->show();
      Select(ComboBox16B, polarity >> 3 & 1);
    }
  } else {
    Fill(ComboBoxHSCType, {iocfg::str::kSoftwareCounter});
    Select(ComboBoxHSCType, 0);
    SetBoxColour(ComboBoxHSCType, false);
    GroupBoxHSCSteup->hide();
    if (GroupBox16B) GroupBox16B->hide();
  }
  // Select raised no signal, so the handler is called by hand. It fills the mode box and goes on
  // to ComboBoxHSCModeChange, which fills the signal boxes.
  ComboBoxHSCTypeChange(ComboBoxHSCType);
  // A focus move to a control that isn't shown is skipped.
  QComboBox* focus = ComboBoxHSCType->isEnabled() ? ComboBoxHSCType : ComboBoxHSCMode;
  if (focus->isVisible()) focus->setFocus();
  loading_ = false;
}

void LaterIoConfigForm::ComboBoxHSCTypeChange(QObject*) {
  // This flag tells ModeKind and the mode handler which item list the mode box holds. Item 3 is
  // the second PR mode in the hardware list but "not used" in the software list, so the flag must
  // be right before the mode handler runs.
  hardwareMode_ = false;
  const int c = counter_;
  unsigned char code = GetHSCTCode(BlockCopy(), c);
  if (c < kHardwareCounters) {
    const iocfg::TypeChoice choice = iocfg::HsctCodeForType(code, ItemIndex(ComboBoxHSCType));
    const int type = ItemIndex(ComboBoxHSCType);
    if (type == iocfg::kTypeCounter) {
      Fill(ComboBoxHSCMode, {iocfg::str::kModeUD, iocfg::str::kModeUD + 1, iocfg::str::kModePR,
                             iocfg::str::kModePR + 1, iocfg::str::kModeAB, iocfg::str::kModeAB + 1,
                             iocfg::str::kModeAB + 2, iocfg::str::kModeAB + 3, iocfg::str::kNotUsed});
      Select(ComboBoxHSCMode, choice.modeItem);
      hardwareMode_ = true;
    } else if (type == iocfg::kTypeTimer) {
      // A timer has no counting mode: the list is left empty with index -1, and the mode and
      // polarity boxes are painted as disabled further down.
      Fill(ComboBoxHSCMode, {});
      Select(ComboBoxHSCMode, -1);
      hardwareMode_ = true;
    }
    const bool counts = type == iocfg::kTypeCounter;
    if (type == iocfg::kTypeCounter || type == iocfg::kTypeTimer) {
      for (QComboBox* box : {ComboBoxHSCMode, ComboBoxAB, ComboBoxMask, ComboBoxClear})
        SetBoxColour(box, counts);
      if (ComboBox16B) SetBoxColour(ComboBox16B, counts);
    }
    code = choice.code;
    // The code has to be in the block before the mode handler is called, because that handler
    // reads it back and combines it with the mode item.
    SetHSCTCode(BlockCopy(), c, code);
  } else {
    Fill(ComboBoxHSCMode,
         {iocfg::str::kModeUD, iocfg::str::kModePR, iocfg::str::kModeAB, iocfg::str::kNotUsed});
    // For a software counter the mode is worked out from the block by GetHSCTMode rather than
    // taken from a type choice, so the type box has just one fixed item.
    Select(ComboBoxHSCMode, iocfg::SoftwareModeItem(GetHSCTMode(BlockCopy(), kInputs, c)));
    SetBoxColour(ComboBoxHSCMode, true);
  }
  ComboBoxHSCModeChange(ComboBoxHSCMode);
}

int LaterIoConfigForm::ModeKind() const {
  return iocfg::KindOfModeItem(hardwareMode_, ItemIndex(ComboBoxHSCMode));
}

void LaterIoConfigForm::ComboBoxHSCModeChange(QObject*) {
  const int c = counter_;
  // After a user's change the inputs assigned under the old mode no longer apply, so they are
  // removed before the new mode is shown. During loading they are kept, since they are what is to
  // be displayed.
  if (!loading_) {
    ClearHSCTDefBytes(BlockCopy(), kInputs, c, 0xFF);
    RefreshList();
  }
  const unsigned char code = GetHSCTCode(BlockCopy(), c);
  SetHSCTCode(BlockCopy(), c, iocfg::HsctCodeForMode(code, hardwareMode_, ItemIndex(ComboBoxHSCMode)));
  const int kind = ModeKind();
  if (kind == ckNone) {
    // Unlike the clearing above, this also happens while loading: a counter without a mode keeps
    // no signal inputs.
    ClearHSCTDefBytes(BlockCopy(), kInputs, c, 0xFF);
    RefreshList();
    PanelHSCT->hide();
    return;
  }
  ShowModePicture(iocfg::PictureOfModeItem(hardwareMode_, ItemIndex(ComboBoxHSCMode)));
  const iocfg::SignalLabels labels = iocfg::SignalLabelsOfKind(kind);
  LabelPara[0]->setText(Str(labels.first));
  LabelPara[1]->setText(Str(labels.second));
  LabelPara[2]->setText(Str(9022));
  LabelPara[3]->setText(Str(9023));
  for (QComboBox* box : ComboBoxPara) {
    // Text typed for the former counter or mode is dropped before SetHSC sets the box up again.
    box->setProperty("typed", QVariant());
    SetHSC(Traits().setHscGeneration, BlockCopy(), kInputs, hardwareMode_, c, (unsigned char)kind, box);
  }
  PanelHSCT->show();
}

// Stores the input chosen for one signal of the current counter. The choice is checked against the
// block first; if the input can't be had, the box goes back to a default and the method returns
// before the list is refreshed. Otherwise the old assignment is cleared and the new one set.
void LaterIoConfigForm::ComboBoxParaChange(QObject* Sender) {
  auto* box = static_cast<QComboBox*>(Sender);
  const int role = box->property("Tag").toInt();
  const int c = counter_;
  const auto kind = (unsigned char)ModeKind();
  const AnsiString text = ToGbk(box->currentText());
  // In A/B counting the two inputs are chosen as a pair, so the first box drives the second and
  // both are checked and stored together.
  if (kind == ckAB && role == crFirst) {
    QComboBox* b = ComboBoxPara[1];
    // Item 0 needs no resource check and goes straight on to the clearing and setting below.
    if (ItemIndex(box) != 0 && !CheckResourceEx(BlockCopy(), kInputs, text.c_str())) {
      SetHSCTDefault(BlockCopy(), kInputs, c, kind, box);
      SetHSCTDefault(BlockCopy(), kInputs, c, kind, b);
      return;
    }
    // The second box takes the same index, quietly, so that its own handler doesn't run in the
    // middle of this update. Its text is read only after this, when the second signal is stored.
    Select(b, ItemIndex(box));
    // Both old assignments are removed before either new one is written, so clearing can't touch
    // an input that was just set.
    ClearXDefHSCT(BlockCopy(), kInputs, c, crFirst, kind, 0xFF);
    ClearXDefHSCT(BlockCopy(), kInputs, c, crSecond, kind, 0xFF);
    SetXDefHSCT(BlockCopy(), kInputs, text.c_str(), c, crFirst, kind);
    SetXDefHSCT(BlockCopy(), kInputs, ToGbk(b->currentText()).c_str(), c, crSecond, kind);
  } else {
    if (ItemIndex(box) != 0 && !CheckResource(BlockCopy(), kInputs, text.c_str())) {
      if (kind == ckNone) {
        Select(box, 0);
      } else {
        SetHSCTDefault(BlockCopy(), kInputs, c, kind, box);
      }
      return;
    }
    ClearXDefHSCT(BlockCopy(), kInputs, c, role, kind, 0xFF);
    SetXDefHSCT(BlockCopy(), kInputs, text.c_str(), c, role, kind);
  }
  RefreshList();
}

void LaterIoConfigForm::InputInvChange() {
  const int c = counter_;
  // Software counters have no polarity byte; going on would write past the four bytes of the
  // hardware counters.
  if (c >= kHardwareCounters) return;
  int width = 0;
  // The width bit shares the byte with the polarities, and the byte is written whole, so it must
  // be supplied even when only a polarity box changed.
  switch (Traits().widthBit) {
    case iocfg::WidthBit::Always:
      width = 1;
      break;
    case iocfg::WidthBit::FromBox:
      width = ComboBox16B ? ItemIndex(ComboBox16B) : 0;
      break;
    case iocfg::WidthBit::Never:
      break;
  }
  BlockCopy()[iocfg::kHscPolarity + c] =
      iocfg::HscPolarityByte(ItemIndex(ComboBoxAB), ItemIndex(ComboBoxMask), ItemIndex(ComboBoxClear), width);
}

void LaterIoConfigForm::ShowModePicture(int picture) { ImageHSC->setPixmap(iocfg::ModePicture(picture)); }
