#pragma once
// Edits whose letters turn upper case as they are typed or pasted (operand
// references, search texts).
class QLineEdit;

void MakeUpperCaseEdit(QLineEdit* edit);
