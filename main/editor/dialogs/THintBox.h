#pragma once
// THintBox: a small box with a drop shadow and lines of text inside it,
// word-wrapped to the box width. In mark-up mode the lines may carry style
// tags (<B> <I> <U> <STRIKE> and their closing forms) and line tags (<BR>,
// <CENTER>, <RIGHT>, </CENTER>, </RIGHT>) that split a line into left-aligned,
// centred or right-aligned display lines. The text is drawn in the palette's
// WindowText colour with the widget's font.
//
// Without the box (DrawHintBox false) nothing but the text is painted: the
// widget has no background of its own, so its parent shows and repaints
// behind it.
#include <QColor>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

class QPainter;

class THintBox : public QWidget {
 public:
  // 200 x 200, tooltip background, grey shadow of 4 pixels, mark-up mode and box on.
  explicit THintBox(QWidget* parent = nullptr);
  ~THintBox() override;

  // Each setter repaints after a change.
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  QColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(const QColor& color);
  bool DrawHintBox() const { return drawHintBox_; }
  void SetHintBox(bool on);
  int ShadowSize() const { return shadowSize_; }
  // Ignored when negative or unchanged; else the widget grows (or shrinks) by
  // the difference in both directions.
  void SetShadowSize(int size);
  bool HTMLFormatting() const { return htmlFormatting_; }
  // Switching mark-up on parses the lines.
  void SetHTMLFormatting(bool on);

  // The raw text, one entry per line (GBK). Changing it entry by entry doesn't
  // parse; call Update afterwards.
  TStringList& Lines() { return lines_; }
  const TStringList& Lines() const { return lines_; }
  // Copies lines, parses them in mark-up mode, repaints.
  void SetLines(const TStrings& lines);
  // The display lines of mark-up mode and their alignments (0 left, 1 centre,
  // 2 right); null until the first parse.
  const TStringList* ParsedLines() const { return parsedLines_.get(); }
  const std::vector<uint8_t>* LineAlign() const { return lineAlign_.get(); }

  // Parses the lines in mark-up mode, then repaints.
  virtual void Update();
  // True when line is made of tags alone, at least one of them a style tag.
  virtual bool OnlyContainsTags(const AnsiString& line);
  // Rebuilds the display lines from all lines.
  virtual void Parse();
  // Appends the display lines of one raw line.
  virtual void ParseLine(const AnsiString& line);
  // The 1-based position of pattern in text at or after start; 0 when none.
  static int FindNext(const AnsiString& text, const AnsiString& pattern, int start);

  // Size of a line drawn with its style tags in canvas's font; the font's
  // style is left as it was.
  QSize TextExtentEx(QPainter& canvas, const AnsiString& line);
  // Draws a line with its style tags at x, y (top left); the style of its
  // last tag stays in canvas's font for the lines after it.
  void TextOutEx(QPainter& canvas, int x, int y, const AnsiString& line);

 protected:
  void paintEvent(QPaintEvent* event) override;
  virtual void Paint(QPainter& canvas);

 private:
  // Draws the box and shadow when on; returns the text area.
  QRect DrawFrame(QPainter& canvas);
  void DrawBox(QPainter& canvas);
  void DrawBoxEx(QPainter& canvas);
  QSize Extent(QPainter& canvas, std::string_view utf8);
  void TextOut(QPainter& canvas, int x, int y, std::string_view utf8);

  QColor color_;
  QColor shadowColor_;
  int shadowSize_ = 4;
  bool htmlFormatting_ = true;
  bool drawHintBox_ = true;
  TStringList lines_;
  std::unique_ptr<TStringList> parsedLines_;
  std::unique_ptr<std::vector<uint8_t>> lineAlign_;
};
