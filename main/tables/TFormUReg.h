#pragma once
// The register table editor: a grid of 16- and 32-bit entries numbered from
// the table's start register, with values and descriptions edited in place
// or in the entry dialog, added, inserted, deleted and moved within the
// table's room. OK stores the words and the entries.
#include <QDialog>
#include <optional>

#include "tables/TableFormParts.h"
#include "tables/core/URegItems.h"

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolBar;
class TTableInf;
class TTvBtnPanel;

class TFormUReg : public QDialog, public TableListActions, public TableListButtons {
 public:
  explicit TFormUReg(QWidget* owner = nullptr);
  ~TFormUReg() override;

  QToolBar* ToolBar;
  QGroupBox* GroupBox;
  QTableWidget* StringGrid;
  QStatusBar* StatusBar;
  QLabel* Panels[3];
  TTvBtnPanel* TvBtnPanel;

  // Binds the table (not owned); a register table loads its entries.
  void SetTable(TTableInf* table);
  // A new entry from the dialog, its register shown as ref when useRef; none
  // when cancelled or when the table has no room for it (7097).
  std::optional<TvURegItem> NewItem(bool useRef, const AnsiString& ref);
  // The entry's dialog; true on OK.
  bool EditItem(TvURegItem& item);
  bool DeleteItem(int index);
  void ClearItems();
  int WordCount() const;
  void UpdateItems();
  void UpdateStatus();
  const URegItems& Items() const { return items_; }
  // The selected entry's index; -1 for none.
  int Selected() const;

  void TvBtnPanelOkClick();
  void ActionAddExecute();
  void ActionInsertExecute();
  void ActionEditExecute();
  void ActionDeleteExecute();
  void ActionMoveUpExecute();
  void ActionMoveDownExecute();
  void ActionSetupExecute();
  void UpdateActions();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void StringGridSetEditText(int row, int column);
  bool AppendFromGrid();
  void Move(int by);
  void SelectRow(int row);
  bool Fits(int words) const;
  TTableInf* table_ = nullptr;
  URegItems items_;
};
