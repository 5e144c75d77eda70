/*
 * Asks for a station number from 1 to 254, with two options beside it. The caller sets the number
 * and the store option before showing the dialog and reads them back from the widgets afterwards.
 * The wish to check for duplicates lives in NeedCheck instead: it is loaded from the settings on
 * construction, taken over on a valid OK and saved on destruction. StationNumForm makes the one
 * shared dialog on first use.
 */
#include "link/TFormStationNum.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "link/LinkFormsHost.h"
#include "tvutil/MsgBox.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"
#include "widgets/NamedControls.h"

TFormStationNum* FormStationNum = nullptr;

namespace {

constexpr int kNumberRefused = 4055;   // "输入数值错误或超出范围,请重新输入!"
constexpr int kStationCaption = 4298;  // "站号信息"
constexpr int kLowest = 1, kHighest = 254;
constexpr char kNeedCheckValue[] = "WriteSTNeedChk";

// Surrounding blanks are ignored. Empty text, other characters or a number too large for an int
// give the caller's fallback.
int NumberOf(const QLineEdit* edit, int otherwise) {
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  return ok ? v : otherwise;
}

}  // namespace

TFormStationNum::TFormStationNum(QWidget* owner) : QDialog(owner) {
  using named_controls::NewLabel;
  setObjectName("FormStationNum");
  setWindowTitle(QString::fromUtf8("站号"));
  EditStationNum = new QLineEdit(this);
  EditStationNum->setObjectName("EditStationNum");
  EditStationNum->setToolTip("[ 1 .. 254 ]");
  CheckBoxLadSTNo = new QCheckBox(QString::fromUtf8("站号储存至程式"), this);
  CheckBoxLadSTNo->setObjectName("CheckBoxLadSTNo");
  LabelLadSTNo = NewLabel(this, "LabelLadSTNo", "程序内存站号:");
  LabelLadSTNoDsp = NewLabel(this, "LabelLadSTNoDsp", "");
  CheckBoxNeedChk = new QCheckBox(QString::fromUtf8("写入前,先检查站号是否重复"), this);
  CheckBoxNeedChk->setObjectName("CheckBoxNeedChk");
  TvBtnPanel = NewOkCancelPanel(this);

  auto* rows = new QGridLayout;
  rows->addWidget(NewLabel(this, "Label1", "站号:"), 0, 0);
  rows->addWidget(EditStationNum, 0, 1);
  rows->addWidget(CheckBoxLadSTNo, 1, 0, 1, 2);
  rows->addWidget(LabelLadSTNo, 2, 0);
  rows->addWidget(LabelLadSTNoDsp, 2, 1);
  rows->addWidget(CheckBoxNeedChk, 3, 0, 1, 2);
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  all->setContentsMargins(16, 16, 16, 0);
  all->addLayout(rows);
  all->addWidget(TvBtnPanel);
  TvBtnPanel->OnOkClick = [this](QObject*) { TvBtnPanelOkClick(); };

  Reg.LoadBoolean("", kNeedCheckValue, NeedCheck);
}

// Saving waits until the dialog is destroyed, so Reg must still be usable then.
TFormStationNum::~TFormStationNum() { Reg.SaveBoolean("", kNeedCheckValue, NeedCheck); }

int TFormStationNum::GetStationNum() const { return NumberOf(EditStationNum, 1); }

// The number is not checked here; one outside the range is refused when the user presses OK.
void TFormStationNum::SetStationNum(int number) { EditStationNum->setText(QString::number(number)); }

bool TFormStationNum::GetStoreInLad() const { return CheckBoxLadSTNo->isChecked(); }

void TFormStationNum::SetStoreInLad(bool store) { CheckBoxLadSTNo->setChecked(store); }

void TFormStationNum::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormStationNum::FormActivate() {
  // Reloading the mark from NeedCheck discards a change made before an earlier Cancel.
  CheckBoxNeedChk->setChecked(NeedCheck);
  EditStationNum->selectAll();
  EditStationNum->setFocus();
}

void TFormStationNum::TvBtnPanelOkClick() {
  // The fallback is 0, not the 1 of GetStationNum, so unreadable text fails the range test instead
  // of passing as station 1.
  const int number = NumberOf(EditStationNum, 0);
  if (number >= kLowest && number <= kHighest) {
    NeedCheck = CheckBoxNeedChk->isChecked();
    return;  // the panel closes the dialog with OK
  }
  WarningBox(kNumberRefused, kStationCaption);
  EditStationNum->selectAll();
  EditStationNum->setFocus();
  setResult(0);  // stays open
}

TFormStationNum* StationNumForm() {
  if (!FormStationNum) {
    FormStationNum = new TFormStationNum(LinkFormsOwner());
    // The dialog may be destroyed along with its owner. Clearing the pointer lets the next call
    // make a new dialog instead of returning a dangling one.
    QObject::connect(FormStationNum, &QObject::destroyed, [] { FormStationNum = nullptr; });
  }
  return FormStationNum;
}
