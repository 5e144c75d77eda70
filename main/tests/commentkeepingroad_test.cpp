// Where element comments are kept, chosen on the real main form while online
// to a controller in the test: the comment page's 设定 (批注范围设定) and the
// 批注 menu's 元件注解存入程序 mark the project changed whenever the comment
// cells or the program's comment area changed, whether the dialog was
// confirmed or not, and the controller gets the area the project holds.
// Closing the project then asks to save it.
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <cstring>
#include <functional>

#include "editor/TFormSetDocInLad.h"
#include "editor/dialogs/TFormInputName.h"
#include "model/DocArea.h"
#include "model/TextFormat.h"
#include "monitor/TFormDockComQ.h"
#include "support/CommentPageSteps.h"
#include "support/PeerRoad.h"
#include "support/TextFits.h"
#include "tvwin/BtnPanel.h"

namespace {

using frame_test::Plain;

constexpr uint16_t kCpu = 1100;

// A click on a radio button's indicator, as a user chooses it.
void Choose(QRadioButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The visible buttons of form that stick out of it: a button a user cannot
// see whole. "objectName: text" of each.
QStringList ButtonsOutside(const QWidget& form) {
  QStringList outside;
  for (const QPushButton* b : form.findChildren<QPushButton*>()) {
    if (!b->isVisibleTo(&form)) continue;
    const QRect at(b->mapTo(&form, QPoint(0, 0)), b->size());
    if (!form.rect().contains(at)) outside << b->objectName() + ": " + b->text();
  }
  return outside;
}

class CommentKeepingRoad : public peer_road::PeerRoad {
 protected:
  // The element-comment page opened from the Project menu (元件注解), its X tab showing.
  TFormDockComQ* OpenPage() {
    ClickMenu(Form().MMProject, Form().ActionDeviceQ);
    return main_form_test::ClickXCommentCell(1, 1);
  }
  // The page closed again, the main window the active one.
  void ClosePage(TFormDockComQ& page) {
    page.close();
    if (page.window() != Quillon) page.window()->close();
    BackToTheMainWindow();
  }
  // text typed as the comment of X(row - 1), its dialog confirmed.
  void TypeComment(int row, const char* text) {
    ClickMenu(Form().MMProject, Form().ActionDeviceQ);
    TFormDockComQ* page = main_form_test::ClickXCommentCell(row, 1);
    ASSERT_NE(page, nullptr);
    answerDialog = [text](QDialog& d) {
      auto* f = dynamic_cast<TFormInputName*>(&d);
      if (f == nullptr) return -1;
      f->EditName->setText(QString::fromUtf8(text));
      return int(QDialog::Accepted);
    };
    QTest::keyClicks(page->StringGrid, QString::fromUtf8(text).left(1));
    answerDialog = nullptr;
    ClosePage(*page);
  }
  // 设定 on the page; the range dialog, as it shows, goes to answer.
  void SetDocInLad(const std::function<void(TFormSetDocInLad&)>& answer) {
    TFormDockComQ* page = OpenPage();
    ASSERT_NE(page, nullptr);
    answerDialog = [&answer](QDialog& d) {
      auto* f = dynamic_cast<TFormSetDocInLad*>(&d);
      if (f == nullptr) return -1;
      answer(*f);
      return d.result();
    };
    QTest::mouseClick(page->ToolBar->widgetForAction(page->ActionSetDocInLad), Qt::LeftButton);
    answerDialog = nullptr;
    ClosePage(*page);
  }
  // Rows first to last of the X tab selected on the page, and Shift+Space:
  // their comments taken out of the program or put into it.
  void ToggleRows(int first, int last) {
    TFormDockComQ* page = OpenPage();
    ASSERT_NE(page, nullptr);
    QTableView* grid = page->StringGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(page->GridModel->GridIndex(first, 1)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->visualRect(page->GridModel->GridIndex(last, 1)).center());
    QTest::keyClick(grid, Qt::Key_Space, Qt::ShiftModifier);
    ClosePage(*page);
  }
  // 元件注解存入程序 from the Project menu's 批注.
  void SwitchCommentsInProgram() {
    ClickMenu(Form().MMProject, Form().ActionCommentInLad, Form().findChild<QMenu*>("MMComment"));
  }

  // The comment area an image holds, from its head to its closing mark;
  // empty when its words describe none.
  static std::vector<uint8_t> CommentArea(const uint8_t* image) {
    auto m = std::make_unique<TPLCMem>();
    m->Init(PLC->ProjectMem->ModelClass, PLC->ProjectMem->OSVersion);
    std::memcpy(m->Image, image, TPLCMem::kImageSize);
    DocAreaRange area;
    if (!DocAreaOf(*m, area)) return {};
    return {image + area.head, image + area.scanEnd + 2};
  }
  std::vector<uint8_t> ControllerArea() {
    std::lock_guard<std::mutex> lock(controller->mutex);
    return CommentArea(controller->memory.data());
  }
  static bool KeptInProgram(const char* ref) { return PLC->IsDocInProgram(ref); }

  QTemporaryDir files;
};

TEST_F(CommentKeepingRoad, ChangingWhereCommentsAreKeptMarksTheProject) {
  Then("online, X2 and X1 commented on the page in that order, the project saved", [&] {
    ASSERT_NO_FATAL_FAILURE(OpenFromPeer(kCpu, {Plain()}));
    ASSERT_NO_FATAL_FAILURE(TypeComment(3, "Valve"));
    ASSERT_NO_FATAL_FAILURE(TypeComment(2, "Pump"));
    ASSERT_NE(PLC->ProjectMem->GetDocUsed(), 0) << "both in the program's comment area";
    FilePath = files.path() + "/comments.qxl";
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Form().Modified) << shown.join("|").toStdString();
  });
  const struct {
    const char* name;
    std::function<void()> command;
    bool marked;
    bool areaHolds;  // the project's comment area holds the comments after it
    bool rewrites;   // the area the project holds is the controller's too
  } cases[] = {
      {"设定, 取消: the area laid again in list order",
       [&] {
         SetDocInLad(
             [](TFormSetDocInLad& f) { QTest::mouseClick(f.TvBtnPanel1->CancelButton(), Qt::LeftButton); });
       },
       true, true, true},
      {"设定, 取消 again: the area laid as it lies",
       [&] {
         SetDocInLad(
             [](TFormSetDocInLad& f) { QTest::mouseClick(f.TvBtnPanel1->CancelButton(), Qt::LeftButton); });
       },
       false, true, true},
      {"元件注解存入程序 switched off, Yes to removing them",
       [&] {
         answers["请确定是否要移除程序内之组件批注?"] = QMessageBox::Yes;
         SwitchCommentsInProgram();
         EXPECT_TRUE(WasShown("请确定是否要移除程序内之组件批注?"));
         EXPECT_FALSE(Form().ActionCommentInLad->isChecked());
       },
       true, false, true},
      {"元件注解存入程序 switched on again",
       [&] {
         SwitchCommentsInProgram();
         EXPECT_TRUE(Form().ActionCommentInLad->isChecked());
       },
       true, true, true},
      {"设定, 全部存入程序(PLC), OK: as it is",
       [&] {
         SetDocInLad([](TFormSetDocInLad& f) {
           Choose(f.RBDocAllInLad);
           QTest::mouseClick(f.TvBtnPanel1->OkButton(), Qt::LeftButton);
         });
       },
       false, true, true},
  };
  for (const auto& c : cases) {
    Then(c.name, [&] {
      shown.clear();
      c.command();
      EXPECT_EQ(Form().Modified, c.marked) << shown.join("|").toStdString();
      EXPECT_EQ(PLC->ProjectMem->GetDocUsed() != 0, c.areaHolds);
      if (c.rewrites)
        EXPECT_EQ(ControllerArea(), CommentArea(PLC->ProjectMem->Image))
            << "the controller holds the project's area";
      ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
      if (Form().Modified) Key(Qt::Key_S, Qt::ControlModifier);
      ASSERT_FALSE(Form().Modified) << shown.join("|").toStdString();
    });
  }
  Then("设定, 全部存入项目, OK; 关闭专案 asks to save", [&] {
    shown.clear();
    SetDocInLad([](TFormSetDocInLad& f) {
      // Every button shows whole, with the range part hidden and shown.
      for (QRadioButton* choice : {f.RBDocAllInLad, f.RBDocPartInLad, f.RBDocAllInProg}) {
        Choose(choice);
        QCoreApplication::processEvents();
        EXPECT_EQ(ButtonsOutside(f), QStringList{}) << choice->text().toStdString();
        EXPECT_EQ(ClippedTexts(f), std::vector<std::string>{}) << choice->text().toStdString();
        if (choice != f.RBDocAllInProg)
          ScreenShot(choice == f.RBDocAllInLad ? "setdocinlad" : "setdocinlad_range");
      }
      QTest::mouseClick(f.TvBtnPanel1->OkButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(Form().Modified);
    EXPECT_FALSE(KeptInProgram("X1") || KeptInProgram("X2"));
    EXPECT_EQ(PLC->ProjectMem->GetDocUsed(), 0);
    EXPECT_EQ(ControllerArea(), CommentArea(PLC->ProjectMem->Image));
    answers["资料已变更! 是否要存盘?"] = QMessageBox::No;
    ClickMenu(Form().MMFile, Form().ActionClose);
    EXPECT_TRUE(WasShown("资料已变更! 是否要存盘?")) << shown.join("|").toStdString();
    EXPECT_EQ(Form().LinkState, 0);
  });
}

// Every comment write online leaves the controller's program memory equal
// to the project's image, outside the bytes the controller keeps itself (as
// 联机 compares them): the entry, the moved comment head and the sums. A
// write the controller refuses is told once, however many entries it
// carried, and the project keeps the comments.
TEST_F(CommentKeepingRoad, TheControllerHoldsEveryByteACommentWriteChanged) {
  ASSERT_NO_FATAL_FAILURE(OpenFromPeer(kCpu, {Plain()}));
  const auto differences = [this] {
    std::lock_guard<std::mutex> lock(controller->mutex);
    const uint8_t* project = PLC->ProjectMem->Image;
    std::string found;
    for (uint32_t a = 128; a < 0xFFFE; ++a) {
      if ((a >= 192 && a <= 201) || a == 257) continue;
      const uint8_t mask = a == 259 ? 0xFD : 0xFF;
      if ((project[a] & mask) != (controller->memory[a] & mask))
        found += Format(" %04X:%02X/%02X", a, project[a], controller->memory[a]);
    }
    return found;
  };
  const uint16_t emptyHead = PLC->ProjectMem->GetDocHead();
  constexpr const char* kAskRemove = "请确定是否要移除程序内之组件批注?";
  constexpr const char* kNotTaken = "PLC未接受写入的数值!";
  answers[kAskRemove] = QMessageBox::Yes;
  const struct {
    const char* name;
    std::function<void()> command;
    int refused;        // comment writes ("0F") the controller refuses
    const char* shown;  // the one box shown, if any
  } steps[] = {
      {"X1 commented: the area grows from empty", [&] { TypeComment(2, "Pump"); }, 0, nullptr},
      {"X2 commented: it grows again", [&] { TypeComment(3, "Valve"); }, 0, nullptr},
      {"X1's comment made longer", [&] { TypeComment(2, "Pump of tank B"); }, 0, nullptr},
      {"元件注解存入程序 switched off, Yes to removing them", [&] { SwitchCommentsInProgram(); }, 0,
       kAskRemove},
      {"元件注解存入程序 switched on again", [&] { SwitchCommentsInProgram(); }, 0, nullptr},
      {"X3 commented, refused", [&] { TypeComment(4, "Fan"); }, 1, kNotTaken},
      {"switched off, the whole program written", [&] { SwitchCommentsInProgram(); }, 0, kAskRemove},
      {"switched on, every entry refused", [&] { SwitchCommentsInProgram(); }, 3, kNotTaken},
      {"X1 and X2 out of the program (Shift+Space on both), both refused", [&] { ToggleRows(2, 3); }, 2,
       kNotTaken},
  };
  for (const auto& step : steps) {
    Then(step.name, [&] {
      shown.clear();
      if (step.refused > 0) RefuseWith(1, "0F", 0, step.refused);
      step.command();
      EXPECT_EQ(Refused(), step.refused);
      Refuse("", 0, 0);
      EXPECT_EQ(shown, step.shown ? QStringList{QString::fromUtf8(step.shown)} : QStringList{});
      if (step.refused == 0) EXPECT_EQ(differences(), "");
      EXPECT_EQ(Form().LinkState, 5);
    });
  }
  EXPECT_LT(PLC->ProjectMem->GetDocHead(), emptyHead) << "the project keeps the comments refused";
  EXPECT_TRUE(KeptInProgram("X3"));
  EXPECT_FALSE(KeptInProgram("X1") || KeptInProgram("X2"));
  EXPECT_EQ(PLC->FindDoc("X2")->Comment, "Valve");
}

}  // namespace
