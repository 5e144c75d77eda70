#pragma once
// TFormDataView: a plain text viewer (the list of register differences the
// comparison with the controller finds) that can save its lines.
#include <QDialog>

class QFileDialog;
class QPlainTextEdit;
class QPushButton;
class TTvBtnPanel;

class TFormDataView : public QDialog {
 public:
  explicit TFormDataView(QWidget* owner = nullptr);

  QPlainTextEdit* Memo;
  TTvBtnPanel* TvBtnPanel1;
  QPushButton* BitBtnSave;  // "存盘"
  QFileDialog* SaveDialog;

  // Asks for a file name and saves the memo's lines there.
  void BitBtnSaveClick();
  // The memo's lines into the file (GBK text, one line each); false, with
  // the previous file kept, when it could not be written.
  bool SaveLines(const QString& path) const;
};

extern TFormDataView* FormDataView;
