#pragma once
// Widgets the table editors build alike: their named actions, tool buttons
// that show actions, and the column of push buttons beside a list.
#include <initializer_list>

class QAction;
class QBoxLayout;
class QObject;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

// An action with its caption (UTF-8) and object name.
QAction* NewTableAction(QObject* owner, const char* caption, const char* name);

// A button of the editor, its object name and the action it shows.
template <class Button>
struct ActionButtonSpec {
  Button*& button;
  const char* name;
  QAction* action;
};

// Adds each action to bar as a flat tool button of the given name.
void AddToolButtons(QToolBar* bar, std::initializer_list<ActionButtonSpec<QToolButton>> buttons);

// Adds a push button per action (children of parent, never taking the focus)
// to column, then a stretch: a click triggers the action, and the button
// follows its enabled state.
void AddActionButtons(QWidget* parent, QBoxLayout* column,
                      std::initializer_list<ActionButtonSpec<QPushButton>> buttons);
