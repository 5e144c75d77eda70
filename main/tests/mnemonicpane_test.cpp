// The mnemonic pane following a real editor window's cursor: it lists the
// network under the cursor, rebuilds only when the network or its code
// changed, and does nothing while hidden.
#include <QListWidget>

#include "editor/TFormDockInstCode.h"
#include "model/ImageBytes.h"
#include "support/EditorPaneFrame.h"
#include "support/LadderFixture.h"

namespace {

using namespace ladder_test;
using editor_test::SeriesNet;

// Joins a real editor window to the pane through an EditorPaneFrame, so a cursor move in the
// editor is what refreshes the list. The three networks hold 4, 3 and 5 instructions and therefore
// start at steps 0, 4 and 7, the numbers the tests expect.
class MnemonicPaneTest : public LadderTest {
 protected:
  void SetUp() override {
    LadderTest::SetUp();
    Build({SeriesNet(3), SeriesNet(2), SeriesNet(4)});
    // The pane ignores the editor while hidden, so it's shown before the editor opens its first
    // section.
    pane.show();
    frame = std::make_unique<EditorPaneFrame>(host);
    frame->pane = &pane;
    editor = std::make_unique<TFormLadderEdit>(nullptr, EditorHost{&host, frame.get(), &host}, *plc, config);
    // The unique_ptr owns the window. With the attribute left on, closing it in a test would
    // delete it and leave the pointer dangling.
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    editor->resize(900, 500);
    editor->OpenSection(MainUnit());
  }
  void TearDown() override {
    // The editor works on *plc, so it goes before the base class tears the program down.
    editor.reset();
    LadderTest::TearDown();
  }

  // The item texts are taken with their padding, so the comparisons also pin the column widths.
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < pane.ListBoxCode->count(); ++i) lines << pane.ListBoxCode->item(i)->text();
    return lines;
  }
  void CursorTo(int net, int column = 0) {
    editor->CurEdit->SetCursor(column, editor->LineOfNet(MainUnit(), net));
  }

  // Declared first and so destroyed last: the frame holds a pointer to the pane, and the editor
  // one to the frame.
  TFormDockInstCode pane;
  std::unique_ptr<EditorPaneFrame> frame;
  std::unique_ptr<TFormLadderEdit> editor;
};

TEST_F(MnemonicPaneTest, ListsTheNetworkUnderTheCursor) {
  EXPECT_EQ(Lines(), (QStringList{"00000M  ORG        X0     ", "00001M  AND        X1     ",
                                  "00002M  AND        X2     ", "00003M  OUT        Y0     "}));
  // Step numbers run on through the unit: network 0 used 00000 to 00003, so this one starts at
  // 00004. The M marks the main unit.
  CursorTo(1);
  EXPECT_EQ(Lines(), (QStringList{"00004M  ORG        X0     ", "00005M  AND        X1     ",
                                  "00006M  OUT        Y0     "}));
  EXPECT_EQ(pane.ShownNet, &Net(1));
}

TEST_F(MnemonicPaneTest, OnlyAChangedNetworkOrCodeRebuildsTheList) {
  CursorTo(2);
  // The item's address serves as the witness: a rebuilt list has new items, an untouched one still
  // has this one.
  const QListWidgetItem* first = pane.ListBoxCode->item(0);
  ASSERT_NE(first, nullptr);
  for (int column : {3, 10, 0}) CursorTo(2, column);
  EXPECT_EQ(pane.ListBoxCode->item(0), first) << "moves inside the network leave the list alone";

  // An element that changes the network's code.
  CursorTo(2, 4);
  // Adds contact X7 to the first row at column 4, behind the four contacts already there, as an
  // edit made through the editor would.
  ASSERT_TRUE(editor->CurEdit->Transact([this](TLabelShift&) {
    editor_test::PutElement(editor->CurEdit->RowBuf[0], 4, quillcore::nkContact, 7);
    return true;
  }));
  // Sets the cursor once more so that the pane hears of it and compares the code, which is longer
  // now.
  CursorTo(2, 4);
  EXPECT_NE(pane.ListBoxCode->item(0), first);
  // The network starts at 7 and its contacts X0 to X3 take 7 to 10, so the new one is step 11.
  EXPECT_TRUE(Lines().contains("00011M  AND        X7     ")) << Lines().join("|").toStdString();
}

TEST_F(MnemonicPaneTest, ANetworkRenumberedFromAboveIsListedAgain) {
  CursorTo(1);
  EXPECT_EQ(Lines().first(), "00004M  ORG        X0     ");
  // The first network grows by one instruction while the cursor stays in the
  // second (a replacement through the whole program does that): the second's
  // code is the same, its lines are numbered on.
  const std::vector<uint8_t> longer = editor_test::Bytes(SeriesNet(4));
  // Four contacts and an output make five instructions where there were four, so network 1 now
  // starts at 5.
  ASSERT_TRUE(Net(0).SetCode(longer.data(), Net(0).Start, uint16_t(longer.size())));
  plc->SectionsToImage();
  // Another column of the same network: the pane is told of a move, and neither the network nor
  // its code differs, so the changed numbering alone must cause the rebuild.
  CursorTo(1, 1);
  EXPECT_EQ(Lines().first(), "00005M  ORG        X0     ");
}

TEST_F(MnemonicPaneTest, AnEmptyNetworkAndAClosedEditorGiveAnEmptyList) {
  // Three networks were built; the one at index 5 exists but has no code.
  CursorTo(5);
  EXPECT_EQ(Net(5).Length, 0);
  EXPECT_TRUE(Lines().isEmpty());
  CursorTo(0);
  EXPECT_EQ(Lines().size(), 4);
  // Closing must also clear the pane's pointer to the editor, as the window may be deleted
  // afterwards.
  editor->close();
  EXPECT_TRUE(Lines().isEmpty());
  EXPECT_EQ(pane.SectionEdit, nullptr);
}

TEST_F(MnemonicPaneTest, HiddenItDoesNothingAndShownItListsAtOnce) {
  pane.hide();
  // The cursor moves on to network 1 while the pane keeps both its old list and ShownNet.
  CursorTo(1);
  EXPECT_EQ(pane.ShownNet, &Net(0));
  EXPECT_EQ(Lines().size(), 4) << "still the first network's";
  // No cursor move follows: showing the pane has to catch up by itself.
  pane.show();
  EXPECT_EQ(pane.ShownNet, &Net(1));
  EXPECT_EQ(Lines().size(), 3);
}

TEST_F(MnemonicPaneTest, SubprogramLinesAreMarkedS) {
  TTvSection* sub = SubUnit();
  const std::vector<uint8_t> code = editor_test::Bytes(SeriesNet(2));
  // The subprogram's first network is given three instructions at address 0, and its steps count
  // from 00000 again, with S in place of M.
  ASSERT_TRUE(sub->Nets[0]->SetCode(code.data(), 0, uint16_t(code.size())));
  plc->SectionsToImage();
  editor->OpenSection(sub);
  EXPECT_EQ(Lines(), (QStringList{"00000S  ORG        X0     ", "00001S  AND        X1     ",
                                  "00002S  OUT        Y0     "}));
}

}  // namespace
