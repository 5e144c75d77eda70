// The input page of the later dialogs: capture inputs with their set-all and
// clear-all commands, and the input that forces the controller into RUN. The
// filter groups are in InputFilters.cpp.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "FormBoxes.h"
#include "InOutRules.h"
#include "LaterFormTraits.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/Iocfgutl.h"

namespace {

// Builds the input page and stores its capture ticks and its RUN input in the configuration block
// as they change. A single box writes its own bit; the set-all and clear-all boxes go through
// SetAllCaptures, which moves the single boxes and writes their bits. The handlers return at once
// while loading_ is set, so filling the page stores nothing. The page has to be built before a
// fill or a handler runs, as that creates the boxes they use.
constexpr int kCaptureColumns = 8;

}  // namespace

QWidget* LaterIoConfigForm::BuildInputPage() {
  auto* page = new QWidget;
  auto* capture = new QGroupBox(QString::fromUtf8("捕捉式输入点设定"));
  capture->setObjectName("GroupBoxCatch");
  auto* grid = new QGridLayout(capture);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  const int inputs = Traits().inputs;
  // The index in this vector is the input number, the same number the box carries in its Tag and
  // that gives its byte and bit in the block.
  CheckBoxInFX.assign(size_t(inputs), nullptr);
  for (int n = 0; n < inputs; ++n) {
    auto* box = new QCheckBox(QStringLiteral("X%1").arg(n));
    box->setObjectName(QStringLiteral("CheckBoxInFX%1").arg(n));
    box->setProperty("Tag", n);
    // The click event of a check box fires for a change by a handler too.
    connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxInFXSClick(box); });
    CheckBoxInFX[size_t(n)] = box;
    grid->addWidget(box, n / kCaptureColumns, n % kCaptureColumns);
  }
  CheckBoxInFXA = new QCheckBox(QString::fromUtf8("全部设定"));
  CheckBoxInFXA->setObjectName("CheckBoxInFXA");
  connect(CheckBoxInFXA, &QCheckBox::toggled, this, [this] { CheckBoxInFXAClick(CheckBoxInFXA); });
  CheckBoxInFXC = new QCheckBox(QString::fromUtf8("全部清除"));
  CheckBoxInFXC->setObjectName("CheckBoxInFXC");
  connect(CheckBoxInFXC, &QCheckBox::toggled, this, [this] { CheckBoxInFXCClick(CheckBoxInFXC); });
  // Rounds up to the first row below the inputs: 36 inputs fill rows 0 to 4, and (36 + 7) / 8 puts
  // the commands in row 5.
  const int commandRow = (inputs + kCaptureColumns - 1) / kCaptureColumns;
  grid->addWidget(CheckBoxInFXA, commandRow, 0, 1, 2);
  grid->addWidget(CheckBoxInFXC, commandRow, 2, 1, 2);

  auto* run = new QGroupBox;
  run->setObjectName("GroupBox15");
  ComboBoxXPointRun =
      iocfg::NewFormBox("ComboBoxXPointRun", this, [this](QComboBox* b) { ComboBoxXPointRunChange(b); });
  {
    // Adding the first item to an empty combo box selects it, which would signal a change; the
    // blocker keeps that from the handler.
    const QSignalBlocker quiet(ComboBoxXPointRun);
    for (int n = 0; n < inputs; ++n) ComboBoxXPointRun->addItem(QStringLiteral("X%1").arg(n));
    ComboBoxXPointRun->addItem(QString::fromUtf8("不使用"));
  }
  iocfg::MakeTypable(ComboBoxXPointRun, this, [this](QComboBox* b) { ComboBoxXPointRunChange(b); });
  auto* runRow = new QHBoxLayout(run);
  runRow->setContentsMargins(6, 2, 6, 2);
  runRow->addWidget(new QLabel(QString::fromUtf8("强制运转输入接点设定:")));
  runRow->addWidget(ComboBoxXPointRun);
  runRow->addStretch(1);

  auto* all = new QVBoxLayout(page);
  all->setContentsMargins(4, 4, 4, 4);
  all->setSpacing(2);
  all->addWidget(capture);
  all->addWidget(BuildFilterGroups());
  all->addWidget(run);
  all->addStretch(1);
  return page;
}

// Gives null for a number without a box, and also before the page is built, when the vector is
// still empty.
QCheckBox* LaterIoConfigForm::GetBoxInFXCheckBox(int n) const {
  return n >= 0 && n < (int)CheckBoxInFX.size() ? CheckBoxInFX[size_t(n)] : nullptr;
}

void LaterIoConfigForm::CheckBoxInFXSClick(QObject* Sender) {
  if (loading_) return;
  // The command boxes' tick says the last command still holds; it no longer does.
  for (QCheckBox* command : {CheckBoxInFXA, CheckBoxInFXC}) {
    const QSignalBlocker quiet(command);
    command->setChecked(false);
  }
  auto* box = static_cast<QCheckBox*>(Sender);
  const int n = box->property("Tag").toInt();
  // Input 13 is bit 5 of byte 1. SetXFiltDef clears the bit for a tick, since a set bit means no
  // capture.
  if (n >= 0 && n < Traits().inputs) SetXFiltDef(block_.data(), n / 8, n % 8, box->isChecked());
}

void LaterIoConfigForm::CheckBoxInFXAClick(QObject* Sender) {
  // toggled also reports the removal of the tick, which must not start the command.
  if (loading_ || !static_cast<QCheckBox*>(Sender)->isChecked()) return;
  SetAllCaptures(true);
}

void LaterIoConfigForm::CheckBoxInFXCClick(QObject* Sender) {
  if (loading_ || !static_cast<QCheckBox*>(Sender)->isChecked()) return;
  SetAllCaptures(false);
}

void LaterIoConfigForm::SetAllCaptures(bool capture) {
  for (int n = 0; n < Traits().inputs; ++n) {
    CheckBoxInFX[size_t(n)]->setChecked(capture);  // a change runs the box's own click
    // A box already in the wanted state emits no toggled signal, so the bit is written here as
    // well, whatever the box showed before.
    SetXFiltDef(block_.data(), n / 8, n % 8, capture);
  }
}

void LaterIoConfigForm::ComboBoxXPointRunChange(QObject*) {
  if (loading_) return;
  block_[iocfg::kRunInputPoint] = iocfg::RunPointOfItem(ItemIndex(ComboBoxXPointRun), Traits().inputs);
}
