// The I/O numbering branch of the project tree: the project's and the PLC's
// module lines, their range children, and the marks of a comparison.
#include <QTreeWidget>
#include <cstring>

#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "frame/core/ModuleLines.h"
#include "hardware/core/ModuleDatabase.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"

namespace {

constexpr int kProjectList = 22, kPlcList = 23, kIONode = 6;
// A node's image is also its state: the marking methods read it back through ImageOf to decide
// what they may change, so two states must not share a number.
constexpr int kMainUnitImage = 75, kModuleImage = 76, kListImage = 77, kDiffersImage = 79;
constexpr int kNewerOSImage = 80, kUnknownImage = 81, kUnknownPLCImage = 82;
// Indexed by the Kind of a module range, which must therefore stay within 0 to 3.
constexpr int kRangeImages[] = {71, 72, 73, 74};

// A prefix longer than s doesn't match; an empty prefix matches everything.
bool StartsWith(const AnsiString& s, const AnsiString& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

AnsiString Caption(const QTreeWidgetItem* node) { return ToGbk(node->text(0)); }

// The lowest OS version word a module needs, 0 when the database has none.
uint16_t ModuleMinOS(const AnsiString& name) {
  for (const auto& m : Modules.AllModules)
    if (m->Name == name) return m->MinOS;
  return 0;
}

bool KnownToOem(const AnsiString& name) { return Modules.IndexOfOEMName(name) != -1; }

}  // namespace

// Adds one line to the project's or the PLC's list, with its ranges as children. Nothing happens
// on an empty tree, an empty line or a missing list node. The main unit has to be added first,
// because boards are hung under child 0 and the comparison and marking methods take child 0 for
// the main unit.
void TFormDockProjView::AddModuleNode(bool plcList, bool mainUnit, const AnsiString& line) {
  if (TreeView->topLevelItemCount() == 0 || line.empty()) return;
  QTreeWidgetItem* list = FindFixedNode(plcList ? kPlcList : kProjectList);
  if (!list) return;
  const TNamingTable& naming = Quillon->Naming;
  TModuleLine parsed = ParseModuleLine(line);
  AnsiString caption = parsed.Caption;
  const int oem = naming.Oem.Number;
  if (naming.Oem.Active && (oem == 2 || oem == 6) && !mainUnit && !plcList &&
      !KnownToOem(ModuleNameOf(caption)))
    caption += " (not support)";
  bool newerOS = false;
  const size_t dot = caption.find('.'), colon = caption.find(':');
  // The dot must come before the colon. A caption without a colon qualifies too, since npos is
  // larger than any index.
  if (plcList && !mainUnit && dot != AnsiString::npos && dot < colon) {
    const uint16_t needed = ModuleMinOS(ModuleNameOf(caption));
    // A module missing from the database needs 0 and so never counts as newer. With 0x0210 needed
    // and a CPU type of 0x0200, the caption gains " (v2.10) ": the high byte is printed in
    // decimal, the low one in hex.
    if (needed > PLC->Host().link->CPUType()) {
      caption += Format(" (v%d.%02x) ", needed >> 8, needed & 0xFF);
      newerOS = true;
    }
  }
  QTreeWidgetItem* parent = list;
  int at = -1;  // appended
  for (const AnsiString& board : naming.BoardNames())
    if (!mainUnit && StartsWith(caption, board) && list->childCount() > 0) {
      // A board becomes the first child of the main unit, ahead of its ranges. CompareModuleLists
      // and MarkUnknownModules rely on this when they take child 0 of a unit with more than two
      // children for the board.
      parent = list->child(0);
      at = 0;
      break;
    }
  const int image = mainUnit ? kMainUnitImage : newerOS ? kNewerOSImage : kModuleImage;
  QTreeWidgetItem* node = MakeNode(caption, image);
  if (at < 0)
    parent->addChild(node);
  else
    parent->insertChild(at, node);
  for (const TModuleRange& r : parsed.Ranges) node->addChild(MakeNode(r.Text, kRangeImages[r.Kind]));
}

void TFormDockProjView::ClearModuleNodes(bool plcList) {
  if (QTreeWidgetItem* list = FindFixedNode(plcList ? kPlcList : kProjectList)) {
    // takeChildren only detaches the nodes, so they have to be deleted here; each takes its own
    // ranges along.
    qDeleteAll(list->takeChildren());
    list->setExpanded(true);
  }
}

void TFormDockProjView::SelectModuleList(bool plcList) {
  if (QTreeWidgetItem* list = FindFixedNode(plcList ? kPlcList : kProjectList)) {
    TreeView->setCurrentItem(list);
    list->setExpanded(true);
  }
}

bool TFormDockProjView::HasProjectModules() const {
  const QTreeWidgetItem* list = FindFixedNode(kProjectList);
  return list && list->childCount() > 0;
}

void TFormDockProjView::MarkModule(QTreeWidgetItem* node, bool mark) {
  if (mark && node) SetImage(node, kDiffersImage);
}

// Compares the lists position by position, so the same modules in another order count as
// different. Marks go on the project's nodes only, and only when mark is set. If a list node is
// missing or the PLC's list is empty, it returns false and leaves analogDifference as the caller
// had it.
bool TFormDockProjView::CompareModuleLists(bool mark, bool& analogDifference) {
  QTreeWidgetItem* p = FindFixedNode(kProjectList);
  QTreeWidgetItem* l = FindFixedNode(kPlcList);
  if (!p || !l) return false;
  const int nP = p->childCount(), nL = l->childCount();
  if (nL == 0) return false;
  analogDifference = false;
  // Unequal counts are a difference in themselves, which covers surplus PLC modules that have no
  // project node to mark.
  bool differs = nP != nL;
  auto analog = [](const QTreeWidgetItem* node) {
    const AnsiString c = Caption(node);
    return IsAnalogModuleText(c.c_str(), int(c.size()));
  };
  for (int i = 0; i < nP; ++i) {
    QTreeWidgetItem* pi = p->child(i);
    if (i == 0) {
      QTreeWidgetItem* li = l->child(0);
      // Two children or fewer means no board. The main units' own captions are not compared, only
      // whether each has a board and whether the boards' texts agree.
      if (pi->childCount() <= 2 && li->childCount() <= 2) continue;
      if (pi->childCount() < 3) {
        differs = true;
        MarkModule(pi, mark);
      } else if (li->childCount() < 3 || pi->child(0)->text(0) != li->child(0)->text(0)) {
        differs = true;
        MarkModule(pi, mark);
        MarkModule(pi->child(0), mark);
      }
    } else if (i < nL) {
      const AnsiString lc = Caption(l->child(i));
      const size_t colon = lc.find(':');
      // Only the text up to and including the PLC caption's colon counts: for "A.B:1", n is 4 and
      // "A.B:" is compared. This keeps whatever follows the colon from making a difference.
      const size_t n = colon == AnsiString::npos ? lc.size() : colon + 1;
      if (Caption(pi).compare(0, n, lc, 0, n) != 0) {
        MarkModule(pi, mark);
        differs = true;
        if (analog(pi) || analog(l->child(i))) analogDifference = true;
      }
    } else {
      MarkModule(pi, mark);
      differs = true;
      if (analog(pi)) analogDifference = true;
    }
  }
  for (int i = nP; i < nL; ++i)
    if (analog(l->child(i))) analogDifference = true;
  if (mark) {
    const int before = ImageOf(p);
    SetImage(p, differs ? kDiffersImage : kListImage);
    // The I/O branch is brought into view on a difference, or when this run changes the list's
    // image, as when an earlier difference is gone. An unchanged match leaves the user's selection
    // alone.
    if (differs || ImageOf(p) != before)
      if (QTreeWidgetItem* io = FindFixedNode(kIONode)) {
        TreeView->setCurrentItem(io);
        io->setExpanded(true);
      }
  }
  return differs;
}

// Only nodes still showing their plain image are changed, so a mark for a difference or a newer OS
// is kept. The main unit's name is cut at a different character in each list, hence the mainEnd
// argument.
void TFormDockProjView::MarkUnknownModules(bool withPLCList) {
  auto markList = [this](QTreeWidgetItem* list, char mainEnd, int mainMark, int moduleMark) {
    if (!list || list->childCount() == 0) return;
    QTreeWidgetItem* main = list->child(0);
    if (ImageOf(main) == kMainUnitImage && !KnownToOem(ModuleNameOf(Caption(main), mainEnd)))
      SetImage(main, mainMark);
    if (main->childCount() > 2) {
      QTreeWidgetItem* board = main->child(0);
      if (ImageOf(board) == kModuleImage && !KnownToOem(ModuleNameOf(Caption(board))))
        SetImage(board, kUnknownImage);
    }
    for (int i = 1; i < list->childCount(); ++i) {
      QTreeWidgetItem* m = list->child(i);
      if (ImageOf(m) == kModuleImage && !KnownToOem(ModuleNameOf(Caption(m)))) SetImage(m, moduleMark);
    }
  };
  markList(FindFixedNode(kProjectList), ':', kUnknownImage, kUnknownImage);
  if (withPLCList) markList(FindFixedNode(kPlcList), '(', kUnknownPLCImage, kUnknownPLCImage);
}

void TFormDockProjView::ResetProjectModulesMark() {
  if (QTreeWidgetItem* list = FindFixedNode(kProjectList)) SetImage(list, kListImage);
}

// Relies on the images AddModuleNode has set, so the PLC's list must be filled first. One module
// needing a newer OS is enough to mark the list.
void TFormDockProjView::MarkPLCModulesVersion() {
  QTreeWidgetItem* list = FindFixedNode(kPlcList);
  if (!list) return;
  for (int i = 0; i < list->childCount(); ++i)
    if (ImageOf(list->child(i)) == kNewerOSImage) {
      SetImage(list, kNewerOSImage);
      return;
    }
}

// Looks for a special module name directly after any dot, so with "AB" in the table both "1.AB:x"
// and "1.ABC" match. Comparison is by bytes and case-sensitive.
bool TFormDockProjView::IsAnalogModuleText(const char* text, int length) {
  if (!Quillon) return false;
  for (int i = 0; i < length; ++i) {
    if (text[i] != '.') continue;
    const char* after = text + i + 1;
    const size_t room = size_t(length - i - 1);
    for (const auto& name : Quillon->Naming.SpecialModules) {
      const AnsiString n = name.Get();
      // An empty table entry would match after every dot, and the size test keeps memcmp within
      // the given length.
      if (!n.empty() && n.size() <= room && std::memcmp(after, n.data(), n.size()) == 0) return true;
    }
  }
  return false;
}
