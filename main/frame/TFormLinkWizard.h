#pragma once
// TFormLinkWizard ("联机精灵"): walks the user through a new connection
// profile: its name, its medium, then that medium's settings. It checks the
// entries page by page and closes with OK on the last page; the connection
// manager makes the profile from its fields. It keeps the manager's
// dial-back number and offers its known network addresses.
#include <QDialog>
#include <vector>

#include "link/LinkMediumControls.h"
#include "link/core/LinkProfiles.h"
#include "platform/AnsiString.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TFormLinkWizard : public QDialog {
 public:
  explicit TFormLinkWizard(QWidget* owner = nullptr);

  // Pages by their tag: 0 name, 1 medium, 2 RS232, 3 MODEM, 4 Internet.
  enum Page { kNamePage, kMediumPage, kSerialPage, kModemPage, kNetworkPage };

  // What the wizard works with while it shows: the profile names taken, the
  // manager's dial-back number (kept up to date), the modem lines in device
  // order with their settings, the serial devices present and the known
  // addresses. The name is the one proposed.
  void Prepare(const AnsiString& name, const std::vector<AnsiString>& takenNames, AnsiString* dialBack,
               const std::vector<AnsiString>& modems, const std::vector<SerialPortEntry>& ports,
               const std::vector<AnsiString>& addresses, ModemLineEditor editLine = {});
  // The entries, after OK.
  LinkWizardFields Fields() const;

  QStackedWidget* PageControl;
  QWidget *TabSheetName, *TabSheetMedia, *TabSheetRS232, *TabSheetMODEM, *TabSheetInternet;
  QLineEdit* EditName;
  QRadioButton *RadioButtonRS232, *RadioButtonMODEM, *RadioButtonInternet;
  QLineEdit *EditRS232Num, *EditMODEMNum, *EditInternetNum;  // the station of each medium
  SerialControls Serial;
  QPushButton* BitBtnDetail;
  QWidget* PanelDetail;
  ModemControls Modem;
  NetworkControls Network;
  QPushButton *BitBtnPrior, *BitBtnNext;

  void FormActivate();
  void BitBtnPriorClick();
  void BitBtnNextClick();
  void BitBtnDetailClick();
  // The page shown, by its tag.
  int PageTag() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* MakeNamePage();
  QWidget* MakeMediumPage();
  QWidget* MakeSerialPage();
  QWidget* MakeModemPage();
  QWidget* MakeNetworkPage();
  QWidget* StationPage(const char* name, QLineEdit*& station);
  void ShowPage(int tag);
  void SetNextButton(bool last);
  bool NameAccepted();
  bool StationAccepted(QLineEdit* station);
  QLineEdit* StationOf(int tag) const;

  std::vector<AnsiString> takenNames_;
  AnsiString* managerDialBack_ = nullptr;
  AnsiString dialBack_;  // what the dial-back box offers
  ModemLineEditor editLine_;
};

// Made at start-up; null until then.
extern TFormLinkWizard* FormLinkWizard;

class TFormLink;
// The connection manager's add command: the wizard with the manager's
// profile names, dial-back number and known addresses; the entries in
// fields on OK. False when it was cancelled (or either form is missing).
bool RunLinkWizard(TFormLink* manager, const AnsiString& name, const std::vector<AnsiString>& addresses,
                   const std::vector<AnsiString>& modems, const std::vector<SerialPortEntry>& ports,
                   LinkWizardFields& fields, ModemLineEditor editLine = {});
