#pragma once
// TFormPrintHead: the page header and footer dialog. It shows a report's
// header definition and gives it back as edited; the caption's print font is
// the memo's font.
#include <QDialog>

#include "print/core/PrintRecords.h"
#include "tvutil/RegFont.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TTvBtnPanel;

class TFormPrintHead : public QDialog {
 public:
  explicit TFormPrintHead(QWidget* owner);
  ~TFormPrintHead() override;

  void SetHeader(const TPaintHeader& header);
  void GetHeader(TPaintHeader& header) const;
  // The caption memo's font (report font 5 while the dialog runs).
  void SetMemoFont(const TFont& font);
  const TFont& MemoFont() const { return memoFont_; }

  void FormActivate();
  void BtnFontSetupClick();

  QCheckBox* cbxCaptions;
  QPlainTextEdit* MemoCaption;
  QPushButton* BtnFontSetup;
  QCheckBox* cbxFileName;
  QCheckBox* cbxPrintDate;
  QCheckBox* cbxPageNum;
  QComboBox* cbxLoc;
  QComboBox* cbxFormat;
  TTvBtnPanel* TvBtnPanel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TFont memoFont_;
};

// Made by the print dialog on first use, kept with it as owner.
extern TFormPrintHead* FormPrintHead;
