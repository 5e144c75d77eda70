/*
 * Builds the preview window and draws one report page at a time, scaled, into a scroll area.
 * Changes of page, scale or view size do not draw directly: they restart a short timer, whose
 * handler sizes the canvas, forces a repaint and refreshes the status panels. The event filter
 * lets a paint through to the drawing code only while that handler runs, and turns other paints
 * into new timer requests. The pages belong to the report's printer, so a report has to be set,
 * and its preview run, before there is anything to show.
 */
#include "print/TFormPreview.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "print/GlobalPrinter.h"
#include "print/PrinterDevices.h"
#include "print/TTvReportEx.h"

TFormPreview* FormPreview = nullptr;

namespace {

// Adding the action to the owner lets its shortcut work in the window, apart from any menu or tool
// bar that also shows it.
QAction* NewAction(QWidget* owner, const char* name, const char* caption, QKeySequence key = {}) {
  auto* action = new QAction(QString::fromUtf8(caption), owner);
  action->setObjectName(name);
  action->setShortcut(key);
  owner->addAction(action);
  return action;
}

}  // namespace

TFormPreview::TFormPreview(QWidget* owner) : QDialog(owner) {
  setObjectName("FormPreview");
  setWindowTitle(QString::fromUtf8("打印预览"));
  actPrintSetup = NewAction(this, "actPrintSetup", "打印设定");
  actPrint = NewAction(this, "actPrint", "打印");
  actFirst = NewAction(this, "actFirst", "第一页");
  actPrior = NewAction(this, "actPrior", "上一页");
  actNext = NewAction(this, "actNext", "下一页");
  actLast = NewAction(this, "actLast", "最后一页");
  actZoomIn = NewAction(this, "actZoomIn", "放大", QKeySequence(Qt::CTRL | Qt::Key_I));
  actZoomOut = NewAction(this, "actZoomOut", "缩小", QKeySequence(Qt::CTRL | Qt::Key_O));
  actClose = NewAction(this, "actClose", "关闭");

  mmMain = new QMenuBar(this);
  mmMain->setObjectName("mmMain");
  QMenu* file = mmMain->addMenu(QString::fromUtf8("档案(&F)"));
  file->addActions({actPrintSetup, actPrint});
  file->addSeparator();
  file->addAction(actClose);
  mmMain->addMenu(QString::fromUtf8("页码(&P)"))->addActions({actFirst, actPrior, actNext, actLast});
  mmMain->addMenu(QString::fromUtf8("检视(&V)"))->addActions({actZoomIn, actZoomOut});

  cbxScale = new QComboBox(this);
  cbxScale->setObjectName("cbxScale");
  // The order matters: the index selects the zoom in PreviewZoomOf, FormActivate picks index 3,
  // and StepZoom moves through the list by index.
  for (const char* item : {"400%", "200%", "100%", "75%", "50%", "25%", "页宽", "整页"})
    cbxScale->addItem(QString::fromUtf8(item));
  // A combo box selects its first entry by itself when filled. Index -1 marks that no scale has
  // been chosen yet, which FormActivate tests for.
  cbxScale->setCurrentIndex(-1);
  tlbMain = new QToolBar(this);
  tlbMain->setObjectName("tlbMain");
  tlbMain->addActions({actPrintSetup, actPrint, actFirst, actPrior, actNext, actLast, actZoomIn, actZoomOut});
  tlbMain->addWidget(cbxScale);
  tlbMain->addAction(actClose);

  sbxView = new QScrollArea(this);
  sbxView->setObjectName("sbxView");
  sbxView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pbxView = new QWidget;
  pbxView->setObjectName("pbxView");
  // The scroll area takes ownership of pbxView here, which is why it was made without a parent.
  sbxView->setWidget(pbxView);
  pbxView->installEventFilter(this);
  sbxView->viewport()->installEventFilter(this);

  auto* stbMain = new QStatusBar(this);
  stbMain->setObjectName("stbMain");
  stbMain->setSizeGripEnabled(false);
  // A null entry is a value panel: 1, 3 and 5 start empty and are filled by tmrPaintTimer after a
  // draw.
  const char* const fixed[] = {"页面", nullptr, "尺寸", nullptr, "显示比例", nullptr};
  for (int i = 0; i < 6; ++i) {
    panels_[i] = new QLabel(fixed[i] ? QString::fromUtf8(fixed[i]) : QString(), stbMain);
    panels_[i]->setObjectName(QString("Panel%1").arg(i));
    stbMain->addWidget(panels_[i]);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(mmMain);
  layout->addWidget(tlbMain);
  layout->addWidget(sbxView, 1);
  layout->addWidget(stbMain);
  resize(800, 600);

  // A burst of paint requests draws the page once, on the next turn.
  tmrPaint.setSingleShot(true);
  tmrPaint.setInterval(1);
  connect(&tmrPaint, &QTimer::timeout, this, [this] { tmrPaintTimer(); });
  connect(cbxScale, &QComboBox::currentIndexChanged, this, [this] { cbxScaleChange(); });
  connect(actPrint, &QAction::triggered, this, [this] { actPrintExecute(); });
  connect(actPrintSetup, &QAction::triggered, this, [this] { actPrintSetupExecute(); });
  connect(actFirst, &QAction::triggered, this, [this] { GoToPage(1); });
  connect(actPrior, &QAction::triggered, this, [this] { GoToPage(page_ - 1); });
  connect(actNext, &QAction::triggered, this, [this] { GoToPage(page_ + 1); });
  connect(actLast, &QAction::triggered, this, [this] { GoToPage(PageCount()); });
  // Zooming in steps back through the scale list, since it runs from large to small.
  connect(actZoomIn, &QAction::triggered, this, [this] { StepZoom(-1); });
  connect(actZoomOut, &QAction::triggered, this, [this] { StepZoom(1); });
  connect(actClose, &QAction::triggered, this, &QDialog::accept);
  UpdateActions();
}

TFormPreview::~TFormPreview() {
  if (FormPreview == this) FormPreview = nullptr;
}

int TFormPreview::PageCount() const { return report_ ? int(report_->Printer->Pages.size()) : 0; }

DeviceMetrics TFormPreview::Metrics() const {
  return report_ ? report_->Printer->Metrics() : DeviceMetrics{};
}

void TFormPreview::SetReport(TTvReportEx* report) {
  if (!report) return;
  report_ = report;
  report_->Preview();
  // With page 0 an empty report leaves no current page. GoToPage then returns early without
  // touching the actions, so UpdateActions is called again below.
  page_ = 0;
  GoToPage(1);
  UpdateActions();
}

void TFormPreview::GoToPage(int page) {
  if (page < 1 || page > PageCount()) return;
  page_ = page;
  pbxViewPaint();
  UpdateActions();
}

long double TFormPreview::GetZoom() const {
  const QSize client = sbxView->viewport()->size();
  return PreviewZoomOf(cbxScale->currentIndex(), Metrics(), client.width(), client.height());
}

PreviewLayout TFormPreview::Layout() const {
  const QSize client = sbxView->viewport()->size();
  return PreviewLayoutOf(GetZoom(), Metrics(), client.width(), client.height());
}

QString TFormPreview::PanelText(int index) const {
  return index >= 0 && index < 6 ? panels_[index]->text() : QString();
}

void TFormPreview::FormActivate() {
  // Picks a scale on the first show only; later shows keep the user's choice. Setting the index
  // fires cbxScaleChange, which requests the draw.
  if (cbxScale->currentIndex() < 0) cbxScale->setCurrentIndex(3);  // "75%"
}

void TFormPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFormPreview::cbxScaleChange() {
  pbxViewPaint();
  // Takes the focus off the combo box, so that arrow keys then scroll the page instead of changing
  // the scale.
  sbxView->setFocus();
  UpdateActions();
}

void TFormPreview::StepZoom(int step) {
  const int item = cbxScale->currentIndex();
  // From index 2 (100%), step -1 gives index 1 (200%) and step 1 gives index 3 (75%). The rule
  // functions are asked first, so a refused step changes nothing.
  if (step < 0 ? CanZoomIn(item) : CanZoomOut(item)) cbxScale->setCurrentIndex(item + step);
}

void TFormPreview::UpdateActions() {
  const int count = PageCount();
  // Without pages, page_ and count are both 0 and the four page actions come out disabled.
  actFirst->setEnabled(page_ != 1 && count > 0);
  actPrior->setEnabled(page_ > 1);
  actNext->setEnabled(page_ < count);
  actLast->setEnabled(page_ != count);
  actZoomIn->setEnabled(CanZoomIn(cbxScale->currentIndex()));
  actZoomOut->setEnabled(CanZoomOut(cbxScale->currentIndex()));
}

void TFormPreview::pbxViewPaint() {
  tmrPaint.stop();
  tmrPaint.start();
}

bool TFormPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sbxView->viewport() && event->type() == QEvent::Resize) {
    pbxViewPaint();
  } else if (watched == pbxView && event->type() == QEvent::Paint) {
    // A paint that tmrPaintTimer did not ask for is swallowed and becomes a timer request; the
    // real drawing follows in the repaint made there.
    if (!drawing_) {
      pbxViewPaint();
      return true;
    }
    QPainter painter(pbxView);
    DrawPage(painter);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormPreview::tmrPaintTimer() {
  tmrPaint.stop();
  // Checked again because the request may be older than the present page list.
  if (page_ < 1 || page_ > PageCount()) return;
  const long double zoom = GetZoom();
  const PreviewLayout l = Layout();
  const QSize client = sbxView->viewport()->size();
  // The canvas is at least as large as the viewport: a 600 x 900 range in an 800 x 500 view gives
  // 800 x 900, so the background around the page is painted too.
  const QSize area(std::max(l.RangeWidth, client.width()), std::max(l.RangeHeight, client.height()));
  if (pbxView->size() != area) pbxView->resize(area);
  drawing_ = true;
  // This must be repaint, which paints before it returns. With update the paint would arrive after
  // drawing_ is false again, and the filter would only restart the timer, without end.
  pbxView->repaint();
  drawing_ = false;
  panels_[1]->setText(FromGbk(Format(LoadStr(5710).c_str(), page_, PageCount())));
  panels_[3]->setText(FromGbk(report_->Printer->GetPaperSizeText()));
  panels_[5]->setText(FromGbk(ZoomText(zoom)));
}

void TFormPreview::DrawPage(QPainter& painter) {
  if (page_ < 1 || page_ > PageCount()) return;
  ++drawCount_;
  const ReportRect r = Layout().Page;
  painter.fillRect(pbxView->rect(), palette().color(QPalette::Window));
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  // A one-pixel outline reaches one pixel past the QRect on the right and bottom, so it runs along
  // r.right and r.bottom, where the grey shadow line then goes over it.
  painter.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
  painter.setPen(QColor(0x80, 0x80, 0x80));
  const QPoint shadow[] = {
      {r.left + 1, r.bottom}, {r.right - 1, r.bottom}, {r.right, r.bottom - 1}, {r.right, r.top}};
  painter.drawPolyline(shadow, 4);
  const auto* page = dynamic_cast<const PicturePage*>(report_->Printer->Pages[page_ - 1].get());
  // A page of another type, or one with an empty paper size, shows as a blank sheet; the size test
  // also keeps the divisions below from dividing by zero.
  if (!page || page->PaperSize().isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(r.left, r.top);
  // Maps paper units to the frame: paper 2000 wide in a frame of 500 pixels scales by 0.25. The
  // translate comes first so that the offset stays in view pixels.
  painter.scale(double(r.right - r.left) / page->PaperSize().width(),
                double(r.bottom - r.top) / page->PaperSize().height());
  painter.drawPicture(0, 0, page->Picture());
  painter.restore();
}

void TFormPreview::actPrintExecute() {
  if (!report_) return;
  // Printing counts its pages in the printer's page list: the pages shown
  // are the same and stay, whether the print goes out or not.
  TTvPrinter& printer = *report_->Printer;
  // Moving the vector out leaves the printer's list empty for Print. ClearPages then drops
  // whatever printing left there before the shown pages go back, so page_ stays valid.
  std::vector<std::unique_ptr<PreviewPage>> shown = std::move(printer.Pages);
  report_->Print();
  printer.ClearPages();
  printer.Pages = std::move(shown);
  pbxViewPaint();
  UpdateActions();
}

void TFormPreview::actPrintSetupExecute() {
  // The setup dialog runs even without a report; if it is cancelled, the shown pages stay as they
  // are.
  if (!RunPrinterSetup(this) || !report_) return;
  // The printer is set before Preview, so that the pages are made anew for the chosen device, and
  // the view returns to page 1.
  report_->Printer->SetPrinter(&GlobalPrinter());
  report_->Preview();
  page_ = 0;
  GoToPage(1);
  UpdateActions();
}
