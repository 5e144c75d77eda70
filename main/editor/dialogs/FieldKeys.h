#pragma once
// Keys of the input dialogs: Up and Down move the focus to the previous and
// next field of a form (the key is swallowed).
#include <initializer_list>

class QWidget;

// Installs the handling on form and on every widget it holds now.
void MoveFocusWithArrows(QWidget* form);
// Installs it on these fields of form only.
void MoveFocusWithArrows(QWidget* form, std::initializer_list<QWidget*> fields);
