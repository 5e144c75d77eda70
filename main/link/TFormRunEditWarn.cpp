/*
 * Builds a warning text with a check box and a two-button panel whose captions are replaced by
 * longer ones. The dialog stores nothing itself: the caller reads CheckBoxNoShow and the dialog's
 * result.
 */
#include "link/TFormRunEditWarn.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/DialogPanels.h"
#include "platform/QtGbk.h"
#include "tvwin/BtnPanel.h"

TFormRunEditWarn* FormRunEditWarn = nullptr;

namespace {

constexpr int kPanelMargins = 16;

const char* const kLines[] = {
    "利用Run 中编辑功能进行程序编修时,在",
    "完成所有的程序修改前,由于PLC执行的",
    "程序仅为已修改完成之部份因此请谨慎",
    "妥为使用.",
    "建议除非必要且您确实能掌握及接受",
    "操作过程中之过渡结果时才利用此一",
    "功能.",
};

}  // namespace

TFormRunEditWarn::TFormRunEditWarn(QWidget* owner) : QDialog(owner) {
  setObjectName("FormRunEditWarn");
  setWindowTitle(QString::fromUtf8("警告"));
  auto* all = new QVBoxLayout(this);
  all->setSizeConstraint(QLayout::SetFixedSize);
  auto* head = new QLabel(QString::fromUtf8("郑重警告 !!"), this);
  head->setObjectName("LabelWarn");
  QFont bold = head->font();
  bold.setBold(true);
  head->setFont(bold);
  all->addWidget(head);
  QStringList lines;
  for (const char* line : kLines) lines << QString::fromUtf8(line);
  auto* text = new QLabel(lines.join('\n'), this);
  text->setObjectName("LabelText");
  all->addWidget(text);
  CheckBoxNoShow = new QCheckBox(QString::fromUtf8("下次不要再显示此讯息"), this);
  CheckBoxNoShow->setObjectName("CheckBoxNoShow");
  // Ticked from the start, so the user has to clear it to see the warning again.
  CheckBoxNoShow->setChecked(true);
  all->addWidget(CheckBoxNoShow);
  TvBtnPanel = NewOkCancelPanel(this);
  // The panel takes its captions as GBK bytes, hence the conversion from UTF-8. Both are set
  // before the width below is measured, since the size hint depends on the caption.
  TvBtnPanel->SetOkCaption(ToGbk(QString::fromUtf8("进入RUN中编辑")));
  TvBtnPanel->SetCancelCaption(ToGbk(QString::fromUtf8("放弃")));
  // The panel's buttons are as wide as the longer caption needs.
  const int width = std::max(TvBtnPanel->OkButton()->sizeHint().width(), TvBtnPanel->BtnWidth());
  // The current width is the lower limit: a hint of 120 against a width of 75 gives 120 for both
  // buttons, and a panel at least 2 * 120 + 16 = 256 wide.
  TvBtnPanel->SetBtnWidth(width);
  TvBtnPanel->setMinimumWidth(2 * width + kPanelMargins);
  all->addWidget(TvBtnPanel);
}
