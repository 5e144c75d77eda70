#pragma once
// Pieces shared by the frames of the I/O configuration dialogs: the window,
// the usage list beside the pages, the OK/Cancel panel below, and the counter's signal
// panel with its mode picture.
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QObject;
class QSplitter;
class QTreeWidget;
class QWidget;
class TTvBtnPanel;

namespace iocfg {

// The form's caption, its frame (system menu and close box) and its font.
void SetUpFormWindow(QWidget* form, const char* caption);

// The group "介面使用情形" holding the two-column usage list, given in list.
QGroupBox* NewUsageBox(QTreeWidget*& list);

// The form's saved size and the usage list's column widths, loaded or saved.
void LoadFormLayout(QWidget* form, QTreeWidget* list);
void SaveFormLayout(QWidget* form, QTreeWidget* list);

// The usage list left of the pages, the pages pagesWidth wide at first.
QSplitter* NewUsageSplitter(QWidget* usage, QWidget* pages, int pagesWidth);

// The form's OK/Cancel panel (no Help); onOk runs on OK.
TTvBtnPanel* NewOkCancelPanel(QWidget* form, std::function<void(QObject*)> onOk);

// Lays splitter over panel across the whole form.
void LayOutFormBody(QWidget* form, QSplitter* splitter, TTvBtnPanel* panel);

// The counter's signal panel: the mode picture over four label/box rows,
// each box tagged with its row; onChange runs on every item change.
QWidget* NewSignalPanel(QObject* context, QLabel*& image, std::array<QLabel*, 4>& labels,
                        std::array<QComboBox*, 4>& boxes, std::function<void(QComboBox*)> onChange);

}  // namespace iocfg
