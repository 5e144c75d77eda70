/*
 * Builds the editors' actions and the buttons that show them, handing each new button back through
 * the reference in its spec.
 */
#include "tables/TableFormParts.h"

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

QAction* NewTableAction(QObject* owner, const char* caption, const char* name) {
  auto* action = new QAction(QString::fromUtf8(caption), owner);
  action->setObjectName(name);
  return action;
}

void AddToolButtons(QToolBar* bar, std::initializer_list<ActionButtonSpec<QToolButton>> buttons) {
  for (const ActionButtonSpec<QToolButton>& b : buttons) {
    bar->addAction(b.action);
    // The bar creates the button inside addAction, so it can be fetched only afterwards. The cast
    // needs a plain action, for which Qt makes a QToolButton.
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
    // The button is the connection's context object, so the lambda no longer runs once the button
    // is deleted.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    column->addWidget(button);
    b.button = button;
  }
  column->addStretch(1);
}
