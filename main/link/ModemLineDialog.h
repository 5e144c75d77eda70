#pragma once
// The settings of one modem line: the serial device of its AT modem, the
// line's rate and framing, and the command that starts the modem up. The
// connection wizard and the profile editor open it for the line chosen in
// their line list; it edits a copy, which the caller stores after OK.
#include <QDialog>
#include <vector>

#include "link/core/ModemLines.h"
#include "link/core/SerialPortList.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ModemLineDialog : public QDialog {
 public:
  // line: the settings shown; ports: the serial devices present, offered
  // by their paths (another path may be typed).
  ModemLineDialog(const ModemLine& line, const std::vector<SerialPortEntry>& ports, QWidget* owner);

  // The line as the fields give it; its name stays.
  ModemLine Line() const;

  QLabel* LabelName;
  QComboBox* ComboBoxDevice;  // editable
  QComboBox *ComboBoxBaud, *ComboBoxParity, *ComboBoxDataBit, *ComboBoxStopBit;
  QLineEdit* EditInit;
  QPushButton *BitBtnOK, *BitBtnCancel;

 private:
  ModemLine line_;
};
