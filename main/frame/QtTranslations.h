#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs' labels and
// buttons) in Simplified Chinese, as the rest of the interface.

// Loads Qt's Simplified Chinese translation from Qt's translation folder into
// the application, once; false when that file is not installed (Qt's texts
// then stay English).
bool InstallQtTranslations();
