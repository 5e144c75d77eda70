/*
 * Builds the result form of a syntax check: two rows, each a caption and a count, above a lone OK
 * button. The form does no counting, so both counts read "0" until a caller writes the labels.
 */
#include "editor/dialogs/TFormCheck.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/dialogs/DialogPanels.h"
#include "tvwin/BtnPanel.h"

TFormCheck* FormCheck = nullptr;

namespace {

QLabel* NewPanel(const QString& text, QWidget* form) {
  auto* panel = new QLabel(text, form);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setMargin(4);
  return panel;
}

}  // namespace

TFormCheck::TFormCheck(QWidget* owner) : QDialog(owner) {
  setObjectName("FormCheck");
  setWindowTitle(QString::fromUtf8("语法检查"));
  Panel1 = NewPanel(QString::fromUtf8("语法检查错误"), this);
  PanelError = NewPanel("0", this);
  Panel2 = NewPanel(QString::fromUtf8("语法检查警告"), this);
  PanelWarring = NewPanel("0", this);
  for (QLabel* count : {PanelError, PanelWarring}) {
    count->setAlignment(Qt::AlignCenter);
    count->setMinimumWidth(64);
  }
  TvBtnPanel = NewOkCancelPanel(this, false);

  auto* panels = new QGridLayout;
  panels->addWidget(Panel1, 0, 0);
  panels->addWidget(PanelError, 0, 1);
  panels->addWidget(Panel2, 1, 0);
  panels->addWidget(PanelWarring, 1, 1);
  auto* all = new QVBoxLayout(this);
  // The form follows its layout's size hint, so a longer count widens it and the user can't resize
  // it.
  all->setSizeConstraint(QLayout::SetFixedSize);
  // No bottom margin: the button panel reaches down to the form's edge.
  all->setContentsMargins(16, 16, 16, 0);
  all->addLayout(panels);
  all->addWidget(TvBtnPanel);
}
