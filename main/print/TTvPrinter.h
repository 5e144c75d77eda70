#pragma once
// TTvPrinter: the page device of the reports. It reads the metrics of a
// printer, turns millimetre margins into the body frame and runs the pages of
// a report either on the printer or as preview pages.
#include <functional>
#include <memory>
#include <vector>

#include "print/core/PageTargets.h"
#include "print/core/PrintRecords.h"
#include "print/core/ReportCanvas.h"
#include "tvutil/RegFont.h"

class QPrinter;

class TTvPrinter {
 public:
  // Makes a preview page of the paper's size in device pixels.
  using PageMaker = std::function<std::unique_ptr<PreviewPage>(int width, int height)>;

  explicit TTvPrinter(bool preview);
  ~TTvPrinter();
  TTvPrinter(const TTvPrinter&) = delete;
  TTvPrinter& operator=(const TTvPrinter&) = delete;

  std::vector<std::unique_ptr<PreviewPage>> Pages;  // of the last preview run
  PrintTarget* Device = nullptr;                    // where printed pages go
  bool Preview = false;
  int MarginLeft = 20, MarginTop = 20, MarginRight = 20, MarginBottom = 20;  // mm
  int PhysicalWidth = 0, PhysicalHeight = 0, PhysicalOffsetX = 0, PhysicalOffsetY = 0;
  int HorzRes = 0, VertRes = 0, DpiX = 96, DpiY = 96;
  int LeftPx = 0, TopPx = 0, WidthPx = 0, HeightPx = 0;
  float Scale = 1;
  int PageNumber = 0;
  PageMaker MakePage;  // preview pages; QPicture pages unless replaced
  // A counting pass: preview pages are only measured (MakeMeasuredPage) and
  // break where the drawn pages of the same fonts break.
  bool Measuring = false;
  PageMaker MakeMeasuredPage;

  // Binds printer (null: an A4 sheet of 600 dpi and no device), reads its
  // metrics and recomputes the body frame.
  void SetPrinter(QPrinter* printer);
  // The same for a device given by its metrics; printed pages go to target.
  void SetDevice(const DeviceMetrics& metrics, PrintTarget* target);
  DeviceMetrics Metrics() const;
  // Margins in millimetres; recomputes the body frame.
  void SetMargins(int left, int top, int right, int bottom);

  // The canvas of the page being drawn; null outside a run.
  ReportCanvas* GetCanvas();
  // width x Scale, truncated.
  void SetPen(TColor colour, int width, TPenStyle style);
  void SetBrush(TColor colour, TBrushStyle style);
  // Selects a report font at the device's mean resolution.
  void SelectFont(const TFont& font);
  // Makes the canvas font one point smaller.
  void ShrinkFont();
  // Text height of the current canvas font measured on text.
  int TextHeight(const AnsiString& text);
  int TextWidth(const AnsiString& text);
  // Draws text aligned in the box (align bits in AlignedTextOrigin); empty
  // text draws nothing.
  void TextOutAligned(const AnsiString& text, int align, int left, int top, int right, int bottom);
  // Draws the lines of text spread over the box in colour.
  void TextOutLines(const AnsiString& text, const ReportRect& box, TColor colour);

  // Opens the run's first page; false when the printer refuses the document.
  bool BeginDoc();
  void NewPage();
  void EndDoc();
  void ClearPages();

  AnsiString GetPaperSizeText() const;
  // Millimetres; side 1 top, 2 bottom, 3 left, 4 right, else 0 and 0.
  void GetMarginRange(int side, int& min, int& max) const;
  // String 5700 with the range of the side.
  AnsiString GetMarginRangeText(int side) const;

 private:
  ReportCanvas* previewCanvas_ = nullptr;
  std::unique_ptr<PrintTarget> ownTarget_;  // the QPrinter target SetPrinter made
};

// The canvas font of a report font at ppi pixels per inch; a system colour
// prints black.
CanvasFont ToCanvasFont(const TFont& font, int ppi);
