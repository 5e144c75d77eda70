#include "tables/TableFormParts.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "tables/TableCalculator.h"

void KeepUpperCase(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int caret = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(caret);
  });
}

QAction* NewTableAction(QObject* owner, const char* caption, const char* name) {
  auto* action = new QAction(QString::fromUtf8(caption), owner);
  action->setObjectName(name);
  return action;
}

void NewTableListActions(QDialog* form, TableListActions& a) {
  a.ActionAdd = NewTableAction(form, "新增", "ActionAdd");
  a.ActionInsert = NewTableAction(form, "插入", "ActionInsert");
  a.ActionEdit = NewTableAction(form, "编辑", "ActionEdit");
  a.ActionDelete = NewTableAction(form, "删除", "ActionDelete");
  a.ActionMoveUp = NewTableAction(form, "上移", "ActionMoveUp");
  a.ActionMoveDown = NewTableAction(form, "下移", "ActionMoveDown");
  a.ActionImport = NewTableAction(form, "汇入(&I)", "ActionImport");
  a.ActionExport = NewTableAction(form, "汇出(&E)", "ActionExport");
  a.ActionCalculator = NewTableAction(form, "计算器(&C)", "ActionCalculator");
  a.ActionSetup = NewTableAction(form, "设定(&S)", "ActionSetup");
  QObject::connect(a.ActionCalculator, &QAction::triggered, form, [] { RunTableCalculator(); });
  for (QAction* unused : {a.ActionImport, a.ActionExport}) {
    unused->setEnabled(false);
    unused->setVisible(false);
  }
}

void AddTableListButtons(QWidget* parent, QBoxLayout* column, TableListButtons& b,
                         const TableListActions& a) {
  AddActionButtons(parent, column,
                   {{b.BitBtnAdd, "BitBtnAdd", a.ActionAdd},
                    {b.BitBtnEdit, "BitBtnEdit", a.ActionEdit},
                    {b.BitBtnDel, "BitBtnDel", a.ActionDelete},
                    {b.BitBtnUp, "BitBtnUp", a.ActionMoveUp},
                    {b.BitBtnDown, "BitBtnDown", a.ActionMoveDown},
                    {b.BitBtnInsert, "BitBtnInsert", a.ActionInsert}});
}

void AddToolButtons(QToolBar* bar, std::initializer_list<ActionButtonSpec<QToolButton>> buttons) {
  for (const ActionButtonSpec<QToolButton>& b : buttons) {
    bar->addAction(b.action);
    b.button = qobject_cast<QToolButton*>(bar->widgetForAction(b.action));
    b.button->setObjectName(b.name);
    b.button->setAutoRaise(true);
  }
}

void AddActionButtons(QWidget* parent, QBoxLayout* column,
                      std::initializer_list<ActionButtonSpec<QPushButton>> buttons) {
  for (const ActionButtonSpec<QPushButton>& b : buttons) {
    auto* button = new QPushButton(b.action->text(), parent);
    button->setObjectName(b.name);
    button->setFocusPolicy(Qt::NoFocus);
    QAction* action = b.action;
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    column->addWidget(button);
    b.button = button;
  }
  column->addStretch(1);
}
