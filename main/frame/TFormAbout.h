#pragma once
// TFormAbout: the About box: the product, its version and build, the
// simulator library's version (hidden without the library or when the OEM
// hides it), the company line and a link label that opens its address.
#include <QDialog>

class QLabel;
class QPushButton;
class TQuillon;
struct TOemNaming;

class TFormAbout : public QDialog {
 public:
  explicit TFormAbout(QWidget* owner = nullptr);

  QLabel* Image;
  QLabel* LabelWinMsg;
  QLabel* LabelVer;
  QLabel* LabelBuild;
  QLabel* LabelSimuVer;
  QLabel* LabelSimuBuild;
  QLabel* LabelCompany;
  QLabel* LabelHttp;
  QPushButton* BitBtn1;

  // The simulator lines of the library's version number (0: no library).
  void ShowSimulatorVersion(int32_t version, bool oemHides);
  // The OEM's texts where it gives them and its picture (from folder) when it decodes.
  void ApplyOem(const TOemNaming& oem, const QString& folder);
  // Opens the link label's text as an address.
  void LabelHttpClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFormAbout* FormAbout;

// ActionAbout: the box made on first use, the simulator's version asked for
// each time, then shown modally.
void ActionAboutExecute(TQuillon& form);
