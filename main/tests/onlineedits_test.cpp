// Ladder edits online to a controller over TCP that refuses or holds the
// edit's request, on the real main form with two editor windows on one unit:
// a refused edit stays in the project and no window keeps a network it
// replaced; a cell clear or paste keeps its network whichever of its two
// requests is refused, and its undo below an emptied network of two rows
// gives that network its rows back, the controller holding the project's
// program; clicks in the other window while the request waits
// change nothing; a refused undo is told and used up; a label box renamed to
// a name that is taken is refused before anything changes or is sent.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "editor/TFormFun.h"
#include "editor/core/EditorCodes.h"
#include "frame/TFormDockProjView.h"
#include "platform/QtGbk.h"
#include "support/OnlineEditRoad.h"
#include "support/RoadSteps.h"

namespace {

using main_form_test::Fingerprint;
using online_edit_road::kLineTool;

class OnlineEdits : public online_edit_road::OnlineEditRoad {};

// X2 typed into the first placeholder with both windows' cursors there, the
// controller refusing the edit: the project keeps the change, the refusal is
// told once, and the other window's cursor, scroll range, right-click menu
// and keys are those of the unit as it is now.
TEST_F(OnlineEdits, ARefusedEditLeavesNoWindowOnANetworkItReplaced) {
  std::vector<std::vector<uint8_t>> before;
  Then("online in two windows", [&] { OnlineInTwoWindows(); });
  Then("X2 typed, the controller refusing its request", [&] {
    BothOn(placeholder_);
    before = Fingerprint(*Edit().Section);
    shown.clear();
    Refuse("1D", 0, 1);
    TypeElement(Qt::Key_A, "X2");
    EXPECT_EQ(Refused(), 1);
    EXPECT_NE(Fingerprint(*Edit().Section), before) << "the project keeps the change";
    EXPECT_TRUE(Form().Modified);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")});
    ExpectLinkIdle();
  });
  Then("the other window follows the unit", [&] { ExpectOtherWindowFollows(); });
}

// Del on two marked cells and a cell pasted over X1, each first taken by the
// controller (the result a replacement leaves) and undone; then with the
// controller refusing the deletion's request, or taking it and refusing the
// insertion's: the unit holds the replacement once and not the original.
TEST_F(OnlineEdits, ACellClearOrPasteKeepsItsNetworkWhicheverRequestIsRefused) {
  struct Case {
    const char* name;
    bool paste;
    int pass;  // requests taken before the refused one
  };
  const Case cases[] = {
      {"Del on marked cells, the deletion refused", false, 0},
      {"Del on marked cells, the insertion refused", false, 1},
      {"a cell paste, the deletion refused", true, 0},
      {"a cell paste, the insertion refused", true, 1},
  };
  Then("online in two windows", [&] { OnlineInTwoWindows(); });
  auto click = [this](int column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(editing_->TvPaintPanel, Qt::LeftButton, mods, CellIn(*editing_, column, 0));
    QCoreApplication::processEvents();
  };
  for (const Case& c : cases) {
    auto work = [&] {
      if (c.paste) {
        click(0);
        Key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(PLC->CellClipboard.Filled);
        click(1);
        Key(Qt::Key_V, Qt::ControlModifier);
      } else {
        click(0);
        click(1, Qt::ShiftModifier);
        ASSERT_EQ(PLC->CellSelection.Marking, 1);
        Key(Qt::Key_Delete);
      }
    };
    std::vector<std::vector<uint8_t>> before, replaced;
    Then(c.name, [&] {
      BothOn(0);
      before = Fingerprint(*Edit().Section);
      const size_t nets = NetsWithCode();
      work();
      replaced = Fingerprint(*Edit().Section);
      ASSERT_NE(replaced, before);
      ASSERT_EQ(NetsWithCode(), nets);
      Key(Qt::Key_Z, Qt::ControlModifier);
      ASSERT_EQ(Fingerprint(*Edit().Section), before) << "undone";

      BothOn(0);
      shown.clear();
      Refuse("1D", c.pass, 1);
      work();
      EXPECT_EQ(Refused(), 1);
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")}) << "told once";
      EXPECT_EQ(Fingerprint(*Edit().Section), replaced) << "the replacement once, the original not";
      ExpectLinkIdle();
      ExpectOtherWindowFollows();
      ASSERT_FALSE(HasFailure());
      // The undo is the project's alone, as any edit after the refusal.
      shown.clear();
      BothOn(0);
      Key(Qt::Key_Z, Qt::ControlModifier);
      ASSERT_EQ(Fingerprint(*Edit().Section), before) << "undone for the next case";
      EXPECT_EQ(shown, QStringList{QString::fromUtf8(online_edit_road::kNotSent)});
      LinkAgain();
    });
  }
}

// Two empty networks added above network 0, then cells of it copied and
// pasted into it: the paste makes the empty networks networks, deletes the
// network and puts the pasted one in, whose first request makes the empty
// networks networks again. Whichever of these requests the controller
// refuses (the parameter: how many are taken before), the unit keeps a
// network there: the pasted one or the one put back.
class OnlineCellPaste : public OnlineEdits, public testing::WithParamInterface<int> {};

TEST_P(OnlineCellPaste, BelowEmptyNetworksKeepsItsNetworkWhicheverRequestIsRefused) {
  Then("online in two windows, two empty networks added above network 0", [&] {
    OnlineInTwoWindows();
    BothOn(0);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    BothOn(0);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_GT(Net(2).Length, 0) << "X0, X1 and Y0 in network 2";
    ASSERT_EQ(Net(1).Length, 0);
  });
  Then("a cell paste into it, one request refused", [&] {
    BothOn(2);
    const auto click = [this](int column) {
      QTest::mouseClick(editing_->TvPaintPanel, Qt::LeftButton, {}, CellIn(*editing_, column, 0));
      QCoreApplication::processEvents();
    };
    click(0);
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(PLC->CellClipboard.Filled);
    click(1);
    const size_t nets = NetsWithCode();
    shown.clear();
    Refuse("1D", GetParam(), 1);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Refused(), 1);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")}) << "told once";
    EXPECT_EQ(NetsWithCode(), nets) << "the network is not lost";
    ExpectLinkIdle();
    ExpectOtherWindowFollows();
  });
}

INSTANTIATE_TEST_SUITE_P(RequestsTakenBefore, OnlineCellPaste, testing::Values(0, 1, 2, 3));

// Network 1 of two rows, emptied (its cells marked and cleared) and
// commented, above network 2 with code: a cell pasted into network 2 makes
// the emptied network one of one row. Whether the controller takes every
// request of the paste or refuses the first (the paste then stops there,
// the change it made kept), Ctrl+Z gives the unit back whole, the emptied
// network with its two rows and its comment, and the controller holds the
// project's program.
struct PasteBelowEmptied {
  const char* name;
  int refusedAfter;  // requests taken before the one refused; -1: none refused
};
const PasteBelowEmptied kPastesBelowEmptied[] = {
    {"NoneRefused", -1},
    {"FirstRefused", 0},
};
void PrintTo(const PasteBelowEmptied& c, std::ostream* out) { *out << c.name; }

class OnlineCellPasteBelowEmptied : public OnlineEdits,
                                    public testing::WithParamInterface<PasteBelowEmptied> {};

TEST_P(OnlineCellPasteBelowEmptied, TakenBackGivesTheEmptiedNetworkItsRows) {
  const PasteBelowEmptied c = GetParam();
  const auto click = [this](int column, int row, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(editing_->TvPaintPanel, Qt::LeftButton, mods, CellIn(*editing_, column, row));
    QCoreApplication::processEvents();
  };
  Then("online in two windows, network 1 of two rows emptied and commented", [&] {
    OnlineInTwoWindows([&] {
      ASSERT_EQ(main_form_test::ReopenWithCodesInFirstEmptyNets({{0x4013, 0xA014, 0xC109}, {0x4015, 0xC10A}}),
                1);
      CursorToNet(1);
      CursorToColumn(0);
      ASSERT_EQ(Net(1).RowCount, 2);
      QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(10, 1));
      QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, Qt::ShiftModifier, CellPoint(0, 0));
      Key(Qt::Key_Delete);
      WriteNetComment("drain");
      ASSERT_EQ(Net(1).Length, 0);
      ASSERT_EQ(Net(1).RowCount, 2);
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->takesProgramChanges = true;
    });
    ExpectTheControllerHoldsTheProject();
  });
  std::vector<std::vector<uint8_t>> before;
  Then(c.name, [&] {
    BothOn(0);
    click(0, 0);
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(PLC->CellClipboard.Filled);
    BothOn(2);
    click(1, 0);
    before = Fingerprint(*Edit().Section);
    shown.clear();
    if (c.refusedAfter >= 0) Refuse("1D", c.refusedAfter, 1);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(Fingerprint(*Edit().Section), before) << "changed";
    EXPECT_EQ(Net(1).RowCount, 1) << "the emptied network made one of one row";
    if (c.refusedAfter >= 0)
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")}) << "told once";
    ASSERT_TRUE(PLC->UndoAvailable);
  });
  Then("Ctrl+Z gives the unit back whole", [&] {
    shown.clear();
    BothOn(2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // After the refusal the undo stays the project's: the controller never
    // took what it takes back.
    if (c.refusedAfter >= 0)
      EXPECT_EQ(shown, QStringList{QString::fromUtf8(online_edit_road::kNotSent)});
    else
      EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    EXPECT_EQ(Fingerprint(*Edit().Section), before);
    EXPECT_EQ(Net(1).RowCount, 2);
    EXPECT_EQ(Net(1).Comment, "drain");
    ExpectLinkIdle();
    ExpectTheControllerHoldsTheProject();
  });
}

INSTANTIATE_TEST_SUITE_P(Requests, OnlineCellPasteBelowEmptied, testing::ValuesIn(kPastesBelowEmptied),
                         [](const testing::TestParamInfo<PasteBelowEmptied>& i) {
                           return std::string(i.param.name);
                         });

// Network 0 commented, then (each first taken by the controller and undone
// as the baseline): a cell pasted over X1 with the insertion's request
// refused; network 0 deleted whole, or cut, and 复原 with its request
// refused. The network keeps its comment: the paste's undo gives the unit
// back without 4257, and the refused undo brings the network back whole.
TEST_F(OnlineEdits, ACommentStaysWithItsNetworkWhicheverRequestIsRefused) {
  enum class Work { Paste, Delete, Cut };
  struct Case {
    const char* name;
    Work work;
  };
  const Case cases[] = {
      {"a cell paste, the insertion refused", Work::Paste},
      {"network 0 deleted, its undo refused", Work::Delete},
      {"network 0 cut, its undo refused", Work::Cut},
  };
  const QStringList told{QString::fromUtf8("PLC未接受写入的数值!")};
  Then("online in two windows, network 0 commented", [&] {
    OnlineInTwoWindows([this] {
      CursorToNet(0);
      WriteNetComment(QString::fromUtf8("启动条件"));
    });
    ASSERT_EQ(FromGbk(Net(0).Comment), QString::fromUtf8("启动条件"));
  });
  answers["请确定是否删除解题网络?"] = QMessageBox::Yes;
  for (const Case& c : cases) {
    std::vector<std::vector<uint8_t>> before, done;
    auto work = [&] {
      BothOn(0);
      // Past the comment, onto the network's cells.
      for (int i = 0; i < 4 && Edit().CursorPlace != cpCell; ++i) Key(Qt::Key_Down);
      ASSERT_EQ(Edit().CursorPlace, int(cpCell));
      if (c.work == Work::Paste) {
        for (int column : {0, 1}) {
          QTest::mouseClick(editing_->TvPaintPanel, Qt::LeftButton, {}, CellIn(*editing_, column, 0));
          QCoreApplication::processEvents();
          Key(column == 0 ? Qt::Key_C : Qt::Key_V, Qt::ControlModifier);
        }
        return;
      }
      Key(Qt::Key_Down, Qt::ShiftModifier);
      ASSERT_EQ(Edit().NetSelectMode, 1);
      Key(c.work == Work::Cut ? Qt::Key_X : Qt::Key_Delete,
          c.work == Work::Cut ? Qt::ControlModifier : Qt::NoModifier);
    };
    Then(c.name, [&] {
      before = Fingerprint(*Edit().Section);
      work();
      done = Fingerprint(*Edit().Section);
      ASSERT_NE(done, before);
      Key(Qt::Key_Z, Qt::ControlModifier);
      ASSERT_EQ(Fingerprint(*Edit().Section), before) << "undone";

      shown.clear();
      if (c.work == Work::Paste) {
        Refuse("1D", 1, 1);
        work();
        EXPECT_EQ(Refused(), 1);
        EXPECT_EQ(shown, told);
        EXPECT_EQ(Fingerprint(*Edit().Section), done) << "the pasted network with its comment";
        shown.clear();
        BothOn(0);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(online_edit_road::kNotSent)}) << "the undo not sent";
      } else {
        work();
        ASSERT_EQ(Fingerprint(*Edit().Section), done);
        shown.clear();
        Refuse("1D", 0, 1);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Refused(), 1);
        EXPECT_EQ(shown, told);
      }
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "network 0 back with its comment";
      EXPECT_EQ(FromGbk(Net(0).Comment), QString::fromUtf8("启动条件"));
      ExpectLinkIdle();
      LinkAgain();
    });
  }
}

// STPI S20 in network 0, an empty network 1 and X0, X1 and Y0 in network
// 2; a cell pasted over X1 there. The controller takes the requests that
// make network 1 a network and delete network 2, and refuses the one that
// makes network 1 a network again before the pasted network; the original
// put back is not sent over a program that lacks that change: the unit is
// put back as it was, in new networks. The step's node in the project tree
// still brings its network up.
TEST_F(OnlineEdits, AStepNodeOpensItsNetworkAfterARefusedPasteRestoredTheUnit) {
  std::vector<std::vector<uint8_t>> before;
  const auto stepNode = [] {
    QTreeWidgetItem* area = FormDockProjView->FindFixedNode(10);
    QTreeWidgetItem* unit = area != nullptr && area->childCount() > 0 ? area->child(0) : nullptr;
    for (int i = 0; unit != nullptr && i < unit->childCount(); ++i)
      if (unit->child(i)->text(0).startsWith("S20")) return unit->child(i);
    return static_cast<QTreeWidgetItem*>(nullptr);
  };
  Then("online in two windows, STPI S20 in network 0 and network 1 empty", [&] {
    OnlineInTwoWindows([this] {
      CursorToNet(0);
      Key(Qt::Key_Insert, Qt::ShiftModifier);
      CursorToNet(0);
      Key(Qt::Key_Insert, Qt::ShiftModifier);
      CursorToNet(0);
      CursorToColumn(0);
      bool asked = false;
      main_form_test::OnNextDialog([&asked](QDialog& d) {
        asked = &d == FormFun;
        ASSERT_FALSE(FormFun->Edits.empty());
        QTest::keyClicks(FormFun->Edits[0], "S20");
        QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
      });
      Key(Qt::Key_Slash);
      ASSERT_TRUE(asked) << "the step box's dialog";
    });
    ASSERT_TRUE(Net(0).IsStepNet() || Net(0).IsStepNetAlt());
    ASSERT_EQ(Net(1).Length, 0);
    ASSERT_GT(Net(2).Length, 0);
    ASSERT_NE(stepNode(), nullptr);
  });
  Then("a cell pasted over X1 of network 2, its third request refused", [&] {
    BothOn(2);
    for (int column : {0, 1}) {
      QTest::mouseClick(editing_->TvPaintPanel, Qt::LeftButton, {}, CellIn(*editing_, column, 0));
      QCoreApplication::processEvents();
      Key(column == 0 ? Qt::Key_C : Qt::Key_V, Qt::ControlModifier);
      if (column == 0) {
        before = Fingerprint(*Edit().Section);
        shown.clear();
        Mark();
        Refuse("1D", 2, 2);
      }
    }
    EXPECT_EQ(Refused(), 1);
    EXPECT_EQ(ProgramWrites().size(), 3u) << "nothing sent after the refusal";
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")});
    EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the unit put back";
    ExpectLinkIdle();
  });
  Then("the step's node double-clicked", [&] {
    BothOn(2);
    DoubleClickNode(stepNode());
    EXPECT_EQ(Edit().NetIndex, 0) << "on the step's network";
    EXPECT_EQ(Edit().Row, 0);
  });
}

// The other window's cursor with the editing one's on the first
// placeholder. While the request of X2 typed there waits (for its own reply,
// or first for a monitoring reply sent before it), a right click in the other
// window, the line tool chosen and a click with it there: the other window's
// cursor was on a network of the unit, the click drew nothing and showed no
// box, and afterwards the unit holds the one network X2 changed.
TEST_F(OnlineEdits, ClicksInTheOtherWindowWhileAnEditWaitsChangeNothing) {
  struct Case {
    const char* name;
    const char* held;  // the request whose reply the controller holds
  };
  const Case cases[] = {
      {"the edit's own reply held", "1D"},
      {"a monitoring reply the edit waits behind held", "15"},
  };
  Then("online in two windows", [&] { OnlineInTwoWindows(); });
  for (const Case& c : cases) {
    std::vector<std::vector<uint8_t>> before;
    size_t nets = 0;
    int at = -1;
    Then(c.name, [&] {
      at = Edit().Section->GetFirstEmptyNet();
      BothOn(at);
      before = Fingerprint(*Edit().Section);
      nets = NetsWithCode();
      shown.clear();
      QTimer watch;
      ClickInTheOtherWindowWhileHeld(watch);
      Hold(c.held);
      // A monitoring request held is outstanding when the edit's request goes.
      ASSERT_TRUE(QTest::qWaitFor([&] { return Holding() || std::string(c.held) == "1D"; }, 5000));
      TypeElement(Qt::Key_A, "X2");
      watch.stop();
      ASSERT_TRUE(ranWhileHeld_) << "the request waited";
      const auto after = Fingerprint(*Edit().Section);
      EXPECT_EQ(NetsWithCode(), nets + 1);
      const TTvNet& changed = Net(at);
      EXPECT_EQ(changed.Rows[0].cells[0].kind, quillcore::nkContact);
      EXPECT_EQ(changed.Rows[0].cells[3].kind, quillcore::nkEmpty) << "the tool drew no line";
      for (int i = 0; i < at; ++i) EXPECT_EQ(after[size_t(i)], before[size_t(i)]) << "network " << i;
      EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
      ExpectLinkIdle();
      ClickToolButton(Form().ToolBarLadder, Form().LadderToolActions[0]);
      ExpectOtherWindowFollows();
    });
  }
}

// The controller running, 运转中编辑 on: X2 typed into the first placeholder
// opens a RUN-mode edit block, and Esc gives it up. While the program bytes
// are read back from the controller (the reply held), the other window's
// cursor is on a network of the unit and a click with the line tool there
// changes nothing; afterwards the networks are as before the block.
TEST_F(OnlineEdits, ClicksInTheOtherWindowWhileAnAbandonedBlockIsReadBackChangeNothing) {
  std::vector<std::vector<uint8_t>> before;
  Then("the controller running, online in two windows, 运转中编辑 on", [&] {
    OnlineInTwoWindows({}, true);
    ASSERT_TRUE(PLC->IsRun());
    ClickPlc(Form().ActionRunEditMode);
    ASSERT_TRUE(Form().ActionRunEditMode->isChecked());
  });
  Then("X2 typed into the first placeholder opens a block", [&] {
    BackToTheMainWindow();
    BothOn(placeholder_);
    before = Fingerprint(*Edit().Section);
    TypeElement(Qt::Key_A, "X2");
    ASSERT_TRUE(PLC->IsRunEditOpen()) << shown.join("|").toStdString();
    ASSERT_NE(Fingerprint(*Edit().Section), before);
  });
  Then("Esc, Yes: the block given up while its bytes are read back", [&] {
    answers["是否放弃编辑之区块内容?"] = QMessageBox::Yes;
    QTimer watch;
    ClickInTheOtherWindowWhileHeld(watch);
    Hold("11");
    Key(Qt::Key_Escape);
    watch.stop();
    ASSERT_TRUE(ranWhileHeld_) << "the read-back waited";
    EXPECT_FALSE(PLC->RunEditEntered);
    EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the networks as before the block";
    ExpectLinkIdle();
    ClickToolButton(Form().ToolBarLadder, Form().LadderToolActions[0]);
    ExpectOtherWindowFollows();
  });
}

// A RUN-mode block given up with Esc, its read-back not given: refused with
// digit 1, refused with digit 2 (whose box the link shows), or unanswered and
// given up (No). The controller was not checked: the refusal or loss is told
// once, nothing says the data were corrected, the networks are those before
// the block, and the link ends. Unanswered and Yes, the read goes again and
// the block is given up online.
TEST_F(OnlineEdits, AnAbandonedBlockWhoseReadBackIsNotGivenEndsTheLink) {
  const QString ask = QString::fromUtf8("联机发生错误*,是否继续尝试联机?");
  const QString failed = QString::fromUtf8("联机发生错误或取消联机动作!");
  const struct {
    const char* name;
    int digit;  // refused with it; 0: unanswered
    QMessageBox::StandardButton retry;
    int pass;  // reads of the read-back answered first
    QStringList told;
    bool online;
  } cases[] = {
      {"the first read refused, digit 1", 1, QMessageBox::No, 0, {failed}, false},
      {"the last read refused, digit 1", 1, QMessageBox::No, -1, {failed}, false},
      {"the first read refused, digit 2", 2, QMessageBox::No, 0, {QString::fromUtf8("不合法数值")}, false},
      {"the first read unanswered, No", 0, QMessageBox::No, 0, {ask, failed}, false},
      {"the first read unanswered, Yes", 0, QMessageBox::Yes, 0, {ask}, true},
  };
  constexpr const char* kGiveUp = "是否放弃编辑之区块内容?";
  answers[kGiveUp] = QMessageBox::Yes;
  PLC->Retry = 1;
  int reads = 0;  // the read-back's requests when all are answered
  std::vector<std::vector<uint8_t>> before;
  const auto openBlock = [&] {
    if (Form().LinkState != 5) ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    if (!Form().ActionRunEditMode->isChecked()) ClickPlc(Form().ActionRunEditMode);
    ASSERT_TRUE(Form().ActionRunEditMode->isChecked());
    BackToTheMainWindow();
    BothOn(placeholder_);
    before = Fingerprint(*Edit().Section);
    TypeElement(Qt::Key_A, "X2");
    ASSERT_TRUE(PLC->IsRunEditOpen()) << shown.join("|").toStdString();
  };
  Then("the controller running, online in two windows", [&] {
    OnlineInTwoWindows({}, true);
    ASSERT_TRUE(PLC->IsRun());
  });
  Then("a block given up with every read answered", [&] {
    openBlock();
    shown.clear();
    Mark();
    Key(Qt::Key_Escape);
    shown.removeAll(QString::fromUtf8(kGiveUp));
    for (const std::string& b : Bodies()) reads += b.rfind("11", 0) == 0 ? 1 : 0;
    EXPECT_GE(reads, 2) << "the block's bytes and the system block read back";
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    EXPECT_EQ(Fingerprint(*Edit().Section), before);
    ExpectLinkIdle();
  });
  for (const auto& c : cases) {
    Then(c.name, [&] {
      openBlock();
      const bool modified = Form().Modified;
      const int pass = c.pass < 0 ? reads - 1 : c.pass;
      if (c.digit != 0) {
        RefuseWith(c.digit, "11", pass, 1);
      } else {
        answers[ask.toStdString()] = c.retry;
        Silence("11", 1, pass);
      }
      shown.clear();
      Key(Qt::Key_Escape);
      Refuse("", 0, 0);
      Silence("", 0);
      answers.erase(ask.toStdString());
      shown.removeAll(QString::fromUtf8(kGiveUp));
      EXPECT_FALSE(PLC->IsRunEditOpen());
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the networks as before the block";
      EXPECT_EQ(Form().Modified, modified);
      if (c.online) {
        // The clock's own question may follow; nothing says the link failed.
        EXPECT_EQ(shown.value(0), c.told.value(0)) << shown.join("|").toStdString();
        EXPECT_FALSE(shown.contains(failed)) << shown.join("|").toStdString();
        ExpectLinkIdle();
        return;
      }
      EXPECT_EQ(shown, c.told) << shown.join("|").toStdString();
      EXPECT_EQ(Form().LinkState, 1);
      EXPECT_FALSE(PLC->Connected());
      // A clock period and more later the controller hears nothing.
      Mark();
      QTest::qWait(1500);
      EXPECT_TRUE(Bodies().empty());
    });
  }
}

// X2 typed (taken by the controller), then Ctrl+Z with the controller
// refusing the undo's request: the networks are back as before X2, the
// refusal is told once, the undo is used up, the cursor is where X2 was
// typed, and the other window follows.
TEST_F(OnlineEdits, ARefusedUndoIsToldAndUsedUp) {
  std::vector<std::vector<uint8_t>> before;
  int x = 0, y = 0;
  Then("online in two windows, X2 typed into the first placeholder", [&] {
    OnlineInTwoWindows();
    BothOn(placeholder_);
    before = Fingerprint(*Edit().Section);
    x = Edit().CursorX;
    y = Edit().CursorY;
    TypeElement(Qt::Key_A, "X2");
    ASSERT_NE(Fingerprint(*Edit().Section), before);
    ASSERT_TRUE(PLC->UndoAvailable);
  });
  Then("Ctrl+Z, the controller refusing it", [&] {
    shown.clear();
    Refuse("1D", 0, 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Refused(), 1);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")});
    EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the networks put back";
    EXPECT_FALSE(PLC->UndoAvailable);
    EXPECT_EQ(PLC->UndoKind, 0);
    Form().UpdateActions();
    EXPECT_FALSE(Form().ActionUndo->isEnabled());
    EXPECT_EQ(Edit().CursorX, x);
    EXPECT_EQ(Edit().CursorY, y);
    ExpectLinkIdle();
  });
  Then("the other window follows the unit", [&] { ExpectOtherWindowFollows(); });
}

// An empty network added above network 0 and one added below that, then
// Ctrl+Z: the undo first makes the empty network above the cursor's a network
// (one request), then takes the added one away (another). Whichever of the two
// the controller refuses, the undo goes on to its end: the unit holds the
// networks it held before the add, the refusal is told, the undo is used up;
// after a refusal of the first, the second is not sent.
TEST_F(OnlineEdits, AnAddTakenBackGoesToItsEndWhicheverRequestIsRefused) {
  Then("online in two windows", [&] { OnlineInTwoWindows(); });
  for (const int pass : {0, 1}) {
    std::vector<std::vector<uint8_t>> before;
    Then(pass == 0 ? "the empty network's request refused" : "the deletion refused", [&] {
      BothOn(0);
      Key(Qt::Key_Insert, Qt::ShiftModifier);
      before = Fingerprint(*Edit().Section);
      CursorToNet(0);
      Key(Qt::Key_Insert, Qt::ControlModifier);
      ASSERT_EQ(Edit().Section->Nets.size(), before.size() + 1);
      ASSERT_TRUE(PLC->UndoAvailable);

      shown.clear();
      Mark();
      Refuse("1D", pass, 1);
      Key(Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(Refused(), 1);
      EXPECT_EQ(ProgramWrites().size(), pass == 0 ? 1u : 2u);
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")});
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the added network taken away";
      EXPECT_FALSE(PLC->UndoAvailable);
      ExpectLinkIdle();
      ExpectOtherWindowFollows();
      LinkAgain();
    });
  }
}

// Networks put in online with the controller refusing the first one's
// request: 上方插入16列 on network 0, or network 0 copied and pasted above
// itself. The refused network stays in the project and the command stops;
// 复原 then takes that one network away, and none of those that stood there,
// in the project alone (nothing goes out over the change not taken).
TEST_F(OnlineEdits, NetworksPutInWithTheFirstRefusedAreTakenBackAsOne) {
  struct Case {
    const char* name;
    bool paste;
  };
  const Case cases[] = {{"上方插入16列", false}, {"Ctrl+V of network 0 copied", true}};
  Then("online in two windows", [&] { OnlineInTwoWindows(); });
  for (const Case& c : cases) {
    Then(c.name, [&] {
      BothOn(0);
      if (c.paste) {
        Key(Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(Edit().NetSelectMode, 1);
        Key(Qt::Key_C, Qt::ControlModifier);
        Key(Qt::Key_Escape);
        BothOn(0);
      }
      const std::vector<std::vector<uint8_t>> before = Fingerprint(*Edit().Section);
      shown.clear();
      Refuse("1D", 0, 1);
      if (c.paste) {
        Key(Qt::Key_V, Qt::ControlModifier);
      } else {
        auto* edit = Form().findChild<QMenu*>("MMEdit");
        ClickMenu(edit, Form().ActionAddUpNets, SubmenuWith(edit, Form().ActionAddUpNets));
        BackToTheMainWindow();
      }
      EXPECT_EQ(Refused(), 1);
      EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")}) << "told once";
      ASSERT_EQ(Edit().Section->Nets.size(), before.size() + 1) << "the refused network stays";
      ASSERT_TRUE(PLC->UndoAvailable);

      Form().UpdateActions();
      shown.clear();
      ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionUndo);
      BackToTheMainWindow();
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "复原 took that one away";
      EXPECT_EQ(shown, QStringList{QString::fromUtf8(online_edit_road::kNotSent)});
      ExpectLinkIdle();
      LinkAgain();
    });
  }
}

// An edit made (an undo recorded), online to a running controller, then
// 运转中编辑 on and X3 typed into the first placeholder: the RUN-mode edit
// takes no undo record of its own, and the earlier one no longer matches the
// unit: it goes, and 复原 is off, so it cannot take back more than its edit.
TEST_F(OnlineEdits, ARunModeEditTakesAwayTheUndoOfAnEarlierEdit) {
  Then("network 0 edited, online in two windows to a running controller", [&] {
    OnlineInTwoWindows([this] { TypeElement(Qt::Key_O, "Y1"); }, true);
    ASSERT_TRUE(PLC->IsRun());
    ASSERT_TRUE(PLC->UndoAvailable);
  });
  Then("运转中编辑 on, X3 typed into the first placeholder", [&] {
    ClickPlc(Form().ActionRunEditMode);
    ASSERT_TRUE(Form().ActionRunEditMode->isChecked());
    BackToTheMainWindow();
    BothOn(placeholder_);
    TypeElement(Qt::Key_A, "X3");
    ASSERT_TRUE(PLC->IsRunEditOpen()) << shown.join("|").toStdString();
    EXPECT_FALSE(PLC->UndoAvailable);
    Form().UpdateActions();
    EXPECT_FALSE(Form().ActionUndo->isEnabled());
  });
}

// LBL LOOP in network 1 and LBL NEXT in network 2; Space on NEXT and the
// name LOOP typed into its box: "LBL名称重复!" with the caption "LBL", the
// box and both labels as they were, and no program write sent.
TEST_F(OnlineEdits, ALabelBoxRenamedToATakenNameIsRefusedBeforeAnythingChanges) {
  std::vector<std::vector<uint8_t>> before;
  std::map<AnsiString, TvVectorInf> labels;
  Then("online, LOOP and NEXT labelled", [&] {
    OnlineInTwoWindows([this] {
      for (const auto& [net, name] : {std::pair{1, "LOOP"}, std::pair{2, "NEXT"}}) {
        CursorToNet(net);
        CursorToColumn(0);
        main_form_test::PlaceLabel(name);
      }
    });
    ClickInto(*editing_);
    CursorToNet(2);
    CursorToColumn(0);
    ASSERT_TRUE(PLC->IsLabelDefined("NEXT"));
    before = Fingerprint(*Edit().Section);
    labels = PLC->Labels;
  });
  Then("Space on NEXT, LOOP typed: refused", [&] {
    bool asked = false;
    main_form_test::OnNextDialog([&asked](QDialog& d) {
      asked = &d == FormFun;
      ASSERT_FALSE(FormFun->Edits.empty());
      EXPECT_EQ(FormFun->Edits[0]->text(), "NEXT");
      QTest::keyClick(FormFun->Edits[0], Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(FormFun->Edits[0], "LOOP");
      QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
    });
    Mark();
    shown.clear();
    captions.clear();
    Key(Qt::Key_Space);
    ASSERT_TRUE(asked) << "the box's dialog asked";
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("LBL名称重复!")});
    EXPECT_EQ(captions, QStringList{"LBL"});
    EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the box as it was";
    ExpectLabelsAsRecorded(labels);
    EXPECT_TRUE(ProgramWrites().empty()) << "nothing sent";
    ExpectLinkIdle();
  });
}

// The controller running, 运转中编辑 on, LBL LOOP in network 1 and JMP
// LOOP in network 2. Space on a box and another label typed into its
// dialog: the box goes and comes again, and the block's rules refuse the new
// one once the old one went (a second LBL in the block, or a label change
// after one was recorded). The old box is put back and the labels are as
// they were; nothing went to the controller, and giving the block up (Esc)
// leaves the unit as before.
TEST_F(OnlineEdits, ABoxChangeTheRunModeRulesRefuseLeavesTheOldBox) {
  struct Case {
    const char* name;
    int net;
    const char* now;
    const char* typed;
    const char* told;
  };
  const Case cases[] = {
      {"LBL LOOP renamed NEXT", 1, "LOOP", "NEXT", "编辑区块内已存在一个LBL指令"},
      {"JMP LOOP sent to NEXT", 2, "LOOP", "NEXT",
       "须结束目前区块之编辑(存入PLC或放弃编辑)才能继续处理此指令!"},
  };
  Then("online to a running controller, LBL LOOP in network 1, JMP LOOP in network 2", [&] {
    OnlineInTwoWindows(
        [this] {
          CursorToNet(1);
          CursorToColumn(0);
          main_form_test::PlaceLabel("LOOP");
          CursorToNet(2);
          CursorToColumn(0);
          main_form_test::PickFunction("JMP", "LOOP");
        },
        true);
    ASSERT_TRUE(PLC->IsRun());
    ASSERT_TRUE(PLC->IsLabelDefined("LOOP"));
    ClickPlc(Form().ActionRunEditMode);
    ASSERT_TRUE(Form().ActionRunEditMode->isChecked());
    BackToTheMainWindow();
  });
  answers["是否放弃编辑之区块内容?"] = QMessageBox::Yes;
  for (const Case& c : cases) {
    std::vector<std::vector<uint8_t>> before;
    std::map<AnsiString, TvVectorInf> labels;
    Then(c.name, [&] {
      ClickInto(*editing_);
      CursorToNet(c.net);
      CursorToColumn(0);
      // Onto the box's first cell.
      for (int i = 0; i < quillcore::kColumns && !IsInstructionCell(Net(c.net).Rows[0].cells[Edit().Column]);
           ++i)
        Key(Qt::Key_Right);
      ASSERT_TRUE(IsInstructionCell(Net(c.net).Rows[0].cells[Edit().Column]));
      before = Fingerprint(*Edit().Section);
      labels = PLC->Labels;
      bool asked = false;
      main_form_test::OnNextDialog([&](QDialog& d) {
        asked = &d == FormFun;
        ASSERT_FALSE(FormFun->Edits.empty());
        EXPECT_EQ(FormFun->Edits[0]->text(), c.now);
        QTest::keyClick(FormFun->Edits[0], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(FormFun->Edits[0], c.typed);
        QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
      });
      Mark();
      shown.clear();
      Key(Qt::Key_Space);
      ASSERT_TRUE(asked) << "the box's dialog asked";
      EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.told)});
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the old box put back";
      ExpectLabelsAsRecorded(labels);
      EXPECT_TRUE(ProgramWrites().empty()) << "nothing sent";
      ASSERT_TRUE(PLC->IsRunEditOpen()) << "the block the edit opened";
      Key(Qt::Key_Escape);
      EXPECT_FALSE(PLC->IsRunEditOpen());
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the block given up";
      ExpectLinkIdle();
    });
  }
}

}  // namespace

// LBL LOOP in network 1 behind X0, X1 to Y0 in network 0, the controller
// stopped and taking changes. A contact typed into network 0 moves the code
// behind it, LOOP's with it, and the project's vector word for LOOP follows;
// the request carries the project's vector sum, so the controller's vector
// area must take the moved word or its sum no longer fits it (a program read
// from it later differs at that sum). A contact typed behind the label moves
// no label.
TEST_F(OnlineEdits, AnEditThatMovesALabelLeavesTheControllersVectorSumFitting) {
  namespace sys = image_layout::sys;
  const struct {
    const char* name;
    bool beforeTheLabel;
  } cases[] = {{"typed behind the label", false}, {"typed before the label", true}};
  Then("online to a stopped controller, LBL LOOP in network 1", [&] {
    OnlineInTwoWindows([this] {
      CursorToNet(1);
      CursorToColumn(0);
      main_form_test::PlaceLabel("LOOP");
    });
    ASSERT_TRUE(PLC->IsLabelDefined("LOOP"));
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->takesProgramChanges = true;
  });
  for (const auto& c : cases) {
    Then(c.name, [&] {
      ClickInto(*editing_);
      CursorToNet(c.beforeTheLabel ? 0 : placeholder_);
      CursorToColumn(c.beforeTheLabel ? 2 : 0);
      const uint16_t endBefore = PLC->ProjectMem->Word(sys::kProgramEnd);
      TypeElement(Qt::Key_A, "X2");
      ASSERT_GT(PLC->ProjectMem->Word(sys::kProgramEnd), endBefore) << "the contact went into the program";
      ExpectLinkIdle();
      const TPLCMem& m = *PLC->ProjectMem;
      std::lock_guard<std::mutex> lock(controller->mutex);
      const std::vector<uint8_t>& memory = controller->memory;
      const auto word = [&memory](uint32_t a) { return uint16_t(memory[a] | memory[a + 1] << 8); };
      const uint32_t head = word(sys::kVectorHead), top = uint32_t(word(sys::kVectorEnd)) + 1;
      ASSERT_LT(head, top) << "LOOP has a vector word";
      uint16_t sum = 0;
      for (uint32_t a = head; a < top; a += 2) {
        sum = uint16_t(sum + word(a));
        EXPECT_EQ(word(a), m.Word(a)) << "the vector word at " << a << " as the project's";
      }
      EXPECT_EQ(word(sys::kVectorSum), sum) << "the controller's vector sum fits its vector area";
      EXPECT_EQ(word(sys::kVectorSum), m.Word(sys::kVectorSum));
    });
  }
}

namespace {

// X0, X1 to Y0 in network 0, labels in networks 1 to 3 (more than a "1D"
// carries the moved vector words of), the controller stopped and taking
// changes. The first edit's change does not reach the controller whole: its
// "1D" refused, or taken with the correction of the moved vector words
// refused. The controller then holds another
// program than the project's, and a second edit or a replacement, placed by
// the project's addresses with the project's sums, would not fit it: each
// stays the project's, nothing goes out, and the user is told to link again. 联机
// again finds the two apart and, Yes, writes the project.
struct NotTakenCase {
  const char* name;
  const char* command;  // the request refused
  const char* told;
};
const NotTakenCase kChangesNotTaken[] = {
    {"ChangeRefused", "1D", "PLC未接受写入的数值!"},
    {"VectorCorrectionRefused", "03", "联机发生错误或取消联机动作!"},
};

class OnlineEditAfterChangeNotTaken : public OnlineEdits, public testing::WithParamInterface<NotTakenCase> {};

TEST_P(OnlineEditAfterChangeNotTaken, IsNotSent) {
  const NotTakenCase c = GetParam();
  const QString differs = QString::fromUtf8(online_edit_road::kNotSent);
  const char* downloadText = "目前项目与联机PLC资料不一致,是否要重新将项目重新存入PLC?";
  const QString downloadAsked = QString::fromUtf8(downloadText);
  answers[downloadText] = QMessageBox::Yes;
  Then("online to a stopped controller, three labels", [&] {
    OnlineInTwoWindows([this] {
      for (int net = 1; net <= 3; ++net) {
        CursorToNet(net);
        CursorToColumn(0);
        main_form_test::PlaceLabel(net == 1 ? "LOOP" : net == 2 ? "NEXT" : "LAST");
      }
    });
    std::lock_guard<std::mutex> lock(controller->mutex);
    controller->takesProgramChanges = true;
  });
  std::vector<uint8_t> held;
  Then("X2 typed before the label, the change not taken whole", [&] {
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      held = controller->memory;
    }
    ClickInto(*editing_);
    CursorToNet(0);
    CursorToColumn(2);
    Refuse(c.command, 0, 1);
    shown.clear();
    TypeElement(Qt::Key_A, "X2");
    EXPECT_EQ(Refused(), 1);
    Refuse("", 0, 0);
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.told)});
    ExpectLinkIdle();
    std::lock_guard<std::mutex> lock(controller->mutex);
    if (std::string(c.command) == "03") held = controller->memory;  // the change itself taken
  });
  Then("a second edit stays the project's, nothing sent", [&] {
    const size_t withCode = NetsWithCode();
    ClickInto(*editing_);
    CursorToNet(placeholder_);
    CursorToColumn(0);
    shown.clear();
    Mark();
    TypeElement(Qt::Key_A, "X3");
    EXPECT_EQ(NetsWithCode(), withCode + 1) << "the project keeps the edit";
    EXPECT_TRUE(ProgramWrites().empty()) << "no change went out";
    EXPECT_EQ(shown, QStringList{differs});
    ExpectLinkIdle();
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_TRUE(controller->memory == held) << "the controller's program as it was";
  });
  Then("取代 X1 by X5: the project's, nothing sent, told once", [&] {
    const std::vector<uint8_t> code(Net(0).Code, Net(0).Code + Net(0).Length);
    ClickInto(*editing_);
    shown.clear();
    Mark();
    main_form_test::OnNextDialog([](QDialog&) { main_form_test::FillReplaceDialog("X1", "X5", 1); });
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_NE(std::vector<uint8_t>(Net(0).Code, Net(0).Code + Net(0).Length), code) << "the project keeps it";
    EXPECT_TRUE(ProgramWrites().empty()) << "no change went out";
    EXPECT_EQ(shown, QStringList({differs, QString::fromUtf8("已完成 1 个编号替换!")}));
    ExpectLinkIdle();
    std::lock_guard<std::mutex> lock(controller->mutex);
    EXPECT_TRUE(controller->memory == held) << "the controller's program as it was";
  });
  Then("离线, 联机: the two found apart, and Yes writes the project", [&] {
    ClickPlc(Form().ActionOffLine);
    shown.clear();
    ClickPlc(Form().ActionOnLine);
    EXPECT_TRUE(shown.contains(downloadAsked)) << shown.join("|").toStdString();
    ASSERT_EQ(Form().LinkState, 5);
    ExpectTheControllerHoldsTheProject();
  });
}

INSTANTIATE_TEST_SUITE_P(FirstEdit, OnlineEditAfterChangeNotTaken, testing::ValuesIn(kChangesNotTaken),
                         [](const testing::TestParamInfo<NotTakenCase>& i) {
                           return std::string(i.param.name);
                         });

// Sixteen networks added above network 0 and taken (each made a network of
// its own word, as code follows them); their adding undone, the first
// network's deletion refused with a warning digit. Its box tells that one;
// the deletions after it are held back (the controller lacks the first), and
// that is told once for the undo, not once per network.
TEST_F(OnlineEdits, AnUndoHeldBackAfterAWarningIsToldOnce) {
  Then("online, sixteen networks added above network 0", [&] {
    OnlineInTwoWindows();
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->takesProgramChanges = true;
    }
    auto* edit = Form().findChild<QMenu*>("MMEdit");
    ClickInto(*editing_);
    CursorToNet(0);
    shown.clear();
    Mark();
    ClickMenu(edit, Form().ActionAddUpNets, SubmenuWith(edit, Form().ActionAddUpNets));
    EXPECT_EQ(ProgramWrites().size(), 16u) << "each network made one of its own";
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  });
  Then("复原, the first deletion refused with digit 2", [&] {
    RefuseWith(2, "1D", 0, 1);
    shown.clear();
    Mark();
    ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionUndo);
    EXPECT_EQ(Refused(), 1);
    Refuse("", 0, 0);
    EXPECT_EQ(ProgramWrites().size(), 1u) << "only the refused deletion went out";
    EXPECT_EQ(shown,
              QStringList({QString::fromUtf8("不合法数值"), QString::fromUtf8(online_edit_road::kNotSent)}));
    ExpectLinkIdle();
  });
}

}  // namespace

namespace {

// The I/O configuration written online goes as "1D" segments, each carrying
// the project's sums. Its first segment refused: nothing more of it goes
// out, and a later edit stays the project's as after any change not taken.
// An online edit refused first: the configuration stays the project's.
class OnlineConfigurationNotTaken : public OnlineEdits {
 protected:
  // I/O组态 from the Project menu, its dialog changing one byte of the
  // configuration and confirmed.
  void ConfigureIO() {
    Form().IOConfigDialog = [](uint8_t, uint8_t* block, uint8_t*, uint16_t*, const IoModuleList*,
                               const IoModuleNames*, const AnsiString&) {
      block[10] ^= 0x5A;
      return true;
    };
    Form().UpdateActions();
    ClickMenu(Form().MMProject, Form().ActionIOConfig);
    BackToTheMainWindow();
  }
};

TEST_F(OnlineConfigurationNotTaken, ItsFirstSegmentRefusedStopsItAndHoldsBackTheNextEdit) {
  Then("online in two windows", [&] { OnlineInTwoWindows(); });
  Then("I/O组态, its first segment refused", [&] {
    shown.clear();
    Mark();
    Refuse("1D", 0, 1);
    ConfigureIO();
    EXPECT_EQ(Refused(), 1);
    Refuse("", 0, 0);
    EXPECT_EQ(ProgramWrites().size(), 1u) << "nothing after the refused segment";
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("PLC未接受写入的数值!")});
    EXPECT_TRUE(Form().Modified) << "the project keeps the configuration";
    ExpectLinkIdle();
  });
  Then("X2 typed into the first placeholder: not sent", [&] {
    ClickInto(*editing_);
    CursorToNet(placeholder_);
    CursorToColumn(0);
    shown.clear();
    Mark();
    TypeElement(Qt::Key_A, "X2");
    EXPECT_TRUE(ProgramWrites().empty());
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(online_edit_road::kNotSent)});
  });
  Then("离线, 联机: the project written", [&] { LinkAgain(); });
}

TEST_F(OnlineConfigurationNotTaken, IsNotSentAfterARefusedEdit) {
  Then("online in two windows, X2 typed, its change refused", [&] {
    OnlineInTwoWindows();
    ClickInto(*editing_);
    CursorToNet(placeholder_);
    CursorToColumn(0);
    Refuse("1D", 0, 1);
    TypeElement(Qt::Key_A, "X2");
    EXPECT_EQ(Refused(), 1);
    Refuse("", 0, 0);
  });
  Then("I/O组态: not sent", [&] {
    shown.clear();
    Mark();
    ConfigureIO();
    EXPECT_TRUE(ProgramWrites().empty());
    EXPECT_EQ(shown, QStringList{QString::fromUtf8(online_edit_road::kNotSent)});
    EXPECT_TRUE(Form().Modified) << "the project keeps the configuration";
    ExpectLinkIdle();
  });
  Then("离线, 联机: the project written", [&] { LinkAgain(); });
}

}  // namespace
