#pragma once
// TFormCmpPLCReport "PLC程序比较": the difference report of a program
// comparison with the controller, one line per difference group; "差异输出"
// saves it as a text file.
#include <QDialog>
#include <vector>

#include "platform/AnsiString.h"

class QFileDialog;
class QPlainTextEdit;
class QPushButton;
class TTvBtnPanel;

class TFormCmpPLCReport : public QDialog {
 public:
  explicit TFormCmpPLCReport(QWidget* owner = nullptr);

  QPlainTextEdit* Memo;
  TTvBtnPanel* TvBtnPanel1;
  QPushButton* BitBtnSave;  // "差异输出"
  QFileDialog* SaveDialog;

  // The memo cleared and filled with the report's lines (GBK texts).
  void SetLines(const std::vector<AnsiString>& lines);
  void BitBtnSaveClick();
  // The memo's lines into the file, GBK, one a line, written atomically;
  // false (the previous file whole) when it could not be written.
  bool SaveLines(const QString& path) const;
};

extern TFormCmpPLCReport* FormCmpPLCReport;
