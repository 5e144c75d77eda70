// The output page of the later dialogs: the use of the pulse-output pairs,
// their output polarity and the outputs kept over a power failure.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "FormBoxes.h"
#include "InOutRules.h"
#include "LaterFormTraits.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/Iocfgutl.h"

namespace {

// Builds the output page, fills it from the configuration block and writes pulse-pair choices
// back. BuildOutputPage has to run first, because it stores the box pointers that the other two
// functions use. A changed pulse box goes into the block at once through PulseOutputChange, which
// then refreshes the list; the polarity boxes are only filled here. Two form traits decide whether
// the later pairs accept typed text and whether the list of kept outputs exists.
constexpr int kPairs = 4;
constexpr int kLatchOutputs = 256;
// Pairs whose boxes take typed text in the forms of the later OS.
constexpr int kFirstTypablePair = 2;

// The position in this list is the item index that PsoItemOfYDef and YDefOfPsoItem work with, so a
// reordering must be matched there. Pair 1 starts with "Y2=PLS;Y3=DIR".
QStringList PulseItems(int k) {
  const int a = 2 * k, b = 2 * k + 1;
  return {QStringLiteral("Y%1=PLS;Y%2=DIR").arg(a).arg(b), QStringLiteral("Y%1=UP;Y%2=DN").arg(a).arg(b),
          QStringLiteral("Y%1=A;Y%2=B").arg(a).arg(b), QStringLiteral("Y%1=PLS").arg(a),
          QString::fromUtf8("不使用")};
}

}  // namespace

QWidget* LaterIoConfigForm::BuildOutputPage() {
  auto* page = new QWidget;
  auto* pulse = new QGroupBox(QString::fromUtf8("高速脉波输出"));
  pulse->setObjectName("GroupBox");
  auto* pulseGrid = new QGridLayout(pulse);
  auto* polarity = new QGroupBox(QString::fromUtf8("输出极性"));
  polarity->setObjectName("GroupBoxOut");
  auto* polarityGrid = new QGridLayout(polarity);
  const bool typable = Traits().editablePulsePairs;
  for (int k = 0; k < kPairs; ++k) {
    auto* label = new QLabel(QStringLiteral("PSO%1 (Y%2-Y%3):").arg(k).arg(2 * k).arg(2 * k + 1));
    label->setObjectName(QStringLiteral("Label%1").arg(17 + k));
    QComboBox* box = iocfg::NewFormBox(QStringLiteral("ComboBoxPSO%1").arg(k), this,
                                       [this, k](QComboBox*) { PulseOutputChange(k); });
    {
      // Adding items to an empty box selects the first one. Unblocked, that change could reach
      // PulseOutputChange before ComboBoxPSO[k] is set below.
      const QSignalBlocker quiet(box);
      box->addItems(PulseItems(k));
    }
    auto* polarityLabel = new QLabel(QString::fromUtf8("Y%1-Y%2 输出:").arg(2 * k).arg(2 * k + 1));
    polarityLabel->setObjectName(QStringLiteral("Label%1").arg(2 + k));
    auto* sense = new QComboBox;
    sense->setObjectName(QStringLiteral("ComboBoxPSOP%1").arg(k));
    sense->addItems({QString::fromUtf8("倒相"), QString::fromUtf8("正相")});
    if (!typable) {
      box->setProperty("Tag", k);
      sense->setProperty("Tag", k);
    }
    if (typable && k >= kFirstTypablePair) {
      // k is captured by value, since the handler runs long after the loop has ended.
      iocfg::MakeTypable(box, this, [this, k](QComboBox*) { PulseOutputChange(k); });
      sense->setEditable(true);
      // The polarity is read on OK only; typed text leaves no item selected.
      connect(sense->lineEdit(), &QLineEdit::textEdited, this,
              [sense] { sense->setProperty("typed", true); });
      // Choosing an item withdraws the mark that typing set; textEdited fires for the user's
      // typing only, not for text set by the program.
      connect(sense, &QComboBox::currentIndexChanged, this,
              [sense] { sense->setProperty("typed", QVariant()); });
      // Also needed because picking the item that is already current changes no index, so
      // currentIndexChanged stays silent.
      connect(sense, &QComboBox::activated, this, [sense] { sense->setProperty("typed", QVariant()); });
    }
    ComboBoxPSO[size_t(k)] = box;
    ComboBoxPSOP[size_t(k)] = sense;
    pulseGrid->addWidget(label, k, 0);
    pulseGrid->addWidget(box, k, 1);
    polarityGrid->addWidget(polarityLabel, k, 0);
    polarityGrid->addWidget(sense, k, 1);
  }
  pulseGrid->setColumnStretch(2, 1);
  polarityGrid->setColumnStretch(2, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(pulse);
  right->addWidget(polarity);
  right->addStretch(1);
  auto* all = new QHBoxLayout(page);
  // LoadOutputPage tests the list pointer, so a form without this trait simply skips the kept
  // outputs.
  if (Traits().retentiveList) {
    GroupBoxOutLatch = new QGroupBox(QString::fromUtf8("输出停电保持"));
    GroupBoxOutLatch->setObjectName("GroupBoxOutLatch");
    CheckListBoxLatch = new QListWidget;
    CheckListBoxLatch->setObjectName("CheckListBoxLatch");
    (new QVBoxLayout(GroupBoxOutLatch))->addWidget(CheckListBoxLatch);
    all->addWidget(GroupBoxOutLatch);
  }
  all->addLayout(right, 1);
  return page;
}

void LaterIoConfigForm::LoadOutputPage() {
  for (int k = 0; k < kPairs; ++k) {
    QComboBox* box = ComboBoxPSO[size_t(k)];
    // Setting the index would otherwise count as a user's change and write the value back. The
    // blockers last for one pass of the loop.
    const QSignalBlocker quiet(box);
    box->setProperty("typed", QVariant());
    box->setCurrentIndex(iocfg::PsoItemOfYDef(block_[size_t(iocfg::kYDef + k)]));
    QComboBox* sense = ComboBoxPSOP[size_t(k)];
    const QSignalBlocker quietSense(sense);
    // Bit k belongs to pair k: with flags 0b0100, pair 2 shows the second item and the others the
    // first.
    sense->setCurrentIndex(block_[iocfg::kOutputFlags] >> k & 1);
  }
  if (CheckListBoxLatch) CodeToLatchCoil(block_.data(), CheckListBoxLatch, kLatchOutputs);
}

void LaterIoConfigForm::PulseOutputChange(int k) {
  // While the form is loading, box changes come from the program and must not overwrite the block.
  if (loading_) return;
  block_[size_t(iocfg::kYDef + k)] = iocfg::YDefOfPsoItem(ItemIndex(ComboBoxPSO[size_t(k)]));
  RefreshList();
}
