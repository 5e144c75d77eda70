#pragma once
// TFormSimuScanMode ("仿真设定"): the settings of a simulation run: how the
// simulated controller scans, whether it starts cold, and whether the program
// answers the controller protocol as a server on a serial port or over TCP,
// with that server's connection profile. The dialog only collects them; the
// main window applies them and opens the server link.
#include <QDialog>
#include <string>

#include "link/core/LinkProfiles.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class TFormSimuScanMode : public QDialog {
 public:
  explicit TFormSimuScanMode(QWidget* owner = nullptr);

  QTabWidget* PageControl;
  QWidget* TabSheetComm;  // "通讯设定", shown first
  QWidget* TabSheetScan;  // "扫描设定"
  QComboBox* ComboBoxScanType;
  QLabel* LabelScanTimes;
  QLineEdit* EditScanTimes;
  QCheckBox* CheckBoxRunInCool;
  QCheckBox* CheckBoxSimuComm;
  QGroupBox* GroupBoxServerSet;
  QRadioButton* RadioButton232;
  QRadioButton* RadioButtonTCP;
  QTreeWidget* ListView;
  QPushButton* BitBtnCommEdit;
  QPushButton* BitBtnOk;

  // The server profiles: serial port and TCP server.
  LinkIniInf SerialProfile, TcpProfile;
  // Where the serial devices present are listed (sysfs).
  std::string SysRoot = "/sys";

  void FormCreate();
  void FormActivate();
  void ComboBoxScanTypeChange();
  void CheckBoxSimuCommClick();
  void EditScanTimesChange();
  void BitBtnCommEditClick();
  // The profile of the chosen medium.
  LinkIniInf& ChosenProfile();
  // Shows the scan count only for "多次扫描" and lists the chosen profile.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Made at start-up, kept until the program ends.
extern TFormSimuScanMode* FormSimuScanMode;
