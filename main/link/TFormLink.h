#pragma once
// TFormLink: the connection manager. Lists the connection profiles, shows the
// chosen one's details, adds (through the connection wizard), edits, deletes
// and finds a controller on a serial port by trying stations and line
// settings. One window for the whole run: it reads "Link.ini" when made and
// writes it back when destroyed; the main window opens every link from the
// profile selected here.
#include <QDialog>
#include <vector>

#include "link/LinkManagerHost.h"
#include "link/core/LinkProfiles.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class TFormProgressBar;

class TFormLink : public QDialog {
 public:
  explicit TFormLink(LinkManagerHost& host, QWidget* owner = nullptr);
  ~TFormLink() override;

  // The profiles in the name box's order, the address list, the dial-back text.
  std::vector<LinkIniInf> Profiles;
  std::vector<AnsiString> AddressList;
  AnsiString DialBack;
  int NextDefaultName = 1;
  // The selected profile; nullptr when none.
  LinkIniInf* SelectedProfile();

  QComboBox* ComboBoxName;
  QTreeWidget* ListView;
  QPushButton* BitBtnAdd;
  QPushButton* BitBtnEdit;
  QPushButton* BitBtnDelete;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;
  QPushButton* BitBtnAdva;
  QPushButton* ButtonAuto;
  QPushButton* ButtonStation;

  bool LoadProfiles();
  bool SaveProfiles();
  void FormActivate();
  void ComboBoxNameChange();
  void BitBtnAddClick();
  void BitBtnEditClick();
  void BitBtnDeleteClick();
  // Insert and Delete run Add and Delete while their buttons are enabled; true when taken.
  bool FormKeyDown(int key);
  void BitBtnAdvaClick();
  void ButtonAutoClick();
  // The station search window on the selected serial profile.
  void ButtonStationClick();
  // The detection on the selected profile with the search window's choices.
  void AutoDetect(const ProbeSearch& search);

  // The progress window's labels during a detection.
  void SetProbeStation(const AnsiString& text);
  AnsiString GetProbeStation() const;
  void SetProbeBaud(const AnsiString& text);
  AnsiString GetProbeBaud() const;
  void SetProbeBits(const AnsiString& text);
  AnsiString GetProbeBits() const;
  void SetProbeParity(const AnsiString& text);
  AnsiString GetProbeParity() const;
  void ShowProbeParams(const LinkIniInf& profile);
  void ShowProbeStatus(const LinkIniInf& profile);
  // The progress window the detection shows: the program's, else one of its own.
  TFormProgressBar* ProgressForm();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void Select(int index);
  // The selected profile when both searches can run on it (a serial one);
  // otherwise nullptr after the warning that says why.
  LinkIniInf* SearchableProfile();

  LinkManagerHost& host_;
  TFormProgressBar* ownProgress_ = nullptr;
};

extern TFormLink* FormLink;
