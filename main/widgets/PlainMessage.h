#pragma once
// A message box with a plain text (not from the string table) and an OK
// button, answered by the message-box test hook when one is installed.
#include "platform/AnsiString.h"

void ShowPlainMessage(const AnsiString& text);
// The same with a warning icon.
void ShowWarningMessage(const AnsiString& text);
