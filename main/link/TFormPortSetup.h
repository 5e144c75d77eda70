#pragma once
// TFormPortSetup: baud rate, framing, timings, station check, protocol and
// modem use of one port (0-4) of the connected controller, read from its
// system registers when the dialog opens and written back on OK.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/LinkPortMove.h"
#include "link/core/PortParams.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormPortSetup : public QDialog {
 public:
  explicit TFormPortSetup(QWidget* owner = nullptr);

  int Port = 1;
  int Port2H = 0;  // 1: port 2's word lives in R4161
  bool OemPortDefaults = false;
  int OemNumber = 0;

  QComboBox* ComboBoxBaudRate;
  QComboBox* ComboBoxParity;
  QComboBox* ComboBoxDataBit;
  QComboBox* ComboBoxStopBit;
  QCheckBox* CheckBoxLink;
  QLineEdit* EditRxDelay;
  QLineEdit* EditTxDelay;
  QLineEdit* EditRxDetect;
  QCheckBox* CheckBoxCheckSTNo;
  QComboBox* ComboBoxProtoc;
  QGroupBox* GroupBoxModem;
  QRadioButton* RadioButtonNormal;
  QRadioButton* RadioButtonCPULink;
  QRadioButton* RadioButtonLadder;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

  void FormActivate();
  void BitBtnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  port_params::PortKind Kind() const;
  bool Newer() const;
  bool OnConnectionsPort() const;
  void ApplyOemParamDefault();
  void LoadParams();
  void ApplyOemParamFix();
  void LoadTimings();
  void LoadProtocol();
  void ApplyOemProtocol();
  // The word the dialog shows of ref: 0 when it could not be read, and ref
  // then kept among the words OK never writes.
  uint16_t ShownWord(const char* ref);
  // The parameter word of the dialog's choices; -1 after a refusal (4471,
  // 4472: the box told, the focus on the control).
  int ParamWord();
  // The PC's line by the dialog's choices.
  PcLine ChosenLine() const;
  // The words OK writes besides the parameter word, each read first and
  // changed in its own bytes (two changes of one register: one write); a
  // word whose read failed is not written.
  struct PlannedWrites {
    std::vector<std::pair<std::string, uint16_t>> words;
    std::set<std::string> unread;
    void Change(const char* ref, const std::function<uint16_t(uint16_t)>& change);
  };
  void PlanProtocol(PlannedWrites& writes);
  void PlanTimings(PlannedWrites& writes);
  void PlanFlags(PlannedWrites& writes);
  // The words whose read failed when the dialog opened: the boxes show 0 for
  // them, not the controller's, so OK writes none of them.
  std::set<std::string> unreadAtOpening_;
  // One of them was answered short, which nothing told yet.
  bool shortAtOpening_ = false;
  // A refusal: the box, the focus on the control.
  void Refuse(int textId, QWidget* control);
};

// The dialog, made at its first use with the main form as owner.
TFormPortSetup* PortSetupForm();
