#pragma once
// Edits of the password dialogs: every character shows as 'X' and typed
// letters turn upper case. A filtered edit takes only digits and letters:
// any other key (or pasted text holding one) is refused.
class QLineEdit;

// Call it after the edit has its parent (the form).
void MakePasswordEdit(QLineEdit* edit, bool filtered);
// Only the 'X' echo: the text keeps what is typed.
void MakeMaskedEdit(QLineEdit* edit);
