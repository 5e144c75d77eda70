// What the main window gives the program model and the ladder editors: the
// message window and the editor windows behind the model's host, the table
// list and the link behind the editors' host, the popup items bound to the
// main window's actions, the ladder tools and element commands with their
// Update rules, the find on the element at the cursor and the guards of the
// syntax-check command. Real windows, the real engine and the real model; the
// controller is the command fixture's recording link.
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include "editor/TFormDockMessage.h"
#include "editor/TFormFindEx.h"
#include "editor/core/EditConfig.h"
#include "frame/MainEditorHost.h"
#include "support/EditCommandFixture.h"
#include "tables/core/TTableInf.h"
#include "tvwin/PaintPanel.h"
#include "widgets/dock/TDockPanel.h"

using namespace edit_test;
using namespace frame_test;
using command_test::Text;

namespace {

constexpr uint32_t kNoAddress = 0xFFFF;  // a plain line without a network

class EditorServices : public EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    // A second form: its own model host stays in place, with the recording
    // link for the controller.
    form.reset();  // the form going detaches the model
    form = std::make_unique<TQuillon>();
    ModelHost host = PLC->Host();
    host.link = &link;
    host.statusBar = &link;
    PLC->SetHost(host);
    form->CommandLink = &link;
    form->Views = &views;
    form->resize(1000, 700);
    form->show();
  }

  QAction* FormAction(const char* name) const {
    return form->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
  }
  // The popup a right click over the cells opens, prepared as it shows.
  static QMenu& OpenPopup(TFormLadderEdit& window) {
    QMenu* menu = window.ChoosePopupMenu(400);
    EXPECT_NE(menu, nullptr);
    emit menu->aboutToShow();
    return *menu;
  }
  // The window gets the keyboard again, as after a click into it.
  void Activate(TFormLadderEdit& window) {
    QApplication::setActiveWindow(form.get());
    form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window.parentWidget()));
    window.IsActiveEditor = true;
  }
  static QAction* Item(QMenu& menu, const char* name) { return menu.findChild<QAction*>(name); }
};

TEST_F(EditorServices, TheModelsMessagesAndEditorNoticesReachTheMainWindow) {
  ModelHost host = PLC->Host();
  // The message window is made when the first line comes, not before.
  host.messages->ClearCheckMessages();
  EXPECT_EQ(FormDockMessage, nullptr);
  host.messages->AddMessage(kNoAddress, 0, 0, "line");
  ASSERT_NE(FormDockMessage, nullptr);
  EXPECT_EQ(FormDockMessage->ListBox->count(), 1);
  host.messages->ShowDocked();
  EXPECT_TRUE(FormDockMessage->isVisible());
  EXPECT_TRUE(form->PanelBottom->isAncestorOf(FormDockMessage));

  Program({Plain(), Plain(), Plain()}, {Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  const AnsiString name = Main().Name;
  host.editors->ShowNetwork(&Sub(), 0);  // not shown here: the cursor stays
  EXPECT_EQ(window.CurEdit->NetIndex, 0);
  host.editors->ShowNetwork(&Main(), 2);
  EXPECT_EQ(window.CurEdit->NetIndex, 2);

  host.editors->RenameSection(name, "Renamed");
  EXPECT_EQ(window.FindSectionIndex("Renamed", true), 0);
  EXPECT_EQ(window.FindSectionIndex(name, false), -1);

  for (bool on : {true, false}) {
    EditConfig.RunEditMode = on;
    EXPECT_EQ(host.editors->RunEditOption(), on);
  }
}

TEST_F(EditorServices, TheEditorsTablesAndLinkAreTheMainWindows) {
  NewProject(0x400);
  TTableInf* table = form->Tables.NewTable(tfNoDialog, ttASCII, "Text1", "R100");
  ASSERT_NE(table, nullptr);
  MainEditorHost host(*form);
  EditorHost parts = host.Host();

  EXPECT_EQ(parts.tables->FindByTypeRef(ttASCII, "R100"), table->Name);
  EXPECT_EQ(parts.tables->FindByTypeRef(ttASCII, "R101"), "");
  parts.tables->SetTableParameter(table->Name, 7);
  EXPECT_EQ(table->Channel, 7);
  parts.tables->SetTableParameter("NoSuchTable", 9);  // nothing to change, nothing breaks
  parts.tables->OpenTableEditor("NoSuchTable", "");
  EXPECT_TRUE(modal.shown.empty());

  Program({Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  link.connected = true;
  parts.linkControl->SetRunPopups(true);
  EXPECT_EQ(window.PanelPopupMenu, window.PopupMenuRun);
  parts.linkControl->SetRunPopups(false);
  EXPECT_EQ(window.PanelPopupMenu, window.PopupMenuStop);
  parts.linkControl->CloseLink();
  EXPECT_TRUE(link.Called("close"));
  parts.linkControl->SetLinkState(1);
  EXPECT_EQ(form->LinkState, 1);
}

TEST_F(EditorServices, PopupItemsDoWhatTheMainWindowsActionsDo) {
  Program({Plain(), Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 1);
  QMenu& menu = OpenPopup(window);
  ASSERT_EQ(&menu, window.PopupMenuStop);

  // Enabled as the action: no undo yet; an item without an action is grey.
  EXPECT_FALSE(Item(menu, "ActionUndo")->isEnabled());
  EXPECT_TRUE(Item(menu, "ActionAddDownNet")->isEnabled());
  EXPECT_FALSE(Item(menu, "ActionProgBlockClose")->isEnabled());

  // A command item runs the command with its kind and undo record.
  const size_t nets = Main().Nets.size();
  Item(menu, "ActionAddDownNet")->trigger();
  EXPECT_EQ(Main().Nets.size(), nets + 1);
  EXPECT_EQ(PLC->NetCommandRecord.Below, 1);
  emit menu.aboutToShow();
  EXPECT_TRUE(Item(menu, "ActionUndo")->isEnabled()) << "the undo it recorded";

  // A tool item chooses the tool in the window and on the tool bar.
  Item(menu, "ActionGateB")->trigger();
  EXPECT_EQ(window.CurTool, 2);
  EXPECT_TRUE(FormAction("ActionGateB")->isChecked());

  // Triggered twice, it still runs once a time.
  emit menu.aboutToShow();
  Item(menu, "ActionAddUpNet")->trigger();
  EXPECT_EQ(Main().Nets.size(), nets + 2);
}

TEST_F(EditorServices, TheCloseItemClosesTheUnitsTab) {
  Program({Plain()}, {Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  window.OpenSection(&Sub());
  ASSERT_EQ(window.FindSectionIndex(Sub().Name, true), 1);
  QMenu& menu = OpenPopup(window);
  Item(menu, "PMCloseWindow")->trigger();
  EXPECT_EQ(window.FindSectionIndex(Sub().Name, false), -1);
  EXPECT_EQ(window.FindSectionIndex(Main().Name, true), 0);
}

TEST_F(EditorServices, LadderToolsFollowTheEditorsBothWays) {
  ASSERT_EQ(form->LadderToolActions.size(), 24u);
  for (int code = 0; code < 24; ++code)
    EXPECT_EQ(form->LadderToolActions[code]->property("Tag").toInt(), code);
  EXPECT_FALSE(FormAction("ActionOutLatch")->isVisible());
  EXPECT_EQ(form->ToolBarLadder->actions().size(), 24);

  // Without an editor window no tool is available.
  form->UpdateLadderActions();
  for (QAction* a : form->LadderToolActions) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

  Program({Plain()}, {Plain()});
  TFormLadderEdit& first = OpenUnit(&Main(), 0);
  form->SectionList().OpenNewEdit(&Sub());
  TFormLadderEdit& second = *form->SectionList().Windows.front();
  ASSERT_NE(&first, &second);
  Activate(second);
  form->UpdateLadderActions();
  for (QAction* a : form->LadderToolActions)
    EXPECT_EQ(a->isEnabled(), a->isVisible()) << a->objectName().toStdString();  // a hidden one never is

  // The tool bar sets every window's tool...
  FormAction("ActionTimer")->trigger();
  EXPECT_EQ(first.CurTool, 15);
  EXPECT_EQ(second.CurTool, 15);
  // ...and a window's own choice (Esc goes back to the cursor) shows on the tool bar.
  second.SetCursorTool(0);
  EXPECT_TRUE(FormAction("ActionCursor")->isChecked());
  EXPECT_FALSE(FormAction("ActionTimer")->isChecked());
}

TEST_F(EditorServices, ElementCommandsGoOnlyToAConnectedControllerAtAnElement) {
  Program({Plain(), TextNet("note")});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  ASSERT_TRUE(window.IsCursorOnElement());
  const char* names[] = {"ActionNodeEnabled", "ActionNodeDisabled", "ActionForceOn", "ActionForceOff"};
  const char operations[] = {'2', '1', '3', '4'};

  struct Case {
    const char* name;
    bool connected, onElement, enabled;
  };
  const Case cases[] = {
      {"OfflineAtElement", false, true, false},
      {"ConnectedAtElement", true, true, true},
      {"ConnectedElsewhere", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.connected = c.connected;
    link.calls.clear();
    window.GotoNet(c.onElement ? 0 : 1, 0, 0);
    form->UpdateLadderActions();
    EXPECT_EQ(form->ActionControl->isEnabled(), c.connected);
    for (size_t i = 0; i < std::size(names); ++i) {
      EXPECT_EQ(FormAction(names[i])->isEnabled(), c.enabled) << names[i];
      form->NodeCommandExecute(operations[i]);
    }
    if (c.enabled) {
      ASSERT_EQ(link.calls.size(), 4u);
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(link.calls[i].substr(0, 8), std::string("send 10") + operations[i]);
        EXPECT_NE(link.calls[i].size(), 8u) << "the element follows";
      }
    } else {
      EXPECT_TRUE(link.calls.empty());
    }
  }
}

TEST_F(EditorServices, ZoomNeedsAFocusedEditorOnABoxWithATable) {
  Program({Plain()});
  form->UpdateLadderActions();
  EXPECT_FALSE(form->actZooming->isEnabled());
  OpenUnit(&Main(), 0);
  form->UpdateLadderActions();
  EXPECT_FALSE(form->actZooming->isEnabled()) << "a contact has no table";
}

TEST_F(EditorServices, CtrlFOnAnElementSearchesItWithoutTheDialog) {
  Program({Plain(), TextNet("note")});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  auto ctrlF = [&] {
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_F, Qt::ControlModifier);
    QApplication::sendEvent(window.TvPaintPanel, &press);
  };

  // Elsewhere than on an element the key asks nothing: the dialog opens.
  window.GotoNet(1, 0, 0);
  ctrlF();
  EXPECT_FALSE(window.FindRequest);
  form->ActionFindExecute(false);
  EXPECT_EQ(modal.shown.size(), 1u);

  Activate(window);
  window.GotoNet(0, 0, 0);
  ctrlF();
  EXPECT_TRUE(window.FindRequest);
  form->ActionFindExecute(false);
  EXPECT_FALSE(window.FindRequest) << "the request is used once";
  ASSERT_NE(FormFindEx, nullptr);
  // What shows now is the search's stop at its hit, not the find dialog.
  ASSERT_GE(modal.shown.size(), 1u);
  EXPECT_EQ(std::count(modal.shown.begin(), modal.shown.end(), FormFindEx->windowTitle()), 1);
  EXPECT_EQ(FormFindEx->FindText(), window.GetCursorRefText());
  EXPECT_TRUE(form->FindFromDialog);
}

TEST_F(EditorServices, CommentEditorsShowTheirViewAndWaitForAnOpenRunEdit) {
  Program({Plain(), Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  struct Case {
    const char* name;
    bool net;
    uint8_t TTvEditConfig::*view;
    QString caption;
  };
  const Case cases[] = {
      {"Unit", false, &TTvEditConfig::ViewSectionQ, QString::fromUtf8("程序单元批注")},
      {"Network", true, &TTvEditConfig::ViewNetQ, QString::fromUtf8("解题网络批注")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditConfig.SetViewSectionComment(false);
    EditConfig.SetViewNetComment(false);
    Activate(window);  // the last case's dialog had the keyboard
    window.GotoNet(1, 0, 0);
    modal.shown.clear();

    // An open RUN-mode edit that stays open: nothing happens.
    link.runEditDone = false;
    form->EditCommentExecute(c.net);
    EXPECT_TRUE(modal.shown.empty());
    EXPECT_FALSE(EditConfig.*c.view);

    link.runEditDone = true;
    form->EditCommentExecute(c.net);
    EXPECT_TRUE(EditConfig.*c.view) << "the comment is edited where it shows";
    ASSERT_EQ(modal.shown.size(), 1u);
    EXPECT_EQ(modal.shown[0], c.caption);
  }
}

TEST_F(EditorServices, CommentListsPassThePasswordFirst) {
  Program({Plain()});
  form->UpdateCommentViewActions();
  EXPECT_TRUE(form->ActionSectionQ->isEnabled());
  PLC->PasswordFlags[0] = true;  // the program password not entered
  form->UpdateCommentViewActions();
  EXPECT_FALSE(form->ActionSectionQ->isEnabled());
  EXPECT_FALSE(form->ActionNetQ->isEnabled());
  PLC->PasswordFlags[0] = false;

  for (bool net : {false, true}) {
    modal.shown.clear();
    link.runEditDone = false;
    form->CommentListExecute(net);
    EXPECT_TRUE(modal.shown.empty());
    link.runEditDone = true;
    form->CommentListExecute(net);
    ASSERT_EQ(modal.shown.size(), 1u);
    EXPECT_EQ(modal.shown[0], QString::fromUtf8(net ? "解题网络批注" : "程式单元注解"));
  }
}

TEST_F(EditorServices, TheSyntaxCheckCommandRefusesWhatTheControllerOrSettingsForbid) {
  // The family's settings; each row changes one thing.
  const auto family = command_test::SetFamilyRetentive;
  const QString retentive =
      QString::fromUtf8("%s之停电保持设定不正确,执行[内存配置],或是脱机下,[项目]-[项目信息]:转为%s再转回%s,")
          .replace("%s之", "Jqz之")
          .replace("转为%s再转回%s", "转为Jq再转回Jqz");
  struct Case {
    const char* name;
    uint16_t os;
    std::function<void()> change;
    QString refusal;  // empty: the check runs
  };
  const Case cases[] = {
      {"FamilyAsItShouldBe", 0x500, [] {}, {}},
      {"LongTimers150Offline", 0x520, [] { PLC->ProjectMem->SetTimer01Count(150); }, {}},
      {"RetentiveRegisters", 0x500, [] { PLC->ProjectMem->SetRetentiveRCount(100); }, retentive},
      {"RetentiveCounters", 0x54F, [] { PLC->ProjectMem->SetRetentiveC16Count(31); }, retentive},
      {"LongTimers150OnAnOlderCpu", 0x500,
       [this] {
         link.connected = true;
         link.cpu = 0x530;
         link.status[1] = 0;
         PLC->ProjectMem->SetTimer01Count(150);
       },
       retentive},
      {"OutsideTheFamily", 0x400, [] { PLC->ProjectMem->SetRetentiveRCount(100); }, {}},
      {"AsicWithoutItsFlag", 0x400,
       [this] {
         link.connected = true;
         link.cpu = 700;
         link.status[1] = 0;
       },
       QString::fromUtf8("ASIC编号为TV001A,PLC_OS需为1.x版本!\n 程序编辑需为QUILLON_DOS版")},
      {"AsicWithItsFlag",
       0x400,
       [this] {
         link.connected = true;
         link.cpu = 700;
         link.status[1] = 1;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    link.connected = false;
    link.cpu = 0x500;
    Program({Plain()}, {}, c.os);
    family();
    c.change();
    boxes.clear();
    modal.shown.clear();
    if (c.refusal.isEmpty()) modal.Add([](QDialog& d) { d.accept(); });  // the count dialog
    form->ActionSyntaxCheckExecute();
    if (c.refusal.isEmpty()) {
      EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
      EXPECT_EQ(modal.shown.size(), 1u) << "the check ran";
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.refusal);
      EXPECT_TRUE(modal.shown.empty()) << "refused before checking";
    }
  }
}

}  // namespace
