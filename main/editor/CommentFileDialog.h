#pragma once
// The parts the comment export and import dialogs share: the file group (a
// name and a button for the file dialog), the column boxes and the boxes of
// the element kinds, with the OK/Cancel panel.
#include <QDialog>
#include <array>

#include "editor/core/CommentFile.h"
#include "model/TTvPLC.h"

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TTvBtnPanel;

class TCommentFileDialog : public QDialog {
 public:
  QGroupBox* GroupBoxFile;
  QLabel* LabelFileName;
  QLineEdit* EditFileName;
  QPushButton* ButtonFile;  // opens FileDialog, whose choice fills EditFileName
  QFileDialog* FileDialog;
  QGroupBox* GroupBoxColumns;
  QCheckBox* CheckBoxComment;
  QCheckBox* CheckBoxDescription;
  QGroupBox* GroupBoxRange;
  // CheckBoxX .. CheckBoxD in the order of the kinds (TCommentKind).
  std::array<QCheckBox*, kCommentKindBoxes> KindBoxes;
  TTvBtnPanel* TvBtnPanel;

  TCommentColumns Columns() const;
  TCommentKinds Kinds() const;
  // The file name as the file functions take it.
  AnsiString FileName() const;
  // The box of that name ("CheckBoxX"); null for none.
  QCheckBox* CheckBox(const char* name) const;
  void ButtonFileClick();

 protected:
  struct Texts {
    const char* caption;
    const char* fileLabel;
    const char* columnsTitle;
    const char* comment;
    const char* description;
    const char* rangeTitle;
    std::array<const char*, kCommentKindBoxes> kinds;
    bool save;  // the file dialog saves
  };
  TCommentFileDialog(QWidget* owner, const Texts& texts, TTvPLC& plc);

  // Warning 4458 with the dialog's caption and the file name focused when it
  // is empty.
  bool FileNameGiven();
  // Keeps the dialog open from an OK handler, with the file name focused.
  void StayOpen();

  void showEvent(QShowEvent* event) override;

  QVBoxLayout* RangeLayout = nullptr;  // the kind boxes' group, for more fields below them
  TTvPLC& plc_;
};
