// The window list's Undo over one editor window with the real engine and
// model: each command as the main window runs it, then Undo, then the unit and
// the image compared with what they were before the command.
#include "editor/core/WindowListUndo.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/core/NetCommands.h"
#include "support/EngineEdits.h"
#include "support/UndoFixture.h"

namespace {

using namespace editor_test;
using Box = EditorTestHost::Box;

constexpr int kWarn = MB_ICONEXCLAMATION;

class UndoTest : public UndoFixture {
 protected:
  // Element kind 3 (a contact) with operand X5 at a cell of the cursor's network.
  bool PutContact(int net, int row, int column) {
    Open(net, row, column);
    return edit->PutElement(0, quillcore::nkContact, kX0 + 5, false);
  }
  // The row count of each network: a row inserted or removed may leave the
  // code as it was.
  std::vector<int> RowCounts() const {
    std::vector<int> rows;
    for (const auto& net : Unit().Nets) rows.push_back(net->RowCount);
    return rows;
  }
  int TrailingPlaceholders() const {
    int n = 0;
    for (auto it = Unit().Nets.rbegin(); it != Unit().Nets.rend() && (*it)->Length == 0; ++it) ++n;
    return n;
  }

  // The cell rectangle as two clicks mark it.
  void MarkCells(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    // As the click that marks them: the networks an earlier command left
    // marked are no longer.
    edit->SetNetSelectMode(false);
    TCellSelection& sel = plc->CellSelection;
    sel.Marking = 1;
    sel.FirstRow = firstRow;
    sel.FirstColumn = firstColumn;
    sel.LastRow = lastRow;
    sel.LastColumn = lastColumn;
  }

  TUndoEditNetInf saved;
};

TEST_F(UndoTest, UndoPutsTheUnitAndTheImageBack) {
  struct Case {
    const char* name;
    std::vector<Words> program;
    std::function<bool()> command;
    int morePlaceholders;  // than before the command
  };
  const Case cases[] = {
      {"an element over an element: same rows, one network back",
       {SeriesNet(3), SeriesNet(4), SeriesNet(2)},
       [this] { return PutContact(1, 0, 1); },
       0},
      {"a link that joined two coded networks gives both back",
       {SeriesNet(2), SeriesNet(1), SeriesNet(3)},
       [this] {
         Open(0, 0, 1);
         return Command(3, [&] { return edit->PutVerticalLink(0, false, false); });
       },
       0},
      {"drawing into the third placeholder: the three networks it made go",
       {SeriesNet(2)},
       [this] { return PutContact(3, 0, 0); },
       0},
      // The network stays one network with a row more; the undo puts back
      // what the edit replaced, nothing of the placeholders after it.
      {"a row inserted before placeholders",
       {SeriesNet(2), ParallelNet(2)},
       [this] {
         Open(1, 1, 1);
         return Command(7, [&] { return edit->ChangeRows(true); });
       },
       0},
      {"a row opened above the first row before a network",
       {ParallelNet(2), SeriesNet(3)},
       [this] {
         Open(0, 0, 1);
         return Command(7, [&] { return edit->ChangeRows(true); });
       },
       0},
      {"16 networks added below a network go, that network stays",
       {SeriesNet(3), SeriesNet(4), SeriesNet(2)},
       [this] {
         Open(1);
         return AddNets(true, 16);
       },
       0},
      {"16 networks added above",
       {SeriesNet(3), SeriesNet(4), SeriesNet(2)},
       [this] {
         Open(1);
         return AddNets(false, 16);
       },
       0},
      {"a cell rectangle cleared",
       {SeriesNet(3), SeriesNet(4), SeriesNet(2)},
       [this] {
         Open(1, 0, 1);
         MarkCells(0, 1, 0, 2);
         return Command(11, [&] { return list->Delete(); });
       },
       0},
      {"cells pasted over a network",
       {SeriesNet(3), SeriesNet(4), SeriesNet(2)},
       [this] {
         Open(0, 0, 1);
         edit->CopyCells();
         Open(1, 0, 0);
         // As the clipboard's paste does it: the snapshot first, then the network replaced.
         return Command(13, [&] {
           window->net.TakeUndoSnapshot();
           TTvNet pasted;
           if (!edit->PasteCells(pasted)) return false;
           plc->UndoSuppressed = true;
           const bool done = edit->DeleteNet(edit->NetIndex) && window->net.InsertNet(pasted);
           plc->UndoSuppressed = false;
           return done;
         });
       },
       0},
      {"three selected networks deleted, one of them a placeholder",
       {SeriesNet(3), SeriesNet(4), SeriesNet(2)},
       [this] {
         Open(1);
         edit->SetNetSelectMode(true);
         edit->SelectNets(1, 3);
         return DeleteSelection();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, c.program));
    // An edit leaves the program unchecked, and so does its undo.
    TPLCMem& m = *plc->ProjectMem;
    m.Image[m.GetSyntaxFlagOffset()] = 0;
    m.UpdateChecksums(false);
    host.boxes.clear();
    host.messages.clear();
    const Snapshot before = Take(*plc);
    const std::vector<int> rowsBefore = RowCounts();
    const int placeholders = TrailingPlaceholders();
    ASSERT_TRUE(c.command());
    host.boxes.clear();
    ASSERT_FALSE(Take(*plc) == before && RowCounts() == rowsBefore);
    ASSERT_TRUE(plc->UndoAvailable);

    EXPECT_TRUE(list->Undo());
    EXPECT_EQ(TrailingPlaceholders(), placeholders + c.morePlaceholders);
    Snapshot after = Take(*plc);
    // Placeholders take no code: the coded networks and the image are compared.
    after.codes.resize(before.codes.size() - size_t(placeholders));
    after.starts.resize(after.codes.size());
    Snapshot want = before;
    want.codes.resize(after.codes.size());
    want.starts.resize(after.codes.size());
    EXPECT_EQ(after.codes, want.codes);
    EXPECT_EQ(after.starts, want.starts);
    std::vector<int> rowsAfter = RowCounts();
    rowsAfter.resize(after.codes.size());
    EXPECT_EQ(rowsAfter,
              std::vector<int>(rowsBefore.begin(), rowsBefore.begin() + std::ptrdiff_t(after.codes.size())));
    EXPECT_TRUE(after.image == want.image);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.messages.empty()) << "the self-check finds the image as the command found it";
    EXPECT_FALSE(plc->UndoAvailable);
    EXPECT_EQ(plc->UndoKind, 0);
  }
}

TEST_F(UndoTest, ChangesSinceTheCommandDropTheUndoAndLeaveTheUnit) {
  struct Case {
    const char* name;
    std::function<void()> change;
    int text;  // the warning, caption 4255
  };
  const Case cases[] = {
      {"the network after the edited one was changed by a replacement",
       [this] { ASSERT_EQ(plc->ReplaceRefInNet(Net(2), "X0", 1, "X7"), 1); }, 4257},
      {"the edited network's comment was changed", [this] { Net(1).SetComment("new"); }, 4257},
      {"a network was inserted before the edited one",
       [this] {
         Open(0);
         ASSERT_TRUE(Command(17, [&] { return window->net.InsertNet(Net(2)); }));
         plc->UndoKind = 1;  // the paste leaves the element's snapshot as it was
         plc->UndoEditNetInf = saved;
       },
       4257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3), SeriesNet(4), SeriesNet(2)}));
    ASSERT_TRUE(PutContact(1, 0, 1));
    saved = plc->UndoEditNetInf;
    c.change();
    host.boxes.clear();
    const Snapshot before = Take(*plc);
    EXPECT_FALSE(list->Undo());
    EXPECT_EQ(host.boxes, (std::vector<Box>{{c.text, 4255, kWarn}}));
    EXPECT_TRUE(Take(*plc) == before) << "the unit stays";
    EXPECT_FALSE(plc->UndoAvailable);
    EXPECT_EQ(plc->UndoKind, 0);
  }
}

TEST_F(UndoTest, UndoInAUnitThatWasDeletedIsDropped) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3)}));
  ASSERT_TRUE(plc->AddSection(true, "SECOND"));
  plc->SectionsToImage();
  TTvSection& second = *plc->FindSection("SECOND");
  edit->SetSection(&second);
  edit->UpdateViewSize();
  edit->SetCursor(0, 0);
  ASSERT_TRUE(edit->PutElement(0, quillcore::nkContact, kX1, false));
  edit->Reset();
  ASSERT_TRUE(plc->DeleteSection("SECOND"));
  host.boxes.clear();
  const Snapshot before = Take(*plc);
  EXPECT_FALSE(list->Undo());
  EXPECT_EQ(host.boxes, (std::vector<Box>{{4256, 4255, kWarn}}));
  EXPECT_TRUE(Take(*plc) == before);
  EXPECT_FALSE(plc->UndoAvailable);
  EXPECT_EQ(plc->UndoKind, 0);
}

TEST_F(UndoTest, AnEditOutsideACommandMakesTheUndoUnavailable) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3), SeriesNet(4)}));
  ASSERT_TRUE(PutContact(0, 0, 1));
  ASSERT_TRUE(plc->UndoAvailable);
  // A timer entered by key sets no command kind; the undo would take it back too.
  Open(2);
  ASSERT_TRUE(edit->CommitEmptyNet());
  EXPECT_FALSE(plc->UndoAvailable);
  const Snapshot before = Take(*plc);
  EXPECT_FALSE(list->Undo());
  EXPECT_TRUE(Take(*plc) == before);

  // A comment deleted at the cursor takes no snapshot either.
  ASSERT_TRUE(PutContact(0, 0, 2));
  ASSERT_TRUE(plc->UndoAvailable);
  Net(1).SetComment("text");
  config.ViewNetQ = true;
  Open(1);
  edit->SetCursor(0, edit->LineOfNet(1) - 1);
  ASSERT_EQ(edit->CursorPlace, cpNetComment);
  host.answers[4401] = IDYES;
  EXPECT_TRUE(window->net.DeleteAtCursor());
  EXPECT_EQ(Net(1).Comment, "");
  EXPECT_FALSE(plc->UndoAvailable);
}

TEST_F(UndoTest, AnotherProgramDropsTheUndo) {
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3), SeriesNet(4)}));
  ASSERT_TRUE(PutContact(1, 0, 1));
  ASSERT_TRUE(plc->UndoAvailable);
  // The same unit start and network addresses: only the reset keeps the old
  // networks out of the new program.
  edit->Reset();
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3), SeriesNet(4)}));
  EXPECT_FALSE(plc->UndoAvailable);
  const Snapshot before = Take(*plc);
  EXPECT_FALSE(list->Undo());
  EXPECT_TRUE(Take(*plc) == before);
}

TEST_F(UndoTest, WhileThePLCRunsUndoAsksToStopIt) {
  struct Case {
    const char* name;
    bool simulating;
    int answer;
    bool stops;  // the controller answers the stop
    bool undone;
  };
  const Case cases[] = {
      {"No: nothing changes, the undo stays", false, IDNO, true, false},
      {"Yes: the controller is stopped", false, IDYES, true, true},
      {"Yes while simulating: the simulated controller stops", true, IDYES, true, true},
      {"Yes, but the controller does not stop: nothing changes", false, IDYES, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildProgram(*plc, 0x400, {SeriesNet(3), SeriesNet(4)}));
    ASSERT_TRUE(PutContact(1, 0, 1));
    host.connected = host.running = true;
    host.simulating = c.simulating;
    host.runAnswers = c.stops;
    host.runChanges.clear();
    host.boxes.clear();
    host.answers[4450] = c.answer;
    plc->RunEditEntered = true;
    const Snapshot before = Take(*plc);
    EXPECT_EQ(list->Undo(), c.undone);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.front(), (Box{4450, 4255, MB_YESNO | MB_ICONQUESTION}));
    EXPECT_EQ(plc->UndoAvailable, !c.undone);
    if (!c.undone) {
      EXPECT_TRUE(Take(*plc) == before);
      EXPECT_EQ(host.runChanges, c.answer == IDYES ? std::vector<bool>{false} : std::vector<bool>{});
      EXPECT_TRUE(plc->RunEditEntered);
    } else {
      EXPECT_EQ(host.runChanges, std::vector<bool>{false});
      EXPECT_EQ(CodeOf(Net(1)), Bytes(SeriesNet(4)));
      EXPECT_EQ(plc->RunEditEntered, c.simulating) << "stopping the controller ends RUN-mode editing";
    }
    host.connected = host.running = host.simulating = false;
    host.runAnswers = true;
    plc->RunEditEntered = false;
  }
}

TEST_F(UndoTest, ClearingCellsNeverLosesTheNetwork) {
  // In a RUN-mode edit block grown to its limit the cleared copy cannot take
  // the network's place, and neither can the network itself.
  ASSERT_TRUE(BuildProgram(*plc, 0x400, {BlockNet(10, 6), BlockNet(10, 5), SeriesNet(2)}));
  ASSERT_EQ(Net(0).Length / 2 + Net(1).Length / 2, 130);
  host.connected = host.running = true;
  plc->RunEditEntered = true;
  Open(0);
  ASSERT_TRUE(window->commands.CheckEditable());
  const Snapshot before = Take(*plc);
  Open(1, 0, 1);
  MarkCells(0, 1, 0, 1);
  host.boxes.clear();
  EXPECT_FALSE(Command(11, [&] { return list->Delete(); }));
  EXPECT_EQ(host.boxes, (std::vector<Box>(2, {4244, 4245, kWarn})));
  EXPECT_TRUE(Take(*plc) == before) << "the unit is as it was";
  EXPECT_TRUE(Net(1).EditFlags[efSaved]);
  EXPECT_FALSE(plc->UndoSuppressed);
  EXPECT_TRUE(plc->IsRunEditOpen());
}

}  // namespace
