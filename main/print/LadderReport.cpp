// Ladder diagram pages and the mnemonic listing of a program unit, or of the
// networks selected in the active ladder editor.
#include <memory>

#include "editor/core/TTvSectionEdit.h"
#include "model/TTvPLC.h"
#include "platform/StringTable.h"
#include "print/PrintHost.h"
#include "print/TTvReportEx.h"
#include "print/core/LadderPages.h"
#include "print/core/MnemonicLines.h"

namespace {

constexpr int kLadderTitle = 6001;
constexpr int kMnemonicTitle = 6041;
// Compared with the item's Code: such an item takes its networks from the active editor instead of
// naming a unit by its caption.
constexpr uint16_t kSelectedNets = 2;

}  // namespace

// A PLC object set on the report takes precedence over the program's global one; one of the two
// must exist.
TTvPLC& TTvReportEx::Program() const { return Plc ? *Plc : *PLC; }

// Returns null when there is nothing to print, and title is then left as it was, so callers test
// the result before using the title.
TTvSection* TTvReportEx::UnitOf(TPrintListItem* item, int nameId, AnsiString& title) const {
  if (item->Code == kSelectedNets) {
    TTvSectionEdit* edit = nullptr;
    // A callback set on the report decides alone: if it returns null, the host is not asked.
    if (ActiveEdit) {
      edit = ActiveEdit();
    } else if (PrintHost* host = PrintForms()) {
      edit = host->ActiveEdit();
    }
    // An editor that is not in network selection mode has no selection to print, so it counts as
    // no unit.
    if (!edit || !edit->NetSelectMode || !edit->Section) return nullptr;
    title = LoadStr(nameId) + " - " + item->Caption + "[" + edit->Section->Name + "]";
    return edit->Section;
  }
  TTvSection* unit = Program().FindSection(item->Caption);
  if (unit) title = LoadStr(nameId) + " - " + unit->Name;
  return unit;
}

std::unique_ptr<LadderCellPainter> TTvReportEx::MakePainter() {
  TTvPrinter& p = *Printer;
  LadderMetrics m;
  m.s = int(p.Scale);
  m.W = CellWidth;
  m.H = CellHeight;
  m.T = CellTextHeight;
  m.Tc = CommentTextHeight;
  m.Wc = CommentTextWidth;
  m.P = CellInset;
  m.Gutter = GutterWidth;
  TTvPLC& plc = Program();
  LadderLookups lookups;
  // The lookups hold the PLC object by reference, so it must outlive the painter that is returned.
  lookups.locked = [&plc](const TTvNet& net) { return plc.IsNetLocked(net); };
  lookups.comment = [&plc](const AnsiString& text) {
    const TvDocInf* doc = plc.FindDoc(text);
    return doc ? doc->Comment : AnsiString();
  };
  auto painter = std::make_unique<LadderCellPainter>(m, ToCanvasFont(Fonts[0], (p.DpiX + p.DpiY) / 2),
                                                     (ItemOptions & kLadderElementComments) != 0, lookups);
  painter->canvas = p.GetCanvas();
  return painter;
}

bool TTvReportEx::DrawLadderCell(int r, const TTvNet& net, int band, int column, int row) {
  auto painter = MakePainter();
  LadderPage page(*painter);
  page.Lb = PageRect.left;
  page.Tb = PageRect.top;
  const ReportPoint at = page.CellOrigin(r, band, column, row);
  const bool drawn = painter->DrawCell(at.x, at.y, net, band, column, row);
  // Copied out because the painter is local and is gone when the method returns.
  CellGeometry = painter->Geometry;
  return drawn;
}

bool TTvReportEx::PrintLadder(TPrintListItem* item) {
  AnsiString title;
  TTvSection* unit = UnitOf(item, kLadderTitle, title);
  if (!unit) return false;
  PrintTitle(title);
  auto painter = MakePainter();
  LadderPage page(*painter);
  // The page bounds are read after the title is printed, the same order in which newPage returns
  // the top of a further page.
  page.Lb = PageRect.left;
  page.Tb = PageRect.top;
  page.Rb = PageRect.right;
  page.Bb = PageRect.bottom;
  PageColumns = page.Columns();
  PageRows = page.Rows();
  LadderFlow flow(page);
  flow.options = item->Options;
  flow.selectedOnly = item->Code == kSelectedNets;
  flow.layoutOnly = Printer->Measuring;
  // Called back from flow.Print. It uses title and painter by reference, which works because both
  // live until Print returns.
  flow.newPage = [&] {
    Printer->NewPage();
    StartPage();
    PrintTitle(title);
    // The painter holds on to a canvas, so it is given the printer's current one after each page
    // change.
    painter->canvas = Printer->GetCanvas();
    return PageRect.top;
  };
  flow.Print(*unit);
  return true;
}

bool TTvReportEx::PrintMnemonic(TPrintListItem* item) {
  AnsiString title;
  TTvSection* unit = UnitOf(item, kMnemonicTitle, title);
  if (!unit) return false;
  TTvPLC& plc = Program();
  TStringList lines;
  CollectMnemonics(
      *unit, item->Code == kSelectedNets, [&plc](const TTvNet& net) { return plc.IsNetLocked(net); }, lines);
  // A unit without mnemonic lines still prints its title and counts as a success.
  if (lines.Count() == 0) {
    PrintTitle(title);
    return true;
  }
  // LineSpacing is a percentage: a text height of 50 at 140 gives lines of 70. If not even one
  // such line fits on the page, the listing fails before printing.
  const int line = Printer->TextHeight("FUN") * item->LineSpacing / 100;
  if (PageRect.top + line > PageRect.bottom) return false;
  return PrintLines(item, &lines, Fonts[1], title);
}
