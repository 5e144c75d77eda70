#pragma once
// TFormPLCStatus: the list in which the main window shows the controller's
// status items ("项目" and "状态"), with its size and column widths kept
// between runs.
#include <QDialog>
#include <cstddef>

#include "platform/AnsiString.h"

class QTreeWidget;
class TTvBtnPanel;

class TFormPLCStatus : public QDialog {
 public:
  explicit TFormPLCStatus(QWidget* owner = nullptr);
  ~TFormPLCStatus() override;

  QTreeWidget* ListView;
  TTvBtnPanel* TvBtnPanel;

  // With enable set, model kind 2 and suppress clear, appends " (<OEM name>
  // v1.00)" to the zero-terminated text in a buffer of capacity bytes (cut
  // to what fits); otherwise leaves it unchanged.
  static void AppendItemSuffix(bool enable, int modelKind, char* text, size_t capacity, bool suppress);
  // The name in the suffix: the naming table's PLC name.
  static AnsiString OemName();

  void FormCreate();
  void FormDestroy();
};

extern TFormPLCStatus* FormPLCStatus;

// The status list, made at its first use with the main form as owner.
TFormPLCStatus* PLCStatusForm();
