#pragma once
// File dialogs given their filters as the system writes them: one text of
// "description|patterns" pairs, patterns separated by ';'.
#include "platform/AnsiString.h"

class QFileDialog;

// The dialog's default suffix and its name filters, one per pair of filter.
void SetFileDialogFilter(QFileDialog* dialog, const AnsiString& defaultExt, const AnsiString& filter);
