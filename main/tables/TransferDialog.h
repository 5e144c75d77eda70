#pragma once
// What the four dialogs that carry tables and status pages between projects
// share: a list of several selectable rows, the file dialog, the button
// panel, and for an import the file group above the list. They keep their
// size and column widths; the files they read and write are whole files.
#include <QDialog>
#include <functional>
#include <vector>

#include "platform/AnsiString.h"
#include "tables/core/ExchangeFile.h"

class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TTvBtnPanel;

class TTransferDialog : public QDialog {
 public:
  ~TTransferDialog() override;

  QGroupBox* GroupBoxFile = nullptr;  // an import's file group
  QLabel* LabelFileName = nullptr;
  QLineEdit* EditFileName = nullptr;  // read-only: the file chosen
  QPushButton* SpeedButtonFile = nullptr;
  QFileDialog* OpenDialog = nullptr;  // an import's
  QFileDialog* SaveDialog = nullptr;  // an export's
  QGroupBox* GroupBoxList;
  QTreeWidget* ListView;
  TTvBtnPanel* TvBtnPanel;

  // The selected rows in row order.
  std::vector<int> SelectedRows() const;

 protected:
  struct Texts {
    const char* name;  // object name, also the key of the saved layout
    const char* caption;
    const char* listTitle;
    const char* okCaption;  // "汇入" or "汇出"
    const char* filter;     // "text|pattern|..."
    const char* defaultExt;
    bool import;
  };
  TTransferDialog(QWidget* owner, const Texts& texts);

  void FormCreate();
  void FormDestroy();
  virtual void FormActivate() = 0;
  virtual void TvBtnPanelOkClick() = 0;
  void showEvent(QShowEvent* event) override;

  // Keeps the dialog open from its OK handler.
  void StayOpen();
  // No row selected: the information box and the dialog stays open; false.
  bool RowsSelected(int textId, int captionId);
  // An export's file: SaveDialog, then the overwrite question for a file that
  // exists. False (the dialog stays open) when either is not agreed to.
  bool ChooseSaveFile(AnsiString& path);
  // An import's file: OpenDialog; false when it was cancelled.
  bool ChooseOpenFile(AnsiString& path);
  // Writes an export file whole. A refused item is named in a warning, a
  // failed write reported; both write nothing and give false.
  bool WriteExport(const AnsiString& path, const TExchangeFileBuild& file, const AnsiString& refusedName);

  // An import's reading: a missing file is an error box 4362, a file that
  // can't be read box 4094 (a warning with warnUnreadable), both under
  // captionId, and false; otherwise read gets the whole file under the
  // hourglass, and true.
  bool ReadImport(const AnsiString& path, int captionId, bool warnUnreadable,
                  const std::function<void(const uint8_t* data, size_t size)>& read);
};

// A path as the file functions take it, and as a text for messages.
AnsiString FilePath(const QString& path);
