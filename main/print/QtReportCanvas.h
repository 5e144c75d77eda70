#pragma once
// The report canvas over a QPainter: the printer's pages and the preview's
// QPicture pages are drawn through it.
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <optional>

#include "print/core/ReportCanvas.h"

class QPainter;

// Measures texts in Qt fonts and draws nothing: the pages of a counting pass.
class QtMeasuringCanvas : public ReportCanvas {
 public:
  QtMeasuringCanvas();
  ReportSize TextExtent(const AnsiString& text) override;
  void TextOut(int, int, const AnsiString&) override {}
  void Line(int, int, int, int) override {}
  void Polyline(const std::vector<ReportPoint>&) override {}
  void Rectangle(int, int, int, int) override {}
  void RoundRect(int, int, int, int, int, int) override {}
  void Arc(int, int, int, int, int, int, int, int) override {}
  void FillRect(int, int, int, int) override {}
  void SetPen(TColor, int, TPenStyle) override {}
  void SetBrush(TColor, TBrushStyle) override {}
  void SetFont(const CanvasFont& font) override;
  const CanvasFont& Font() const override { return font_; }

  // The Qt font the canvas font resolves to.
  const QFont& QtFont() const { return qfont_; }

 protected:
  CanvasFont font_;
  QFont qfont_;
  std::optional<QFontMetrics> metrics_;
};

class QtReportCanvas : public QtMeasuringCanvas {
 public:
  // painter stays the caller's and must be active while the canvas draws.
  explicit QtReportCanvas(QPainter* painter);

  void TextOut(int x, int y, const AnsiString& text) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Polyline(const std::vector<ReportPoint>& points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void RoundRect(int left, int top, int right, int bottom, int rx, int ry) override;
  void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void SetPen(TColor colour, int width, TPenStyle style) override;
  void SetBrush(TColor colour, TBrushStyle style) override;

 private:
  QPainter* painter_;
  QPen pen_;
  QBrush brush_;
};

// The Qt font of a canvas font: the family as named (the report's classic
// names are substituted by installed fonts) at the font's pixel size.
QFont QtFontOf(const CanvasFont& font);
// 0x00BBGGRR as a QColor.
QColor QtColorOf(TColor colour);
