// The interrupt page of the later dialogs: inputs X0-X15 as interrupt inputs
// with their edge.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "FormBoxes.h"
#include "LaterFormTraits.h"
#include "tviocfg/FormIOConfig4.h"
#include "tviocfg/Iocfgutl.h"

namespace {

// Builds the interrupt page and keeps the definitions of its inputs in step with the boxes. Each
// input has a check box and an edge box that share a Tag, the index into both arrays. Ticking
// first asks CheckResource whether the input can be used and then stores the definition; unticking
// clears it, and an edge change is stored only for a ticked input. While loading_ is set the
// handlers store nothing.
constexpr int kInputs = 16;
constexpr int kOutputs = 8;

}  // namespace

QWidget* LaterIoConfigForm::BuildInterruptPage() {
  auto* page = new QWidget;
  GroupBoxInt = new QGroupBox(QString::fromUtf8("中断设定"));
  GroupBoxInt->setObjectName("GroupBoxInt");
  auto* grid = new QGridLayout(GroupBoxInt);
  for (int n = 0; n < kInputs; ++n) {
    auto* check = new QCheckBox(QString::fromUtf8("使用INT%1 (X%1)").arg(n));
    check->setObjectName(QStringLiteral("CheckBoxInt%1").arg(n));
    check->setProperty("Tag", n);
    // A click by the user or a change of the check state by a handler, as the
    // check box's click event fires for both.
    connect(check, &QCheckBox::toggled, this, [this, check] { CheckBoxIntClick(check); });
    QComboBox* edge = iocfg::NewFormBox(QStringLiteral("ComboBoxInt%1").arg(n), this,
                                        [this](QComboBox* box) { ComboBoxIntChange(box); });
    edge->setProperty("Tag", n);
    // Lives to the end of the loop pass, so the edge box stays silent while it gets its items and
    // is set up.
    const QSignalBlocker quiet(edge);
    edge->addItems({QString::fromUtf8("正缘"), QString::fromUtf8("负缘"), QString::fromUtf8("正,负缘")});
    if (n >= Traits().firstEditableEdge)
      iocfg::MakeTypable(edge, this, [this](QComboBox* box) { ComboBoxIntChange(box); });
    CheckBoxInt[size_t(n)] = check;
    ComboBoxInt[size_t(n)] = edge;
    // Two blocks of eight rows, each with a check and an edge column: input 10 goes to row 2,
    // columns 2 and 3.
    const int column = n / 8 * 2;
    grid->addWidget(check, n % 8, column);
    grid->addWidget(edge, n % 8, column + 1);
  }
  auto* all = new QVBoxLayout(page);
  all->addWidget(GroupBoxInt);
  all->addStretch(1);
  return page;
}

void LaterIoConfigForm::CheckBoxIntClick(QObject* Sender) {
  if (loading_) return;
  auto* check = static_cast<QCheckBox*>(Sender);
  const int n = check->property("Tag").toInt();
  QComboBox* edge = ComboBoxInt[size_t(n)];
  if (check->isChecked()) {
    const AnsiString text = Format("X%d", n);
    if (CheckResource(BlockCopy(), kInputs, text.c_str())) {
      SetXYIntDef(BlockCopy(), kInputs, kOutputs, n, (unsigned char)ItemIndex(edge), ListView);
    } else {
      // By the time this returns, the nested call has cleared the definition and disabled the edge
      // box.
      check->setChecked(false);  // runs this handler again for the unchecked box
    }
  } else {
    ClearXYIntDef(BlockCopy(), kInputs, kOutputs, n, ListView, 0xFF);
  }
  // Reads the box again instead of the state at entry, because a refused input has been unticked
  // meanwhile.
  edge->setEnabled(check->isChecked());
}

void LaterIoConfigForm::ComboBoxIntChange(QObject* Sender) {
  if (loading_) return;
  const int n = Sender->property("Tag").toInt();
  if (CheckBoxInt[size_t(n)]->isChecked())
    SetXYIntDef(BlockCopy(), kInputs, kOutputs, n, (unsigned char)ItemIndex(ComboBoxInt[size_t(n)]),
                ListView);
}
