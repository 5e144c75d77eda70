/*
 * Paints lines of text in a shadowed box, either as plain wrapped text or as mark-up with styles
 * and alignment. The raw lines are kept in GBK; in mark-up mode Parse splits them into display
 * lines with a parallel list of alignments, and painting reads only those two lists. Each line is
 * converted to UTF-8 to be measured, wrapped and drawn. Styles travel in the painter's font:
 * drawing a line leaves its last style there for the next, while measuring puts the font back.
 * Rows are drawn from the top until one would reach the bottom of the text area.
 */
#include "editor/dialogs/THintBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "editor/core/dialogs/HintMarkup.h"
#include "editor/core/dialogs/HintWrap.h"
#include "platform/Gbk.h"

namespace {

constexpr int kTextInset = 4;  // text area inside the box's left and top edges

// The text area: left and top inclusive, right and bottom exclusive.
struct TextArea {
  int left, top, right, bottom;
};

// The size is passed along because the view may be a piece of a longer string, with no terminator
// at its end.
QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

uint8_t StyleOf(const QFont& f) {
  return uint8_t((f.bold() ? hsBold : 0) | (f.italic() ? hsItalic : 0) | (f.underline() ? hsUnderline : 0) |
                 (f.strikeOut() ? hsStrike : 0));
}

void SetStyle(QPainter& canvas, uint8_t style) {
  QFont f = canvas.font();
  f.setBold(style & hsBold);
  f.setItalic(style & hsItalic);
  f.setUnderline(style & hsUnderline);
  f.setStrikeOut(style & hsStrike);
  canvas.setFont(f);
}

}  // namespace

// The box colour is taken from the palette once, here; later palette changes don't alter it.
THintBox::THintBox(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::ToolTipBase)), shadowColor_(0x80, 0x80, 0x80) {
  resize(200, 200);
}

THintBox::~THintBox() = default;

void THintBox::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void THintBox::SetShadowColor(const QColor& color) {
  if (color == shadowColor_) return;
  shadowColor_ = color;
  update();
}

void THintBox::SetHintBox(bool on) {
  if (on == drawHintBox_) return;
  drawHintBox_ = on;
  update();
}

void THintBox::SetShadowSize(int size) {
  if (size == shadowSize_ || size < 0) return;
  // The widget grows by the difference, so the box itself keeps its size: going from 4 to 10 turns
  // a width of 200 into 206, and the face stays 196 wide.
  const int grow = size - shadowSize_;
  resize(width() + grow, height() + grow);
  shadowSize_ = size;
  update();
}

void THintBox::SetHTMLFormatting(bool on) {
  if (on == htmlFormatting_) return;
  htmlFormatting_ = on;
  // Parsed lines aren't kept up to date while mark-up is off, so they are rebuilt when it comes
  // on.
  if (on) Parse();
  update();
}

void THintBox::SetLines(const TStrings& lines) {
  // The own list is emptied before lines is read, so lines must be a different list from Lines().
  lines_.Clear();
  for (int i = 0; i < lines.Count(); ++i) lines_.AddObject(lines[i], lines.Objects(i));
  if (htmlFormatting_) Parse();
  update();
}

void THintBox::Update() {
  if (htmlFormatting_) Parse();
  update();
}

bool THintBox::OnlyContainsTags(const AnsiString& line) { return HintOnlyTags(line); }

void THintBox::Parse() {
  if (!parsedLines_) parsedLines_ = std::make_unique<TStringList>();
  if (!lineAlign_) lineAlign_ = std::make_unique<std::vector<uint8_t>>();
  parsedLines_->Clear();
  lineAlign_->clear();
  for (int i = 0; i < lines_.Count(); ++i) ParseLine(lines_[i]);
}

// Makes the two lists when needed, so it also works before any Parse. Text and alignment are added
// in pairs, which keeps both lists at equal length and index.
void THintBox::ParseLine(const AnsiString& line) {
  if (!parsedLines_) parsedLines_ = std::make_unique<TStringList>();
  if (!lineAlign_) lineAlign_ = std::make_unique<std::vector<uint8_t>>();
  std::vector<HintDisplayLine> display;
  ParseHintLine(line, display);
  for (const HintDisplayLine& d : display) {
    parsedLines_->Add(d.text);
    lineAlign_->push_back(d.align);
  }
}

int THintBox::FindNext(const AnsiString& text, const AnsiString& pattern, int start) {
  return HintFindNext(text, pattern, start);
}

QSize THintBox::TextExtentEx(QPainter& canvas, const AnsiString& line) {
  return Extent(canvas, GbkToUtf8(line));
}

void THintBox::TextOutEx(QPainter& canvas, int x, int y, const AnsiString& line) {
  TextOut(canvas, x, y, GbkToUtf8(line));
}

QSize THintBox::Extent(QPainter& canvas, std::string_view utf8) {
  // The font's style is saved and restored, so a line can be measured before it is drawn without
  // its tags acting twice.
  const uint8_t kept = StyleOf(canvas.font());
  uint8_t style = kept;
  int width = 0, height = 0;
  for (const HintRun& run : HintStyleRuns(utf8, style)) {
    SetStyle(canvas, run.style);
    const QFontMetrics fm(canvas.font());
    width += fm.horizontalAdvance(Utf8(run.text));
    // The tallest run sets the height, since bold or italic runs may have other metrics than plain
    // ones.
    height = std::max(height, fm.height());
  }
  SetStyle(canvas, kept);
  return {width, height};
}

void THintBox::TextOut(QPainter& canvas, int x, int y, std::string_view utf8) {
  uint8_t style = StyleOf(canvas.font());
  int drawn = 0;
  for (const HintRun& run : HintStyleRuns(utf8, style)) {
    SetStyle(canvas, run.style);
    const QFontMetrics fm(canvas.font());
    const QString text = Utf8(run.text);
    // drawText takes the baseline, so the ascent turns the top edge y into it.
    if (!text.isEmpty()) canvas.drawText(x + drawn, y + fm.ascent(), text);
    drawn += fm.horizontalAdvance(text);
  }
  // HintStyleRuns leaves the line's final style in style, so a tag at the very end, with no text
  // after it, still acts on the following lines.
  SetStyle(canvas, style);
}

void THintBox::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  Paint(canvas);
}

void THintBox::Paint(QPainter& canvas) {
  // Starts every paint from the widget's own font, without styles left by an earlier one.
  canvas.setFont(font());
  if (htmlFormatting_)
    DrawBoxEx(canvas);
  else
    DrawBox(canvas);
}

QRect THintBox::DrawFrame(QPainter& canvas) {
  const int w = width(), h = height(), s = shadowSize_;
  QRect area(0, 0, w, h);
  if (drawHintBox_) {
    // Reaches past the widget by s on the right and bottom, where it is clipped; the face drawn
    // next leaves only a strip of s pixels visible.
    canvas.fillRect(QRect(s, s, w, h), shadowColor_);
    // Filled and outlined from the top left corner to the bottom right less
    // the shadow (right and bottom edges exclusive).
    canvas.setPen(Qt::black);
    canvas.setBrush(color_);
    // A one-pixel outline makes drawRect cover one pixel more each way: at width 200 and shadow 4
    // the rectangle is 195 wide and covers 196 pixels.
    canvas.drawRect(QRect(0, 0, w - s - 1, h - s - 1));
    area = QRect(QPoint(kTextInset, kTextInset), QPoint(w - s - 1, h - s - 1));
  }
  canvas.setPen(palette().color(QPalette::WindowText));
  canvas.setBrush(Qt::NoBrush);
  return area;
}

void THintBox::DrawBox(QPainter& canvas) {
  const QRect r = DrawFrame(canvas);
  const TextArea a{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  if (lines_.Count() == 0) return;
  // At width 200 and shadow 4 with the box on, the area runs from 4 to 196, and 188 pixels remain
  // for a row.
  const int usable = a.right - a.left - shadowSize_;
  const QFontMetrics fm(canvas.font());
  const int height = fm.height();
  const HintMeasure measure = [&fm](std::string_view piece) { return fm.horizontalAdvance(Utf8(piece)); };
  int row = 0;
  for (int i = 0; i < lines_.Count(); ++i) {
    const std::string utf8 = GbkToUtf8(lines_[i]);
    for (const HintRow& r : WrapHintLine(utf8, usable, measure)) {
      // Stops before a row that would touch the bottom edge. With a top of 4, a bottom of 196 and
      // rows of 16, the twelfth ends at 196 and is left out, so eleven are drawn.
      if ((row + 1) * height + a.top >= a.bottom) return;
      const QString piece = Utf8(std::string_view(utf8).substr(r.start, r.length));
      canvas.drawText(a.left, row * height + a.top + fm.ascent(), piece);
      ++row;
    }
  }
}

void THintBox::DrawBoxEx(QPainter& canvas) {
  // Covers a box painted before any parse; entries changed later through Lines() don't show until
  // Update.
  if (!parsedLines_) Parse();
  const QRect r = DrawFrame(canvas);
  const TextArea a{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  const int usable = a.right - a.left - shadowSize_;
  const int span = a.right - a.left;
  SetStyle(canvas, 0);  // mark-up starts plain whatever the font's style
  int row = 0;
  for (int i = 0; i < parsedLines_->Count(); ++i) {
    const AnsiString& line = (*parsedLines_)[i];
    const uint8_t align = size_t(i) < lineAlign_->size() ? (*lineAlign_)[size_t(i)] : uint8_t(haLeft);
    const std::string utf8 = GbkToUtf8(line);
    if (utf8.empty()) {
      // An empty display line still takes up a row, which makes a blank line.
      ++row;
      continue;
    }
    if (OnlyContainsTags(line)) {
      // Takes no row; only its style changes act on the lines after it.
      uint8_t style = StyleOf(canvas.font());
      HintStyleRuns(utf8, style);
      SetStyle(canvas, style);
      continue;
    }
    // One row for the whole line, replaced by wrapped rows only when the styled text is too wide.
    std::vector<HintRow> rows{{0, utf8.size()}};
    if (Extent(canvas, utf8).width() > usable) {
      const QFontMetrics fm(canvas.font());
      rows = WrapHintLine(utf8, usable, [&fm](std::string_view p) { return fm.horizontalAdvance(Utf8(p)); });
    }
    for (const HintRow& rw : rows) {
      const std::string_view piece = std::string_view(utf8).substr(rw.start, rw.length);
      const QSize size = Extent(canvas, piece);
      int x = a.left;
      // With the area from 4 to 196 and a row 92 wide, centring gives 4 + 50 - 4 = 50, and right
      // alignment 196 - 92 - 4 = 100.
      if (align == haCenter) x = a.left + (span - size.width()) / 2 - kTextInset;
      if (align == haRight) x = a.right - size.width() - kTextInset;
      if ((row + 1) * size.height() + a.top >= a.bottom) return;
      // The style left by this piece carries on into the next wrapped row, so a tag opened before
      // the break still acts after it.
      TextOut(canvas, x, row * size.height() + a.top, piece);
      ++row;
    }
  }
}
