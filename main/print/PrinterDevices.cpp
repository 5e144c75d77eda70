/*
 * Ties TTvPrinter to Qt: a QPrinter becomes page metrics plus a print target, while preview pages
 * are recorded as pictures. Each painter must be active before its canvas is handed out, so
 * BeginDoc or the PicturePage constructor comes first, and EndDoc or Finish ends the drawing.
 */
#include "print/PrinterDevices.h"

#include <QPrinter>

#include "print/TTvPrinter.h"

DeviceMetrics MetricsOfPrinter(QPrinter& printer) {
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  DeviceMetrics m;
  m.PhysicalWidth = paper.width();
  m.PhysicalHeight = paper.height();
  m.PhysicalOffsetX = page.x() - paper.x();
  m.PhysicalOffsetY = page.y() - paper.y();
  m.HorzRes = page.width();
  m.VertRes = page.height();
  m.DpiX = printer.logicalDpiX();
  m.DpiY = printer.logicalDpiY();
  return m;
}

DeviceMetrics DefaultMetrics() {
  DeviceMetrics m;
  m.PhysicalWidth = m.HorzRes = 4960;
  m.PhysicalHeight = m.VertRes = 7016;
  m.DpiX = m.DpiY = 600;
  return m;
}

bool PrinterTarget::BeginDoc() { return painter_.begin(printer_); }

void PrinterTarget::NewPage() {
  if (painter_.isActive()) printer_->newPage();
}

void PrinterTarget::EndDoc() {
  if (painter_.isActive()) painter_.end();
}

PicturePage::PicturePage(int width, int height) : size_(width, height), canvas_(&painter_) {
  painter_.begin(&picture_);
}

void PicturePage::Finish() {
  if (!painter_.isActive()) return;
  painter_.end();
  // Set after the painter has ended, so the picture reports the whole sheet and not just the area
  // that was drawn on.
  picture_.setBoundingRect(QRect(QPoint(0, 0), size_));
}

void TTvPrinter::SetPrinter(QPrinter* printer) {
  // The page makers are filled in only when unset, so one installed earlier stays in use.
  if (!MakePage) MakePage = [](int w, int h) { return std::make_unique<PicturePage>(w, h); };
  if (!MakeMeasuredPage) MakeMeasuredPage = [](int, int) { return std::make_unique<MeasuredPage>(); };
  ownTarget_.reset();
  if (!printer) {
    SetDevice(DefaultMetrics(), nullptr);
    return;
  }
  ownTarget_ = std::make_unique<PrinterTarget>(printer);
  SetDevice(MetricsOfPrinter(*printer), ownTarget_.get());
}
