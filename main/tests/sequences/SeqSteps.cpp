/*
 * Turns random numbers into user actions and plays them on the live main form. MakeStep draws a
 * step's name and words from the generator and the program's state, RunStep picks the helper for
 * that name, and the helper turns the words into widget events. Between the two a step is plain
 * text, so the numbers in it are fitted to the nodes, windows and cells that exist only when it
 * runs. TraitsOf reads the same text to tell what a step may do. The three functions must agree on
 * the names and on the place of each word.
 */
#include "SeqSteps.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>

#include "SeqAnswers.h"
#include "SeqArmed.h"
#include "SeqEditorView.h"
#include "SeqMenus.h"
#include "editor/TFormLadderEdit.h"
#include "editor/TTvSectionList.h"
#include "editor/core/EditConfig.h"
#include "frame/TFormDockProjView.h"
#include "frame/TQuillon.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/TFormDockSysCdMoniPage.h"
#include "tvwin/PaintPanel.h"
#include "widgets/dock/DockCaption.h"

namespace sequences {

namespace {

struct KeyRow {
  // The word a Key step carries and FindKey looks up; S- marks Shift and C- marks Ctrl.
  const char* name;
  int key;
  Qt::KeyboardModifiers mods;
  int weight;
};

// The keys a user presses: the elements' letters, the function box, timer,
// counter and label, the cursor keys (with Shift they mark cells), the edit
// keys and the main window's shortcuts.
// clang-format off
const KeyRow kKeys[] = {
  {"A", Qt::Key_A, {}, 4}, {"B", Qt::Key_B, {}, 2}, {"U", Qt::Key_U, {}, 1}, {"D", Qt::Key_D, {}, 1},
  {"O", Qt::Key_O, {}, 4}, {"Q", Qt::Key_Q, {}, 1}, {"E", Qt::Key_E, {}, 1}, {"R", Qt::Key_R, {}, 1},
  {"F", Qt::Key_F, {}, 2},
  {"S-T", Qt::Key_T, Qt::ShiftModifier, 2}, {"S-C", Qt::Key_C, Qt::ShiftModifier, 1},
  {"S-L", Qt::Key_L, Qt::ShiftModifier, 2},
  {"Left", Qt::Key_Left, {}, 3}, {"Right", Qt::Key_Right, {}, 4}, {"Up", Qt::Key_Up, {}, 4},
  {"Down", Qt::Key_Down, {}, 5}, {"Home", Qt::Key_Home, {}, 1}, {"End", Qt::Key_End, {}, 1},
  {"PgUp", Qt::Key_PageUp, {}, 1}, {"PgDn", Qt::Key_PageDown, {}, 1},
  {"S-Right", Qt::Key_Right, Qt::ShiftModifier, 2}, {"S-Down", Qt::Key_Down, Qt::ShiftModifier, 2},
  {"Del", Qt::Key_Delete, {}, 3}, {"Ins", Qt::Key_Insert, {}, 2}, {"Back", Qt::Key_Backspace, {}, 1},
  {"Esc", Qt::Key_Escape, {}, 3}, {"Enter", Qt::Key_Return, {}, 2}, {"Space", Qt::Key_Space, {}, 2},
  {"Tab", Qt::Key_Tab, {}, 1},
  {"C-C", Qt::Key_C, Qt::ControlModifier, 2}, {"C-X", Qt::Key_X, Qt::ControlModifier, 2},
  {"C-V", Qt::Key_V, Qt::ControlModifier, 3}, {"C-Z", Qt::Key_Z, Qt::ControlModifier, 3},
  {"C-W", Qt::Key_W, Qt::ControlModifier, 1}, {"C-F", Qt::Key_F, Qt::ControlModifier, 1},
  {"C-G", Qt::Key_G, Qt::ControlModifier, 1}, {"C-S", Qt::Key_S, Qt::ControlModifier, 3},
  {"C-A", Qt::Key_A, Qt::ControlModifier, 1}, {"F8", Qt::Key_F8, {}, 1},
  {"C-F4", Qt::Key_F4, Qt::ControlModifier, 1},
};
// clang-format on

// Step kinds and their weights.
struct KindRow {
  const char* name;
  int weight;
};
// The weights add up to 116, so they are shares and not percentages: Key has 40 parts of 116. A
// kind added here needs a branch in MakeStep, or it gets Wait's number as its word, and one in
// RunStep, or it ends as "unknown step".
constexpr KindRow kKinds[] = {
    {"Key", 40}, {"Menu", 30}, {"Click", 10}, {"Tree", 6}, {"Window", 3}, {"Clip", 3},
    {"Page", 4}, {"Wait", 4},  {"Cell", 10},  {"Arm", 4},  {"Dock", 2},
};

// Texts another program leaves on the clipboard.
const std::vector<std::string> kClipTexts = {"pump on", "X15", "一号马达", "", "LD X0\nOUT Y0", "R100 K5"};

// Null for a name the table lacks, which RunStep reports as "unknown key".
const KeyRow* FindKey(const std::string& name) {
  for (const KeyRow& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

// A missing word counts as 0, and so does one that is no number, so a step with too few words
// still runs.
int Number(const std::vector<std::string>& words, size_t i) {
  return i < words.size() ? std::atoi(words[i].c_str()) : 0;
}

// Asked anew for each key, because the key before may have opened a dialog or moved the focus.
// With no focus at all the main window gets the key.
QWidget* FocusTarget() {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus : Quillon;
}

// The third word picks the click: R is the right button, D a double click, S a click with Shift;
// anything else, or no word, is a plain left click.
std::string Click(const std::vector<std::string>& words) {
  TFormLadderEdit* w = StepEditor();
  if (w == nullptr) return "no editor";
  const QPoint at = ClickPoint(*w, Number(words, 0), Number(words, 1));
  const std::string how = words.size() > 2 ? words[2] : "L";
  if (how == "R")
    QTest::mouseClick(w->TvPaintPanel, Qt::RightButton, {}, at);
  else if (how == "D")
    QTest::mouseDClick(w->TvPaintPanel, Qt::LeftButton, {}, at);
  else
    QTest::mouseClick(w->TvPaintPanel, Qt::LeftButton,
                      how == "S" ? Qt::ShiftModifier : Qt::KeyboardModifiers(), at);
  return {};
}

// Every node of the tree, depth first.
void Nodes(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& out) {
  // A parent goes in before its children, so a node keeps its number as long as the tree keeps its
  // shape.
  out << node;
  for (int i = 0; i < node->childCount(); ++i) Nodes(node->child(i), out);
}

std::string Tree(const std::vector<std::string>& words) {
  if (FormDockProjView == nullptr || !FormDockProjView->isVisible()) return "no tree";
  QTreeWidget& tree = *FormDockProjView->TreeView;
  QList<QTreeWidgetItem*> nodes;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) Nodes(tree.topLevelItem(i), nodes);
  if (nodes.isEmpty()) return "no nodes";
  // The number was drawn without knowing the tree's size: 137 in a tree of 50 nodes picks node 37.
  QTreeWidgetItem* node = nodes[Number(words, 0) % nodes.size()];
  // Copied before the clicks, so that the return value does not depend on the node outliving what
  // they set off.
  const QString text = node->text(0);
  // A node under a collapsed parent has no place on the screen to click, so all its ancestors are
  // opened first.
  for (QTreeWidgetItem* p = node->parent(); p != nullptr; p = p->parent()) p->setExpanded(true);
  tree.scrollToItem(node);
  // Lets the expansion and the scrolling settle before the node's place is measured.
  QCoreApplication::processEvents();
  const QPoint at = tree.visualItemRect(node).center();
  if (words.size() > 1 && words[1] == "R") {
    // The left click makes the node the current one before its menu is asked for.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    // The context menu comes with the right button's press, as on the desktop.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    // sendEvent returns only once the event is handled, so a menu that runs a loop of its own
    // holds the step here until it closes.
    QApplication::sendEvent(tree.viewport(), &menu);
  } else {
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  }
  return "node " + text.toStdString();
}

std::string Window(const std::vector<std::string>& words) {
  // The list comes in order of creation by default, so activating a window does not renumber the
  // others.
  const QList<QMdiSubWindow*> windows = Quillon->MdiArea->subWindowList();
  if (windows.isEmpty()) return "no windows";
  QMdiSubWindow* w = windows[Number(words, 0) % windows.size()];
  // A click on the window's title bar.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, 6));
  return {};
}

std::string Page(const std::vector<std::string>& words) {
  QTableView* grid = nullptr;
  // Words are the page, the row, the column and the text to type; any first word but "diag" means
  // the status page.
  if (words.size() > 0 && words[0] == "diag") {
    if (FormDockSysCdMoniPage != nullptr && FormDockSysCdMoniPage->isVisible())
      grid = FormDockSysCdMoniPage->StringGrid;
  } else if (FormDockStatusPage != nullptr && FormDockStatusPage->isVisible()) {
    grid = FormDockStatusPage->StringGrid;
  }
  // An empty grid must stop here, since its row count is the divisor below; the column count is
  // held at 1 or more for the same reason.
  if (grid == nullptr || grid->model() == nullptr || grid->model()->rowCount() == 0) return "no page";
  const QModelIndex cell = grid->model()->index(Number(words, 1) % grid->model()->rowCount(),
                                                Number(words, 2) % std::max(1, grid->model()->columnCount()));
  // visualRect is measured in the viewport, so a cell scrolled out of sight would be clicked
  // outside it.
  grid->scrollTo(cell);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
  const std::string text = words.size() > 3 ? words[3] : "";
  QTest::keyClicks(FocusTarget(), QString::fromStdString(text));
  // The focus is looked up again, as the typing may have moved it, for instance into a cell's
  // editor.
  QTest::keyClick(FocusTarget(), Qt::Key_Return);
  return {};
}

// A status or diagnosis page dragged by its caption strip: over the main
// window's left edge, where a page docks, or into the middle, where it floats.
std::string Dock(const std::vector<std::string>& words) {
  TFormDock* page = nullptr;
  if (words.size() > 0 && words[0] == "diag")
    page = FormDockSysCdMoniPage;
  else
    page = FormDockStatusPage;
  if (page == nullptr || !page->isVisible()) return "no page";
  TDockCaption* strip = page->CaptionStrip();
  const QPoint grab(20, strip->height() / 2);
  const QRect main = Quillon->geometry();
  // In screen coordinates, like the main window's geometry: with its left edge at 100, docking
  // aims at x = 108.
  const QPoint target = words.size() > 1 && words[1] == "dock" ? QPoint(main.left() + 8, main.center().y())
                                                               : main.center() + QPoint(60, 40);
  QTest::mousePress(strip, Qt::LeftButton, {}, grab);
  QTest::mouseMove(strip, grab + QPoint(10, 10));
  QTest::mouseMove(strip, strip->mapFromGlobal(target));
  // Mapped a second time on purpose: if the page followed the mouse, the strip has moved, and the
  // same screen point has other local coordinates.
  QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFromGlobal(target));
  QCoreApplication::processEvents();
  // Tells where the page ended up, which need not be what the step asked for.
  return page->Floating() ? "floating" : "docked";
}

}  // namespace

// The special cases are tried in order, and each that is taken returns a Menu step; otherwise a
// kind is drawn from kKinds. Percent stands last in each condition, so a number is drawn only when
// the state fits. What a seed leads to therefore depends on the state too, and adding, dropping or
// moving a draw changes the steps that follow it.
SeqStep MakeStep(Rng& rng, const StepState& state) {
  std::vector<int> weights;
  for (const KindRow& k : kKinds) weights.push_back(k.weight);
  SeqStep step;
  step.name = "Menu";
  if (!state.online && !state.simulating && rng.Percent(12)) {
    step.words = {"ActionOnLine"};
    return step;
  }
  if (state.online && !state.running && rng.Percent(4)) {
    step.words = {"ActionRun"};
    return step;
  }
  // Online, the controller's own commands now and then, those that write most.
  if (state.online && rng.Percent(8)) {
    static const std::vector<std::string> commands = {"ActionClearPLC",      "ActionReadFileToReg",
                                                      "ActionReadRegToFile", "ActionReadFileToSys",
                                                      "ActionSetupPort1",    "ActionSetProtocol"};
    step.words = {rng.Pick(commands)};
    return step;
  }
  if (state.blockOpen && rng.Percent(15)) {
    static const std::vector<std::string> outs = {"ActionClose", "ActionOffLine", "ActionSimuLadStop"};
    // Without a simulation there is none to stop, so a draw of ActionSimuLadStop counts as
    // ActionClose: two of the three names then close and one goes offline.
    step.words = {state.simulating                    ? rng.Pick(outs)
                  : rng.Pick(outs) == "ActionOffLine" ? "ActionOffLine"
                                                      : "ActionClose"};
    return step;
  }
  step.name = kKinds[rng.Weighted(weights)].name;
  auto& w = step.words;
  if (step.name == "Key") {
    std::vector<int> keyWeights;
    for (const KeyRow& k : kKeys) keyWeights.push_back(k.weight);
    w.push_back(kKeys[rng.Weighted(keyWeights)].name);
  } else if (step.name == "Menu") {
    std::vector<int> itemWeights;
    // Weights are gathered in the order of MenuItems, so the number drawn is an index into that
    // same list.
    for (const std::string& item : MenuItems()) itemWeights.push_back(MenuWeight(item));
    w.push_back(MenuItems()[rng.Weighted(itemWeights)]);
  } else if (step.name == "Click") {
    // L stands three times among six, so half the clicks are plain ones.
    static const std::vector<std::string> hows = {"L", "L", "L", "S", "R", "D"};
    w = {std::to_string(rng.Below(12)), std::to_string(rng.Below(16)), rng.Pick(hows)};
  } else if (step.name == "Tree") {
    // The range is wide because Tree takes the remainder by the node count. Tree tests for R only;
    // D is simply not R.
    w = {std::to_string(rng.Below(400)), rng.Percent(30) ? "R" : "D"};
  } else if (step.name == "Window") {
    w = {std::to_string(rng.Below(4))};
  } else if (step.name == "Clip") {
    // Text copied in another program is mostly pasted right away.
    w = {rng.Pick(kClipTexts)};
    // The second word marks the paste: RunStep presses Ctrl+V when it is there, and TraitsOf then
    // counts the step as an edit.
    if (rng.Percent(50)) w.push_back("C-V");
  } else if (step.name == "Page") {
    w = {rng.Percent(40) ? "diag" : "status", std::to_string(rng.Below(8)), std::to_string(rng.Below(3)),
         rng.Pick(kTypedWords)};
  } else if (step.name == "Cell") {
    w = MakeCellWords(rng);
  } else if (step.name == "Arm") {
    w = {rng.Pick(ArmedActions())};
  } else if (step.name == "Dock") {
    w = {rng.Percent(50) ? "diag" : "status", rng.Percent(50) ? "dock" : "float"};
  } else {
    // Left for Wait: milliseconds, from 200 to 2199.
    w = {std::to_string(200 + rng.Below(2000))};
  }
  return step;
}

// Judged by name and words alone, so it tells what the step may do and not what it did. Kinds
// without a branch, such as Page or Wait, keep all three false.
StepTraits TraitsOf(const SeqStep& step) {
  StepTraits t;
  const std::string first = step.words.empty() ? "" : step.words[0];
  if (step.name == "Menu") {
    const MenuTraits m = MenuItemTraits(first);
    // Filled by position, so the order must stay that of StepTraits' fields; a swap would still
    // compile.
    t = {m.reloads, m.edits, m.undoes};
  } else if (step.name == "Key") {
    t.undoes = first == "C-Z";
    // Every key but Ctrl+Z counts as an edit, the cursor keys too; Ctrl+W counts both as an edit
    // and as a reload.
    t.edits = !t.undoes;
    t.reloads = first == "C-W";
  } else if (step.name == "Click" || step.name == "Tree") {
    t.edits = true;
  } else if (step.name == "Clip") {
    t.edits = step.words.size() > 1;
  } else if (step.name == "Cell") {
    // A Cell step with no fourth word edits nothing, nor does one whose fourth word is the copy
    // key.
    t.edits = step.words.size() > 3 && step.words[3] != "C-C";
  }
  return t;
}

std::string RunStep(const SeqStep& step, Answers& answers, Armed& armed) {
  const std::vector<std::string>& w = step.words;
  if (step.name == "Key") {
    const KeyRow* k = w.empty() ? nullptr : FindKey(w[0]);
    if (k == nullptr) return "unknown key";
    QTest::keyClick(FocusTarget(), Qt::Key(k->key), k->mods);
    return {};
  }
  if (step.name == "Menu") return !w.empty() && ClickMenuItem(w[0], answers) ? "" : "disabled";
  if (step.name == "Click") return Click(w);
  if (step.name == "Tree") return Tree(w);
  if (step.name == "Window") return Window(w);
  if (step.name == "Clip") {
    // An empty word is a step of its own kind: it sets an empty text.
    QApplication::clipboard()->setText(QString::fromStdString(w.empty() ? "" : w[0]));
    if (w.size() > 1) QTest::keyClick(FocusTarget(), Qt::Key_V, Qt::ControlModifier);
    return {};
  }
  if (step.name == "Page") return Page(w);
  if (step.name == "Cell") return RunCellStep(w);
  if (step.name == "Dock") return Dock(w);
  if (step.name == "Arm") {
    if (w.empty()) return "no action";
    armed.Arm(w[0]);
    return {};
  }
  if (step.name == "Wait") {
    // qWait keeps handling events, so timers go on while the step waits; a plain sleep would stop
    // them.
    QTest::qWait(Number(w, 0));
    return {};
  }
  // A script may hold any name, so an unknown one is reported in the step's note.
  return "unknown step";
}

}  // namespace sequences
