#pragma once
// Keys of the input dialogs: Up and Down move the focus to the previous and
// next field of a form (the key is swallowed).
class QWidget;

// Installs the handling on form and on every widget it holds now.
void MoveFocusWithArrows(QWidget* form);
