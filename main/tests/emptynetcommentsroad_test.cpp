// Empty networks that an edit below them makes networks again keep their
// comments, each its own, on the real main form: two empty networks added
// above a network with code and commented through the Edit menu, then an
// element typed into the network below them, or into an empty network right
// below them; 复原 gives the unit back as before the edit.
#include <QMenu>
#include <vector>

#include "editor/core/EditorCodes.h"
#include "platform/QtGbk.h"
#include "support/MainFormDriver.h"
#include "support/RoadSteps.h"

namespace {

using main_form_test::Fingerprint;
using main_form_test::MainFormDriver;

// Empty networks added above the one with code, and the network typed into.
struct Case {
  const char* name;
  int empty;
  int edited;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class EmptyNetComments : public MainFormDriver,
                         protected main_form_test::RoadSteps,
                         public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Quillon->resize(1100, 720);
  }
  QString CommentOf(int net) const { return FromGbk(Net(net).Comment); }
};

TEST_P(EmptyNetComments, EachKeepsItsCommentWhenAnEditBelowMakesThemNetworks) {
  const Case c = GetParam();
  const QString comments[] = {QString::fromUtf8("第一段"), QString::fromUtf8("第二段")};
  {
    std::vector<std::vector<uint8_t>> before;
    Then("the road project, X0 to Y0 in a network below empty ones, two of them commented", [&] {
      OpenRoadProject();
      CursorToNet(0);
      CursorToColumn(0);
      TypeElement(Qt::Key_A, "X0");
      TypeElement(Qt::Key_O, "Y0");
      for (int i = 0; i < c.empty; ++i) {
        CursorToNet(0);
        Key(Qt::Key_Insert, Qt::ShiftModifier);
      }
      ASSERT_GT(Net(c.empty).Length, 0);
      for (int net : {0, 1}) {
        CursorToNet(net);
        WriteNetComment(comments[net]);
        ASSERT_EQ(CommentOf(net), comments[net]);
      }
      for (int net = 0; net < c.empty; ++net) ASSERT_EQ(Net(net).Length, 0);
      before = Fingerprint(*Edit().Section);
    });
    Then("X5 typed into the network below them", [&] {
      CursorToNet(c.edited);
      while (Edit().CursorPlace != cpCell) Key(Qt::Key_Down);
      CursorToColumn(0);
      Boxes.clear();
      TypeElement(Qt::Key_A, "X5");
      EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
      ASSERT_NE(Fingerprint(*Edit().Section), before);
      EXPECT_EQ(CommentOf(0), comments[0]);
      EXPECT_EQ(CommentOf(1), comments[1]);
    });
    Then("复原", [&] {
      Form().UpdateActions();
      ClickMenu(Form().findChild<QMenu*>("MMEdit"), Form().ActionUndo);
      BackToTheMainWindow();
      EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
      EXPECT_EQ(Fingerprint(*Edit().Section), before);
    });
  }
}

const Case kCases[] = {
    {"TheNetworkWithCodeBelowThem", 2, 2},
    {"TheEmptyNetworkRightBelowThem", 3, 2},
};
INSTANTIATE_TEST_SUITE_P(Edited, EmptyNetComments, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
