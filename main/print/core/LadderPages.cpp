/*
 * Lays a unit's comments and networks over page rows. LadderFlow keeps the next free row in r_;
 * for each block it calls MakeRoom, which starts a new page if needed, draws through LadderPage
 * and then advances r_. LadderPage turns row and column numbers into canvas coordinates and leaves
 * the cells to LadderCellPainter. A wide network on a page too narrow for it prints as two halves
 * joined by numbered marks. The layout-only pass takes the same MakeRoom steps, so its page breaks
 * match the printed ones.
 */
#include "print/core/LadderPages.h"

#include "editor/core/EditorCodes.h"
#include "platform/StringList.h"
#include "print/core/PageFormulas.h"

namespace {

constexpr TColor kUnitCommentBrush = 0xE0FFE0;
constexpr TColor kNetCommentBrush = 0xFFFFE0;
constexpr TColor kWhite = 0xFFFFFF;
constexpr uint8_t kWideNet = 0x20;
constexpr int kHalf = 11;

bool IsWide(const TTvNet& net) { return !net.Rows.empty() && (net.Rows[0].rowFlags & kWideNet); }

}  // namespace

// Zero while the cell width is unset, which avoids a division by zero. A body 1000 wide with a
// gutter of 100 and cells of 80 gives 900 / 80 = 11.
int LadderPage::Columns() const {
  const LadderMetrics& m = p_.Metrics();
  return m.W > 0 ? (Rb - Lb - m.Gutter) / m.W : 0;
}

int LadderPage::Rows() const {
  const LadderMetrics& m = p_.Metrics();
  return m.H > 0 ? (Bb - Tb) / m.H : 0;
}

ReportPoint LadderPage::CellOrigin(int r, int band, int column, int row) const {
  const LadderMetrics& m = p_.Metrics();
  // In an 11-column band column 13 lands two cells from the rail; in a 22-column band it stays at
  // 13.
  const int c = band == kHalf && column >= kHalf ? column - kHalf : column;
  return {Lb + m.Gutter + c * m.W, Tb + (r + row) * m.H};
}

void LadderPage::DrawNetLabel(int r, const TTvNet& net, uint16_t options, bool mainUnit, int index) {
  ReportCanvas& c = *p_.canvas;
  const LadderMetrics& m = p_.Metrics();
  const int s = m.s;
  p_.UseFont(true, p_.LadderFont().Color);
  c.SetPen(0x000000, s, TPenStyle::psSolid);
  c.SetBrush(kWhite, TBrushStyle::bsSolid);
  // Ends 6 * s before the rail, clear of the second line that DrawLeftRail puts 4 * s before it.
  const int left = Lb, right = Lb + m.Gutter - 6 * s, top = Tb + r * m.H + m.T / 2;
  const AnsiString label = Format("N%04d", index);
  if (options & kLadderStepNumbers) {
    const int bottom = top + m.T + 2 * s, mid = (top + bottom) / 2;
    c.Rectangle(left, top, right, bottom);
    p_.Text(label, 0, left, top, right, mid);
    // The mask drops the top bit: 0x8005 prints as 0005.
    p_.Text(Format(mainUnit ? "%04dM" : "%04dS", net.MneStart & 0x7FFF), 0, left, mid, right, bottom);
  } else {
    const int bottom = top + m.T / 2 + 2 * s;
    c.Rectangle(left, top, right, bottom);
    p_.Text(label, 0, left, top, right, bottom);
  }
  DrawLeftRail(r, net.RowCount, mainUnit);
}

void LadderPage::DrawLeftRail(int r, int m, bool mainUnit) {
  ReportCanvas& c = *p_.canvas;
  const LadderMetrics& lm = p_.Metrics();
  c.SetPen(0x000000, lm.s, TPenStyle::psSolid);
  const int x = Lb + lm.Gutter, top = Tb + r * lm.H, bottom = Tb + (r + m) * lm.H;
  c.Line(x, top, x, bottom);
  if (!mainUnit) c.Line(x - 4 * lm.s, top, x - 4 * lm.s, bottom);
}

bool LadderPage::DrawCommentBox(int r, int n, bool unitComment, const AnsiString& text) {
  if (text.empty()) return false;
  ReportCanvas& c = *p_.canvas;
  const LadderMetrics& m = p_.Metrics();
  c.SetPen(0x000000, m.s, TPenStyle::psSolid);
  c.SetBrush(unitComment ? kUnitCommentBrush : kNetCommentBrush, TBrushStyle::bsSolid);
  const ReportRect box{Lb + m.Gutter, Tb + r * m.H, Lb + m.Gutter + kHalf * m.W + m.s,
                       Tb + (r + n) * m.H + m.s};
  c.Rectangle(box.left, box.top, box.right, box.bottom);
  p_.UseFont(true, kLadderPurple);
  TStringList lines;
  lines.SetText(text);
  for (int i = 0; i < lines.Count(); ++i) {
    const ReportPoint at = SpreadLineOrigin(i, lines.Count(), box, float(m.s));
    c.TextOut(at.x, at.y, lines[i]);
  }
  return true;
}

void LadderPage::DrawLinkMark(int r, int number, bool atLeft) {
  ReportCanvas& c = *p_.canvas;
  const LadderMetrics& m = p_.Metrics();
  const int s = m.s;
  p_.UseFont(true, p_.LadderFont().Color);
  c.SetPen(0x000000, s, TPenStyle::psSolid);
  const int top = Tb + r * m.H + m.T / 2, bottom = top + m.T / 2 + 2 * s;
  const int left = atLeft ? Lb + m.Gutter - 5 * s - m.W / 2 : Lb + m.Gutter + kHalf * m.W + 5 * s;
  c.RoundRect(left, top, left + m.W / 2, bottom, 4 * s, 4 * s);
  p_.Text(Format("%02d", number), 0, left, top, left + m.W / 2, bottom);
}

int LadderFlow::CommentRows(uint16_t stored) const {
  // Rounds up: 5 stored rows take 3 when element comments are on.
  return (options & kLadderElementComments) ? (stored + 1) / 2 : stored;
}

void LadderFlow::MakeRoom(int n) {
  // The last row stays free: with 10 rows and r_ = 4, a block of 5 still fits but one of 6 moves
  // to a new page. Blocks are not divided, and rows_ keeps the value Print took from the first
  // page.
  if (r_ + n < rows_) return;
  page.Tb = newPage();
  r_ = 0;
}

void LadderFlow::Print(const TTvSection& unit) {
  LadderCellPainter& p = *page.painter();
  // The counting pass needs a canvas too.
  if (!p.canvas) return;
  p.canvas->SetPen(0x000000, p.Metrics().s, TPenStyle::psSolid);
  const int band = page.Columns() >= 2 * kHalf ? 2 * kHalf : kHalf;
  rows_ = page.Rows();
  r_ = 0;
  if (options & kLadderUnitComment) {
    const int n = CommentRows(unit.CommentRows);
    MakeRoom(n);
    // The rows are used up even when the text is empty and no box is drawn.
    if (!layoutOnly) page.DrawCommentBox(r_, n, true, unit.Comment);
    r_ += n;
  }
  for (size_t i = 0; i < unit.Nets.size(); ++i) {
    const TTvNet& net = *unit.Nets[i];
    if (p.Locked(net)) continue;
    if (net.Length == 0) continue;  // an empty network draws nothing, those after it do
    if (selectedOnly && !net.EditFlags[efSelected]) continue;
    // The index counts skipped networks too, so labels keep their place in the unit.
    PrintNet(unit, net, int(i), band);
  }
}

void LadderFlow::PrintNet(const TTvSection& unit, const TTvNet& net, int index, int band) {
  LadderCellPainter& p = *page.painter();
  if (options & kLadderNetComments) {
    const int n = CommentRows(net.CommentRows);
    // Comment and network ask for room separately, so a page break may fall between them.
    MakeRoom(n);
    if (!layoutOnly) page.DrawCommentBox(r_, n, false, net.Comment);
    r_ += n;
  }
  const int m = net.RowCount;
  const bool split = band == kHalf && IsWide(net);
  MakeRoom(m);
  if (layoutOnly) {
    r_ += m;
    if (split) {
      MakeRoom(m);
      r_ += m;
    }
    return;
  }
  page.DrawNetLabel(r_, net, options, unit.IsMain, index);
  for (int k = 0; k < m; ++k) {
    for (int c = 0; c < band; ++c) {
      const ReportPoint at = page.CellOrigin(r_, band, c, k);
      p.DrawCell(at.x, at.y, net, band, c, k);
    }
    if (split) page.DrawLinkMark(r_ + k, k + 1, false);
  }
  r_ += m;
  if (!split) return;
  MakeRoom(m);
  page.DrawLeftRail(r_, m, unit.IsMain);
  for (int k = 0; k < m; ++k) {
    page.DrawLinkMark(r_ + k, k + 1, true);
    for (int c = kHalf; c < 2 * kHalf; ++c) {
      // Passing the 11-column band makes CellOrigin place column 11 at the rail again.
      const ReportPoint at = page.CellOrigin(r_, kHalf, c, k);
      p.DrawCell(at.x, at.y, net, kHalf, c, k);
    }
  }
  r_ += m;
}
