#pragma once
// TFormCmpPLCMsg "PLC程序比较": the difference counts of a program comparison
// by area of the program memory; "差异说明" opens the report.
#include <QDialog>
#include <vector>

#include "platform/AnsiString.h"

class QLabel;
class QPushButton;
class TTvBtnPanel;

class TFormCmpPLCMsg : public QDialog {
 public:
  explicit TFormCmpPLCMsg(QWidget* owner = nullptr);

  QLabel* LabelSysSysCnt;
  QLabel* LabelSysSetCnt;
  QLabel* LabelSysUserCnt;
  QLabel* LabelRorCnt;
  QLabel* LabelMLadCnt;
  QLabel* LabelSLadCnt;
  QLabel* LabelNLadCnt;
  QLabel* LabelDocCnt;
  QLabel* LabelLblCnt;
  QLabel* LabelIntCnt;
  TTvBtnPanel* TvBtnPanel1;
  QPushButton* BitBtnReport;  // "差异说明"

  // The counts in the order of the rows above.
  void SetCounts(const std::vector<AnsiString>& counts);
  // Shows the report window modally.
  void BitBtnReportClick();
};

extern TFormCmpPLCMsg* FormCmpPLCMsg;
