// The element-comment commands on the real program image and comment list:
// the comment area rebuilt, switched on and off, cleared; and the range
// dialog that decides which comments travel with the program.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editor/TFormSetDocInLad.h"
#include "model/DocArea.h"
#include "model/ImageBytes.h"
#include "support/CommandFixture.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;

// Runs the form's element-comment commands and the range dialog, checking the two places a comment
// lives: PLC->DocList, which belongs to the project, and an area of the program image that fills
// downward from its scan end. A test creates a project, puts comments in the list alone or in both
// places, queues replies in answers, then calls the command and compares list, image, message
// boxes and recorded link and view calls. Replies have to be queued before the command runs, and
// boxes gathers across commands, so a test clears it before checking a second one. The dialog
// tests at the end type a range and press OK.
class Comments : public CommandTest {
 protected:
  // Upper end of the comment area. GetDocHead() equals it when the area is empty and lies 19 bytes
  // lower for each sixteen-character comment. EXPECT is used because gtest's ASSERT macros can't
  // stand in a function that returns a value.
  uint32_t ScanEnd() {
    DocAreaRange area;
    EXPECT_TRUE(DocAreaOf(Image(), area));
    return area.scanEnd;
  }
  // Counts by reading the entries back out of the image, so DocList can't hide a missing write. An
  // image without a comment area also gives 0.
  size_t EntriesInImage() {
    DocAreaRange area;
    return DocAreaOf(Image(), area) ? ReadDocEntries(Image(), area).size() : 0;
  }
  // Comments of count M relays, written into the image as an editor would.
  void Comment(int count, const char* text = "sixteen chars ok") {
    // The last argument true writes the comment into the image as well as the list; with false it
    // goes to the list alone. A failed ASSERT leaves this helper, not the calling test.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(PLC->SetDocText("M" + std::to_string(i), text, true));
  }
};

TEST_F(Comments, RelocationRebuildsTheAreaFromTheList) {
  NewProject(0x400);
  Comment(3);
  PLC->SetDocText("M1", "", true);  // leaves a gap in the area
  const uint32_t end = ScanEnd();
  // Emptying M1 didn't move the head: three entries of 16 characters plus 3 more bytes still take
  // 57 bytes. After the rebuild two entries take 38.
  ASSERT_EQ(Image().GetDocHead(), end - 3 * 19);

  answers = {QMessageBox::No};
  form->ActionCommentRelocationExecute();
  EXPECT_EQ(Image().GetDocHead(), end - 3 * 19) << "not confirmed";
  EXPECT_FALSE(form->Modified);

  answers = {QMessageBox::Yes};
  // Drops the question of the refused run, so the comparison below sees the second run alone.
  boxes.clear();
  form->ActionCommentRelocationExecute();
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("请确定是否要重整组件批注?")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("批注位置重整"));
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
  EXPECT_EQ(Image().GetDocHead(), end - 2 * 19) << "the gap is gone";
  EXPECT_EQ(EntriesInImage(), 2u);
  EXPECT_EQ(link.panel6, Image().GetUsageText());
  EXPECT_TRUE(views.Called("comment page"));
  EXPECT_TRUE(form->Modified);
  EXPECT_FALSE(link.Called("download")) << "offline";
}

TEST_F(Comments, RelocationKeepsWhatFitsAndSaysTheRestDidnt) {
  NewProject(0x550);  // its comment area is 8 KB
  link.connected = true;
  const uint32_t room = ScanEnd() - DocLowerBound(Image());
  // Rounds down to whole entries. With 8192 bytes of room, 431 entries take 8189 and the 3 bytes
  // left hold no other.
  const int fit = int(room / 19);
  // Five more than fit, put in the list alone, so the area first overflows when the command copies
  // the list into the image.
  for (int i = 0; i < fit + 5; ++i) PLC->SetDocText("R" + std::to_string(i), "sixteen chars ok", false);
  answers = {QMessageBox::Yes};
  form->ActionCommentRelocationExecute();
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("请确定是否要重整组件批注?"),
                                              QString::fromUtf8("批注容量不足")}));
  EXPECT_EQ(boxes[1].caption, QString::fromUtf8("编辑组件批注"));
  // The rebuild stops at the last entry that fits and keeps those before it; nothing is rolled
  // back.
  EXPECT_EQ(EntriesInImage(), size_t(fit));
  EXPECT_GE(Image().GetDocHead(), DocLowerBound(Image()));
  EXPECT_TRUE(link.Called("download")) << "connected: the program goes to the controller";
}

TEST_F(Comments, SwitchingOnIsRefusedWhenTheCommentsDontFit) {
  NewProject(0x550);
  // The command toggles this flag, so clearing it first makes the next call a switch-on.
  form->DocInProgramMode = false;
  // About twice what the free bytes hold. With 8192 free, 16384 / 19 + 1 gives 863 entries where
  // 431 fit.
  const int tooMany = int(2 * Image().GetDocFree() / 19) + 1;
  for (int i = 0; i < tooMany; ++i) PLC->SetDocText("R" + std::to_string(i), "sixteen chars ok", false);
  // Kept to show that a refused switch-on writes nothing, unlike relocation, which stores as many
  // as it can.
  const uint16_t head = Image().GetDocHead();

  form->ActionCommentInLadExecute();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("批注容量不足")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("编辑组件批注"));
  EXPECT_FALSE(form->DocInProgramMode);
  EXPECT_FALSE(form->ActionCommentInLad->isChecked());
  EXPECT_EQ(Image().GetDocHead(), head);

  // With room they go into the image.
  for (int i = 10; i < tooMany; ++i) PLC->DocList.erase("R" + std::to_string(i));
  // R0 to R9 are left in the list, 190 bytes in all, and the notice of the refused run is dropped.
  boxes.clear();
  form->ActionCommentInLadExecute();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(form->DocInProgramMode);
  EXPECT_TRUE(form->ActionCommentInLad->isChecked());
  EXPECT_EQ(EntriesInImage(), 10u);
  EXPECT_EQ(link.panel6, Image().GetUsageText());
}

TEST_F(Comments, SwitchingOffAsksBeforeTheAreaIsEmptied) {
  NewProject(0x400);
  Comment(2);
  answers = {QMessageBox::No};
  form->ActionCommentInLadExecute();
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("请确定是否要移除程序内之组件批注?")});
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("移除组件批注"));
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
  EXPECT_TRUE(form->DocInProgramMode);
  EXPECT_EQ(EntriesInImage(), 2u);

  answers = {QMessageBox::Yes};
  form->ActionCommentInLadExecute();
  EXPECT_FALSE(form->DocInProgramMode);
  EXPECT_EQ(EntriesInImage(), 0u);
  // A head back at the scan end means the area's bytes are free again, not just that its entries
  // are unreadable.
  EXPECT_EQ(Image().GetDocHead(), ScanEnd());
  EXPECT_EQ(PLC->DocList.size(), 2u) << "the project keeps them";

  // An empty area goes off without a question.
  form->DocInProgramMode = true;
  // The list still holds two comments here, but the image has none since the switch-off above. The
  // question depends on the image, so none is asked.
  boxes.clear();
  form->ActionCommentInLadExecute();
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(form->DocInProgramMode);
}

TEST_F(Comments, ClearingAllKeepsTheEntriesWithTheirDescriptionsUnlessThoseGoToo) {
  for (bool descriptionsToo : {false, true}) {
    SCOPED_TRACE(descriptionsToo ? "descriptions too" : "comments only");
    NewProject(0x500);
    Comment(2);
    PLC->SetDocDescription("M0", "the pump");
    // Used in the order the questions appear: first the deletion, then whether descriptions go
    // too.
    answers = {QMessageBox::Yes, descriptionsToo ? QMessageBox::Yes : QMessageBox::No};
    boxes.clear();
    // The exact list compared below would also contain calls recorded while the project was set
    // up.
    views.calls.clear();
    form->ActionClaerAllExecute();
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("请确定是否要删除全部组件批注?"),
                                                QString::fromUtf8("组件说明是否要一并清除?")}));
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("删除全部批注"));
    EXPECT_EQ(EntriesInImage(), 0u);
    EXPECT_EQ(Image().GetDocHead(), ScanEnd());
    if (descriptionsToo) {
      EXPECT_TRUE(PLC->DocList.empty());
    } else {
      // The size is checked before the lookups because operator[] on a map adds a missing key,
      // which would then pass as an entry with an empty comment.
      ASSERT_EQ(PLC->DocList.size(), 2u);
      EXPECT_EQ(PLC->DocList["M0"].Comment, "");
      EXPECT_EQ(PLC->DocList["M0"].Description, "the pump");
      EXPECT_EQ(PLC->DocList["M1"].Comment, "");
    }
    EXPECT_EQ(views.calls, (std::vector<std::string>{"comment page", "editors"}));
    EXPECT_TRUE(form->Modified);
  }

  // Not confirmed, or refused by the RUN-mode guard: nothing changes.
  Comment(1);
  answers = {QMessageBox::No};
  form->ActionClaerAllExecute();
  // The second call is stopped by the guard. One check after both calls is enough, since either of
  // them going through would empty the list and the area.
  link.runEdit = false;
  form->ActionClaerAllExecute();
  EXPECT_EQ(PLC->DocList.size(), 1u);
  EXPECT_EQ(EntriesInImage(), 1u);
}

TEST_F(Comments, CommentsOfElementsTheProgramDoesntUseAreCleared) {
  NewProject(0x400);
  // LD X5, OUT Y3, then the end marks of both parts.
  TPLCMem& m = Image();
  // Four big-endian words from the ladder head: the two instructions at p and p + 2, the main
  // part's end mark at p + 4 and the second part's at p + 6. SubStart and ProgramEnd therefore
  // both point at p + 6.
  const uint32_t p = m.GetLadderHead();
  const uint16_t code[] = {0x4005, 0xC103, 0xFFFF, 0xFFFF};
  for (size_t i = 0; i < std::size(code); ++i) WriteWordBE(m.Image + p + 2 * i, code[i]);
  m.SubStart = uint16_t(p + 6);
  m.ProgramEnd = uint16_t(p + 6);
  // The words were written straight into the image, so its checksums have to be brought up to date
  // by hand.
  m.UpdateChecksums(false);
  // Each comment is its own element's name, so a comment left on the wrong element would show.
  for (const char* ref : {"X5", "Y3", "X6", "M0"}) ASSERT_TRUE(PLC->SetDocText(ref, ref, true));
  PLC->SetDocDescription("X6", "spare input");

  EXPECT_TRUE(form->ClearUnusedComments(false));
  ASSERT_EQ(PLC->DocList.size(), 4u) << "the entries stay, their comments emptied";
  EXPECT_EQ(PLC->DocList["X5"].Comment, "X5");
  EXPECT_EQ(PLC->DocList["Y3"].Comment, "Y3");
  EXPECT_EQ(PLC->DocList["X6"].Comment, "");
  EXPECT_EQ(PLC->DocList["X6"].Description, "spare input");
  EXPECT_EQ(PLC->DocList["M0"].Comment, "");
  EXPECT_EQ(EntriesInImage(), 2u);

  // With true the emptied entries go as well, and X6 loses its description with them. count() is
  // used below because operator[] would put X6 back.
  EXPECT_TRUE(form->ClearUnusedComments(true));
  EXPECT_EQ(PLC->DocList.size(), 2u);
  EXPECT_EQ(PLC->DocList.count("X6"), 0u);
}

TEST_F(Comments, TheCommandsNeedAnOpenUnlockedProgram) {
  NewProject(0x500);
  form->UpdateCommandActions();
  EXPECT_TRUE(form->ActionClaerAll->isEnabled());
  EXPECT_TRUE(form->ActionCommentInLad->isChecked());
  // Sets the lock alone; the project stays open, so the disabled actions are due to the password
  // flag.
  PLC->PasswordFlags[0] = true;
  form->UpdateCommandActions();
  EXPECT_FALSE(form->ActionClaerAll->isEnabled());
  EXPECT_FALSE(form->ActionCommentRelocation->isEnabled());
  EXPECT_FALSE(form->ActionCommentInLad->isEnabled());
}

// The range dialog as the comment page shows it.
class RangeDialog : public CommandTest {
 protected:
  // Types text as the range and presses OK; true when the dialog closed.
  bool Confirm(const char* text) {
    TFormSetDocInLad& f = *dialog;
    f.show();
    f.RBDocPartInLad->click();
    f.Edit1->clear();
    QTest::keyClicks(f.Edit1, text);
    // click() doesn't move the focus, so it is put on the button first. A refused range must then
    // bring it back to Edit1 by itself.
    f.TvBtnPanel1->OkButton()->setFocus();
    f.TvBtnPanel1->OkButton()->click();
    // Both conditions are needed: show() doesn't reset result(), so a second run on the same
    // dialog could still find Accepted from the first.
    return !f.isVisible() && f.result() == QDialog::Accepted;
  }
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x500);
    dialog = std::make_unique<TFormSetDocInLad>();
  }
  std::unique_ptr<TFormSetDocInLad> dialog;
};

TEST_F(RangeDialog, ARangeClosesItAndGivesItsCells) {
  for (const char* text : {"R0-100", "R0~R100"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Confirm(text));
    EXPECT_EQ(dialog->Mode(), DocRangeMode::Range);
    // R0 has index 4096, so R100 is 4096 + 100 = 4196, the last cell itself and not one past it.
    // In "R0-100" the end takes its letter from the start, and toText comes out complete.
    EXPECT_EQ(dialog->Range.fromIndex, 4096);
    EXPECT_EQ(dialog->Range.toIndex, 4196);
    EXPECT_EQ(dialog->Range.toText, "R100");
  }
}

TEST_F(RangeDialog, TextThatNamesNoRangeKeepsItOpen) {
  // One element without an end, two ends of different families, and no element at all.
  for (const char* text : {"R0", "R0-X5", "abc"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Confirm(text));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->Edit1);
    dialog->hide();
  }
}

TEST_F(RangeDialog, TheRangePartFollowsTheRangeChoice) {
  TFormSetDocInLad& f = *dialog;
  f.show();
  EXPECT_FALSE(f.GroupBox2->isVisible());
  f.RBDocPartInLad->click();
  EXPECT_TRUE(f.GroupBox2->isVisible());
  // The range's own choice leaves the range checked, and clicking the range again keeps it.
  f.RBPartToProg->click();
  f.RBDocPartInLad->click();
  EXPECT_TRUE(f.RBDocPartInLad->isChecked());
  EXPECT_TRUE(f.RBPartToProg->isChecked());
  f.RBDocAllInProg->click();
  EXPECT_FALSE(f.GroupBox2->isVisible());
  // Without a range, OK closes whatever the edit holds.
  f.Edit1->setText("junk");
  f.TvBtnPanel1->OkButton()->click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Mode(), DocRangeMode::AllInProject);
}

}  // namespace
