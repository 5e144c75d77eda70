#pragma once
// A report context on a device given by its metrics: printed pages and
// preview pages are recordings with fixed text metrics, so layouts can be
// checked to the pixel without a printer or a font.
#include <memory>

#include "print/TTvReportEx.h"
#include "print/core/PageTargets.h"

inline DeviceMetrics PageDevice(int width, int height, int dpi) {
  DeviceMetrics m;
  m.PhysicalWidth = m.HorzRes = width;
  m.PhysicalHeight = m.VertRes = height;
  m.DpiX = m.DpiY = dpi;
  return m;
}

struct RecordedReport {
  TTvReportEx report;
  RecordingPrintTarget printed;

  explicit RecordedReport(const DeviceMetrics& metrics, int margins = 0) {
    TTvPrinter& p = *report.Printer;
    p.MakePage = [](int, int) { return std::make_unique<RecordedPage>(); };
    p.MakeMeasuredPage = p.MakePage;
    p.SetMargins(margins, margins, margins, margins);
    p.SetDevice(metrics, &printed);
    report.FileName = "demo.qxm";
  }
  // The recording of preview page n (from 0).
  RecordingCanvas& PreviewPageAt(size_t n) {
    return static_cast<RecordedPage&>(*report.Printer->Pages.at(n)).canvas;
  }
  // Opens a print-mode document and returns its first page.
  RecordingCanvas& OpenPrinted() {
    report.Printer->Preview = false;
    report.Printer->BeginDoc();
    return *printed.pages.back();
  }
};
