// The editor window's search in a unit with the real engine's network search:
// find again goes on behind the last hit, the find dialog's search asks at
// every hit in the find-next dialog placed by the hit's operand, and the end
// of the unit reports that nothing more matches.
#include <QLineEdit>
#include <QScreen>

#include "editor/TFormFindDiag.h"
#include "support/EditorPaneFrame.h"
#include "support/LadderFixture.h"
#include "widgets/ModalHook.h"

namespace {

using namespace ladder_test;
using editor_test::SeriesNet;

constexpr uint16_t kMask = 0xCF3F;  // the find dialog's default kinds

class SearchTest : public LadderTest {
 protected:
  void SetUp() override {
    LadderTest::SetUp();
    // 0: X0 X1 X2 -> Y0; 1: X0 X1 -> Y0; 2: X5, MOV K100 R100; 3: X0 X1 X2 -> Y0
    Build({SeriesNet(3), SeriesNet(2), {0x4005, 0xF5AC, 100, RegisterWord("R100")}, SeriesNet(3)});
    frame = std::make_unique<EditorPaneFrame>(host);
    editor = std::make_unique<TFormLadderEdit>(nullptr, EditorHost{&host, frame.get(), &host}, *plc, config);
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    editor->resize(700, 400);
    editor->OpenSection(MainUnit());
    previous = SetModalAnswer([this](QDialog& d) {
      auto* next = dynamic_cast<TFormFindDiag*>(&d);
      if (next == nullptr) return int(QDialog::Rejected);
      asked.push_back({Where(), next->EditName->text(), next->pos()});
      const bool goOn = answers.empty() ? false : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return int(goOn ? QDialog::Accepted : QDialog::Rejected);
    });
  }
  void TearDown() override {
    SetModalAnswer(previous);
    editor.reset();
    LadderTest::TearDown();
  }

  struct Cell {
    int net, column, row;
    bool operator==(const Cell&) const = default;
  };
  Cell Where() const { return {editor->CurEdit->NetIndex, editor->CurEdit->Column, editor->CurEdit->Row}; }
  void CursorTo(int net, int column = 0) {
    editor->CurEdit->SetCursor(column, editor->LineOfNet(MainUnit(), net));
  }
  bool Find(const char* text, bool down = true, bool whole = false, bool selected = false) {
    return editor->FindNode(selected, whole, text, kMask, down);
  }
  int NotFoundBoxes() const {
    int n = 0;
    for (const auto& b : host.boxes) n += b.text == 4235 && b.caption == 4234;
    return n;
  }

  struct Ask {
    Cell at;
    QString text;
    QPoint pos;
  };
  std::unique_ptr<EditorPaneFrame> frame;
  std::unique_ptr<TFormLadderEdit> editor;
  std::vector<bool> answers;  // the find-next dialog's buttons, in turn: true "下一个"
  std::vector<Ask> asked;
  TModalAnswer previous;
};

TEST_F(SearchTest, FindAgainGoesOnBehindTheLastHitToTheEnd) {
  ASSERT_TRUE(Find("X1"));
  EXPECT_EQ(Where(), (Cell{0, 1, 0}));
  EXPECT_TRUE(editor->FindResume);
  ASSERT_TRUE(Find("X1"));
  EXPECT_EQ(Where(), (Cell{1, 1, 0}));
  ASSERT_TRUE(Find("X1"));
  EXPECT_EQ(Where(), (Cell{3, 1, 0}));
  EXPECT_EQ(NotFoundBoxes(), 0);
  EXPECT_FALSE(Find("X1"));
  EXPECT_EQ(Where(), (Cell{3, 1, 0})) << "the cursor stays on the last hit";
  EXPECT_EQ(NotFoundBoxes(), 1);
  EXPECT_FALSE(editor->FindResume);
  EXPECT_TRUE(asked.empty()) << "find again never asks";
}

TEST_F(SearchTest, UpwardAndFromTheUnitsEnds) {
  CursorTo(3, 5);
  ASSERT_TRUE(Find("X1", false));
  EXPECT_EQ(Where(), (Cell{3, 1, 0}));
  ASSERT_TRUE(Find("X1", false));
  EXPECT_EQ(Where(), (Cell{1, 1, 0}));
  // From the unit's start whatever the cursor.
  editor->FindResume = false;
  CursorTo(3);
  ASSERT_TRUE(Find("X2", true, true));
  EXPECT_EQ(Where(), (Cell{0, 2, 0}));
}

TEST_F(SearchTest, OnlySelectedNetworks) {
  Net(3).EditFlags[efSelected] = 1;
  ASSERT_TRUE(Find("X0", true, false, true));
  EXPECT_EQ(Where(), (Cell{3, 0, 0}));
}

TEST_F(SearchTest, TheFindDialogsSearchAsksAtEveryHit) {
  frame->findFromDialog = true;
  CursorTo(0, 5);  // past the first hit: the network is searched from its start
  answers = {true, true, false};
  ASSERT_TRUE(Find("X1"));
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].at, (Cell{0, 1, 0}));
  EXPECT_EQ(asked[1].at, (Cell{1, 1, 0}));
  EXPECT_EQ(asked[2].at, (Cell{3, 1, 0}));
  EXPECT_EQ(asked[0].text, "X1");
  EXPECT_EQ(Where(), (Cell{3, 1, 0})) << "cancel keeps the cursor on the hit";
  EXPECT_FALSE(editor->FindResume) << "the dialog's search remembers nothing";

  // Going on past the last hit ends with the notice.
  asked.clear();
  CursorTo(3);
  answers = {true};
  EXPECT_FALSE(Find("X1"));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(NotFoundBoxes(), 1);
}

TEST_F(SearchTest, TheFindNextDialogStandsHalfACellLowerPerOperand) {
  frame->findFromDialog = true;
  const QRect screen = editor->screen()->geometry();
  editor->move(screen.topLeft());
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
  CursorTo(2);
  answers = {false};
  ASSERT_TRUE(Find("R100"));
  ASSERT_EQ(asked.size(), 1u);
  const Ask operand = asked[0];
  EXPECT_EQ(operand.at.net, 2);
  answers = {false};
  ASSERT_TRUE(Find("X5"));
  ASSERT_EQ(asked.size(), 2u);
  const Ask contact = asked[1];
  EXPECT_EQ(contact.at, (Cell{2, 0, 0}));
  EXPECT_EQ(operand.at.row, contact.at.row);
  // K100 is the box's first operand (index 0), R100 its second.
  EXPECT_EQ(operand.pos.y() - contact.pos.y(), config.CellHeight / 2 * 1);
  EXPECT_EQ(operand.text, "R100");
}

}  // namespace
