#pragma once
// The file dialogs of the editor's panes and comment dialogs, and the paths
// they give.
#include <QString>

#include "platform/AnsiString.h"

class QFileDialog;
class QWidget;

// A dialog for saving (save) or opening a file, with its default extension
// and its filter given as "text|pattern|text|pattern".
QFileDialog* NewTextFileDialog(QWidget* parent, const char* name, bool save, const char* defaultExt,
                               const char* filter);
// A path as the file functions take it.
AnsiString LocalFilePath(const QString& path);
