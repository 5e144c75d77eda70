// Moving a project's image between the layout families on the real main
// form: the limits of the two newest families, checked before anything in
// the image changes, and the move of the system block.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <memory>
#include <utility>

#include "editor/TFormDockMessage.h"
#include "editor/dialogs/TFormCheck.h"
#include "frame/TFormProject.h"
#include "frame/TQuillon.h"
#include "frame/core/ProjectFile.h"
#include "hardware/TFormSelModelIO.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "platform/QtGbk.h"
#include "support/CommandFixture.h"
#include "support/FrameFixture.h"
#include "support/MainFormDriver.h"
#include "support/ProgramNets.h"
#include "support/ProjectDialogs.h"
#include "tvwin/BtnPanel.h"

namespace {

using command_test::Text;
using project_dialogs::kJq;
using project_dialogs::kJqz;
using project_dialogs::kVksMA;
using project_dialogs::kVksMC;
using project_dialogs::ModelChoice;

// What an image uses, set through its own area words.
enum class Quantity { Program, Vectors, Comments, Ror };

// Each test has a main form of its own, while the PLC object outlives the form; Fresh resets it
// and TearDown clears it. Message boxes are collected in shown, and answer decides those that
// offer Yes. The larger dialogs are handled by steps queued in modal, which must be added before
// the command that opens the dialog.
class ProjectInfo : public FrameTest {
 protected:
  // The units and the box answer are in place before the form is built, so that a message box
  // raised during construction would be recorded instead of waiting for a user.
  void SetUp() override {
    FrameTest::SetUp();
    ShipModules();
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      shown.push_back({box.text(), box.windowTitle(), box.icon()});
      // The & binds tighter than the ?:, so a box with a Yes button gets the chosen answer and the
      // others get Ok.
      return box.standardButtons() & QMessageBox::Yes ? answer : QMessageBox::Ok;
    });
    form = std::make_unique<TQuillon>();
    Fresh();
  }
  void TearDown() override {
    // The form goes first, while the PLC and the box answer it may use are still there. The answer
    // function refers to this object and must be replaced before the fixture is gone.
    form.reset();
    PLC->ClearProgram();
    SetMsgBoxAnswer(previous_);
    FrameTest::TearDown();
  }

  // A fresh project of that OS, open offline.
  void Fresh(uint16_t os = 0x400) {
    // The program is cleared and the image reset to model class 16 before the form is told about
    // an open project. Modified is cleared at the end, so that a flag found set later comes from
    // the step being tested.
    PLC->ClearProgram();
    PLC->ResetProgramState(16, os);
    form->SetLinkState(1);
    form->SetModified(false, kNoArea);
  }
  // The three code-size commands' enabled states, after the Update rules ran.
  std::vector<bool> CodeSizeEnabled() {
    form->UpdateActions();
    // The order is 8K to 13K, 13K to 8K, then to 20K, the same as in the lists of expected values.
    return {form->ActionCodeSize8_13->isEnabled(), form->ActionCodeSize13_8->isEnabled(),
            form->ActionCodeSize13_20->isEnabled()};
  }
  // Makes an area look used by changing its size or head word alone; no networks, labels or
  // comments are laid. The limits are judged by these words, which lets a test sit exactly on a
  // limit.
  static void Use(Quantity q, uint16_t amount) {
    TPLCMem& m = *PLC->ProjectMem;
    switch (q) {
      case Quantity::Program:
        m.SetProgramUsed(amount);
        break;
      case Quantity::Vectors:
        // This area grows down from its end, so the amount in use is the distance from the head to
        // the end.
        m.SetVectorHead(uint16_t(m.GetVectorEnd() - amount));
        break;
      case Quantity::Comments:
        // The amount counts words, while the head moves by two for each: 2047 words put it 4094
        // below the end.
        m.SetDocHead(uint16_t(m.GetDocEnd() - 2 * amount));
        break;
      case Quantity::Ror:
        m.SetRORSize(amount);
        break;
    }
  }

  struct Shown {
    QString text, caption;
    QMessageBox::Icon icon;
  };
  std::vector<Shown> shown;
  QMessageBox::StandardButton answer = QMessageBox::No;  // to the questions
  std::unique_ptr<TQuillon> form;
  command_test::ModalSteps modal;

 private:
  TMsgBoxAnswer previous_;
};

// Puts the amounts at or just beyond the limits. For 0x500 a program of 3840 words passes and 3841
// is refused; for 0x550, 3841 passes and 7937 is refused. A refusal must leave every byte of the
// image as it was.
TEST_F(ProjectInfo, AnImageIsCheckedAgainstTheTargetFamilysLimitsBeforeItMoves) {
  struct Case {
    const char* name;
    Quantity quantity;
    uint16_t target;
    uint16_t amount;
    const char* message;  // nullptr: passes
    // The limit that the message names; it replaces the %d of the expected text.
    int named;
  };
  const Case cases[] = {
      {"program at the limit", Quantity::Program, 0x500, 3840, nullptr, 0},
      {"program over", Quantity::Program, 0x500, 3841, "程序使用超过%d字组", 3840},
      {"program over, newest family", Quantity::Program, 0x550, 7937, "程序使用超过%d字组", 7936},
      {"program fits the newest family", Quantity::Program, 0x550, 3841, nullptr, 0},
      {"vectors over", Quantity::Vectors, 0x500, 1026, "LBL使用超过%d个", 512},
      {"vectors over, newest family", Quantity::Vectors, 0x550, 1026, "LBL使用超过%d个", 512},
      {"comments over", Quantity::Comments, 0x500, 2047, "批注使用超过%d字组", 2046},
      {"comments at the newest limit", Quantity::Comments, 0x550, 4094, nullptr, 0},
      {"ROR over", Quantity::Ror, 0x500, 257, "ROR使用超过%d个", 256},
      {"ROR over, newest family", Quantity::Ror, 0x550, 1001, "ROR使用超过%d个", 1000},
      {"ROR at the newest limit", Quantity::Ror, 0x550, 1000, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    Fresh();
    Use(c.quantity, c.amount);
    // Copied after the area words are set, so those changes belong to the state that a refusal has
    // to preserve.
    std::array<uint8_t, 0x10000> before;
    std::copy(PLC->ProjectMem->Image, PLC->ProjectMem->Image + 0x10000, before.begin());

    // The family the image has now is passed in as well, read from the image itself.
    const bool moved = form->ConvertLayoutFamily(c.target, PLC->ProjectMem->DetectLayoutFamily());
    EXPECT_EQ(moved, c.message == nullptr);
    if (!c.message) {
      EXPECT_TRUE(shown.empty());
      // The targets in this table are themselves family numbers, so the detected family must equal
      // the target exactly. The next test uses targets in between.
      EXPECT_EQ(PLC->ProjectMem->DetectLayoutFamily(), c.target);
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    // With 3841 words against 0x500 the expected text names 3840, the limit and not the amount
    // used.
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message).replace("%d", QString::number(c.named)));
    EXPECT_EQ(shown[0].caption, QString::fromUtf8("项目信息"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), PLC->ProjectMem->Image)) << "the image is unchanged";
  }
}

// A target need not be a family number: 0x520 ends in 0x500, and 0x560 and 0x5A0 both in 0x550.
// The image is not reset between steps, so each one starts from the result of the one before and
// their order matters.
TEST_F(ProjectInfo, TheSystemBlockMovesBetweenTheNewLayoutFamilies) {
  struct Case {
    const char* name;
    uint16_t target;
    uint16_t familyAfter;
  };
  // One image taken through the families in turn.
  const Case steps[] = {
      {"0x400 stays without change", 0x480, 0x400},
      {"into 0x500", 0x520, 0x500},
      {"into 0x550", 0x560, 0x550},
      {"0x550 stays", 0x5A0, 0x550},
      {"back to 0x500", 0x500, 0x500},
      {"back to 0x400", 0x400, 0x400},
  };
  Fresh();
  for (const Case& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(form->ConvertLayoutFamily(s.target, PLC->ProjectMem->DetectLayoutFamily()));
    EXPECT_EQ(PLC->ProjectMem->DetectLayoutFamily(), s.familyAfter);
  }
  // The list is not cleared inside the loop, so a box in any of the steps is found here.
  EXPECT_TRUE(shown.empty());
}

// Being connected takes away only the conversion to 20K. A 0x200 image with the extended area can
// go back to 8K and nowhere else, and an image in the 0x400 layout has nothing left to convert.
TEST_F(ProjectInfo, CodeSizeCommandsFollowTheImagesOsRangeCodeAreaAndLink) {
  struct Case {
    const char* name;
    uint16_t os;
    bool extended, connected;
    int linkState;
    std::vector<bool> enabled;  // 8K->13K, 13K->8K, ->20K
  };
  const Case cases[] = {
      {"8K program", 0x300, false, false, 1, {true, false, true}},
      {"13K program", 0x300, true, false, 1, {false, true, true}},
      {"8K program, connected", 0x300, false, true, 1, {true, false, false}},
      {"first generation, extended", 0x200, true, false, 1, {false, true, false}},
      {"0x400 layout", 0x400, false, false, 1, {false, false, false}},
      {"no project", 0x300, false, false, 0, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.os);
    // This mark makes the image count as having the 13K area. It has to be written after Fresh,
    // which resets the image.
    if (c.extended) PLC->ProjectMem->Image[image_layout::old::kCodeSizeMark] = 'T';
    PLC->SetConnected(c.connected);
    // Fresh leaves the state at 1, so the case without a project has to set its 0 afterwards.
    form->SetLinkState(TLinkState(c.linkState));
    EXPECT_EQ(CodeSizeEnabled(), c.enabled);
    // The connection belongs to the PLC object and not to the case, so it is taken back before the
    // next one.
    PLC->SetConnected(false);
  }
}

// Three conversions follow each other on one project: to 13K, a refused return, and a return that
// succeeds. Modified is cleared before the second and the third, so each has to set it again by
// itself.
TEST_F(ProjectInfo, CodeSizeConversionsMarkTheProjectModifiedEvenWhenRefused) {
  Fresh(0x300);
  // Brings the enabled states up to date with the new image before the command is triggered, since
  // a disabled action may ignore the trigger.
  form->UpdateActions();
  form->ActionCodeSize8_13->trigger();
  EXPECT_TRUE(PLC->IsExtCodeArea());
  EXPECT_TRUE(form->Modified);

  // A program larger than 8K words stays in 13K, with the conversion's message.
  ASSERT_TRUE(frame_test::LayNets(std::vector<frame_test::NetCode>(4500, frame_test::Plain())));
  // The networks are laid in the sections first, and the conversion works on the image, so they
  // have to be carried over. The 4500 laid above take more than the 8192 words of an 8K area.
  PLC->SectionsToImage();
  form->SetModified(false, kNoArea);
  form->UpdateActions();
  form->ActionCodeSize13_8->trigger();
  EXPECT_TRUE(PLC->IsExtCodeArea());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("目前程序容量已超出8K,程序容量无法转换."));
  EXPECT_TRUE(form->Modified);

  // A small one goes back to 8K.
  shown.clear();
  ASSERT_TRUE(frame_test::LayNets({frame_test::Plain(), frame_test::Plain()}));
  PLC->SectionsToImage();
  form->SetModified(false, kNoArea);
  form->UpdateActions();
  form->ActionCodeSize13_8->trigger();
  EXPECT_FALSE(PLC->IsExtCodeArea());
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(form->Modified);
  // Both networks are back in a single main section after the conversion.
  EXPECT_EQ(PLC->MainSections.Count(), 1);
}

// Runs once for class 16 and once for class 64, because the model given to the converted project
// depends on the class.
TEST_F(ProjectInfo, ConvertingTo20KMakesAVksProjectAndChecksIt) {
  for (const uint8_t modelClass : {uint8_t(16), uint8_t(64)}) {
    SCOPED_TRACE(int(modelClass));
    PLC->ClearProgram();
    PLC->ResetProgramState(modelClass, 0x300);
    ASSERT_TRUE(frame_test::LayNets({frame_test::Plain(), frame_test::Plain()}));
    PLC->SectionsToImage();
    form->SetLinkState(2);  // the state the command ends in is offline editing
    // Counts dialogs, unlike the fixture's own list, which holds message boxes. Cleared here so
    // that the single entry expected below belongs to this conversion.
    modal.shown.clear();
    form->UpdateActions();
    form->ActionCodeSize13_20->trigger();
    EXPECT_TRUE(PLC->ProjectMem->IsNewLayout());
    // Class 64 becomes the MC model and class 16 the MA model. The expected names are read from
    // the form's naming settings instead of being written out.
    EXPECT_EQ(form->ModelName, (modelClass == 64 ? form->Naming.ModelVksMC : form->Naming.ModelVksMA).Get());
    EXPECT_EQ(form->LinkState, 1);
    EXPECT_EQ(modal.shown.size(), 1u) << "the syntax check's counts";
    EXPECT_EQ(PLC->MainSections.Count(), 1);
  }
}

// The project dialog closes with OK on that model, name and description.
void ChooseInProjectDialog(command_test::ModalSteps& modal, const char* model, const char* name,
                           const char* description) {
  // This only queues the answer; it is used when a command opens the dialog. The capture copies
  // the pointers and not the texts, so the strings must still exist by then, as literals do.
  modal.Add([=](QDialog& d) {
    // A cast to a reference throws if a different dialog came up, so a wrong dialog cannot be
    // answered by mistake.
    auto& f = dynamic_cast<TFormProject&>(d);
    EXPECT_TRUE(f.SelectModel(model));
    f.EditName->setText(QString::fromUtf8(name));
    f.MemoDescription->setPlainText(QString::fromUtf8(description));
    f.TvBtnPanel->OkButton()->click();
  });
}

// Runs the command twice with the model left as it is. The first time only name and description
// change; the second time the image no longer fits the model, and the command has to notice
// although the model name is the same.
TEST_F(ProjectInfo, TheSameModelOnlyRenamesAndRedescribes) {
  form->ModelName = "Vks-20MA";
  form->ProjectName = "Old";
  ChooseInProjectDialog(modal, "Vks-20MA", "Renamed", "about");
  form->UpdateActions();
  form->ActionProjectInf->trigger();
  EXPECT_EQ(form->ProjectName, "Renamed");
  EXPECT_EQ(form->ProjectDescription, "about");
  EXPECT_EQ(form->ModelName, "Vks-20MA");
  EXPECT_TRUE(form->Modified) << "a renamed project is to be saved";
  EXPECT_TRUE(shown.empty());

  // Contents of the 0x500 family in a 0x400 project: the series is named, nothing taken over.
  PLC->ProjectMem->ConvertToLayout500();
  // The image is in the 0x500 family now while the model name still says Vks-20MA. Modified is
  // cleared so that the check at the end shows whether the refused command touched the project.
  form->SetModified(false, kNoArea);
  ChooseInProjectDialog(modal, "Vks-20MA", "Again", "");
  form->ActionProjectInf->trigger();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("项目须改变为%s系列").replace("%s", "Jqz"));
  EXPECT_EQ(shown[0].caption, QString::fromUtf8("项目信息"));
  // The name Again is not taken over. This refusal comes before the name is stored, unlike the one
  // in AProgramTheOlderGenerationCannotRunKeepsItsModel, where the new name stays.
  EXPECT_EQ(form->ProjectName, "Renamed");
  EXPECT_FALSE(form->Modified) << "nothing changed";
}

// Each case confirms the dialog with a model that cannot be reached from the project's own. One
// box must follow, and the model name and OS version must be the ones from before.
TEST_F(ProjectInfo, ModelChangesThatCannotBeMadeAreRefused) {
  struct Case {
    const char* name;
    uint16_t os;
    const char* model;
    const char* target;
    bool connected;
    const char* message;
    // Only the last case sets it. With 0x20 the connected controller is to be taken for an MA
    // unit, which rules out an MC project.
    uint8_t status = 0;  // the controller's status byte 0
  };
  const Case cases[] = {
      {"Vke to Jqz", 0x300, "Vke-20MA", "Jqz-20M", false, "%s(v5.x)与项目%s(v3.x)无法互换"},
      {"Jqz to Vke", 0x500, "Jqz-20M", "Vke-20MA", false, "%s(v5.x)与项目%s(v3.x)无法互换"},
      {"online into another family", 0x400, "Vks-20MA", "Jqz-20M", true, "PLC联机下,项目无法互换!"},
      {"Vks back to Vke", 0x400, "Vks-20MA", "Vke-20MA", false,
       "%s(v4.x)机型之项目无法转回%s(v3.x)机型之项目!"},
      {"MA controller online, MC model", 0x400, "Vks-20MA", "Vks-20MC", true,
       "PLC联机下,MA机型无法转成MC项目!", 0x20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    Fresh(c.os);
    form->ModelName = c.model;
    PLC->SetConnected(c.connected);
    PLC->StatusBytes[0] = c.status;
    const uint16_t os = PLC->ProjectMem->OSVersion;
    ChooseInProjectDialog(modal, c.target, "P", "");
    form->UpdateActions();
    form->ActionProjectInf->trigger();
    // Both values belong to the PLC object. They are put back before the first assertion, because
    // a failing ASSERT leaves the test at once and would skip a later reset.
    PLC->SetConnected(false);
    PLC->StatusBytes[0] = 0;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(c.message).section('%', 0, 0)))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].caption, QString::fromUtf8("项目信息"));
    EXPECT_EQ(form->ModelName, c.model);
    EXPECT_EQ(PLC->ProjectMem->OSVersion, os);
  }

  // A project model the database does not know: no dialog.
  shown.clear();
  // Cleared so that the empty list at the end proves that no dialog opened for the unknown model.
  modal.shown.clear();
  form->ModelName = "Nope-1";
  form->ActionProjectInf->trigger();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("找不到项目之PLC型号(%s)").replace("%s", "Nope-1"));
  EXPECT_TRUE(modal.shown.empty());
}

// Choosing a unit of a newer family does more than change the name: the image takes the 0x500
// layout and the OS version becomes the highest one of the new unit.
TEST_F(ProjectInfo, AModelOfANewerFamilyMovesTheImage) {
  form->ModelName = "Vks-20MA";
  ChooseInProjectDialog(modal, "Jqz-20M", "Moved", "");
  form->UpdateActions();
  form->ActionProjectInf->trigger();
  EXPECT_TRUE(shown.empty()) << shown[0].text.toStdString();
  EXPECT_EQ(form->ModelName, "Jqz-20M");
  EXPECT_EQ(form->ProjectName, "Moved");
  EXPECT_EQ(PLC->ProjectMem->DetectLayoutFamily(), 0x500);
  // The expected OS version is looked up in the unit database, so the test follows the data when
  // that changes.
  const TVarkoModule* jqz = Modules.FindMainUnit("Jqz-20M");
  ASSERT_NE(jqz, nullptr);
  EXPECT_EQ(PLC->ProjectMem->OSVersion, jqz->MaxOS);
  EXPECT_TRUE(form->Modified) << "a moved project is to be saved";
}

// Between two Vke models the layout stays, but the image carries traces of the model that have to
// follow: the class becomes 64, and the flags byte and the code size mark are set to match.
TEST_F(ProjectInfo, WithinTheOldGenerationsTheModelBytesFollowTheModel) {
  Fresh(0x300);
  ASSERT_TRUE(frame_test::LayNets({frame_test::Plain()}));
  PLC->SectionsToImage();
  form->ModelName = "Vke-20MA";
  ChooseInProjectDialog(modal, "Vke-20MC", "MC now", "");
  form->UpdateActions();
  form->ActionProjectInf->trigger();
  EXPECT_TRUE(shown.empty()) << shown[0].text.toStdString();
  EXPECT_EQ(form->ModelName, "Vke-20MC");
  EXPECT_EQ(form->ProjectName, "MC now");
  const TPLCMem& m = *PLC->ProjectMem;
  EXPECT_EQ(m.ModelClass, 64);
  EXPECT_EQ(m.Image[image_layout::old::kFlags], 7);
  EXPECT_EQ(m.Image[image_layout::old::kCodeSizeMark], 'S') << "an 8K program";
  EXPECT_TRUE(form->Modified);
}

// Checks that the new model reaches the header of the saved file and comes back when the file is
// loaded.
TEST_F(ProjectInfo, AMovedProjectIsSavedAndReopenedAsItsNewModel) {
  form->ModelName = "Vks-20MC";
  ChooseInProjectDialog(modal, "Jq-20M", "Moved", "");
  form->UpdateActions();
  form->ActionProjectInf->trigger();
  ASSERT_EQ(form->ModelName, "Jq-20M");
  const TVarkoModule* jq = Modules.FindMainUnit("Jq-20M");
  ASSERT_NE(jq, nullptr);

  const QString path = ProgramDir() + "/moved.qxl";
  ASSERT_TRUE(form->SaveProjectTo(path.toStdString()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const auto header = ReadProjectHeader(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->ModelName, "Jq-20M");
  // The header keeps the OS version without its last hex digit, in one byte: 0x550 shifted right
  // by four is 0x55.
  EXPECT_EQ(header->OSByte, uint8_t(jq->MaxOS >> 4));

  // Opened again, the project is the moved one.
  Fresh(0x400);
  // The form is given another model and OS before loading, so the values checked afterwards can
  // only come from the file.
  form->ModelName = "Vks-20MA";
  ASSERT_TRUE(form->LoadProject(path.toStdString()));
  EXPECT_EQ(form->ModelName, "Jq-20M");
  EXPECT_EQ(form->ProjectName, "Moved");
  // The last hex digit is left out of the comparison because the header byte does not hold it.
  EXPECT_EQ(PLC->ProjectMem->OSVersion >> 4, jq->MaxOS >> 4);
  EXPECT_EQ(PLC->ProjectMem->DetectLayoutFamily(), 0x550);
}

// Power-flow inversion, which the first generation does not know.
const frame_test::NetCode kInvertedFlow = frame_test::Code({0x4000, 0xEC00, 0xC100});

// Runs the refusal twice, once declining and once asking for the details, and then makes the same
// change with a program that lacks the inverted network. The last part shows that this network was
// the only obstacle.
TEST_F(ProjectInfo, AProgramTheOlderGenerationCannotRunKeepsItsModel) {
  for (const auto reply : {QMessageBox::No, QMessageBox::Yes}) {
    const bool details = reply == QMessageBox::Yes;
    SCOPED_TRACE(details ? "details shown" : "details declined");
    shown.clear();
    modal.shown.clear();
    answer = reply;
    Fresh(0x300);
    ASSERT_TRUE(frame_test::LayNets({frame_test::Plain(), kInvertedFlow}));
    PLC->SectionsToImage();
    TPLCMem& m = *PLC->ProjectMem;
    // Taken before the command and compared after it. If the change is begun and then given up,
    // the bytes that tell the model have to be back at these values.
    const uint8_t mark = m.Image[image_layout::old::kCodeSizeMark],
                  flags = m.Image[image_layout::old::kFlags];
    const uint16_t os = m.OSVersion;
    form->ModelName = "Vke-20MA";
    form->ProjectName = "Before";
    // Hidden beforehand, so that finding it visible later is the command's doing. The window may
    // not exist yet, hence the check for null.
    if (FormDockMessage) FormDockMessage->hide();
    QString errors, warnings;
    bool listedFirst = false;  // the lines are there when the counts show
    ChooseInProjectDialog(modal, "VK-20MA", "Renamed", "");
    // The second step is queued only when the details are wanted, after the one for the project
    // dialog, because the count dialog opens after it.
    if (details)
      modal.Add([&](QDialog& d) {
        auto& check = dynamic_cast<TFormCheck&>(d);
        errors = check.PanelError->text();
        warnings = check.PanelWarring->text();
        // Compared while the count dialog is still open. Afterwards it could no longer be told
        // whether the lines or the counts came first.
        listedFirst = FormDockMessage && FormDockMessage->ListBox->count() == errors.toInt();
        d.accept();
      });
    form->UpdateActions();
    form->ActionProjectInf->trigger();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8("无法转换至新的设定PLC型号,是否查看细节?"));
    EXPECT_EQ(shown[0].caption, QString::fromUtf8("PLC型号转换"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(form->ModelName, "Vke-20MA");
    EXPECT_EQ(form->ProjectName, "Renamed") << "taken over before the check";
    EXPECT_EQ(m.Image[image_layout::old::kCodeSizeMark], mark);
    EXPECT_EQ(m.Image[image_layout::old::kFlags], flags);
    EXPECT_EQ(m.OSVersion, os);
    EXPECT_EQ(m.ModelClass, 16);
    // The header's sum has to fit its contents as well; putting the bytes back without it would
    // fail here.
    EXPECT_TRUE(m.CheckHeaderSum());
    EXPECT_TRUE(form->Modified) << "the name it took over";
    EXPECT_EQ(modal.shown.size(), details ? 2u : 1u) << "the count dialog only with the details";
    if (!details) continue;
    EXPECT_GT(errors.toInt(), 0);
    EXPECT_EQ(warnings, "0");
    EXPECT_TRUE(listedFirst);
    ASSERT_TRUE(FormDockMessage);
    EXPECT_TRUE(FormDockMessage->isVisibleTo(form.get())) << "docked and shown";
    EXPECT_EQ(FormDockMessage->ListBox->count(), errors.toInt());
    EXPECT_EQ(FormDockMessage->ListBox->currentRow(), 0);
  }

  // Without that network the program moves to the first generation.
  shown.clear();
  Fresh(0x300);
  ASSERT_TRUE(frame_test::LayNets({frame_test::Plain()}));
  PLC->SectionsToImage();
  form->ModelName = "Vke-20MA";
  ChooseInProjectDialog(modal, "VK-20MA", "P", "");
  form->ActionProjectInf->trigger();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(form->ModelName, "VK-20MA");
  // An image of the first generation carries neither the 'S' of an 8K program nor the 'T' of the
  // extended area in this place.
  EXPECT_EQ(PLC->ProjectMem->Image[image_layout::old::kCodeSizeMark], 0xFF);
  EXPECT_LT(PLC->ProjectMem->OSVersion, 0x300);
}

// Two networks, the first with an instruction the 20K layout drops.
bool LayDroppedInstruction() {
  // The result of LayNets is passed on so that the test can stop at once if the networks could not
  // be laid.
  return frame_test::LayNets({frame_test::Code({0x4000, 0x6001, 0xF455, 0x2103, 0x0A00, 0x0A02, 0x0A04,
                                                0x0A06, 0x0405, 0x0A08, 0, 0, 0, 0, 0, 0}),
                              frame_test::Plain()});
}

// The question must come before anything is removed. No leaves the old model and layout and lists
// what would go; Yes carries the conversion through.
TEST_F(ProjectInfo, A20KModelAsksBeforeDroppingInstructions) {
  for (const auto reply : {QMessageBox::No, QMessageBox::Yes}) {
    const bool convert = reply == QMessageBox::Yes;
    SCOPED_TRACE(convert ? "converted" : "declined");
    shown.clear();
    answer = reply;
    Fresh(0x300);
    ASSERT_TRUE(LayDroppedInstruction());
    PLC->SectionsToImage();
    form->ModelName = "Vke-20MA";
    // Emptied so that lines found after a declined conversion belong to this run and not to an
    // earlier one.
    if (FormDockMessage) FormDockMessage->ListBox->clear();
    ChooseInProjectDialog(modal, "Vks-20MA", "P", "");
    form->UpdateActions();
    form->ActionProjectInf->trigger();

    // Only the first box is fixed. After Yes the conversion may go on to show more, so their
    // number is not checked exactly.
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8("程序中有需删除之指令存在,继续执行转码?"));
    EXPECT_EQ(shown[0].caption, QString::fromUtf8("8K/13K转码至20K"));
    EXPECT_EQ(form->ModelName, convert ? "Vks-20MA" : "Vke-20MA");
    EXPECT_EQ(PLC->ProjectMem->IsNewLayout(), convert);
    // Layout and OS version have to change together: a converted project is at 0x400 or above, a
    // declined one still below.
    EXPECT_EQ(PLC->ProjectMem->OSVersion < 0x400, !convert);
    if (convert) continue;
    ASSERT_TRUE(FormDockMessage);
    EXPECT_GT(FormDockMessage->ListBox->count(), 0) << "the instructions to delete are listed";
    EXPECT_TRUE(FormDockMessage->isVisibleTo(form.get())) << "docked and shown";
  }
}

// A group of items is reached through a parent action that owns a submenu. For each parent the
// test looks at the caption, its place in the Project menu, one sample item and its enabled state.
TEST_F(ProjectInfo, TheProjectMenuHoldsTheParentsOfItsItemGroups) {
  struct Parent {
    QAction* action;
    const char* caption;
    QAction* item;  // one of its items
  };
  const Parent parents[] = {
      {form->ActionProjectInfo, "专案设定", form->ActionPassword},
      {form->ActionDocument, "注解", form->ActionClaerAll},
      {form->ActionCodeSize, "程序转换", form->ActionCodeSize13_20},
  };
  const QList<QAction*> project = form->MMProject->actions();
  for (const Parent& p : parents) {
    ASSERT_NE(p.action, nullptr) << p.caption;
    SCOPED_TRACE(p.action->objectName().toStdString());
    EXPECT_EQ(p.action->text(), QString::fromUtf8(p.caption));
    EXPECT_TRUE(project.contains(p.action));
    ASSERT_NE(p.action->menu(), nullptr);
    EXPECT_TRUE(p.action->menu()->actions().contains(p.item));
    // 0 is the state without a project and 1 the one with a project open offline; the parents are
    // to be enabled only in the second.
    for (const int state : {0, 1}) {
      form->SetLinkState(TLinkState(state));
      form->UpdateActions();
      EXPECT_EQ(p.action->isEnabled(), state != 0) << "link state " << state;
    }
  }
  // indexOf gives the position in the menu, so a smaller index means that the settings group
  // stands above the comments group.
  EXPECT_LT(project.indexOf(form->ActionProjectInfo), project.indexOf(form->ActionDocument));
  EXPECT_FALSE(form->menuBar()->actions().contains(form->ActionDocument)) << "not in the menu bar";
}

TEST_F(ProjectInfo, TheDialogNeedsANameAndOffersTheCalendarForMCUnitsOfThe0x400Family) {
  form->ModelName = "Vks-20MA";
  form->ProjectName = "Kept";
  bool stayedOpen = false;
  // The checks are made inside the queued step, because the dialog is only there while the command
  // is running. The step ends by confirming a valid name; the command's result is examined after
  // the trigger returns.
  modal.Add([&](QDialog& d) {
    auto& f = dynamic_cast<TFormProject&>(d);
    // An unknown model is refused and also clears the selection, which the next two lines check.
    // An empty model name is refused as well.
    EXPECT_FALSE(f.SelectModel("Nope-1"));
    EXPECT_EQ(f.SelectedModel, nullptr);
    EXPECT_TRUE(f.TypeName->text().isEmpty());
    EXPECT_FALSE(f.SelectModel(""));

    const std::pair<const char*, bool> calendar[] = {
        {"VK-20MC", false}, {"Vke-20MC", false}, {"Vks-20MA", false}, {"Vks-20MC", true}, {"Jqz-20M", false},
    };
    for (const auto& [model, checked] : calendar) {
      // The box is first set to the opposite of what is expected, so a match shows that
      // SelectModel changed it and not that it happened to be right already.
      f.CheckBoxCalendar->setChecked(!checked);
      EXPECT_TRUE(f.SelectModel(model));
      EXPECT_EQ(f.CheckBoxCalendar->isChecked(), checked) << model;
    }

    ASSERT_TRUE(f.SelectModel("Vks-20MA"));
    f.EditName->clear();
    f.TvBtnPanel->OkButton()->click();
    // Noted now, since the second click closes the dialog and the answer could not be had any
    // more.
    stayedOpen = f.isVisible();
    f.EditName->setText("Named");
    f.TvBtnPanel->OkButton()->click();
  });
  form->UpdateActions();
  form->ActionProjectInf->trigger();
  EXPECT_TRUE(stayedOpen) << "an empty name keeps the dialog open";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("必须输入项目名称!"));
  EXPECT_EQ(shown[0].caption, QString::fromUtf8("输入错误"));
  EXPECT_EQ(form->ProjectName, "Named");
}

// The project-information command on the main form as the program starts it,
// chosen from the Project menu, its dialog answered with the mouse and keys.
class ProjectInfoRoad : public main_form_test::MainFormDriver {
 protected:
  // The project dialog (of Ctrl+N or of the command) answered with that name and model.
  void AnswerProjectDialog(const char* name, const ModelChoice* model) {
    // The function keeps copies of the two pointers only, so the name and the model must exist
    // until the dialog has been answered.
    OnModal = [name, model](QDialog& d) {
      const int result = project_dialogs::AnswerProjectDialog(d, name, model);
      // A negative result from the helper is turned into Rejected, so the dialog is cancelled in
      // that case and the command ends.
      return result >= 0 ? result : int(QDialog::Rejected);
    };
  }
  // A new, unchanged project by Ctrl+N on that model (an open one discarded).
  void NewProject(const ModelChoice& model) {
    BackToTheMainWindow();
    // If the open project has changes, Ctrl+N asks about them, and this answer drops them.
    Answer = QMessageBox::No;
    AnswerProjectDialog("Line", &model);
    QTest::keyClick(&Form(), Qt::Key_N, Qt::ControlModifier);
    Idle();
    // A failing ASSERT leaves only this function; the test that called it goes on.
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_FALSE(Form().Modified);
    // Removes the question that the former project may have raised, so the test finds only the
    // boxes of its own steps.
    Boxes.clear();
  }
  // 专案 > 专案信息, answered with that name and model.
  void ProjectInformation(const char* name, const ModelChoice* model) {
    AnswerProjectDialog(name, model);
    ClickMenu(Form().MMProject, Form().ActionProjectInf);
  }
};

// The read-only register area does not hold the image back: a 0x400
// project with 3072 of them moved to a Jq model takes the 0x550 layout.
TEST_F(ProjectInfoRoad, TheImageTakesTheLayoutOfTheNewModelWhateverItsReadOnlyRegisters) {
  NewProject(kVksMA);
  TPLCMem& m = *PLC->ProjectMem;
  // This is above the 1000 that ConvertLayoutFamily accepts for 0x550 in the limits test, yet the
  // command must move the image here without showing a box.
  m.SetRORSize(3072);
  // The size was changed directly in the image, so the sums are brought up to date before the
  // command works on it.
  m.UpdateChecksums(false);
  ASSERT_EQ(m.DetectLayoutFamily(), 0x400);
  ProjectInformation("Moved", &kJq);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_EQ(Form().ModelName, "Jq-20M");
  EXPECT_EQ(m.DetectLayoutFamily(), 0x550);
  const TVarkoModule* jq = Modules.FindMainUnit("Jq-20M");
  ASSERT_NE(jq, nullptr);
  EXPECT_EQ(m.OSVersion, jq->MaxOS);
}

// What the command changes is a change of the project: Ctrl+N then asks
// whether to save it. Confirming the dialog unchanged changes nothing.
TEST_F(ProjectInfoRoad, EveryChangeIsOfferedForSavingWhenTheProjectCloses) {
  struct Case {
    const char* name;
    const char* typed;
    // A null pointer leaves the model shown in the dialog as it is; the renamed case therefore
    // stays a Vks-20MA.
    const ModelChoice* model;
    bool modified;
    const char* tree;  // the root of the project tree afterwards
  };
  const Case kCases[] = {
      {"renamed", "Press", nullptr, true, "Press [Vks-20MA]"},
      {"MA to MC", "Line", &kVksMC, true, "Line [Vks-20MC]"},
      {"into the Jqz family", "Line", &kJqz, true, "Line [Jqz-20M]"},
      {"nothing changed", "Line", &kVksMA, false, "Line [Vks-20MA]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Replaces the project left over from the previous case by an unchanged one, so a Modified
    // flag found below comes from this case alone.
    NewProject(kVksMA);
    ProjectInformation(c.typed, c.model);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
    EXPECT_EQ(Form().Modified, c.modified);
    ASSERT_NE(FormDockProjView, nullptr);
    ASSERT_GT(FormDockProjView->TreeView->topLevelItemCount(), 0);
    // The root of the tree shows name and model together, so both kinds of change can be read from
    // it: Press [Vks-20MA] after renaming, Line [Vks-20MC] after changing the unit.
    EXPECT_EQ(FormDockProjView->TreeView->topLevelItem(0)->text(0), QString::fromUtf8(c.tree));

    // Ctrl+N: the question comes first (Cancel keeps the project).
    BackToTheMainWindow();
    Answer = QMessageBox::Cancel;
    QTest::keyClick(&Form(), Qt::Key_N, Qt::ControlModifier);
    Idle();
    // The whole list is compared. A project confirmed without a change must therefore let Ctrl+N
    // go ahead with no box at all.
    EXPECT_EQ(Boxes, c.modified ? QStringList{QString::fromUtf8("资料已变更! 是否要存盘?")} : QStringList{});
    Boxes.clear();
  }
}

}  // namespace
