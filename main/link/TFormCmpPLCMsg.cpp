/*
 * Shows a table of difference counts whose rows come from one constant array. The constructor
 * walks that array to create the caption and count labels, storing each count label in its public
 * member, and SetCounts walks it again to fill them. The position in the array is therefore the
 * link between a count and its label.
 */
#include "link/TFormCmpPLCMsg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "link/TFormCmpPLCReport.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"
#include "widgets/NamedControls.h"

TFormCmpPLCMsg* FormCmpPLCMsg = nullptr;

namespace {

// The pointer to member lets one loop create and assign the labels, and lets SetCounts reach them
// by index.
struct Row {
  QLabel* TFormCmpPLCMsg::*label;
  const char* name;
  const char* caption;  // as the window stores it: "&&" shows one "&"
};
// clang-format off
constexpr Row kRows[] = {
  {&TFormCmpPLCMsg::LabelSysSysCnt,  "LabelSysSysCnt",  "系统架构"},
  {&TFormCmpPLCMsg::LabelSysSetCnt,  "LabelSysSetCnt",  "语法&&机型&&站号"},
  {&TFormCmpPLCMsg::LabelSysUserCnt, "LabelSysUserCnt", "I/O组态&&配置"},
  {&TFormCmpPLCMsg::LabelRorCnt,     "LabelRorCnt",     "只读缓存器(Words)"},
  {&TFormCmpPLCMsg::LabelMLadCnt,    "LabelMLadCnt",    "主程序区段(Nets)"},
  {&TFormCmpPLCMsg::LabelSLadCnt,    "LabelSLadCnt",    "子程序区段(Nets)"},
  {&TFormCmpPLCMsg::LabelNLadCnt,    "LabelNLadCnt",    "程序其它区段"},
  {&TFormCmpPLCMsg::LabelDocCnt,     "LabelDocCnt",     "批注"},
  {&TFormCmpPLCMsg::LabelLblCnt,     "LabelLblCnt",     "LBL向量地址"},
  {&TFormCmpPLCMsg::LabelIntCnt,     "LabelIntCnt",     "中断向量地址"},
};
// clang-format on

}  // namespace

TFormCmpPLCMsg::TFormCmpPLCMsg(QWidget* owner) : QDialog(owner) {
  setObjectName("FormCmpPLCMsg");
  setWindowTitle(QString::fromUtf8("PLC程序比较"));
  auto* grid = new QGridLayout;
  grid->addWidget(named_controls::NewLabel(this, "LabelHead", "差异-Bytes"), 0, 1, Qt::AlignRight);
  // Grid row 0 holds the column heading, so the table starts at row 1.
  int row = 1;
  for (const Row& r : kRows) {
    // A label's text takes "&&" for one "&".
    auto* caption = new QLabel(QString::fromUtf8(r.caption).replace("&&", "&"), this);
    // Plain text stops Qt from guessing whether a caption is rich text.
    caption->setTextFormat(Qt::PlainText);
    this->*(r.label) = named_controls::NewLabel(this, r.name, "0");
    (this->*(r.label))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (this->*(r.label))->setMinimumWidth(60);
    grid->addWidget(caption, row, 0);
    grid->addWidget(this->*(r.label), row, 1);
    ++row;
  }
  TvBtnPanel1 = NewOkCancelPanel(this, false);
  TvBtnPanel1->setObjectName("TvBtnPanel1");
  BitBtnReport = named_controls::NewButton(this, "BitBtnReport", "差异说明");
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addWidget(BitBtnReport, 0, Qt::AlignHCenter);
  all->addWidget(TvBtnPanel1);
  connect(BitBtnReport, &QPushButton::clicked, this, [this] { BitBtnReportClick(); });
}

// Stops at the shorter of the two lists: with 3 counts the first three labels change and the other
// rows keep their previous text, while counts beyond the table are ignored.
void TFormCmpPLCMsg::SetCounts(const std::vector<AnsiString>& counts) {
  for (size_t i = 0; i < std::size(kRows) && i < counts.size(); ++i)
    (this->*(kRows[i].label))->setText(FromGbk(counts[i]));
}

void TFormCmpPLCMsg::BitBtnReportClick() {
  // The report window is a separate global that may not have been created; the click then does
  // nothing.
  if (FormCmpPLCReport != nullptr) FormCmpPLCReport->exec();
}
