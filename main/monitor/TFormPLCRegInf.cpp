/*
 * Shows the element and register configuration as a table of kind, item, range and count.
 * FormActivate gathers the project's counts and the link state into a RegInfSource,
 * BuildRegInfRows turns that into rows, and each row becomes one line of the tree. The table is
 * rebuilt in full whenever the dialog is shown or its window activated, so it holds no state to
 * keep in step.
 */
#include "monitor/TFormPLCRegInf.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/TTvPLC.h"
#include "monitor/core/RegInfRows.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "tvutil/Reg.h"
#include "tvwin/BtnPanel.h"

TFormPLCRegInf* FormPLCRegInf = nullptr;

namespace {

constexpr unsigned short kPlacement = 3, kColumnWidths = 1;
constexpr int kIconCount = 15;

QString Text(int id) { return QString::fromStdString(LoadStrUtf8(id)); }

// ImageListType: one small picture per row kind, a letter on a colour of its own.
QIcon TypeIcon(int index, char letter) {
  static const QColor kColours[kIconCount] = {
      QColor(0x20, 0x80, 0x20), QColor(0xC0, 0x40, 0x20), QColor(0x20, 0x60, 0xC0), QColor(0x60, 0x60, 0x60),
      QColor(0x80, 0x40, 0xA0), QColor(0xA0, 0x80, 0x00), QColor(0x80, 0x60, 0x00), QColor(0x00, 0x80, 0x80),
      QColor(0x30, 0x30, 0x90), QColor(0x20, 0x80, 0x50), QColor(0xC0, 0x50, 0x50), QColor(0x50, 0x50, 0x50),
      QColor(0x70, 0x30, 0x30), QColor(0x30, 0x50, 0x70), QColor(0x60, 0x20, 0x60)};
  QPixmap pixmap(16, 16);
  // The remainder keeps the colour lookup inside the table: index 15 takes colour 0 again. The
  // index must not be negative.
  pixmap.fill(kColours[index % kIconCount]);
  QPainter p(&pixmap);
  p.setPen(Qt::white);
  p.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(letter)));
  return QIcon(pixmap);
}

}  // namespace

TFormPLCRegInf::TFormPLCRegInf(QWidget* parent) : QDialog(parent) {
  setObjectName("FormPLCRegInf");
  setWindowTitle(QString::fromUtf8("单点及缓存器之配置"));
  resize(460, 520);
  ListView = new QTreeWidget(this);
  ListView->setObjectName("ListView");
  ListView->setRootIsDecorated(false);
  ListView->setHeaderLabels({QString::fromUtf8("类别"), QString::fromUtf8("项目"), QString::fromUtf8("范围"),
                             QString::fromUtf8("数量")});
  ListView->setColumnWidth(0, 60);
  ListView->setColumnWidth(1, 170);
  ListView->setColumnWidth(2, 130);
  TvBtnPanel = new TTvBtnPanel(this);
  // The panel is given its captions in GBK, hence the conversion from the UTF-8 literals.
  TvBtnPanel->SetOkCaption(ToGbk(QString::fromUtf8("确定")));
  TvBtnPanel->SetCancelCaption(ToGbk(QString::fromUtf8("取消")));
  TvBtnPanel->SetHelpCaption(ToGbk(QString::fromUtf8("说明")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->addWidget(ListView, 1);
  layout->addWidget(TvBtnPanel);
  // Loaded last, so that the default size and column widths set above do not replace the stored
  // ones.
  Reg.LoadForm(this, kPlacement);
  Reg.LoadControl(this, ListView, kColumnWidths);
}

TFormPLCRegInf::~TFormPLCRegInf() {
  Reg.SaveForm(this, kPlacement);
  Reg.SaveControl(this, ListView, kColumnWidths);
}

void TFormPLCRegInf::FormActivate() {
  TTvPLC& plc = *PLC;
  RegInfSource source;
  // With no project open, the version and the counts stay as RegInfSource initialises them, and
  // the rows are still built.
  if (plc.ProjectMem) {
    const TPLCMem& mem = *plc.ProjectMem;
    source.OSVersion = mem.GetOSVersion(true);
    // Filled by position: BuildRegInfRows can tell the counts apart only by their order, so keep
    // the two in step.
    source.Counts = {mem.GetRetentiveMCount(),   mem.GetRetentiveSCount(),
                     mem.GetTimer001Count(),     mem.GetTimer01Count(),
                     mem.GetRetentiveC16Count(), mem.GetRetentiveC32Count(),
                     mem.GetRetentiveRCount(),   mem.GetRORSize()};
  }
  source.Connected = plc.Connected();
  // A simulated controller is of the project's own kind.
  source.CPUType = plc.Simulating() ? source.OSVersion : plc.CPUType();
  // Deletes the old lines first; opening the dialog can run this method twice, from showEvent and
  // from the activation, and the rows would otherwise appear double.
  ListView->clear();
  for (const RegInfRow& row : BuildRegInfRows(source)) {
    QString item = Text(row.ItemId);
    // A suffix id of 0 means the item name stands alone.
    if (row.SuffixId) item += Text(row.SuffixId);
    // Constructing the line with ListView as parent appends it and hands it over to the tree,
    // which deletes it on clear.
    auto* line = new QTreeWidgetItem(
        ListView,
        {QString(QChar(row.Letter)), item, QString::fromStdString(row.Range), QString::number(row.Count)});
    line->setIcon(0, TypeIcon(row.Icon, row.Letter));
    line->setData(0, Qt::UserRole, row.Icon);
  }
}

bool TFormPLCRegInf::event(QEvent* e) {
  // Coming back to the window reads the sources again, so a connection made or a project opened
  // meanwhile shows up.
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(e);
}

void TFormPLCRegInf::showEvent(QShowEvent* e) {
  // Filled before the base class handles the event, so the rows are in place when the dialog
  // appears.
  FormActivate();
  QDialog::showEvent(e);
}
