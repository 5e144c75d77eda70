#pragma once
// TFormSchPLCSer: the settings of an automatic search for a controller on a
// serial line: the series to expect, the controller's port, the stations to
// try, the PC's serial port and the probe timing. It sends nothing itself:
// OK stores the probe resends in the central PLC object and the clock
// period (time-out x 100 ms); the caller reads the other choices.
#include <QDialog>
#include <string>

#include "link/LinkManagerHost.h"
#include "platform/AnsiString.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TTvPLC;

class TFormSchPLCSer : public QDialog {
 public:
  // The search stores its timing in plc and its host's clock timer.
  explicit TFormSchPLCSer(QWidget* owner = nullptr);
  TFormSchPLCSer(TTvPLC& plc, QWidget* owner);

  QGroupBox* GroupBox1;  // series
  QRadioButton* RadioButtonVke;
  QRadioButton* RadioButtonVks;
  QGroupBox* GroupBox2;  // the controller's port
  QRadioButton* RadioButtonP0;
  QRadioButton* RadioButtonPt;
  QGroupBox* GroupBox3;  // station 255 or a range
  QRadioButton* RadioButtonST255;
  QRadioButton* RadioButtonSTNo;
  QGroupBox* GroupBoxSTNo;
  QLineEdit* EditSchPLCSNo;
  QLineEdit* EditSchPLCENo;
  QGroupBox* GroupBox4;  // the PC's port
  QRadioButton* RadioButtonCPSch;
  QRadioButton* RadioButtonCPDef;
  QComboBox* ComboBoxComPort;     // display names
  QComboBox* ComboBoxComPortAux;  // device paths, same order, never shown
  QGroupBox* GroupBoxAdvance;
  QLineEdit* EditSchPLCTimeOut;  // x 0.1 s
  QLineEdit* EditSchPLCRetry;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  // The port of the profile searched, preselected in the port lists.
  AnsiString ProfilePort;
  // The station range, set by OK while the range group is shown.
  int FirstStation = 1;
  int LastStation = 20;
  // Where the PC's serial ports are listed from ("/sys" on a real machine).
  std::string SysRoot = "/sys";

  void FormActivate();
  // Shows the station groups the series and port call for, then selects the
  // profile's port.
  void UpdateGroups();
  void FillComPorts();
  void RadioButtonCPSchClick();
  void RadioButtonCPDefClick();
  void ComboBoxComPortChange();
  void EditSchPLCTimeOutChange();
  void EditSchPLCRetryChange();
  void EditSchPLCSNoChange();
  void EditSchPLCENoChange();
  // A value out of range focuses its edit and keeps the dialog open.
  void TvBtnPanel1OkClick();

  // For the station check: only the station range and the timing, or back
  // to the whole search.
  void ShowStationRangeOnly(bool rangeOnly);
  // The search the dialog's choices describe (read after OK).
  ProbeSearch Search() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TTvPLC& plc_;
};

extern TFormSchPLCSer* FormSchPLCSer;
