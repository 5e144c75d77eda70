/*
 * Lays out a bar, four captioned values and a Cancel button, and records in Closed that the window
 * has gone away. The labels start empty and are public, so the code that shows the window fills
 * them. Nothing here sets Closed back to false, so a second use needs it cleared first.
 */
#include "link/TFormProgressBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/NamedControls.h"

TFormProgressBar* FormProgressBar = nullptr;

using named_controls::NewButton;
using named_controls::NewLabel;

TFormProgressBar::TFormProgressBar(QWidget* owner) : QDialog(owner) {
  setObjectName("FormProgressBar");
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 100);
  Label1 = NewLabel(this, "Label1", "");
  Label2 = NewLabel(this, "Label2", "");
  Label3 = NewLabel(this, "Label3", "");
  Label4 = NewLabel(this, "Label4", "");
  BitBtnCancel = NewButton(this, "BitBtnCancel", "取消");
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* values = new QGridLayout;
  const char* captions[] = {"站号:", "鲍率:", "资料长度:", "同位检查:"};
  QLabel* labels[] = {Label1, Label2, Label3, Label4};
  for (int i = 0; i < 4; ++i) {
    // Two caption and value pairs per row: i = 3 gives row 1, caption in column 2, value in column
    // 3.
    values->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i / 2, (i % 2) * 2);
    labels[i]->setMinimumWidth(70);
    values->addWidget(labels[i], i / 2, (i % 2) * 2 + 1);
  }
  auto* column = new QVBoxLayout(this);
  column->addWidget(ProgressBar);
  column->addLayout(values);
  column->addWidget(BitBtnCancel, 0, Qt::AlignHCenter);
  setMinimumWidth(320);
  setCursor(Qt::WaitCursor);
}

void TFormProgressBar::closeEvent(QCloseEvent* event) {
  Closed = true;
  QDialog::closeEvent(event);
}

void TFormProgressBar::hideEvent(QHideEvent* event) {
  // hide() need not send a close event, so the flag is set here as well as in closeEvent.
  Closed = true;
  QDialog::hideEvent(event);
}
