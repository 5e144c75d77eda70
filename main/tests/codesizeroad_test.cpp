// A project of the 8K/13K code taken into the 20K code on the real main form, as a user
// does it: 专案 > 程序转换 > "Vke(8K/13K) -> Vks(20K)". Networks drawn with the keys
// convert and run in the simulator as they were written; a project with a network that
// cannot be converted, or that would grow past a network's 256 bytes, is refused as a
// whole with that network named; the instructions the 20K code no longer has are found
// also in a network added after the project was opened.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editor/TFormDockMessage.h"
#include "editor/dialogs/TFormCheck.h"
#include "editor/dialogs/TFormPassword.h"
#include "frame/TFormDockProjView.h"
#include "frame/core/BackupRestore.h"
#include "model/ChangedAreas.h"
#include "model/DocArea.h"
#include "model/tests/support/ProgramImages.h"
#include "quillcore/NodeRow.h"
#include "support/MainFormDriver.h"
#include "support/ProjectDialogs.h"
#include "support/RoadSteps.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/BtnPanel.h"

namespace {

using main_form_test::MainFormDriver;
using main_form_test::PickFunction;

const project_dialogs::ModelChoice kVkeMA{"Vke-", "20", "MA"};
constexpr const char* kTo20K = "8K/13K转码至20K";

// An ADD D whose index word names an index register for its first operand: its drawing
// leaves the register out, so a compile of it would write other words.
const std::vector<uint16_t> kIndexedAdd = {0x4000, 0xF4DF, 0x2000, 0x0A00, 0x0A02,
                                           0x0A04, 0x0A06, 0x0A08, 0x6FFC, 0xC100};

// 128 words (the most a network holds): sixteen rows of contacts joined in parallel into
// a DSW, which takes one more word in the 20K code.
std::vector<uint16_t> FullNetworkWithADsw() {
  std::vector<uint16_t> w = {0x4000};
  for (int x = 1; x <= 6; ++x) w.push_back(uint16_t(0x8000 | x));
  int x = 7;
  for (int row = 1; row < 16; ++row) {
    w.push_back(uint16_t(0x6000 | (x++ % 64)));
    for (int c = 0; c < (row == 15 ? 3 : 6); ++c) w.push_back(uint16_t(0x8000 | (x++ % 64)));
    w.push_back(0xE400);  // ORLD
  }
  for (uint16_t dsw : {0xF4EE, 0x0000, 0x0100, 0x0A00}) w.push_back(dsw);  // DSW X0, Y0, R0
  return w;
}

// A network of one DSW X0, Y0, R0, which takes one more word in the 20K code.
const std::vector<uint16_t> kDsw = {0x4000, 0xF4EE, 0x0000, 0x0100, 0x0A00};

class CodeSizeRoad : public MainFormDriver, protected main_form_test::RoadSteps {
 protected:
  void SetUp() override {
    MainFormDriver::SetUp();
    Form().SimulatorDir = QUILLON_BIN_DIR;
    previousBox_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      Boxes << box.text();
      Captions << box.windowTitle();
      return Answer;
    });
  }
  void TearDown() override {
    if (PLC->Simulating()) Form().ActionSimuLadStopExecute();
    SetMsgBoxAnswer(previousBox_);
    MainFormDriver::TearDown();
  }

  // A new, unchanged Vke-20MA project by Ctrl+N, its main unit open in the ladder editor.
  void NewVkeProject() {
    BackToTheMainWindow();
    Answer = QMessageBox::No;
    OnModal = [](QDialog& d) {
      const int result = project_dialogs::AnswerProjectDialog(d, "Line", &kVkeMA);
      return result >= 0 ? result : int(QDialog::Rejected);
    };
    QTest::keyClick(&Form(), Qt::Key_N, Qt::ControlModifier);
    Idle();
    OnModal = nullptr;
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_EQ(Form().ModelName, "Vke-20MA");
    ASSERT_EQ(PLC->ProjectMem->OSVersion & 0xF00, 0x300);
    OpenMainUnit();
    Boxes.clear();
    Captions.clear();
  }
  // The main unit opened from the project tree.
  void OpenMainUnit() {
    if (Editor() == nullptr) {
      QTreeWidgetItem* units = FormDockProjView->FindFixedNode(10);
      ASSERT_NE(units, nullptr);
      ASSERT_GT(units->childCount(), 0);
      DoubleClickNode(units->child(0));
    }
    ASSERT_NE(Editor(), nullptr);
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
  }
  // A box picked with the F key at the start of network index.
  void DrawBox(int index, const char* name, std::vector<const char*> operands) {
    CursorToNet(index);
    CursorToColumn(0);
    PickFunction(name, operands);
    ASSERT_GT(Net(index).Length, 0) << name << ": " << Boxes.join("|").toStdString();
    ASSERT_FALSE(Net(index).DecodeError) << name;
  }
  // 专案 > 程序转换 > "Vke(8K/13K) -> Vks(20K)". The counts of the program check that
  // follows a conversion are kept in Counts (errors, warnings) and the window closed;
  // Counts stays empty when it did not come.
  void ConvertTo20K() {
    BackToTheMainWindow();
    Form().UpdateActions();
    ASSERT_TRUE(Form().ActionCodeSize13_20->isEnabled());
    Counts.clear();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this] {
      if (auto* check = dynamic_cast<TFormCheck*>(QApplication::activeModalWidget())) {
        Counts = QStringList{check->PanelError->text(), check->PanelWarring->text()};
        check->accept();
      }
    });
    watch.start(20);
    ClickMenu(Form().MMProject, Form().ActionCodeSize13_20, Form().MMCodeSize);
    watch.stop();
  }
  TTvSection& MainUnit() const { return *PLC->MainSections.Objects(0); }
  // Saved as name in the program folder and that file opened again from the File menu;
  // the main unit open again.
  void SaveAndOpenAgain(const char* name) {
    FilePath = QDir(ProgramDir()).filePath(name);
    ClickMenu(Form().MMFile, Form().ActionSaveAsToFile, Form().MMSaveAs);
    ASSERT_TRUE(QFile::exists(FilePath));
    ClickMenu(Form().MMFile, Form().ActionOpenFromFile, Form().MMOpen);
    ASSERT_EQ(Form().LinkState, 1);
    OpenMainUnit();
  }

  // What the user could lose: the image, every network's code and the main window's
  // state.
  struct Project {
    std::vector<uint8_t> image;
    std::vector<std::vector<uint8_t>> nets;
    std::string model;
    int linkState = 0;
    bool modified = false;
    bool operator==(const Project&) const = default;
  };
  Project Snapshot() const {
    Project p;
    const TPLCMem& m = *PLC->ProjectMem;
    p.image.assign(m.Image, m.Image + TPLCMem::kImageSize);
    for (const auto& net : MainUnit().Nets) p.nets.emplace_back(net->Code, net->Code + net->Length);
    p.model = Form().ModelName;
    p.linkState = Form().LinkState;
    p.modified = Form().Modified;
    return p;
  }
  // The conversion refused with text under its caption before the program check:
  // the project as it was before, still a Vke project.
  void ExpectRefused(const char* text, const Project& before) {
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8(text)});
    EXPECT_EQ(Captions, QStringList{QString::fromUtf8(kTo20K)});
    EXPECT_TRUE(Counts.isEmpty()) << "no program check";
    EXPECT_TRUE(Snapshot() == before) << "the project is as it was";
    EXPECT_FALSE(PLC->ProjectMem->IsNewLayout());
    Form().UpdateActions();
    EXPECT_TRUE(Form().ActionCodeSize13_20->isEnabled()) << "still a Vke project";
  }
  // Code from elsewhere laid into the main unit's first empty network; its index.
  int LayNetwork(const std::vector<uint16_t>& words) {
    TTvSection& unit = MainUnit();
    const int at = unit.GetFirstEmptyNet();
    const std::vector<uint8_t> code = model_test::CodeBytes(words);
    EXPECT_TRUE(unit.Nets[size_t(at)]->SetCode(code.data(), 0, uint16_t(code.size())));
    PLC->SectionsToImage();
    return at;
  }

  // The program password typed when the conversion asks for it.
  void TypePasswordWhenAsked(QTimer& watch, const char* password) {
    QObject::connect(&watch, &QTimer::timeout, [password] {
      if (auto* f = dynamic_cast<TFormPassword*>(QApplication::activeModalWidget())) {
        f->Edit1->setText(QString::fromUtf8(password));
        f->TvBtnPanel->OkButton()->click();
      }
    });
    watch.start(20);
  }
  // The element comments of the image's comment area, in its order.
  static std::vector<std::pair<uint16_t, std::string>> ImageComments() {
    const TPLCMem& m = *PLC->ProjectMem;
    DocAreaRange area;
    std::vector<std::pair<uint16_t, std::string>> comments;
    if (!DocAreaOf(m, area)) return comments;
    for (const DocEntry& e : ReadDocEntries(m, area))
      comments.emplace_back(
          e.ref, std::string(reinterpret_cast<const char*>(m.Image + e.at + 3), e.textEnd - e.at - 3));
    return comments;
  }
  // Each label with the unit and network it names.
  static std::map<std::string, std::pair<std::string, int>> LabelTargets() {
    std::map<std::string, std::pair<std::string, int>> targets;
    for (const auto& [name, label] : PLC->Labels) {
      int index = -1;
      const TTvSection* unit = PLC->FindMainNetByAddress(label.Value, index);
      if (unit == nullptr) unit = PLC->FindSubNetByAddress(label.Value, index);
      targets[name] = {unit ? unit->Name : "?", index};
    }
    return targets;
  }

  QStringList Captions;
  QStringList Counts;

 private:
  TMsgBoxAnswer previousBox_;
};

// Every register the program computes, read from the simulated controller.
struct Computed {
  const char* reg;
  uint16_t value;
};

TEST_F(CodeSizeRoad, AConvertedProjectDrawsEveryNetworkAndRunsAsWritten) {
  // R0 = 7 and R1 = 5; the four arithmetic boxes take the second input of the 20K code.
  const Computed kComputed[] = {
      {"R2", 12},  // (+)
      {"R3", 2},   // (-)
      {"R4", 35},  // (*), low word of the product
      {"R5", 0},   // its high word
      {"R6", 1},   // (/), the quotient
      {"R7", 2},   // the remainder
  };
  Then("a new Vke-20MA project by Ctrl+N", [&] { NewVkeProject(); });
  Then("two moves and four arithmetic boxes drawn with the keys", [&] {
    DrawBox(0, "MOV", {"7", "R0"});
    DrawBox(1, "MOV", {"5", "R1"});
    DrawBox(2, "ADD", {"R0", "R1", "R2"});
    DrawBox(3, "SUB", {"R0", "R1", "R3"});
    DrawBox(4, "MUL", {"R0", "R1", "R4"});
    DrawBox(5, "DIV", {"R0", "R1", "R6"});
  });
  Then("converted to 20K without a question; the program check that follows finds nothing", [&] {
    ConvertTo20K();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
    EXPECT_EQ(Counts, (QStringList{"0", "0"})) << "errors, warnings";
    EXPECT_TRUE(PLC->ProjectMem->IsNewLayout());
    EXPECT_EQ(Form().ModelName, "Vks-20MA");
  });
  Then("every network decodes for editing on the 20K tables", [&] {
    ASSERT_GE(MainUnit().Nets.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const TTvNet& net = *MainUnit().Nets[i];
      ASSERT_GT(net.Length, 0);
      EXPECT_FALSE(net.DecodeError);
      TTvNet again;
      ASSERT_TRUE(again.SetCode(net.Code, net.Start, net.Length));
      EXPECT_FALSE(again.DecodeError) << "drawn again from its code";
      ASSERT_GT(again.RowCount, 0);
      EXPECT_EQ(again.Rows[0].rowFlags & quillcore::rfError, 0);
    }
  });
  Then("simulated and run: every register as the program computes it", [&] {
    SimulateAndRun();
    uint16_t r0 = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return PLC->ReadRegisters("R0", &r0, 1) && r0 == 7; }, 5000));
    for (const Computed& c : kComputed) {
      uint16_t value = 0xFFFF;
      ASSERT_TRUE(PLC->ReadRegisters(c.reg, &value, 1)) << c.reg;
      EXPECT_EQ(value, c.value) << c.reg;
    }
  });
}

// A TKEY drawn with the keys and an HSCTW from elsewhere convert into the 20K code in words
// the editor draws again once the project is reopened: HSCTW as its 20K compile writes it,
// TKEY with the head bit the conversion gives it, which the editor reads as its drawing.
TEST_F(CodeSizeRoad, ConvertedKeyAndCounterBoxesAreDrawnWhenReopened) {
  Then("a Vke project with a TKEY drawn with the keys and an HSCTW HSC1 PV laid in", [&] {
    NewVkeProject();
    DrawBox(0, "TKEY", {"X0", "R10", "M0"});
    ASSERT_EQ(LayNetwork({0x4000, 0xF4E7, 0x0001, 0x0001}), 1);
    ASSERT_FALSE(Net(1).DecodeError);
  });
  Then("converted to 20K, saved and opened again", [&] {
    ConvertTo20K();
    EXPECT_TRUE(PLC->ProjectMem->IsNewLayout());
    SaveAndOpenAgain("to20k.qxl");
    ASSERT_TRUE(PLC->ProjectMem->IsNewLayout());
  });
  Then("both networks are drawn, in their 20K words", [&] {
    struct Drawn {
      int index;
      std::vector<uint16_t> words;
    };
    const Drawn kDrawn[] = {
        {0,
         {0x4FE8, 0xF6EA, 0x0000, 0x0A14, 0x0810}},  // TKEY X0 R10 M0 after the rail's SHORT, head bit 1 set
        {1, {0x4000, 0xF6E7, 0x0101, 0x0000, 0x030C}},  // HSCTW R4102 HSC1 PV
    };
    for (const Drawn& d : kDrawn) {
      SCOPED_TRACE(d.index);
      const TTvNet& net = Net(d.index);
      EXPECT_EQ(std::vector<uint8_t>(net.Code, net.Code + net.Length), model_test::CodeBytes(d.words));
      EXPECT_FALSE(net.DecodeError);
      ASSERT_GT(net.RowCount, 0);
      EXPECT_EQ(net.Rows[0].rowFlags & quillcore::rfError, 0);
    }
  });
}

// A network that cannot be converted, or that would no longer fit a network, refuses the
// whole conversion before anything changed, with the network named as the editor numbers it.
TEST_F(CodeSizeRoad, AProjectWithANetworkThatCannotBeConvertedIsRefusedAndKept) {
  struct Case {
    const char* name;
    std::vector<uint16_t> network;
  };
  const Case kCases[] = {
      {"a network written otherwise than its drawing", kIndexedAdd},
      {"a network that would grow past 256 bytes", FullNetworkWithADsw()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(NewVkeProject());
    DrawBox(0, "ADD", {"R0", "R1", "R2"});
    const int at = LayNetwork(c.network);
    ASSERT_EQ(at, 1);
    Form().SetModified(false, kNoArea);
    const Project before = Snapshot();

    ConvertTo20K();
    ExpectRefused("解题网络 主单元一 N001 无法转码至20K,程序未转换!", before);
  }
}

// The engine finds the instructions to delete in the program its last check read: the
// conversion checks the program as it stands, so a network added after opening counts.
TEST_F(CodeSizeRoad, ANetworkAddedAfterOpeningWithAnInstructionToDeleteIsAskedAbout) {
  Then("a Vke project with a plain network, saved and opened again", [&] {
    NewVkeProject();
    DrawBox(0, "MOV", {"7", "R0"});
    SaveAndOpenAgain("v3.qxl");
  });
  Then("FILT drawn in the next network", [&] { DrawBox(1, "FILT", {"1"}); });
  Then("the conversion asks; No keeps the project and lists FILT", [&] {
    Boxes.clear();
    Captions.clear();
    Answer = QMessageBox::No;
    ConvertTo20K();
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8("程序中有需删除之指令存在,继续执行转码?")});
    EXPECT_EQ(Captions, QStringList{QString::fromUtf8(kTo20K)});
    EXPECT_TRUE(Counts.isEmpty()) << "not converted";
    EXPECT_EQ(Form().ModelName, "Vke-20MA");
    EXPECT_FALSE(PLC->ProjectMem->IsNewLayout());
    ASSERT_NE(FormDockMessage, nullptr);
    ASSERT_EQ(FormDockMessage->ListBox->count(), 1);
    EXPECT_TRUE(FormDockMessage->ListBox->item(0)->text().contains("FILT"))
        << FormDockMessage->ListBox->item(0)->text().toStdString();
  });
}

// A converted project cannot be stored back over the file of its 8K/13K program: Ctrl+S
// refuses and leaves that file as it was; saved under a new name, Ctrl+S saves again.
TEST_F(CodeSizeRoad, AConvertedProjectIsSavedOnlyUnderANewName) {
  QString v3, v4;
  QByteArray before;
  auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  Then("a Vke project with a network, saved as v3.qxl and converted to 20K", [&] {
    NewVkeProject();
    DrawBox(0, "MOV", {"7", "R0"});
    v3 = QDir(ProgramDir()).filePath("v3.qxl");
    FilePath = v3;
    ClickMenu(Form().MMFile, Form().ActionSaveAsToFile, Form().MMSaveAs);
    before = read(v3);
    ASSERT_FALSE(before.isEmpty());
    ConvertTo20K();
    ASSERT_TRUE(PLC->ProjectMem->IsNewLayout()) << Boxes.join("|").toStdString();
  });
  Then("Ctrl+S: refused with the reason, the 8K/13K file kept", [&] {
    Boxes.clear();
    Captions.clear();
    QTest::keyClick(&Form(), Qt::Key_S, Qt::ControlModifier);
    Idle();
    EXPECT_EQ(Boxes, QStringList{QString::fromUtf8(
                         "Vks(v4.x)机型之项目无法转回Vke(v3.x)机型之项目!\n请以另存项目之方式存盘")});
    EXPECT_EQ(Captions, QStringList{QString::fromUtf8("项目信息")});
    EXPECT_EQ(read(v3), before);
  });
  Then("saved as v4.qxl, Ctrl+S writes it again", [&] {
    v4 = QDir(ProgramDir()).filePath("v4.qxl");
    FilePath = v4;
    ClickMenu(Form().MMFile, Form().ActionSaveAsToFile, Form().MMSaveAs);
    const QByteArray saved = read(v4);
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_TRUE(QFile::remove(v4));
    Boxes.clear();
    QTest::keyClick(&Form(), Qt::Key_S, Qt::ControlModifier);
    Idle();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
    EXPECT_FALSE(read(v4).isEmpty()) << "saved again under its own name";
    EXPECT_EQ(read(v3), before);
  });
}

// The program's units and views put back from an image the test made, as a
// restore puts a backup's program in.
class FormViews final : public TProgramViews {
 public:
  explicit FormViews(TQuillon& form) : form_(form) {}
  void CloseProgramViews() override { form_.CloseProgramViews(); }

 private:
  TQuillon& form_;
};

// A nearly full 8K program whose networks grow in the 20K code: its comments,
// labels and password come through the conversion as they were, the program
// in the 20K layout with every label on its network.
TEST_F(CodeSizeRoad, ANearlyFullProgramKeepsItsCommentsLabelsAndPassword) {
  using model_test::CodeBytes;
  using model_test::CompileNet;
  std::vector<std::pair<uint16_t, std::string>> comments;
  std::map<std::string, std::pair<std::string, int>> labels;
  Then("a Vke project with a program that leaves a few words free", [&] {
    NewVkeProject();
    TPLCMem& m = *PLC->ProjectMem;
    // Two label slots at the top of the vector area, the comment area below them.
    constexpr uint16_t kLoopSlot = 0x672E, kSubSlot = 0x672C, kDocHead = 0x672A;
    m.SetVectorHead(kSubSlot);
    m.Image[kDocHead] = 0x00;
    m.Image[kDocHead + 1] = 0xFF;
    m.SetDocHead(kDocHead);
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(
          PLC->SetDocText(("X" + std::to_string(i)).c_str(), ("INPUT0" + std::to_string(i)).c_str(), true));
    m.SetPassword("PW1234", 0);
    // Growing networks first, then the label and its jump, the call, and
    // networks that stay as they are up to a few words below the comments.
    uint32_t p = m.GetLadderHead();
    auto put = [&](const std::vector<uint8_t>& code) {
      ASSERT_FALSE(code.empty());
      std::memcpy(m.Image + p, code.data(), code.size());
      p += uint32_t(code.size());
    };
    for (int i = 0; i < 10; ++i) put(CodeBytes(kDsw));
    const uint16_t loop = uint16_t(p);
    put(CompileNet(model_test::LabelSeed("LOOP")));
    for (int i = 0; i < 10; ++i) put(CodeBytes(kDsw));
    put(CompileNet(model_test::JumpSeed(0, 0x8C, kLoopSlot, "LOOP")));
    put(CompileNet(model_test::JumpSeed(1, 0x8D, kSubSlot, "SUB1")));
    const std::vector<uint8_t> sub = CompileNet(model_test::LabelSeed("SUB1"));
    const uint32_t room = m.GetDocHead() - 2 * (4 + 6) - 2 - uint32_t(sub.size()) - 2;
    for (int n = 0;; ++n) {
      const std::vector<uint8_t> code = CompileNet(model_test::VariedSeed(n));
      if (p + code.size() > room) break;
      put(code);
    }
    m.Image[p] = m.Image[p + 1] = 0xFF;  // the end of the main program
    p += 2;
    const uint16_t subStart = uint16_t(p);
    put(sub);
    m.SubStart = subStart;
    m.ProgramEnd = uint16_t(p);
    m.Image[p] = m.Image[p + 1] = 0xFF;
    m.SetWord(kLoopSlot, loop);
    m.SetWord(kSubSlot, subStart);
    m.UpdateChecksums(false);
    ASSERT_GT(m.GetProgramFree(), 0);
    ASSERT_LT(m.GetProgramFree(), 20) << "the 20 networks that grow take 20 words more";
    const std::vector<uint8_t> image(m.Image, m.Image + TPLCMem::kImageSize);
    FormViews views(Form());
    TakeProgramImage(*PLC, views, image.data(), m.OSVersion, m.ProjectFileVersion);
    Form().ShowProjectRoot();
    Form().RefreshMainSections();
    Form().RefreshSubSections();
    comments = ImageComments();
    labels = LabelTargets();
    ASSERT_EQ(comments.size(), 8u);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels["LOOP"].second, 10);
    EXPECT_TRUE(PLC->PasswordFlags[0]);
  });
  Then("converted to 20K with the password typed", [&] {
    QTimer watch;
    TypePasswordWhenAsked(watch, "PW1234");
    ConvertTo20K();
    watch.stop();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
    ASSERT_TRUE(PLC->ProjectMem->IsNewLayout());
  });
  Then("every comment, label and the password read back as before", [&] {
    const TPLCMem& m = *PLC->ProjectMem;
    EXPECT_EQ(ImageComments(), comments);
    EXPECT_EQ(LabelTargets(), labels);
    for (const auto& [name, label] : PLC->Labels) {
      SCOPED_TRACE(name);
      EXPECT_EQ(m.Word(label.Slot), label.Value) << "the slot holds the label's network";
      AnsiString at;
      EXPECT_TRUE(PLC->GetLabelAtAddress(label.Value, at));
      EXPECT_EQ(at, name);
    }
    EXPECT_TRUE(m.CheckPassword(0, "PW1234"));
    EXPECT_EQ(m.PasswordError, 0);
    // The program in the 20K area, network by network, the grown ones too.
    for (const SectionList* list : {&PLC->MainSections, &PLC->SubSections})
      for (int u = 0; u < list->Count(); ++u)
        for (const auto& net : list->Objects(u)->Nets)
          ASSERT_EQ(std::memcmp(m.Image + net->Start, net->Code, net->Length), 0) << net->Start;
    EXPECT_EQ(MainUnit().Nets[0]->Length, 12) << "a DSW network in the 20K code";
  });
}

// A program that would not fit the 20K program area once converted is refused
// before anything changes. No 8K/13K program grows that far, so the units here
// hold more than an 8K/13K image could (laid into the unit only).
TEST_F(CodeSizeRoad, AProgramTooLargeForTheTwentyKAreaIsRefusedAndKept) {
  ASSERT_NO_FATAL_FAILURE(NewVkeProject());
  const std::vector<uint8_t> dsw = model_test::CodeBytes(kDsw);
  // 3,700 networks of 10 bytes fit the 40,448 bytes of the 20K area; at 12 bytes they don't.
  for (int i = 0; i < 3700; ++i) ASSERT_NE(MainUnit().AddNet(dsw.data(), 0, uint16_t(dsw.size())), nullptr);
  Form().SetModified(false, kNoArea);
  const Project before = Snapshot();
  ConvertTo20K();
  ExpectRefused("转码后程序容量超出20K,程序未转换!", before);
}

}  // namespace
