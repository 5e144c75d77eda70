#pragma once
// TFormFileDes "系统备份文件加注": the description written into a system backup file.
#include <QDialog>

class QPlainTextEdit;
class TTvBtnPanel;

class TFormFileDes : public QDialog {
 public:
  explicit TFormFileDes(QWidget* owner = nullptr);

  QPlainTextEdit* Memo1;  // both scroll bars
  TTvBtnPanel* TvBtnPanel1;
};

extern TFormFileDes* FormFileDes;
