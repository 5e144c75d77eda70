// A function box changed in its own dialog (Space on the box) to an operand
// out of range or malformed, on the real main form: stopped offline, online
// to a stopped controller over TCP, and online to a running one with 运转中编辑
// on, inside a RUN-mode edit block that an edit of the contact before the box
// opened (or that the box's edit opens). The dialog refuses the operand with
// the words the user reads and stays for another; closed with 取消, the
// network is as it was (code, rows, comment), the labels too, nothing went to
// the controller for it, and online the controller still holds the project's
// program, the block written to it.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "editor/TFormFun.h"
#include "editor/core/EditorCodes.h"
#include "model/ImageLayout.h"
#include "support/PeerRoad.h"

namespace {

using main_form_test::Fingerprint;

enum class Mode { Offline, Online, RunBlock };

struct Where {
  const char* name;
  Mode mode;
};
void PrintTo(const Where& w, std::ostream* out) { *out << w.name; }

class BoxOperandRoad : public peer_road::PeerRoad, public testing::WithParamInterface<Where> {
 protected:
  void SetUp() override {
    PeerRoad::SetUp();
    Quillon->resize(1100, 900);
  }

  bool Online() const { return GetParam().mode != Mode::Offline; }

  // The road project with X0 to MOV R0 D0 in network 0, LBL LOOP in network
  // 1 and X1 to JMP LOOP in network 2; online, the controller holds its
  // program and takes online edits (running, 运转中编辑 on, for a RUN-mode
  // block).
  void DrawAndGo() {
    if (Online()) ASSERT_NO_FATAL_FAILURE(StartPeer(1152));
    ASSERT_NO_FATAL_FAILURE(OpenRoadProject());
    CursorToNet(0);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X0");
    main_form_test::PickFunction("MOV", {"R0", "D0"});
    CursorToNet(1);
    CursorToColumn(0);
    ASSERT_NO_FATAL_FAILURE(main_form_test::PlaceLabel("LOOP"));
    CursorToNet(2);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X1");
    main_form_test::PickFunction("JMP", "LOOP");
    ASSERT_TRUE(PLC->IsLabelDefined("LOOP"));
    ASSERT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
    if (!Online()) return;
    ControllerHoldsTheProject();
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->running = GetParam().mode == Mode::RunBlock;
      controller->takesProgramChanges = true;
    }
    ClickPlc(Form().ActionOnLine);
    ASSERT_EQ(Form().LinkState, 5) << shown.join("|").toStdString();
    ASSERT_GE(PLC->CPUType(), 0x400) << "edits go out as \"1D\"";
    if (GetParam().mode == Mode::RunBlock) {
      ASSERT_TRUE(PLC->IsRun());
      ClickPlc(Form().ActionRunEditMode);
      ASSERT_TRUE(Form().ActionRunEditMode->isChecked());
    }
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
  }

  // The cursor on the first cell of the box in network net.
  void OntoTheBox(int net) {
    CursorToNet(net);
    CursorToColumn(0);
    for (int i = 0; i < quillcore::kColumns && !IsInstructionCell(Net(net).Rows[0].cells[Edit().Column]); ++i)
      Key(Qt::Key_Right);
    ASSERT_TRUE(IsInstructionCell(Net(net).Rows[0].cells[Edit().Column])) << "network " << net;
  }

  // The request bodies since the mark that change the program.
  std::vector<std::string> ProgramWrites() {
    std::vector<std::string> writes;
    for (const std::string& b : Bodies())
      if (b.rfind("1D", 0) == 0) writes.push_back(b);
    return writes;
  }

  // The link is idle and the controller's program memory holds the
  // project's image where the link's own check compares them (from 128 on,
  // but the bytes the controller keeps itself).
  void ExpectTheControllerHoldsTheProject() {
    EXPECT_FALSE(PLC->Busy);
    EXPECT_EQ(PLC->LinkResult, 0);
    EXPECT_EQ(Form().LinkState, 5);
    const uint8_t* project = PLC->ProjectMem->Image;
    int differ = 0;
    std::lock_guard<std::mutex> lock(controller->mutex);
    for (uint32_t a = 128; a < 0xFFFE; ++a) {
      if ((a >= 192 && a <= 201) || a == image_layout::sys::kSyntax) continue;
      const uint8_t mask = a == image_layout::sys::kModelFlags ? 0xFD : 0xFF;
      differ += (project[a] & mask) != (controller->memory[a] & mask);
    }
    EXPECT_EQ(differ, 0) << "bytes where project and controller differ";
  }
};

// Each box, Space on it and one of its operands typed over.
TEST_P(BoxOperandRoad, ARefusedOperandLeavesTheBoxAsItWasAndSendsNothing) {
  struct Case {
    const char* name;
    int net;
    size_t operand;   // the dialog's edit typed over
    const char* now;  // what it shows
    const char* typed;
    const char* retyped;  // the contact before the box retyped so, to open a RUN-mode block
  };
  const Case cases[] = {
      {"MOV's destination D0 made D4096", 0, 1, "D0", "D4096", "X10"},
      {"MOV's source R0 made the constant K99999", 0, 0, "R0", "K99999", "X11"},
      {"JMP's label LOOP made LOOPING, one letter too many", 2, 0, "LOOP", "LOOPING", "X12"},
      {"JMP's label LOOP made A B", 2, 0, "LOOP", "A B", "X13"},
      {"LBL LOOP made LOOPING", 1, 0, "LOOP", "LOOPING", nullptr},
  };
  const QStringList told{QString::fromUtf8("输入数值错误或超出范围,请重新输入!")};
  Then(Online() ? "the boxes drawn, online" : "the boxes drawn", [&] { DrawAndGo(); });
  answers["是否放弃编辑之区块内容?"] = QMessageBox::Yes;
  answers["是否将修改之编辑区块存入PLC?"] = QMessageBox::Yes;
  for (const Case& c : cases) {
    Then(c.name, [&] {
      if (GetParam().mode == Mode::RunBlock && c.retyped != nullptr) {
        // The block opened by the contact before the box, retyped.
        CursorToNet(c.net);
        CursorToColumn(0);
        ASSERT_EQ(Net(c.net).Rows[0].cells[0].kind, quillcore::nkContact);
        TypeElement(Qt::Key_Space, c.retyped);
        ASSERT_TRUE(PLC->IsRunEditOpen()) << shown.join("|").toStdString();
      }
      ASSERT_NO_FATAL_FAILURE(OntoTheBox(c.net));
      const auto before = Fingerprint(*Edit().Section);
      const auto labels = PLC->Labels;
      bool asked = false, stayed = false;
      main_form_test::OnNextDialog([&](QDialog& d) {
        asked = &d == FormFun;
        ASSERT_GT(FormFun->Edits.size(), c.operand);
        QLineEdit* edit = FormFun->Edits[c.operand];
        EXPECT_EQ(edit->text(), c.now);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, c.typed);
        QTest::mouseClick(FormFun->BitBtnOK, Qt::LeftButton);
        stayed = d.isVisible();
        if (!stayed) return;
        EXPECT_EQ(edit->text(), c.typed) << "the refused operand stays to be mended";
        QTest::mouseClick(FormFun->BitBtnCancel, Qt::LeftButton);
      });
      if (Online()) Mark();
      shown.clear();
      Key(Qt::Key_Space);
      ASSERT_TRUE(asked) << "the box's dialog asked";
      EXPECT_TRUE(stayed) << "the dialog stays for another operand";
      EXPECT_EQ(shown, told);
      EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the network as it was";
      EXPECT_EQ(PLC->Labels.size(), labels.size());
      for (const auto& [name, label] : labels) {
        const auto now = PLC->Labels.find(name);
        ASSERT_NE(now, PLC->Labels.end()) << name;
        EXPECT_EQ(now->second.Value, label.Value) << name;
        EXPECT_EQ(now->second.Slot, label.Slot) << name;
        EXPECT_EQ(now->second.UseCount, label.UseCount) << name;
      }
      // Opened again, the dialog shows the operand the box holds.
      main_form_test::OnNextDialog([&](QDialog&) {
        EXPECT_EQ(FormFun->Edits[c.operand]->text(), c.now) << "what the box holds";
        QTest::mouseClick(FormFun->BitBtnCancel, Qt::LeftButton);
      });
      Key(Qt::Key_Space);
      EXPECT_EQ(Fingerprint(*Edit().Section), before);
      if (!Online()) return;
      EXPECT_TRUE(ProgramWrites().empty()) << "nothing sent for it";
      // In RUN mode the box's edit opens the block where the contact's did not.
      EXPECT_EQ(PLC->IsRunEditOpen(), GetParam().mode == Mode::RunBlock);
      if (PLC->IsRunEditOpen()) {
        // The block written: its network as the contact's edit left it.
        shown.clear();
        Form().UpdateActions();
        Key(Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(shown, QStringList{QString::fromUtf8("是否将修改之编辑区块存入PLC?")});
        EXPECT_FALSE(PLC->IsRunEditOpen());
        EXPECT_EQ(Fingerprint(*Edit().Section), before) << "the block written as it stood";
      }
      ExpectTheControllerHoldsTheProject();
    });
  }
}

const Where kWheres[] = {
    {"Offline", Mode::Offline},
    {"OnlineStopped", Mode::Online},
    {"InARunModeBlock", Mode::RunBlock},
};
INSTANTIATE_TEST_SUITE_P(Each, BoxOperandRoad, testing::ValuesIn(kWheres),
                         [](const testing::TestParamInfo<Where>& info) { return info.param.name; });

}  // namespace
