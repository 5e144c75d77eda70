#pragma once
// The table dialogs' edits show whether their text is valid while it is
// typed: green text when it is, red when not. The checks colour the edit and
// give the answer; the OK handlers read the colour back.
#include <cstdint>

class QLineEdit;

// Colours the edit's text green (valid) or red.
void ColourTableEdit(QLineEdit* edit, bool valid);
// True when the edit's text is green.
bool TableEditValid(const QLineEdit* edit);

// A constant from minimum to maximum, compared as signed 32-bit values.
bool CheckConstEdit(QLineEdit* edit, int32_t minimum, int32_t maximum);
// The same, compared as unsigned 32-bit values.
bool CheckConstEditUnsigned(QLineEdit* edit, uint32_t minimum, uint32_t maximum);
// A link command's element for that command index and link speed.
bool CheckLinkRefEdit(QLineEdit* edit, int command, bool highSpeed);
