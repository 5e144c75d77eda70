// The main menu's import and export of status pages and element comments:
// the commands triggered from their submenus of the real main form, the
// dialogs clicked offscreen over real files, the controller the command
// fixture's recording link.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <tuple>

#include "editor/CommentFileDialog.h"
#include "editor/TFormExportComment.h"
#include "editor/TFormImportComment.h"
#include "monitor/TFormDockComQ.h"
#include "monitor/TFormDockStatusPage.h"
#include "platform/AtomicFile.h"
#include "support/CommandFixture.h"
#include "support/MainFormDriver.h"
#include "tables/TFormImportStatus.h"
#include "tables/core/StatusPageFile.h"
#include "tvwin/BtnPanel.h"
#include "widgets/ModalHook.h"

namespace {

using namespace command_test;
using Pages = TTvPageList<TTvStatusPage>;
using ItemFields = std::tuple<std::string, int, int, int>;

// Three recorders work together here: the modal hook answers dialogs by their type, answers and
// boxes script and keep the message boxes, and link.calls holds what would have gone to the
// controller. A test sets step and answers first, then calls Run, which returns once the whole
// command is over.
class ExchangeCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    NewProject(0x500);
    form->StatusPageForm().ClearAll();
    path = dir.filePath("pages.spf");
    // The hook picks its answer by dialog type. A file dialog gets path and counts as accepted, a
    // transfer dialog is worked by step, a comment dialog gets comments.txt and a click on OK, and
    // a dialog of another type is rejected so that it cannot hold up the test.
    previous = SetModalAnswer([this](QDialog& d) {
      if (auto* files = qobject_cast<QFileDialog*>(&d)) {
        files->selectFile(path);
        return int(QDialog::Accepted);
      }
      if (auto* t = dynamic_cast<TTransferDialog*>(&d)) {
        shown << t->windowTitle();
        if (step) step(*t);
        // A dialog still visible was not closed by the step, for instance because its OK refused
        // the input, so it counts as rejected. Otherwise the result left by the click is passed
        // on.
        return t->isVisible() ? int(QDialog::Rejected) : t->result();
      }
      if (auto* c = dynamic_cast<TCommentFileDialog*>(&d)) {
        shown << c->windowTitle();
        c->EditFileName->setText(dir.filePath("comments.txt"));
        c->TvBtnPanel->OkButton()->click();
        return c->isVisible() ? int(QDialog::Rejected) : c->result();
      }
      return int(QDialog::Rejected);
    });
  }
  void TearDown() override {
    // The hook captures this, so it must be put back before the fixture goes. The two comment
    // dialogs are globals that outlive a test, and without the null a deleted dialog would still
    // be pointed to in the next one.
    SetModalAnswer(previous);
    delete FormImportComment;
    FormImportComment = nullptr;
    delete FormExportComment;
    FormExportComment = nullptr;
    CommandTest::TearDown();
  }

  // A status-page file of one page "Main" holding every kind of item.
  void WriteImportFile() {
    TTvStatusPage* main = file.AddPage("Main");
    const std::tuple<const char*, int, int, const char*> items[] = {
        {"X0", 0, 1, "5"}, {"Y1", 0, 2, "0"}, {"R100", 3, 1, "-300"}, {"DD10", 3, 2, "70000"},
        {"T1", 6, 1, "7"}, {"R5", 6, 2, ""},  {"M3", 9, 1, "ON"},
    };
    // Columns step by 3 and give each item its format: X0 in column 0 gets 0, R100 in column 3
    // gets 1, M3 in column 9 gets 3. A format lost or mixed up on the way through the file
    // therefore shows in the comparison.
    for (auto [ref, col, row, value] : items) {
      TTvStatusItem* it = main->AddItem(ref, col, row);
      ASSERT_NE(it, nullptr) << ref;
      it->ValueText = value;
      it->Format = uint8_t(col / 3);
    }
    const auto built = BuildStatusPageFile(TTagFileHeader{}, {{"Main", main}}, false);
    ASSERT_TRUE(WriteFileAtomic(path.toStdString(), built.Bytes.data(), built.Bytes.size()));
  }
  // The import dialog: the file chosen, its first row selected, OK.
  void ChooseFirstPage() {
    // This only stores the step; the clicks happen later, when Run opens the dialog. The file
    // button comes first because the list is filled from the chosen file, and OK comes last
    // because it ends the dialog. The row is clicked on the viewport, since visualItemRect is in
    // viewport coordinates.
    step = [](TTransferDialog& d) {
      QTest::mouseClick(d.SpeedButtonFile, Qt::LeftButton);
      ASSERT_EQ(d.ListView->topLevelItemCount(), 1);
      QTest::mouseClick(d.ListView->viewport(), Qt::LeftButton, {},
                        d.ListView->visualItemRect(d.ListView->topLevelItem(0)).center());
      QTest::mouseClick(d.TvBtnPanel->OkButton(), Qt::LeftButton);
    };
  }
  // Triggers the command from its submenu under the File menu, after the
  // menus updated their items as they do when they open.
  void Run(QMenu* menu, QAction* action) {
    // Both aboutToShow signals are sent by hand because the menus never really open here, and the
    // enabled state is brought up to date on them. QAction::trigger does nothing on a disabled
    // action, so the check before it turns a silent no-op into a failure.
    ASSERT_TRUE(form->MMFile->actions().contains(menu->menuAction()));
    ASSERT_TRUE(menu->actions().contains(action));
    emit form->MMFile->aboutToShow();
    emit menu->aboutToShow();
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    action->trigger();
  }
  // Flattens a page into tuples in item order, so one comparison covers count, order, place and
  // format. ValueText is left out: a match here says nothing about the values.
  static std::vector<ItemFields> Items(const TTvStatusPage& page) {
    std::vector<ItemFields> items;
    for (int i = 0; i < page.Count(); ++i) {
      const TTvStatusItem& it = *page.Item(i);
      items.emplace_back(it.RefText, it.Col, it.Row, it.Format);
    }
    return items;
  }
  // Keeps the order of the calls and drops those that are neither register nor bit writes. The
  // test is on the prefix, so "write" takes in "write32" as well.
  std::vector<std::string> Writes() const {
    std::vector<std::string> w;
    for (const std::string& c : link.calls)
      if (c.rfind("write", 0) == 0 || c.rfind("bit", 0) == 0) w.push_back(c);
    return w;
  }

  QTemporaryDir dir;
  // Both the file the tests write or read themselves and the one the hook picks in a file dialog;
  // a test that changes it moves both ends together.
  QString path;
  // Titles of the transfer and comment dialogs in the order they came up. File dialogs are not
  // listed, and message boxes are kept in boxes.
  QStringList shown;
  // Stays set until replaced, so it serves each later transfer dialog of the same test too.
  std::function<void(TTransferDialog&)> step;
  TModalAnswer previous;
  Pages file;
};

TEST_F(ExchangeCommands, ImportedPageTakesAFreeNameAndWritesItsValuesWhenAllowed) {
  WriteImportFile();
  TFormDockStatusPage& window = form->StatusPageForm();
  window.AddPage("Main");
  link.connected = true;
  ChooseFirstPage();
  // Taken in the order the boxes appear: Yes to writing the values back, then Ok to the message
  // that the import is done.
  answers = {QMessageBox::Yes, QMessageBox::Ok};
  Run(form->MMImport, form->ActionImportStatus);

  EXPECT_EQ(shown, QStringList{QString::fromUtf8("监视页汇入")});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("是否将监视页内的状态值写回PLC?"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
  EXPECT_EQ(boxes[1].text, QString::fromUtf8("完成汇入动作!"));
  const TTvStatusPage* page = window.FindPage("Main0");
  ASSERT_NE(page, nullptr) << "a name in use gets the first free counter";
  EXPECT_EQ(window.Pages.Count(), 2);
  EXPECT_EQ(Items(*page), (std::vector<ItemFields>{{"X0", 0, 1, 0},
                                                   {"Y1", 0, 2, 0},
                                                   {"R100", 3, 1, 1},
                                                   {"DD10", 3, 2, 1},
                                                   {"T1", 6, 1, 2},
                                                   {"R5", 6, 2, 2},
                                                   {"M3", 9, 1, 3}}));
  // Bits by set ON / OFF, registers their low 16 bits, double words whole;
  // timer values as registers; an empty value and a value that is no
  // number write nothing.
  EXPECT_EQ(Writes(), (std::vector<std::string>{"bit X0 3", "bit Y1 4", "write R100 1", "write32 DD10 70000",
                                                "write T1 1"}));
  // R100 held "-300" in the file; its low 16 bits are 65536 - 300 = 65236, which is 0xFED4.
  EXPECT_EQ(link.registers["R100"], 0xFED4);
  EXPECT_TRUE(form->Modified);
  EXPECT_TRUE(window.isVisible());
}

// The cases share one window, and each import adds a page. With Main and Main0 taken beforehand,
// the three runs get Main1, Main2 and Main3, so reordering the cases means changing their page
// names. The page arrives with all 7 items each time; only the writing is held back.
TEST_F(ExchangeCommands, ValuesStayUnwrittenWithoutConsentConnectionOrRunEdit) {
  WriteImportFile();
  TFormDockStatusPage& window = form->StatusPageForm();
  window.AddPage("Main");
  window.AddPage("Main0");
  struct Case {
    const char* name;
    bool connected, running, runEdit;
    QMessageBox::StandardButton answer;
    const char* page;
    size_t boxCount;
  };
  // Unconnected, the question is skipped and the done message is the only box, so it takes the
  // first answer, which is why that is Ok. In the last row the user says Yes, yet nothing is
  // written because the run edit is refused.
  const Case cases[] = {
      {"NotConnectedAsksNothing", false, false, true, QMessageBox::Ok, "Main1", 1},
      {"AnsweredNo", true, false, true, QMessageBox::No, "Main2", 2},
      {"RunningAndRunEditRefused", true, true, false, QMessageBox::Yes, "Main3", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // Cleared for each case, so that Writes() below speaks for this import alone.
    link.calls.clear();
    link.connected = c.connected;
    link.running = c.running;
    link.runEdit = c.runEdit;
    answers = {c.answer, QMessageBox::Ok};
    ChooseFirstPage();
    Run(form->MMImport, form->ActionImportStatus);
    const TTvStatusPage* page = window.FindPage(c.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Count(), 7);
    EXPECT_EQ(boxes.size(), c.boxCount);
    EXPECT_EQ(boxes.back().text, QString::fromUtf8("完成汇入动作!"));
    EXPECT_TRUE(Writes().empty());
  }
}

TEST_F(ExchangeCommands, ExportWritesTheChosenPageAndSaysSo) {
  TFormDockStatusPage& window = form->StatusPageForm();
  // Checked before a page is added, as the command is enabled only when there is something to
  // export. The signal makes the menu work out the state.
  emit form->MMExport->aboutToShow();
  EXPECT_FALSE(form->ActionExportStatus->isEnabled()) << "no page to export";
  window.AddPage("Watch")->AddItem("R7", 3, 4)->ValueText = "12";
  // The step picks the row and presses OK without naming a file; the name comes from the hook,
  // which gives path to a file dialog.
  step = [](TTransferDialog& d) {
    QTest::mouseClick(d.ListView->viewport(), Qt::LeftButton, {},
                      d.ListView->visualItemRect(d.ListView->topLevelItem(0)).center());
    QTest::mouseClick(d.TvBtnPanel->OkButton(), Qt::LeftButton);
  };
  Run(form->MMExport, form->ActionExportStatus);
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("监视页汇出")});
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("完成汇出动作!")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇出"));

  // What was written reads back as the page.
  TFormImportStatus in;
  // Loaded straight into the form's page list without running the import command, so the name is
  // compared as it stands in the file, with no counter added for a name in use.
  ASSERT_TRUE(in.LoadFromFile(path.toStdString()));
  ASSERT_EQ(in.Pages.Count(), 1);
  EXPECT_EQ(in.Pages.Name(0), "Watch");
  EXPECT_EQ(Items(*in.Pages.Page(0)), (std::vector<ItemFields>{{"R7", 3, 4, 0}}));
}

TEST_F(ExchangeCommands, CommentCommandsFollowTheProjectAndTheRunState) {
  struct Case {
    const char* name;
    int linkState;
    bool connected, running;
    bool importOn, exportOn;
  };
  // After the name come the link state, connected and running, then the expected state of the
  // imports and of the comment export. The running row is the one where they differ: imports stay
  // on while the comment export goes off.
  const Case cases[] = {
      {"NoProject", 0, false, false, false, false},
      {"OpenOffline", 1, false, false, true, true},
      {"Running", 2, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->LinkState = c.linkState;
    link.connected = c.connected;
    link.running = c.running;
    emit form->MMFile->aboutToShow();
    EXPECT_EQ(form->ActionImport->isEnabled(), c.importOn);
    EXPECT_EQ(form->ActionImportComment->isEnabled(), c.importOn);
    EXPECT_EQ(form->ActionImportStatus->isEnabled(), c.importOn);
    EXPECT_EQ(form->ActionExportComment->isEnabled(), c.exportOn);
  }
}

// The hook gives both comment dialogs the same comments.txt, so the import reads what the export
// just wrote. Modified is checked between the two to show that exporting leaves the project
// unmarked and the import is what marks it.
TEST_F(ExchangeCommands, CommentsExportedThenImportedMarkTheCommentArea) {
  ASSERT_TRUE(PLC->SetDocText("X0", "START", false));
  Run(form->MMExport, form->ActionExportComment);
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("完成汇出动作!")});
  EXPECT_FALSE(form->Modified);

  Run(form->MMImport, form->ActionImportComment);
  EXPECT_EQ(shown.size(), 2);
  EXPECT_TRUE(form->Modified);
  EXPECT_TRUE(PLC->FlashPending[4]) << "comments";
}

// The comment import on the main form as the program starts it, the
// element-comment page open beside the ladder.
class CommentImportRoad : public main_form_test::MainFormDriver {
 protected:
  // The file of text imported through 汇入 > 批注说明 as a user does it; the
  // boxes shown are kept in Boxes and their captions in Captions.
  void Import(const std::string& text) {
    // The directory and its file vanish when this method returns, and the hook below holds file by
    // reference. The import therefore has to finish inside ClickMenu, and OnModal is emptied
    // before the method ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("comments.txt");
    ASSERT_TRUE(WriteFileAtomic(file.toStdString(), text.data(), text.size()));
    OnModal = [&file](QDialog& d) {
      auto* c = dynamic_cast<TCommentFileDialog*>(&d);
      if (c == nullptr) return int(QDialog::Rejected);
      // On a display the dialog takes clicks once it is on the screen.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(c));
      c->EditFileName->setText(file);
      QTest::mouseClick(c->TvBtnPanel->OkButton(), Qt::LeftButton);
      return c->result();
    };
    // Replaces the box answer for the length of the import so that captions are kept along with
    // texts; the earlier one is put back afterwards.
    const TMsgBoxAnswer previous = SetMsgBoxAnswer([&](QMessageBox& box) {
      Boxes << box.text();
      Captions << box.windowTitle();
      return QMessageBox::Ok;
    });
    ClickMenu(Form().MMFile, Form().ActionImportComment, Form().MMImport);
    SetMsgBoxAnswer(previous);
    OnModal = nullptr;
  }

  QStringList Captions;
};

TEST_F(CommentImportRoad, TheOpenCommentPageShowsTheImportAndItIsReportedDone) {
  OpenRoadProject();
  ClickMenu(Form().MMProject, Form().ActionDeviceQ);
  TFormDockComQ* page = FormDockComQ;
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
  QTest::mouseClick(page->TabControl, Qt::LeftButton, {}, page->TabControl->tabRect(1).center());  // Y
  Idle();
  const QAbstractItemModel& grid = *page->StringGrid->model();
  // A missing row gives "<no row>" rather than an empty text, so the check for "" before the
  // import proves that Y7 is listed and has no comment yet.
  auto commentOf = [&grid](const QString& ref) {
    for (int r = 0; r < grid.rowCount(); ++r)
      if (grid.index(r, 0).data().toString() == ref) return grid.index(r, 1).data().toString();
    return QString("<no row>");
  };
  ASSERT_EQ(commentOf("Y7"), "");

  Import("REF\tCOMMENT\tDESCRIPTION\r\nY7\tPUMP\tmain pump\r\n");
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("完成汇入动作!")});
  EXPECT_EQ(Captions, QStringList{QString::fromUtf8("汇入")});
  EXPECT_EQ(commentOf("Y7"), "PUMP") << "shown without a touch of the page";
  ScreenShot("comment-page-after-import");
  EXPECT_TRUE(Form().Modified);
}

// A comment that no longer fits in the program stops the import with its own
// box; the import is not reported done, and what came before it is kept.
TEST_F(CommentImportRoad, ARefusedCommentStopsTheImportWithoutReportingItDone) {
  OpenRoadProject();
  // Room left in the program's comment area for one comment of 16 characters.
  constexpr uint32_t kEntry = 16 + 3;
  TPLCMem& m = *PLC->ProjectMem;
  // The free room is doubled to compare it with kEntry, the 16 characters plus 3. Filling goes on
  // while two entries (38) fit and stops below that: with 36 left the loop ends, and 36 still
  // holds one entry of 19. Y1 then fits, and the 17 remaining are too few for Y2.
  for (int n = 0; 2u * m.GetDocFree() >= 2 * kEntry; ++n)
    ASSERT_TRUE(PLC->SetDocText(("D" + std::to_string(n)).c_str(), "ABCDEFGHIJKLMNOP", true));
  ASSERT_GE(2u * m.GetDocFree(), kEntry);
  // Filling through PLC directly leaves the form unmarked, so Modified at the end can only come
  // from the import.
  ASSERT_FALSE(Form().Modified);

  Import("REF\tCOMMENT\r\nY1\tFIRST LINE 16 CH\r\nY2\tSECOND LINE 16 C\r\nY3\tTHIRD\r\n");
  EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("批注容量不足")});
  ASSERT_NE(PLC->FindDoc("Y1"), nullptr);
  EXPECT_EQ(PLC->FindDoc("Y1")->Comment, "FIRST LINE 16 CH");
  EXPECT_EQ(PLC->FindDoc("Y2"), nullptr);
  EXPECT_EQ(PLC->FindDoc("Y3"), nullptr) << "the import stopped at the refused line";
  EXPECT_TRUE(Form().Modified) << "the first line changed the project";
}

}  // namespace
