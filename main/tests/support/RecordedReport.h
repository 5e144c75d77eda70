#pragma once
// A report context on a device given by its metrics: printed pages and
// preview pages are recordings with fixed text metrics, so layouts can be
// checked to the pixel without a printer or a font.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/AnsiString.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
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
  // The lines a listing of item leaves in a list that held a line before;
  // its result in result when given.
  using Listing = bool (TTvReportEx::*)(TPrintListItem*, TStringList*, bool);
  std::vector<AnsiString> Listed(Listing listing, TPrintListItem& item, bool* result = nullptr) {
    TStringList lines;
    lines.Add("left over");
    const bool ok = (report.*listing)(&item, &lines, true);
    if (result) *result = ok;
    std::vector<AnsiString> out;
    for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
    return out;
  }
  // Some printed page shows the page title of this caption.
  bool PrintedTitle(const AnsiString& caption) const {
    const AnsiString line = Utf8ToGbk("打印项目: ") + caption;
    for (const auto& page : printed.pages) {
      const auto texts = page->Texts();
      if (std::find(texts.begin(), texts.end(), line) != texts.end()) return true;
    }
    return false;
  }
};
