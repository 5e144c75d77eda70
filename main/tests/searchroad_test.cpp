// Finding an element on the real main form in a network the editor keeps as
// read: its code (a regression input of the round trip, written back
// otherwise than read) is shown as one error row, while the search reads the
// code afresh and finds the element on a later row. Find (Ctrl+F) and the
// project search's jump from the message pane put the cursor on that error
// row, never into the network after it.
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "editor/TFormDockMessage.h"
#include "editor/core/LadderRows.h"
#include "editor/core/MessageLines.h"
#include "model/ImageBytes.h"
#include "support/FindDialog.h"
#include "support/MainFormDriver.h"

namespace {

using main_form_test::AnswerFind;
using main_form_test::MainFormDriver;
using main_form_test::OnNextDialog;

// ORG X0, LD X2, an edge prefix, ORLD, OUT Y0: drawn, X2 stands on row 1,
// but written back it would run otherwise.
constexpr const char* kKeptAsRead =
    "/../../../fuzz/regressions/roundtrip/written-otherwise-edge-prefix-before-orld";

class SearchRoad : public MainFormDriver {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    OpenRoadProject();
    QFile input(QString(QUILLON_TEST_DATA) + kKeptAsRead);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const QByteArray bytes = input.readAll();
    // Model, OS word and flags the decode ran with, then the code words.
    ASSERT_GT(bytes.size(), 4);
    ASSERT_EQ(PLC->ProjectMem->OSVersion, (uint8_t(bytes[1]) << 8) | uint8_t(bytes[2]));
    TTvSection& main = *PLC->MainSections.Objects(0);
    kept_ = main.GetFirstEmptyNet();
    ASSERT_GE(kept_, 0);
    ASSERT_LT(size_t(kept_) + 1, main.Nets.size()) << "a network follows";
    ASSERT_TRUE(main.Nets[size_t(kept_)]->SetCode(reinterpret_cast<const uint8_t*>(bytes.data()) + 4, 0,
                                                  uint16_t(bytes.size() - 4)));
    PLC->SectionsToImage();
    // Saved and opened again, the network is decoded for editing.
    Key(Qt::Key_S, Qt::ControlModifier);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(Net(kept_).RowCount, 1);
    ASSERT_NE(TranslationErrorOf(Net(kept_)), 0);
  }

  int kept_ = -1;
};

TEST_F(SearchRoad, AHitInANetworkKeptAsReadPutsTheCursorOnItsErrorRow) {
  const struct {
    const char* name;
    int from;  // the network the cursor stands on, after the one kept as read
    std::function<void()> search;
  } cases[] = {
      {"find", 0, [this] { EXPECT_TRUE(FindByCtrlF("X2")) << "the find-next dialog at the hit"; }},
      {"project search", 2,
       [this] {
         AnswerFind("X2");
         Key(Qt::Key_F3, Qt::ControlModifier);
         QListWidget& lines = *FormDockMessage->ListBox;
         int line = -1;
         // The search's line of the network (the line of its translation error stands before it).
         for (int i = 0; i < lines.count() && line < 0; ++i)
           if (const TTvMessage* m = FormDockMessage->MessageAt(i);
               m != nullptr && IsFindMessage(m->Code) && m->Address == Net(kept_).Start)
             line = i;
         ASSERT_GE(line, 0) << "the hit is listed";
         lines.scrollToItem(lines.item(line));
         const QPoint at = lines.visualItemRect(lines.item(line)).center();
         QTest::mouseClick(lines.viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(lines.viewport(), Qt::LeftButton, {}, at);
         Idle();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CursorToNet(kept_ + c.from);
    Key(Qt::Key_Home);
    c.search();
    EXPECT_EQ(Edit().NetIndex, kept_);
    EXPECT_EQ(Edit().Row, 0);
  }
}

}  // namespace
