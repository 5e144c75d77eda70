#pragma once
// TFormProject: the project dialog of a new project (and of the project
// information command): the project's name and description, its PLC model
// chosen from the main units of the module database, and the calendar option.
#include <QDialog>

#include "platform/AnsiString.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTvBtnPanel;
struct TVarkoModule;

class TFormProject : public QDialog {
  Q_OBJECT
 public:
  // Builds the form and runs FormCreate.
  explicit TFormProject(QWidget* owner);
  // Runs FormDestroy first.
  ~TFormProject() override;

  QLineEdit* EditName = nullptr;
  QComboBox* ComboBoxModel = nullptr;  // hidden; each item's data is its TVarkoModule
  QLabel* TypeName = nullptr;          // the chosen model's name as shown
  QPushButton* EditModelType = nullptr;
  QPlainTextEdit* MemoDesc = nullptr;         // the chosen model's description
  QPlainTextEdit* MemoDescription = nullptr;  // the project's description
  QCheckBox* CheckBoxCalendar = nullptr;
  TTvBtnPanel* TvBtnPanel = nullptr;

  // The chosen model's record, or none.
  const TVarkoModule* SelectedModel = nullptr;

  void FormCreate();
  void FormActivate();
  void FormDestroy();
  void ComboBoxModelChange();
  void TvBtnPanelOkClick(QObject* Sender);
  // Opens the model choice on the chosen model and takes its choice after OK.
  void EditModelTypeClick();
  // Chooses the model of that name; false (the choice cleared) for an empty
  // or unknown name.
  bool SelectModel(const AnsiString& name);
  // Checks the calendar box for an MC model of the 0x400 family, when enabled.
  void SetCalendarDefault();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The form variable; made on first use and kept until the program ends.
extern TFormProject* FormProject;
