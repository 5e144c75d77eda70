#pragma once
// TFormExportComment "注解汇出": writes the element comments of the checked
// kinds and of a range text to a comment file, with the chosen columns. An
// existing file is overwritten or appended to as the user answers.
#include "editor/CommentFileDialog.h"

class TStrings;

class TFormExportComment : public TCommentFileDialog {
 public:
  explicit TFormExportComment(QWidget* owner = nullptr, TTvPLC& plc = *PLC);

  QLabel* LabelRange;
  QLineEdit* EditRange;  // "自定范围:", upper case: "X0,R8,D0-D4"

  enum class TOutcome { Written, Cancelled, NotWritten };
  // Writes the export to the file: Cancelled when the user cancelled at the
  // question about an existing file (nothing written), NotWritten when the
  // file could not be written (the previous file stays whole).
  TOutcome ExportComments(const AnsiString& fileName);
  // The line of one element; empty when it has no comment record.
  AnsiString MakeCommentLine(const AnsiString& ref) const;
  // Adds the lines of one range entry ("D0-D4").
  bool ExportRange(TStrings& lines, const AnsiString& range) const;

  // An empty file name is refused with 4458; a cancelled or failed export
  // keeps the dialog open (the failure reported); else the dialog closes with OK.
  void TvBtnPanelOkClick();
};

extern TFormExportComment* FormExportComment;

// The main window's export command: the dialog (made on first use, owned by
// owner) and, after an export that was written, information 6905
// "完成汇出动作!". True when written.
bool ExportCommentsCommand(QWidget* owner);
