#pragma once
// TFormCalendar: the connected controller's real-time clock as it runs, and
// setting it to a chosen date and time or to the PC's. The clock registers
// are monitored only while the dialog is active; a setting goes out while
// the controller runs, framed by the write bit M1952.
#include <QDateTime>
#include <QDialog>
#include <functional>

#include "platform/StringList.h"

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTimeEdit;
class QTimer;
class TTvBtnPanel;

class TFormCalendar : public QDialog {
 public:
  // now gives the PC's date and time.
  explicit TFormCalendar(std::function<QDateTime()> now, QWidget* owner = nullptr);
  ~TFormCalendar() override;

  QDateEdit* DateTimePickerPLCDate;
  QTimeEdit* DateTimePickerPLCTime;
  QDateEdit* DateTimePickerSetupDate;
  QTimeEdit* DateTimePickerSetupTime;
  QCheckBox* CheckBoxUsedPC;
  QPushButton* BitBtnSetup;
  TTvBtnPanel* TvBtnPanel;
  QTimer* TimerRefresh;
  // The eight monitored references, sorted.
  TStringList MonitorList;

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void FormDeactivate();
  void CheckBoxUsedPCClick();
  // Every 500 ms: the controller's clock into the upper pickers (a date that
  // does not exist leaves them); the PC's into the lower ones when ticked.
  void TimerRefreshTimer();
  // Refused in STOP with message 4329; else M1952 disabled and ON, the seven
  // clock words, M1952 OFF, 100 ms, enabled.
  void BitBtnSetupClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::function<QDateTime()> now_;
  bool monitoring_ = false;
};
