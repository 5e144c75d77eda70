#pragma once
// The servo parameter table editor: one labelled field per parameter of the
// 24-word block in the layout of the table's OS version, each checked
// against its range while it is typed, with defaults, the input and output
// points and the register each parameter occupies.
#include <QDialog>
#include <array>

#include "tables/core/ServoParameters.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolBar;
class TTableInf;
class TTvBtnPanel;

class TFormMotionP : public QDialog {
 public:
  explicit TFormMotionP(QWidget* owner = nullptr);

  QToolBar* ToolBar;
  QComboBox* ComboBoxUnit;
  QComboBox* ComboBoxPNum;
  QComboBox* ComboBoxDir;
  QComboBox* ComboBoxDirOrg;
  QComboBox* ComboBoxDOGPoint;
  QComboBox* ComboBoxLimitPoint;
  QComboBox* ComboBoxPG0Point;
  QComboBox* ComboBoxCLRPoint;
  QLineEdit *EditPulse16B, *EditMotion, *EditHiSpeed, *EditStartEndSpeed5, *EditStartEndSpeed6, *EditGear;
  QLineEdit *EditIncDecSpeed, *EditPOff, *EditNOff, *EditDecSpeed, *EditComSpeed, *EditPulse32B;
  QLineEdit *EditDOGPoint, *EditLimitPoint, *EditPG0Point, *EditCLRPoint, *EditZPoint, *EditZCount;
  std::array<QLineEdit*, kServoTagCount> Edits;          // by Tag
  std::array<QComboBox*, kServoPointCount> PointLists;   // DOG, limit, PG0, CLR
  std::array<QLabel*, kServoPointCount> PointNames;      // LabelP15_0U .. LabelP15_3U
  std::array<QLabel*, kServoLabelCount> RegisterLabels;  // LabelARP0 .. LabelARP17
  std::array<QLabel*, kServoLabelCount> Captions;        // the parameters' captions
  QPushButton* BitBtnDefault;
  QStatusBar* StatusBar;
  QLabel* Panels[3];
  TTvBtnPanel* TvBtnPanel;
  QAction* ActionCalculator;
  QAction* ActionSetup;
  QAction* ActionImport;
  QAction* ActionExport;

  // Binds the table (not owned) and fills the fields from its stored block,
  // or with the defaults when it holds none.
  void SetTable(TTableInf* table);
  void UpdateStatus();
  void BitBtnDefaultClick();
  void ComboBoxUnitChange();
  void EditChange(QLineEdit* edit);
  void SetLayout();
  void SetSpeedHints();
  void SetPointVisibility();
  void ShowPointNames();
  void SetRegisterLabels();
  void TvBtnPanelOkClick();
  void ActionSetupExecute();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FromOS400() const;
  ServoFields Fields() const;
  void ShowFields(const ServoParameterInf& body);
  TTableInf* table_ = nullptr;
  ServoParameterInf loaded_;
  std::array<std::vector<QWidget*>, kServoLabelCount> rows_;
};
