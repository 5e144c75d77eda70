#pragma once
// What the page windows' grids (status pages, diagnosis pages) share of
// their entry: the character a key press stands for, and the input dialog
// that takes references and values.
#include <QString>

class QKeyEvent;

// Delete '.', Enter '\r', a printable ASCII character in upper case; 0 for
// any other key (left to the grid).
char PageGridKey(const QKeyEvent& key);

// The shared input dialog with that caption and prompt, upper-case input,
// and the key typed into an empty edit (or, without a key, text shown);
// the result of running it. The caller switches the upper case off.
int RunPageInput(const QString& caption, const QString& prompt, char key, const QString& text);
