#pragma once
// What the page windows' grids (status pages, diagnosis pages) share of
// their entry: the character a key press stands for, and the input dialog
// that takes references and values.
#include <QString>

class QEvent;
class QKeyEvent;
class QObject;
class QTableView;

// Delete '.', Enter '\r', a printable ASCII character in upper case; 0 for
// any other key (left to the grid) and for any key with Alt (the menus').
char PageGridKey(const QKeyEvent& key);

// The shared input dialog with that caption and prompt, upper-case input,
// and the key typed into an empty edit (or, without a key, text shown);
// the result of running it. The caller switches the upper case off.
int RunPageInput(const QString& caption, const QString& prompt, char key, const QString& text);

// A page window's cell commands as its grid's keys and double clicks reach
// them. The grid's columns come in groups of three: reference, state (the
// item's format) and value. The window supplies the commands; the routing
// of keys to them is the same on every page.
class PageCellEditor {
 public:
  // A key for the grid's cursor cell as if typed there.
  void CellKeyPress(char key);
  // A double click on the grid's cursor cell.
  void CellDoubleClick();

 protected:
  ~PageCellEditor() = default;
  // The grid's key presses and its viewport's double clicks; true when handled.
  bool FilterGridEvent(QObject* watched, QEvent* event);

  virtual QTableView* CellGrid() const = 0;
  virtual bool HasPage() const = 0;
  // The characters that start an entry in a reference cell.
  virtual bool StartsReference(char c) const = 0;
  // Whether Enter in a state cell opens its pick list (Space always does).
  virtual bool EnterPicksState() const = 0;
  // A key with Ctrl held; true when handled.
  virtual bool CtrlKey(const QKeyEvent& key) = 0;
  virtual void EditReferences(char key, int col, int row) = 0;
  virtual bool DeleteItemAt(int col, int row) = 0;
  // The pick list of a state cell; false when the grid keeps no focus.
  virtual bool PickState(int col, int row) = 0;
  virtual bool ApplyKeyCommand(int col, int row, char letter) = 0;
  virtual bool EditValue(char key, int col, int row) = 0;
};
