#pragma once
// TFormDebugLink: the communication-trace window. Lists the records of the
// central PLC object's trace ring as hex dumps, shows live frame dumps while
// its "Link" item is ticked, clears the ring and saves what it shows.
#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

class TFormDebugLink : public QDialog {
 public:
  explicit TFormDebugLink(QWidget* owner = nullptr);

  QMenuBar* MainMenu;
  QMenu* MMMonitor;
  QAction *MMClear, *MMLink, *MMCmd, *ClrRecord, *MMSave;
  QLabel* MemoCaption;
  QPlainTextEdit* Memo;

  // Appends the "DataLen" line and the dump lines of the bytes to Memo.
  void DumpFrame(const uint8_t* bytes, int length);
  // Appends one line to Memo (the link's live dump).
  void AddLine(const QString& line);
  // The live dump is on.
  bool LinkTicked() const;

  void MMClearClick();
  void MMLinkClick();
  // Unticks "Link" and appends the listing of the trace ring.
  void MMCmdClick();
  // Zeroes the ring: write position 10, sequence number 0; Memo untouched.
  void ClrRecordClick();
  // Writes Memo's lines to the file chosen; Cancel does nothing.
  void MMSaveClick();

 private:
  void AppendLines(const std::vector<std::string>& lines);
};

extern TFormDebugLink* FormDebugLink;
