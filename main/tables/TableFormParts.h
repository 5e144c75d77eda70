#pragma once
// Widgets the table editors build alike: their named actions, tool buttons
// that show actions, and the column of push buttons beside a list.
#include <initializer_list>

class QAction;
class QBoxLayout;
class QDialog;
class QLineEdit;
class QObject;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;

// Letters typed into edit become upper case, the caret staying where it was.
void KeepUpperCase(QLineEdit* edit);

// An action with its caption (UTF-8) and object name.
QAction* NewTableAction(QObject* owner, const char* caption, const char* name);

// The actions of an editor of a list of entries, as its form names them.
struct TableListActions {
  QAction* ActionAdd;
  QAction* ActionInsert;
  QAction* ActionEdit;
  QAction* ActionDelete;
  QAction* ActionMoveUp;
  QAction* ActionMoveDown;
  QAction* ActionImport;
  QAction* ActionExport;
  QAction* ActionCalculator;
  QAction* ActionSetup;
};

// Makes the actions, captioned and named, owned by form. Import and Export
// stay hidden and off; Calculator runs the table calculator.
void NewTableListActions(QDialog* form, TableListActions& actions);

// The push buttons beside the list that show the list actions.
struct TableListButtons {
  QPushButton* BitBtnAdd;
  QPushButton* BitBtnEdit;
  QPushButton* BitBtnDel;
  QPushButton* BitBtnUp;
  QPushButton* BitBtnDown;
  QPushButton* BitBtnInsert;
};

// Adds the buttons for Add, Edit, Delete, Up, Down and Insert to column, as
// AddActionButtons does.
void AddTableListButtons(QWidget* parent, QBoxLayout* column, TableListButtons& buttons,
                         const TableListActions& actions);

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
