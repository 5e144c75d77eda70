#pragma once
// TFormImportComment "批注汇入": reads a comment file into the element
// comments: the columns its headers name, as far as their boxes are checked,
// for the elements of the checked kinds.
#include <optional>
#include <vector>

#include "editor/CommentFileDialog.h"

class TFormImportComment : public TCommentFileDialog {
 public:
  explicit TFormImportComment(QWidget* owner = nullptr, TTvPLC& plc = *PLC);

  // Missing when the file could not be read (nothing changed), Refused when
  // a comment was refused (with its message; the lines before it stored).
  TCommentImport ImportComments(const AnsiString& fileName);
  // The fields of a line, as the reader splits them; false for a line it skips.
  bool SplitFields(const AnsiString& line, std::vector<AnsiString>& fields) const;

  // An empty file name is refused with 4458, a file that is not there with
  // 4362; both keep the dialog open. Otherwise the file is read, its outcome
  // kept in Outcome, and the dialog closes with OK.
  void TvBtnPanelOkClick();

  TCommentImport Outcome = TCommentImport::Done;
};

extern TFormImportComment* FormImportComment;

// The main window's import command: the dialog (made on first use, owned by
// owner). How the reading ended (Done or Refused: comments may have changed,
// so the main window marks the project modified), or nothing when the user
// cancelled.
std::optional<TCommentImport> ImportCommentsCommand(QWidget* owner);
