// The project tree page, the status pictures, the caption and the project
// menus on a real main form with a real program model.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "frame/core/ProgramState.h"
#include "model/ImageBytes.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "platform/StringTable.h"
#include "support/MainFormDriver.h"
#include "support/ProgramNets.h"
#include "support/ProjectFormFixture.h"
#include "tables/TFormASCIITab.h"
#include "tables/TFormLinkCommand.h"
#include "tables/TFormMotionC.h"
#include "tables/TFormMotionP.h"
#include "tables/TFormULink.h"
#include "tables/TFormUReg.h"
#include "widgets/dock/DockOps.h"
#include "widgets/dock/DockSites.h"
#include "widgets/dock/TDockPanel.h"
#include "widgets/dock/TTabDockHost.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList Captions(const QTreeWidgetItem* node) {
  QStringList out;
  for (int i = 0; node && i < node->childCount(); ++i) out << node->child(i)->text(0);
  return out;
}

std::vector<int> Images(const QTreeWidgetItem* node) {
  std::vector<int> out;
  for (int i = 0; node && i < node->childCount(); ++i)
    out.push_back(TFormDockProjView::ImageOf(node->child(i)));
  return out;
}

// The items after the anchor in its menu: their captions and their entry names.
QStringList ListItems(TQuillon& form, const char* anchorName, QStringList* names = nullptr) {
  QAction* anchor = form.findChild<QAction*>(anchorName);
  auto* menu = anchor ? qobject_cast<QMenu*>(anchor->parent()) : nullptr;
  QStringList out;
  if (!menu) return {"<no anchor>"};
  const QList<QAction*> items = menu->actions();
  for (qsizetype i = items.indexOf(anchor) + 1; i < items.size(); ++i) {
    out << items[i]->text();
    if (names) *names << QString::fromStdString(items[i]->data().toByteArray().toStdString());
  }
  return out;
}

using frame_test::Plain;
using frame_test::Step;

class ProjectTree : public ProjectFormTest {
 protected:
  TFormDockProjView& Tree() { return *FormDockProjView; }

  // The project's image with these main and subroutine networks, rebuilt.
  void LayNets(const std::vector<frame_test::NetCode>& main, const std::vector<frame_test::NetCode>& sub) {
    ASSERT_TRUE(frame_test::LayNets(main, sub));
    Form->RefreshMainSections();
    Form->RefreshSubSections();
  }
};

TEST_F(ProjectTree, RootAndFixedNodes) {
  ASSERT_TRUE(Tree().NewTree("P [Vks-20MA]"));
  QTreeWidget& view = *Tree().TreeView;
  ASSERT_EQ(view.topLevelItemCount(), 1);
  QTreeWidgetItem* root = view.topLevelItem(0);
  EXPECT_EQ(root->text(0), "P [Vks-20MA]");
  EXPECT_EQ(TFormDockProjView::ImageOf(root), 0);
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(view.currentItem(), root);
  struct Want {
    int parent, image;
    const char* text;  // the root's is the project's name
  };
  const Want kWant[] = {
      {-1, 0, nullptr},
      {0, 1, "系统组态"},
      {0, 2, "阶梯图"},
      {0, 3, "表格编辑"},
      {0, 4, "批注"},
      {0, 5, "组件状态"},
      {0, 70, "I/O编号配置状态"},
      {1, 6, "I/O组态"},
      {1, 7, "内存配置"},
      {1, 8, "只读缓存器"},
      {2, 9, "主程序区"},
      {2, 10, "子程序区"},
      {3, 11, "文字编辑表格"},
      {3, 12, "通讯命令表格"},
      {3, 13, "伺服参数表格"},
      {3, 14, "伺服命令表格"},
      {3, 57, "泛用通讯表格"},
      {3, 58, "缓存器表格"},
      {3, 59, "ModBus Master表格"},
      {4, 15, "程序区域"},
      {4, 16, "解题网络"},
      {4, 17, "组件批注"},
      {6, 77, "专案I/O编号配置状态"},
      {6, 78, "PLC I/O编号配置状态"},
  };
  int nodes = 0;
  for (QTreeWidgetItemIterator it(&view); *it; ++it) ++nodes;
  EXPECT_EQ(nodes, 24);
  for (int i = 1; i < 24; ++i) {
    QTreeWidgetItem* node = Tree().FindFixedNode(i);
    ASSERT_NE(node, nullptr) << i;
    EXPECT_EQ(node->text(0), QString::fromUtf8(kWant[i].text)) << i;
    EXPECT_EQ(TFormDockProjView::ImageOf(node), kWant[i].image) << i;
    EXPECT_EQ(TFormDockProjView::FixedIndexOf(node->parent()), kWant[i].parent) << i;
    EXPECT_FALSE(node->icon(0).isNull()) << i;
  }
  EXPECT_EQ(Tree().FindFixedNode(22)->text(0), Text("专案I/O编号配置状态"));
  Tree().SetRootText("Q [Jq-20M]");
  EXPECT_EQ(root->text(0), "Q [Jq-20M]");
  Tree().ClearTree();
  EXPECT_EQ(Tree().FindFixedNode(0), nullptr);
  Tree().SetRootText("nothing");  // no tree: nothing happens
  Tree().RefreshProgramNodes();
  Tree().AddModuleNode(false, true, "0.X : DI:X0");
  EXPECT_EQ(view.topLevelItemCount(), 0);
}

TEST_F(ProjectTree, StepNetworksAreNumberedOverBothAreas) {
  NewProject("P1");
  LayNets({Step(0), Plain(), Step(1)}, {Plain(), Step(3)});
  PLC->DocList["S0"] = TvDocInf{"Start", ""};
  PLC->DocList["S3"] = TvDocInf{"Sub step", ""};
  Form->RefreshMainSections();
  QTreeWidgetItem* mainArea = Tree().FindFixedNode(10);
  QTreeWidgetItem* subArea = Tree().FindFixedNode(11);
  ASSERT_EQ(mainArea->childCount(), 1);
  ASSERT_EQ(subArea->childCount(), 1);
  EXPECT_TRUE(mainArea->isExpanded());
  QTreeWidgetItem* mainUnit = mainArea->child(0);
  EXPECT_EQ(TFormDockProjView::ImageOf(mainUnit), 45);
  EXPECT_EQ(TFormDockProjView::EntryName(mainUnit), PLC->MainSections.Strings(0));
  EXPECT_EQ(Captions(mainUnit), (QStringList{"S0  [Start]", "S1"}));
  EXPECT_EQ(Images(mainUnit), (std::vector<int>{55, 55}));
  EXPECT_EQ(Captions(subArea->child(0)), QStringList{"STP"});
  const auto& mainNets = PLC->MainSections.Objects(0)->Nets;
  const auto& subNets = PLC->SubSections.Objects(0)->Nets;
  EXPECT_EQ(mainNets[0]->TreeIndex, 0);
  EXPECT_EQ(mainNets[1]->TreeIndex, -1);
  EXPECT_EQ(mainNets[2]->TreeIndex, 1);
  EXPECT_EQ(subNets[0]->TreeIndex, -1);
  EXPECT_EQ(subNets[1]->TreeIndex, 2);
  EXPECT_EQ(TFormDockProjView::ObjectOf(mainUnit->child(1)), mainNets[2].get());
  // A label node's picture: a system vector's name, or any other label.
  EXPECT_EQ(TFormDockProjView::LabelImage("HSTAI"), 48);
  EXPECT_EQ(TFormDockProjView::LabelImage("hstai"), 48);
  EXPECT_EQ(TFormDockProjView::LabelImage("LOOP"), 46);
}

TEST_F(ProjectTree, OpeningAndEditingUnitsListsEachUnitOnce) {
  Form->show();
  NewProject("P1");
  const QStringList kMain = {Text("主单元一")}, kSub = {Text("副单元一")};
  auto unitsListedOnce = [&](const char* when) {
    EXPECT_EQ(Captions(Tree().FindFixedNode(10)), kMain) << when;
    EXPECT_EQ(Captions(Tree().FindFixedNode(11)), kSub) << when;
  };
  unitsListedOnce("new project");
  for (int area : {10, 11, 10}) {
    QTreeWidgetItem* unit = Tree().FindFixedNode(area)->child(0);
    ASSERT_NE(unit, nullptr);
    Tree().TreeView->setCurrentItem(unit);
    Tree().TreeViewDblClick();
    unitsListedOnce(area == 10 ? "main unit opened" : "subroutine unit opened");
  }
  EXPECT_FALSE(Form->MdiArea->subWindowList().isEmpty()) << "an editor opened";
  Tree().RefreshProgramNodes();
  unitsListedOnce("tree refreshed by an edit");
}

TEST_F(ProjectTree, ClosingTheProjectClosesItsEditors) {
  Form->show();
  for (const char* name : {"P1", "P2"}) {
    NewProject(name);
    QTreeWidgetItem* unit = Tree().FindFixedNode(10)->child(0);
    ASSERT_NE(unit, nullptr);
    Tree().TreeView->setCurrentItem(unit);
    Tree().TreeViewDblClick();
    // The project's own editor with its main and sub unit: none left over from the one before.
    ASSERT_EQ(Form->MdiArea->subWindowList().size(), 1) << name;
    const auto* tabs = Form->MdiArea->subWindowList()[0]->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2) << name;
    EXPECT_TRUE(Form->CloseProject());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Form->MdiArea->subWindowList().isEmpty()) << name;
  }
}

TEST_F(ProjectTree, ModuleLinesAndTheirComparison) {
  NewProject("P1");
  TFormDockProjView& t = Tree();
  QTreeWidgetItem* project = t.FindFixedNode(22);
  QTreeWidgetItem* plc = t.FindFixedNode(23);
  // The project's main unit comes from the model; then a module line.
  ASSERT_EQ(Captions(project), QStringList{"0.Vks-20MA :"});
  EXPECT_EQ(Captions(project->child(0)), (QStringList{"DI:X0~X11", "DO:Y0~Y7"}));
  t.AddModuleNode(false, false, "1.X8Y8 : DI:X12~X19,DO:Y8~Y15");
  QTreeWidgetItem* module = project->child(1);
  EXPECT_EQ(module->text(0), "1.X8Y8 :");
  EXPECT_EQ(TFormDockProjView::ImageOf(module), 76);
  EXPECT_EQ(Captions(module), (QStringList{"DI:X12~X19", "DO:Y8~Y15"}));
  EXPECT_EQ(Images(module), (std::vector<int>{71, 72}));
  EXPECT_TRUE(t.HasProjectModules());

  // Nothing to compare with: false, and nothing is marked.
  bool analog = true;
  EXPECT_FALSE(t.CompareModuleLists(true, analog));
  EXPECT_TRUE(analog);
  EXPECT_EQ(TFormDockProjView::ImageOf(project), 77);
  EXPECT_EQ(TFormDockProjView::ImageOf(module), 76);

  // Main units of other names without boards compare as equal.
  t.AddModuleNode(true, true, "0.Vks-20MC : DI:X0~X11,DO:Y0~Y7");
  t.AddModuleNode(true, false, "1.X8Y8 : DI:X12~X19,DO:Y8~Y15");
  EXPECT_FALSE(t.CompareModuleLists(true, analog));
  EXPECT_FALSE(analog);
  EXPECT_EQ(TFormDockProjView::ImageOf(project), 77);

  // A board on one main unit only, and an analog module the project lacks.
  t.AddModuleNode(true, false, "Vks-B2A1D : DI:X30~X31");
  EXPECT_EQ(Captions(plc->child(0)).first(), "Vks-B2A1D :") << "a board goes under the main unit";
  t.AddModuleNode(true, false, "2.Vks-6AD : IR:R3840~R3845");
  EXPECT_TRUE(t.CompareModuleLists(true, analog));
  EXPECT_TRUE(analog);
  EXPECT_EQ(TFormDockProjView::ImageOf(project), 79);
  EXPECT_EQ(t.TreeView->currentItem(), t.FindFixedNode(6));
  t.ResetProjectModulesMark();
  EXPECT_EQ(TFormDockProjView::ImageOf(project), 77);

  EXPECT_TRUE(TFormDockProjView::IsAnalogModuleText("3.Vks-6AD :", 11));
  EXPECT_FALSE(TFormDockProjView::IsAnalogModuleText("3.Vks-6AD :", 5)) << "past the length";
  EXPECT_FALSE(TFormDockProjView::IsAnalogModuleText("Vks-6AD", 7)) << "no '.' before it";

  t.ClearModuleNodes(true);
  EXPECT_EQ(plc->childCount(), 0);
  t.MarkPLCModulesVersion();
  EXPECT_EQ(TFormDockProjView::ImageOf(plc), 78);
}

TEST_F(ProjectTree, ProjectModulesAreListedFromTheModuleDatabase) {
  NewProject("P1");
  for (const char* name : {"Vks-16EX", "Vks-B2DA", "Vks-6AD", "Nope"})
    Form->IOModules->push_back(MakeModuleEntry(name));
  const QString path = TempPath("modules.qxl");
  ASSERT_TRUE(Form->SaveProjectTo(Local(path)));
  ASSERT_TRUE(Form->CloseProject());
  ASSERT_TRUE(Form->LoadProject(Local(path)));
  QTreeWidgetItem* project = Tree().FindFixedNode(22);
  // Numbered on after the main unit's 12 inputs and 8 outputs; the board
  // takes no number and goes under the main unit; an unknown module still
  // counts.
  EXPECT_EQ(Captions(project), (QStringList{"0.Vks-20MA :", "1.Vks-16EX :", "2.Vks-6AD :", "?.Nope :"}));
  EXPECT_EQ(Captions(project->child(0)), (QStringList{"Vks-B2DA :", "DI:X0~X11", "DO:Y0~Y7"}));
  EXPECT_EQ(Captions(project->child(1)), (QStringList{"DI:X12~X19", "DO:Y8~Y15"}));
  EXPECT_EQ(Captions(project->child(0)->child(0)), QStringList{"OR:R3904~R3905"});
  EXPECT_EQ(Captions(project->child(2)), QStringList{"IR:R3840~R3845"});
  EXPECT_EQ(Images(project), (std::vector<int>{75, 76, 76, 76}));

  // A model the database lacks lists nothing; an old-layout project only its main unit.
  Form->ModelName = "XY-1";
  Form->ListProjectIO();
  EXPECT_EQ(project->childCount(), 0);
  Form->ModelName = "Vke-20MA";
  PLC->ResetProgramState(16, 0x3F0);
  Form->ListProjectIO();
  EXPECT_EQ(Captions(project), QStringList{"0.Vke-20MA :"});
}

// The tree is a dock page: a project shows it docked in the left panel;
// closed, the view command docks it there again, but a shown floating page
// stays where the user put it.
TEST_F(ProjectTree, TreePageDocksInTheLeftPanel) {
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  TFormDockProjView& page = Tree();
  TDockPanel& panel = *Form->PanelLeft;
  EXPECT_TRUE(page.Floating() && page.isHidden());
  EXPECT_TRUE(panel.Collapsed());
  NewProject("P1");
  EXPECT_EQ(page.HostDockSite(), &panel);
  EXPECT_TRUE(page.isVisible());
  EXPECT_FALSE(panel.Collapsed());
  // A quarter of the client area, widened up to half of it for the captions.
  const int client = DockClientSize(Form.get()).width();
  EXPECT_EQ(panel.width(), std::max(client / 4, std::min(page.sizeHint().width(), client / 2)));
  EXPECT_GT(page.sizeHint().width(), client / 4) << "the designed window is too small for a quarter";

  EXPECT_TRUE(page.close());
  EXPECT_TRUE(page.isHidden());
  EXPECT_TRUE(panel.Collapsed());
  QCoreApplication::processEvents();  // idle: the actions follow the open project
  Form->ActionViewProject->trigger();
  EXPECT_TRUE(page.isVisible());
  EXPECT_FALSE(panel.Collapsed());

  ASSERT_TRUE(ManualFloat(&page, QRect(40, 40, 220, 300)));
  page.show();
  EXPECT_TRUE(panel.Collapsed()) << "its last page left";
  Form->ActionViewProjectExecute();
  EXPECT_TRUE(page.Floating());
  EXPECT_TRUE(page.close());
  Form->ActionViewProjectExecute();
  EXPECT_EQ(page.HostDockSite(), &panel);
  EXPECT_TRUE(page.isVisible());

  // Joined as a tab with another page in a host that was closed, the main
  // window's ShowDockForm brings the host back with the tree's tab current.
  ASSERT_TRUE(ManualFloat(&page, QRect(40, 40, 220, 300)));
  page.show();
  TFormDock other;
  other.setWindowTitle("Other");
  other.setGeometry(300, 40, 200, 200);
  other.show();
  ASSERT_TRUE(ManualDock(&other, &page));
  TTabDockHost* host = TabHostOf(&page);
  ASSERT_NE(host, nullptr);
  host->PageControl()->setCurrentIndex(1);
  EXPECT_TRUE(host->close());
  Form->ShowDockForm(&page);
  EXPECT_TRUE(host->isVisible());
  const QTabWidget& tabs = *host->PageControl();
  EXPECT_EQ(tabs.tabText(tabs.currentIndex()), Text("专案管理"));
  ASSERT_TRUE(ManualFloat(&other));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ProjectTree, RenamesInPlaceAndRefusesTakenNames) {
  NewProject("P1");
  TFormDockProjView& t = Tree();
  ASSERT_TRUE(PLC->AddSection(true, "Motor"));
  Form->RefreshMainSections();
  Form->StatusPageForm().AddPage("Watch");
  Form->StatusPageForm().AddPage("Other");
  Form->RefreshStatusPages();
  Form->Tables.NewTable(tfNoDialog, ttMotionM, "Axes", "R100");
  Form->Tables.NewTable(tfNoDialog, ttASCII, "Text", "R200");
  Form->RefreshTables();
  QTreeWidgetItem* units = t.FindFixedNode(10);
  ASSERT_EQ(units->childCount(), 2);
  QTreeWidgetItem* motor = units->child(1);
  ASSERT_EQ(motor->text(0), "Motor");
  const QString firstUnit = units->child(0)->text(0);

  struct Case {
    const char* name;
    QTreeWidgetItem* node;
    QString typed, shown;
    QStringList boxes;
    bool marked;  // the project is to be saved: a name changed
  };
  QTreeWidgetItem* watch = t.FindFixedNode(5)->child(0);
  QTreeWidgetItem* axes = t.FindFixedNode(15)->child(0);
  const Case kCases[] = {
      {"unit to a taken name", motor, firstUnit, "Motor", {Text("程序单元名称重复!")}, false},
      {"unit renamed", motor, "Pump", "Pump", {}, true},
      {"page to itself in other case", watch, "WATCH", "Watch", {}, false},
      {"page to a taken name", watch, "other", "Watch", {Text("监视页名称重复,请重新输入!")}, false},
      {"page renamed", watch, "Levels", "Levels", {}, true},
      {"table to a taken name", axes, "TEXT", "Axes", {Text("表格名称重复,请重新输入!")}, false},
      {"table renamed", axes, "Moves", "Moves", {}, true},
  };
  for (const Case& c : kCases) {
    Boxes.clear();
    Form->SetModified(false, kNoArea);
    t.TreeView->setCurrentItem(c.node);
    EXPECT_FALSE(t.ReadOnly()) << c.name;
    QString text = c.typed;
    t.TreeViewEdited(c.node, text);
    EXPECT_EQ(text, c.shown) << c.name;
    EXPECT_EQ(c.node->text(0), c.shown) << c.name;
    EXPECT_EQ(Boxes, c.boxes) << c.name;
    EXPECT_EQ(Form->Modified, c.marked) << c.name;
  }
  EXPECT_NE(PLC->FindSection("Pump"), nullptr);
  EXPECT_EQ(PLC->FindSection("Motor"), nullptr);
  EXPECT_EQ(Form->StatusPageForm().Pages.IndexOf("Levels"), 0);
  EXPECT_NE(Form->Tables.FindTable("Moves"), nullptr);
  // The menus follow the new names.
  EXPECT_TRUE(ListItems(*Form, "MMMainSeparator").contains("Pump"));
  EXPECT_EQ(ListItems(*Form, "MMStatusSeparator"), (QStringList{"Levels", "Other"}));
  EXPECT_EQ(ListItems(*Form, "PMMotionCTabSeparator"), QStringList{"Moves"});
  // Fixed nodes are not renamed.
  t.TreeView->setCurrentItem(t.FindFixedNode(2));
  EXPECT_TRUE(t.ReadOnly());
}

TEST_F(ProjectTree, ContextMenuShowsTheCommandsOfTheBranch) {
  NewProject("P1");
  TFormDockProjView& t = Tree();
  auto visible = [&t] {
    QStringList names;
    for (QAction* a : t.ForwardActions)
      if (a->isVisible()) names << a->objectName();
    if (t.ActionRename->isVisible()) names << "ActionRename";
    return names;
  };
  struct Case {
    int node;
    QStringList names;
  };
  const Case kCases[] = {
      {11, {"ActionAddSubSection", "ActionDelSubSection", "ActionSubSectionSeq"}},
      {5, {"ActionAddStatusPage", "ActionDelStatusPage"}},
      {16, {"ActionAddULink", "ActionDelULink"}},
      {23, {"ActionAddModulPLCIO", "ActionDelModulPLCIO"}},
      {1, {}},
  };
  for (const Case& c : kCases) {
    t.TreeView->setCurrentItem(t.FindFixedNode(c.node));
    t.PopupMenuPopup();
    EXPECT_EQ(visible(), c.names) << c.node;
  }
  t.TreeView->setCurrentItem(t.FindFixedNode(3));
  t.PopupMenuPopup();
  EXPECT_EQ(visible().size(), 8);
  t.TreeView->setCurrentItem(t.FindFixedNode(10)->child(0));
  t.PopupMenuPopup();
  EXPECT_EQ(visible(), QStringList{"ActionRename"});
  EXPECT_EQ(t.findChild<QAction*>("ActionAddUReg")->text(), Text("新增缓存器表格"));
  // Commands the main window does not offer yet stay greyed.
  EXPECT_FALSE(t.findChild<QAction*>("ActionAddSubSection")->isEnabled());
}

TEST_F(ProjectTree, StatusPicturesFollowLinkAndModifiedFlag) {
  EXPECT_TRUE(Form->Image1->isHidden());
  NewProject("P1");
  EXPECT_FALSE(Form->Image1->isHidden());
  EXPECT_EQ(Form->Image1->toolTip(), Text("离线编辑"));
  EXPECT_TRUE(Form->Image2->isHidden());
  Form->SetModified(true, kNoArea);
  EXPECT_FALSE(Form->Image2->isHidden());
  EXPECT_EQ(Form->Image2->toolTip(), Text("资料已修改"));

  // Already modified: the what-changed flags rise, the pictures stay as drawn.
  Form->Image2->hide();
  std::fill(std::begin(PLC->FlashPending), std::end(PLC->FlashPending), false);
  Form->SetModified(true, '2');
  EXPECT_TRUE(PLC->FlashPending[1]) << "configuration";
  EXPECT_TRUE(PLC->FlashPending[2]) << "program";
  EXPECT_FALSE(PLC->FlashPending[4]) << "comments";
  EXPECT_TRUE(Form->Image2->isHidden());
  Form->SetModified(false, kNoArea);
  EXPECT_TRUE(Form->Image2->isHidden());

  // The link state redraws only when it changes.
  Form->LinkText = "COM1";
  Form->SetLinkState(2);
  EXPECT_EQ(Form->Image1->toolTip(), Text("联机编辑:RS232[COM1]"));
  EXPECT_EQ(Form->Image2->toolTip(), Text("联机正常"));
  Form->LinkText = "COM2";
  Form->SetLinkState(2);
  EXPECT_EQ(Form->Image1->toolTip(), Text("联机编辑:RS232[COM1]"));
  Form->SetLinkState(6);
  EXPECT_EQ(Form->Image1->toolTip(), Text("联机编辑:TCP[COM2]"));
  EXPECT_TRUE(Form->Image2->isHidden());
  EXPECT_TRUE(Form->Image3->isHidden());
}

TEST_F(ProjectTree, CaptionAndListMenus) {
  Form->SetProjectCaption("/work/a.qxl");
  EXPECT_EQ(Form->windowTitle(), "Quillon [a.qxl]");
  EXPECT_EQ(Form->ProjectFile, "/work/a.qxl");
  Form->SetProjectCaption("");
  EXPECT_EQ(Form->windowTitle(), "Quillon");

  NewProject("P1");
  ASSERT_TRUE(PLC->AddSection(true, "Motor"));
  ASSERT_TRUE(PLC->AddSection(false, "Alarm"));
  Form->RefreshMainSections();
  Form->RefreshMainSections();
  Form->RefreshSubSections();
  QStringList names;
  const QStringList main = ListItems(*Form, "MMMainSeparator", &names);
  EXPECT_EQ(main.size(), 2) << "one item per unit, however often rebuilt";
  EXPECT_EQ(main.last(), "Motor");
  EXPECT_EQ(names.last(), "Motor") << "an item names its entry in its data";
  EXPECT_EQ(ListItems(*Form, "PMMainSeparator"), main);
  EXPECT_EQ(ListItems(*Form, "MMSubSeparator").last(), "Alarm");

  for (uint32_t type : {uint32_t(ttMotionM), uint32_t(ttMotionC), uint32_t(ttHSLinkTable), uint32_t(ttMBus)})
    Form->Tables.NewTable(tfNoDialog, type, Format("T%08X", type), "R100");
  Form->RefreshTables();
  Form->RefreshTables();
  EXPECT_EQ(ListItems(*Form, "MMMotionCTabSeparator"), (QStringList{"T20000010", "T20000100"}));
  EXPECT_EQ(ListItems(*Form, "PMLinkTabSeparator"), QStringList{"T20000004"});
  EXPECT_EQ(ListItems(*Form, "MMMLinkSeparator"), QStringList{"TA0000080"});
  EXPECT_TRUE(ListItems(*Form, "MMASCIITabSeparator").isEmpty());
  EXPECT_EQ(Captions(Tree().FindFixedNode(15)), (QStringList{"T20000010", "T20000100"}));
  EXPECT_EQ(Images(Tree().FindFixedNode(13)), std::vector<int>{54});

  // A new project keeps nothing of the closed one.
  ASSERT_TRUE(Form->CloseProject());
  EXPECT_TRUE(ListItems(*Form, "MMMainSeparator").isEmpty());
  EXPECT_TRUE(ListItems(*Form, "MMMotionCTabSeparator").isEmpty());
}

template <class Editor>
bool Is(const QDialog& d) {
  return dynamic_cast<const Editor*>(&d) != nullptr;
}

// The project tree of the main form as the program starts it, with the
// road project open, worked with the mouse.
class ProjectTreeRoad : public main_form_test::MainFormDriver {
 protected:
  TFormDockProjView& Tree() { return *FormDockProjView; }
  // What a double click opened modally (answered with Cancel): whether
  // anything did, and its name, caption and kind while it was open.
  struct Opened {
    bool any = false;
    QString name, title;
    bool expected = false;
  };
  // Double-clicks the node where the user sees it; isExpected tells the
  // dialog that should open.
  Opened DoubleClick(QTreeWidgetItem* node, bool (*isExpected)(const QDialog&)) {
    Opened opened;
    main_form_test::OnNextDialog([&](QDialog& d) {
      opened = {true, d.objectName(), d.windowTitle(), isExpected(d)};
      ScreenShot(("tree-opens-" + node->text(0).toStdString()).c_str());
      d.reject();
    });
    DoubleClickNode(node);
    return opened;
  }
};

// A table's node opens its editor on a double click, for every kind of
// table and under the picture the tree gives that kind; a locked program
// asks for its password first, and Cancel opens nothing.
TEST_F(ProjectTreeRoad, DoubleClickingATableOpensItsEditor) {
  OpenRoadProject();
  ASSERT_TRUE(Tree().isVisible());
  struct Case {
    uint32_t type;
    const char* name;
    int node, image;
    bool (*isEditor)(const QDialog&);
  };
  const Case kCases[] = {
      {ttASCII, "Texts", 12, 50, &Is<TFormASCIITab>},
      {ttLinkTable, "Link", 13, 51, &Is<TFormLinkCommand>},
      {ttHSLinkTable, "FastLink", 13, 54, &Is<TFormLinkCommand>},
      {ttMotionP, "Axis", 14, 52, &Is<TFormMotionP>},
      {ttMotionC, "Moves", 15, 53, &Is<TFormMotionC>},
      {ttMotionM, "Paths", 15, 53, &Is<TFormMotionM>},
      {ttULink, "Protocol", 16, 60, &Is<TFormULink>},
      {ttUReg, "Recipe", 17, 61, &Is<TFormUReg>},
      {ttMBus, "Modbus", 18, 62, &Is<TFormMBusCommand>},
  };
  for (size_t i = 0; i < std::size(kCases); ++i)
    ASSERT_NE(
        Form().Tables.NewTable(tfNoDialog, kCases[i].type, kCases[i].name, Format("R%d", 100 + 100 * int(i))),
        nullptr);
  Form().RefreshTables();
  auto nodeOf = [&](const Case& c) -> QTreeWidgetItem* {
    QTreeWidgetItem* parent = Tree().FindFixedNode(c.node);
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == c.name) return parent->child(i);
    return nullptr;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QTreeWidgetItem* node = nodeOf(c);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(TFormDockProjView::ImageOf(node), c.image);
    const Opened opened = DoubleClick(node, c.isEditor);
    ASSERT_TRUE(opened.any) << "no editor opened";
    EXPECT_TRUE(opened.expected) << opened.title.toStdString();
  }

  // A locked program: its password first; Cancel leaves the table closed.
  PLC->PasswordFlags[kProgramPassword] = true;
  const Opened asked = DoubleClick(nodeOf(kCases[0]), &Is<QDialog>);
  EXPECT_EQ(asked.name, "FormPassword");
  EXPECT_EQ(asked.title, QString::fromUtf8("输入程序密码"));
  PLC->PasswordFlags[kProgramPassword] = false;
}

// The main form taken down while a unit's new name is still being typed into
// the tree (F2, no Enter): the editor closes as the window goes, and the name
// is dropped; the form that would take it is gone by then.
TEST_F(ProjectTreeRoad, ANameHalfTypedWhenTheFormComesApartIsDropped) {
  OpenRoadProject();
  QTreeWidgetItem* unit = Tree().FindFixedNode(10)->child(0);
  const AnsiString name = ToGbk(unit->text(0));
  Tree().TreeView->setFocus();
  Tree().TreeView->setCurrentItem(unit);
  QTest::keyClick(Tree().TreeView, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "F2 opens the name for editing";
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "Halfway");
  delete Quillon;
  Quillon = nullptr;
  EXPECT_NE(PLC->FindSection(name), nullptr);
  EXPECT_EQ(PLC->FindSection("Halfway"), nullptr);
}

}  // namespace
