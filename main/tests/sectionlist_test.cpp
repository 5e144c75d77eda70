// The window list with real editor windows: numbering and captions, the window
// a caption names, which window shows a unit, closing, and Undo reaching the
// unit of the last edit through the windows.
#include <QApplication>
#include <QTabBar>
#include <QTest>

#include "editor/TTvSectionList.h"
#include "editor/core/TTvSectionEdit.h"
#include "platform/QtGbk.h"
#include "support/LadderFixture.h"
#include "tvutil/MsgBox.h"

namespace {

using namespace ladder_test;
using editor_test::SeriesNet;

// The main window's side: the password gate and the count of list changes.
class Frame final : public SectionListFrame {
 public:
  bool pass = true;
  int changes = 0;
  bool CheckProgramPassword(TTvSection*, bool, bool) override { return pass; }
  void EditorsChanged() override { ++changes; }
};

class SectionListTest : public LadderTest {
 protected:
  void SetUp() override {
    LadderTest::SetUp();
    Build({SeriesNet(3), SeriesNet(4), SeriesNet(2)});
    ASSERT_TRUE(plc->AddSection(true, "SECOND"));
    plc->SectionsToImage();
    list = std::make_unique<TTvSectionList>(nullptr, &frame, host.Editor(), *plc, config);
  }
  void TearDown() override {
    list->CloseAll();
    list.reset();
    LadderTest::TearDown();
  }

  TFormLadderEdit& Newest() const { return *list->Windows.front(); }
  TFormLadderEdit& Oldest() const { return *list->Windows.back(); }
  void MakeActive(TFormLadderEdit& window) {
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Deferred deletions of closed windows run.
  static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  QString Caption(const char* number) const {
    return QString::fromUtf8("阶梯图") + number + " - " + FromGbk(MainUnit()->Name);
  }

  Frame frame;
  std::unique_ptr<TTvSectionList> list;
};

TEST_F(SectionListTest, WindowsAreNumberedOnlyWhileThereAreSeveral) {
  list->OpenNewEdit(MainUnit());
  ASSERT_EQ(list->Windows.size(), 1u);
  EXPECT_EQ(Newest().windowTitle(), QString::fromUtf8("阶梯图 - 主单元一"));

  list->OpenNewEdit(MainUnit());
  ASSERT_EQ(list->Windows.size(), 2u);
  EXPECT_EQ(Oldest().windowTitle(), Caption(": 1"));
  EXPECT_EQ(Newest().windowTitle(), Caption(": 2"));
  EXPECT_EQ(frame.changes, 2);

  // A window that closes leaves the list; the one left loses its number.
  Newest().close();
  Settle();
  ASSERT_EQ(list->Windows.size(), 1u);
  EXPECT_EQ(Newest().windowTitle(), Caption(""));
  EXPECT_EQ(frame.changes, 3);
}

TEST_F(SectionListTest, ACaptionNamesTheOldestOfEqualWindows) {
  list->OpenNewEdit(MainUnit());
  list->OpenNewEdit(MainUnit());
  TFormLadderEdit& older = Oldest();
  TFormLadderEdit& newer = Newest();
  older.SetEditorIndex(-1);
  newer.SetEditorIndex(-1);
  ASSERT_EQ(older.windowTitle(), newer.windowTitle());
  MakeActive(newer);
  EXPECT_EQ(list->ActivateByCaption(ToGbk(Caption(""))), 1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&older));
  EXPECT_EQ(list->GetActiveEdit(), &older);
  EXPECT_EQ(list->ActivateByCaption("no such window"), 0);
}

TEST_F(SectionListTest, AUnitShowsInTheActiveWindowElseInANewOne) {
  list->OpenNewEdit(MainUnit());
  TFormLadderEdit& first = Newest();
  MakeActive(first);
  EXPECT_EQ(list->ShowSection(plc->FindSection("SECOND")), 1);
  EXPECT_EQ(list->Windows.size(), 1u);
  EXPECT_EQ(first.TabSet->count(), 2);
  EXPECT_EQ(list->GetActiveSectionName(), "SECOND");
  EXPECT_EQ(list->FindSectionTab("SECOND", true), 1);
  EXPECT_EQ(list->FindSectionTab(MainUnit()->Name, true), -1);
  EXPECT_EQ(list->FindSectionTab(MainUnit()->Name, false), 0);

  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(list->GetActiveEdit(), nullptr);
  EXPECT_EQ(list->GetActiveSectionName(), "0");
  EXPECT_EQ(list->ShowSection(MainUnit()), 1);
  EXPECT_EQ(list->Windows.size(), 2u) << "no window was active: a new one";
  EXPECT_EQ(Newest().GetCurrentSectionName(), MainUnit()->Name);

  list->RenameSection("SECOND", "RENAMED");
  EXPECT_EQ(first.TabSet->tabText(1), "RENAMED");
  EXPECT_EQ(list->FindSectionTab("RENAMED", false), 1);

  // A window whose only tab is the unit closes with it; until it is gone no
  // window holds an editor on the unit.
  list->CloseSectionTabs(MainUnit()->Name);
  for (const TFormLadderEdit* w : list->Windows)
    for (int i = 0; i < w->EditList.Count(); ++i)
      EXPECT_NE(static_cast<const TTvSectionEdit*>(w->EditList.Objects(i))->Section, MainUnit());
  Settle();
  ASSERT_EQ(list->Windows.size(), 1u);
  EXPECT_EQ(first.TabSet->count(), 1);
}

TEST_F(SectionListTest, UndoShowsTheUnitOfTheEditAndTakesItBack) {
  list->OpenNewEdit(MainUnit());
  TFormLadderEdit& window = Newest();
  MakeActive(window);
  const std::vector<uint8_t> code(Net(1).Code, Net(1).Code + Net(1).Length);
  ASSERT_TRUE(list->GotoNet(MainUnit(), 1, 1, 0));
  ASSERT_EQ(window.CurEdit->NetIndex, 1);
  ASSERT_TRUE(window.PutElement(quillcore::nkContact, 5));
  ASSERT_NE(std::vector<uint8_t>(Net(1).Code, Net(1).Code + Net(1).Length), code);

  // Another unit in front: Undo brings the edited one back first.
  list->ShowSection(plc->FindSection("SECOND"));
  ASSERT_EQ(window.GetCurrentSectionName(), "SECOND");
  EXPECT_TRUE(list->Undo());
  EXPECT_EQ(window.GetCurrentSectionName(), MainUnit()->Name);
  EXPECT_EQ(std::vector<uint8_t>(Net(1).Code, Net(1).Code + Net(1).Length), code);
  EXPECT_FALSE(plc->UndoAvailable);

  // Networks added below by the main window's command go again.
  const size_t nets = MainUnit()->Nets.size();
  ASSERT_TRUE(list->GotoNet(MainUnit(), 0, 0, 0));
  plc->EditCommandKind = 16;
  ASSERT_TRUE(window.PrepareNetCommand());
  plc->NetCommandRecord.AddedCount = 16;
  plc->NetCommandRecord.Below = 1;
  ASSERT_TRUE(list->AddDownNet(16));
  plc->EditCommandKind = 0;
  ASSERT_EQ(MainUnit()->Nets.size(), nets + 16);
  EXPECT_TRUE(list->Undo());
  EXPECT_EQ(MainUnit()->Nets.size(), nets);
  EXPECT_EQ(std::vector<uint8_t>(Net(1).Code, Net(1).Code + Net(1).Length), code);

  // The password gate keeps the unit closed, and the undo stays.
  ASSERT_TRUE(window.PutElement(quillcore::nkContact, 6));
  frame.pass = false;
  EXPECT_FALSE(list->Undo());
  EXPECT_TRUE(plc->UndoAvailable);
}

}  // namespace
