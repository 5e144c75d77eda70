#include "SeqEditorView.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <optional>

#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "editor/core/TTvSectionEdit.h"
#include "frame/TQuillon.h"
#include "tvwin/PaintPanel.h"

namespace sequences {

namespace {

const std::vector<std::string> kCellKeys = {"C-C", "C-C", "C-X", "C-V", "C-V", "C-V", "Del", "Del"};

int Number(const std::vector<std::string>& words, size_t i) {
  return i < words.size() ? std::atoi(words[i].c_str()) : 0;
}

// The networks a cell step chooses among: those up to the last with code and
// the one after it.
int ChoosableNets(const TTvSection& unit) {
  int last = -1;
  for (size_t i = 0; i < unit.Nets.size(); ++i)
    if (unit.Nets[i]->Length > 0) last = int(i);
  return std::min(int(unit.Nets.size()), last + 2);
}

// The display line of row `row` of network `net`; -1 when it shows none
// (a network locked from view).
int LineOf(const TTvSectionEdit& e, int net, int row) {
  const TTvNet* wanted = e.Section->Nets[size_t(net)].get();
  for (int line = 0; line < e.TotalLines; ++line) {
    int column = 0, at = 0, first = 0;
    bool comment = false;
    if (e.NetAtLineEx(0, line, column, at, first, comment) == wanted && !comment)
      return first + std::min(row, int(wanted->RowCount) - 1);
  }
  return -1;
}

// Scrolls line into the panel as a user drags the scroll bar; the point of
// cell (column, line) in the panel, or none when the window went away while
// the scrolling's events ran.
std::optional<QPoint> ShowCell(const QPointer<TFormLadderEdit>& w, int column, int line) {
  const TTvEditConfig& c = EditConfig;
  const int height = w->TvPaintPanel->height();
  const int top = line * c.CellHeight;
  QScrollBar& bar = *w->ScrollBarV;
  if (top < bar.value() || top + c.CellHeight > bar.value() + height)
    bar.setValue(std::max(0, top - height / 3));
  QCoreApplication::processEvents();
  if (w.isNull()) return std::nullopt;
  return QPoint(c.LeftMargin + column * c.CellWidth + c.CellWidth / 2 - w->ScrollBarH->value(),
                top + c.CellHeight / 2 - w->ScrollBarV->value());
}

}  // namespace

TFormLadderEdit* StepEditor() {
  if (Quillon == nullptr) return nullptr;
  TTvSectionList& list = Quillon->SectionList();
  TFormLadderEdit* w = list.GetActiveEdit();
  return w != nullptr ? w : (list.Windows.empty() ? nullptr : list.Windows.front());
}

QPoint ClickPoint(const TFormLadderEdit& w, int column, int row) {
  const TTvEditConfig& c = EditConfig;
  return w.TvPaintPanel->contentsRect().topLeft() +
         QPoint(c.LeftMargin + column * c.CellWidth + c.CellWidth / 2, row * c.CellHeight + c.CellHeight / 2);
}

int NetIndexAt(const TFormLadderEdit& w, QPoint at) {
  const TTvSectionEdit* e = w.CurEdit;
  if (e == nullptr || e->Section == nullptr) return -1;
  const int pixels = at.y() + w.ScrollBarV->value();
  if (pixels < 0) return -1;
  int column = 0, row = 0;
  const TTvNet* net = e->NetAtLine(0, pixels / EditConfig.CellHeight, column, row);
  const auto& nets = e->Section->Nets;
  for (size_t i = 0; i < nets.size(); ++i)
    if (nets[i].get() == net) return int(i);
  return -1;
}

std::vector<std::string> MakeCellWords(Rng& rng) {
  std::vector<std::string> w = {std::to_string(rng.Below(64)), std::to_string(rng.Below(4)),
                                std::to_string(rng.Below(8)), rng.Pick(kCellKeys)};
  if (w[3] != "C-V" && rng.Percent(40)) {
    w.push_back(std::to_string(rng.Below(4)));
    w.push_back(std::to_string(rng.Below(8)));
  }
  return w;
}

int CellStepNet(const std::vector<std::string>& words) {
  const TFormLadderEdit* w = StepEditor();
  if (w == nullptr || w->CurEdit == nullptr || w->CurEdit->Section == nullptr) return -1;
  const int nets = ChoosableNets(*w->CurEdit->Section);
  return nets > 0 ? Number(words, 0) % nets : -1;
}

std::string RunCellStep(const std::vector<std::string>& words) {
  TFormLadderEdit* w = StepEditor();
  const int net = CellStepNet(words);
  if (w == nullptr || net < 0 || words.size() < 4) return "no network";
  const int line = LineOf(*w->CurEdit, net, Number(words, 1));
  if (line < 0) return "network not shown";
  const int rows = w->CurEdit->Section->Nets[size_t(net)]->RowCount;
  // Events run while the cell scrolls into view: the window may close then.
  const QPointer<TFormLadderEdit> window(w);
  const std::optional<QPoint> cell = ShowCell(window, Number(words, 2), line);
  if (!cell) return "window closed";
  QTest::mouseClick(w->TvPaintPanel, Qt::LeftButton, {}, *cell);
  if (window.isNull()) return "window closed";
  // The click may have run a command that took the window's unit away.
  if (w->CurEdit == nullptr) return "no network";
  if (words.size() >= 6) {
    // The block's other corner, in the same network.
    const int other = LineOf(*w->CurEdit, net, Number(words, 4));
    const std::optional<QPoint> corner =
        other >= 0 ? ShowCell(window, Number(words, 5), other) : std::nullopt;
    if (window.isNull()) return "window closed";
    if (corner) QTest::mouseClick(w->TvPaintPanel, Qt::LeftButton, Qt::ShiftModifier, *corner);
    if (window.isNull()) return "window closed";
  }
  const std::string& key = words[3];
  QWidget* panel = w->TvPaintPanel;
  if (key == "C-C")
    QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
  else if (key == "C-X")
    QTest::keyClick(panel, Qt::Key_X, Qt::ControlModifier);
  else if (key == "C-V")
    QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
  else
    QTest::keyClick(panel, Qt::Key_Delete);
  return "network " + std::to_string(net) + " of " + std::to_string(rows) + " rows";
}

}  // namespace sequences
