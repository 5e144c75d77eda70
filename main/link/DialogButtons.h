#pragma once
// The OK and Cancel buttons of the link's register dialogs, right-aligned in
// a row: OK is the default button and Cancel rejects the dialog.
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

inline QHBoxLayout* NewOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  ok = new QPushButton(QString::fromUtf8("确定"), dialog);
  ok->setObjectName("BitBtnOK");
  ok->setDefault(true);
  cancel = new QPushButton(QString::fromUtf8("取消"), dialog);
  cancel->setObjectName("BitBtnCancel");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}
