#pragma once
// The Qt page devices: a QPrinter's document (PDF too) and the preview's
// pages as QPictures.
#include <QPainter>
#include <QPicture>
#include <memory>

#include "print/QtReportCanvas.h"
#include "print/core/PageTargets.h"
#include "print/core/PrintRecords.h"

class QPrinter;

// The metrics of printer: paper and printable area in device pixels, its
// resolution in both directions.
DeviceMetrics MetricsOfPrinter(QPrinter& printer);
// An A4 sheet at 600 dpi without unprintable strips: the page device before a
// printer is bound.
DeviceMetrics DefaultMetrics();

class PrinterTarget : public PrintTarget {
 public:
  explicit PrinterTarget(QPrinter* printer) : printer_(printer), canvas_(&painter_) {}
  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  ReportCanvas* Canvas() override { return painter_.isActive() ? &canvas_ : nullptr; }

 private:
  QPrinter* printer_;  // not owned
  QPainter painter_;
  QtReportCanvas canvas_;
};

// A page of a counting pass: texts are measured in the report fonts,
// nothing is drawn or kept.
using MeasuredPage = CanvasPage<QtMeasuringCanvas>;

// A preview page recorded as a QPicture of the paper's size.
class PicturePage : public PreviewPage {
 public:
  PicturePage(int width, int height);
  ReportCanvas* Canvas() override { return painter_.isActive() ? &canvas_ : nullptr; }
  void Finish() override;
  const QPicture& Picture() const { return picture_; }
  QSize PaperSize() const { return size_; }

 private:
  QSize size_;
  QPicture picture_;
  QPainter painter_;
  QtReportCanvas canvas_;
};
