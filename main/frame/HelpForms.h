#pragma once
// Two forms the program makes at start and never shows: the debug-file
// viewer (its View menu item "除错" does nothing) and the function zoom.
#include <QDialog>

class TFormDebugFile : public QDialog {
 public:
  TFormDebugFile();
};

class TFormZoomFun : public QDialog {
 public:
  TFormZoomFun();
};

extern TFormDebugFile* FormDebugFile;
extern TFormZoomFun* FormZoomFun;
