#pragma once
// The result pane of the table editors that read their results from the PLC:
// a group box under the editing part of a vertical splitter, its list of
// result rows refreshed on a timer while it is shown.
#include <functional>
#include <vector>

#include "tables/core/MotionMonitor.h"

class QGroupBox;
class QSplitter;
class QTimer;
class QTreeWidget;

// The hidden pane "运算结果" in splitter, with its list in list.
QGroupBox* NewResultPane(QSplitter* splitter, QTreeWidget*& list);

// Shows the pane over half of editHeight and runs timer, or hides the pane
// and stops timer.
void ShowResultPane(QSplitter* splitter, QGroupBox* pane, int editHeight, QTimer* timer, bool show);

// Reads the rows through read with timer held (the read may wait for the PLC
// with events running) and lists them; the list stays as it was when read
// returns false.
void RefreshResultPane(QGroupBox* pane, QTreeWidget* list, QTimer* timer,
                       const std::function<bool(std::vector<MotionMonitorRow>&)>& read);
