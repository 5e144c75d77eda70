/*
 * Shows the modal about window with product, build and simulator versions, a picture and a
 * clickable link. The constructor fills in built-in defaults, and ApplyOem lays OEM texts and a
 * picture over them. ActionAboutExecute creates the window on first use, then looks up the
 * simulator version again at each opening before running it. Clicks on the link label come in
 * through the event filter.
 */
#include "frame/TFormAbout.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "frame/JpegPixmap.h"
#include "frame/TQuillon.h"
#include "frame/core/AboutLines.h"
#include "model/NamingTable.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"

// Null until the about command first runs; the same window then serves later openings, so what
// ApplyOem set on it stays.
TFormAbout* FormAbout = nullptr;

namespace {

// The owner becomes the Qt parent and deletes the label with itself.
QLabel* NewLabel(QWidget* owner, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, owner);
  label->setObjectName(name);
  return label;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* owner) : QDialog(owner) {
  setObjectName("FormAbout");
  setWindowTitle(QString::fromUtf8("关于 Quillon"));
  Image = NewLabel(this, "Image");
  Image->setFixedSize(158, 98);
  // A picture of another size is stretched to the fixed 158 x 98, without keeping its proportions.
  Image->setScaledContents(true);
  QPixmap picture;
  if (JpegPixmap(BuiltInSplash(), picture)) Image->setPixmap(picture);
  LabelWinMsg = NewLabel(this, "LabelWinMsg", "Quillon");
  QFont big = LabelWinMsg->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  LabelWinMsg->setFont(big);
  LabelVer = NewLabel(this, "LabelVer", "V3.25");
  LabelBuild = NewLabel(this, "LabelBuild", "Build:19903");
  LabelSimuVer = NewLabel(this, "LabelSimuVer", "Simulator  v1.0");
  LabelSimuBuild = NewLabel(this, "LabelSimuBuild", "Build:12830");
  // Without OEM texts the company line is the product's; the link is left open.
  LabelCompany = NewLabel(this, "LabelCompany", "Quillon");
  LabelHttp = NewLabel(this, "LabelHttp");
  LabelHttp->setCursor(Qt::PointingHandCursor);
  LabelHttp->setStyleSheet("color: #0000ff; text-decoration: underline;");
  // QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
  LabelHttp->installEventFilter(this);
  BitBtn1 = new QPushButton(QString::fromUtf8("确定"), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  auto* grid = new QGridLayout;
  grid->addWidget(LabelVer, 0, 0);
  grid->addWidget(LabelBuild, 0, 1);
  grid->addWidget(LabelSimuVer, 1, 0);
  grid->addWidget(LabelSimuBuild, 1, 1);
  auto* text = new QVBoxLayout;
  text->addWidget(LabelWinMsg);
  text->addLayout(grid);
  text->addWidget(LabelCompany);
  text->addWidget(LabelHttp);
  text->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(Image, 0, Qt::AlignTop);
  top->addSpacing(16);
  top->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(buttons);
  resize(537, 204);
}

// Hidden lines keep their previous texts; the early return only skips refreshing them.
void TFormAbout::ShowSimulatorVersion(int32_t version, bool oemHides) {
  const SimulatorLines lines = SimulatorLinesOf(version, oemHides);
  LabelSimuVer->setVisible(lines.shown);
  LabelSimuBuild->setVisible(lines.shown);
  if (!lines.shown) return;
  LabelSimuVer->setText(QString::fromStdString(lines.version));
  LabelSimuBuild->setText(QString::fromStdString(lines.build));
}

void TFormAbout::ApplyOem(const TOemNaming& oem, const QString& folder) {
  // The dialog's own entry sets the window title. The other widgets must all be QLabels, because
  // the loop casts them without a check.
  const std::pair<QWidget*, const AnsiString*> texts[] = {{this, &oem.AboutCaption},
                                                          {LabelWinMsg, &oem.AboutProductLine},
                                                          {LabelHttp, &oem.AboutLink},
                                                          {LabelCompany, &oem.AboutCompany}};
  for (const auto& [widget, text] : texts) {
    // An empty OEM text leaves the current one in place.
    if (text->empty()) continue;
    if (widget == this)
      setWindowTitle(FromGbk(*text));
    else
      static_cast<QLabel*>(widget)->setText(FromGbk(*text));
  }
  QPixmap picture;
  // The current picture is replaced only once the OEM file has loaded; a bare folder path is never
  // tried.
  if (!oem.AboutJpg.empty() && JpegFilePixmap(folder + "/" + FromGbk(oem.AboutJpg), picture))
    Image->setPixmap(picture);
}

void TFormAbout::LabelHttpClick() {
  // The whole text is one address, never a command line.
  const QString address = LabelHttp->text().trimmed();
  // fromUserInput supplies a missing scheme, so a bare host name opens too.
  if (!address.isEmpty()) QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on the link is consumed; other events go on to QDialog.
  if (watched == LabelHttp && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    LabelHttpClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ActionAboutExecute(TQuillon& form) {
  if (!FormAbout) FormAbout = new TFormAbout(&form);
  // Without a simulator folder the program's own is searched, converted to GBK.
  const AnsiString folder =
      form.SimulatorDir.empty() ? ToGbk(QCoreApplication::applicationDirPath()) : form.SimulatorDir;
  FormAbout->ShowSimulatorVersion(TTvPLC::GetSimulatorVersion(folder), form.Naming.Oem.HideSimulatorVersion);
  FormAbout->exec();
}
