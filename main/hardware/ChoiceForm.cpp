/*
 * Fills a dialog with a two-column grid above its button row, and hands both buttons back to the
 * caller through references.
 */
#include "hardware/ChoiceForm.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/NamedControls.h"

void LayOutChoiceForm(QDialog* form, std::initializer_list<ChoiceRow> rows, QPushButton*& ok,
                      QPushButton*& cancel) {
  ok = named_controls::NewButton(form, "BitBtnOK", "确定");
  ok->setDefault(true);
  cancel = named_controls::NewButton(form, "BitBtnCancel", "取消");

  auto* grid = new QGridLayout;
  int r = 0;
  for (const ChoiceRow& row : rows) {
    grid->addWidget(row.label, r, 0);
    grid->addWidget(row.field, r, 1);
    ++r;
  }
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* all = new QVBoxLayout(form);
  all->addLayout(grid);
  // Takes up spare height, so the buttons stay at the bottom edge.
  all->addStretch();
  all->addLayout(buttons);
  // Only Cancel is wired here; what OK does is left to the caller.
  QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
}
