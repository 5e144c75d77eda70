// The whole-program syntax check with the real engine (counts, findings in
// the message window, bytes taken back and sent) and the project search's
// hit lines in the message window.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

#include "editor/TFormDockMessage.h"
#include "editor/TFormFindEx.h"
#include "editor/TFormGo.h"
#include "editor/TFormReplace.h"
#include "editor/dialogs/TFormCheck.h"
#include "frame/core/ProgramState.h"
#include "platform/QtGbk.h"
#include "support/EditCommandFixture.h"

using namespace edit_test;
using namespace frame_test;
using command_test::Text;

namespace {

class SyntaxSearch : public EditCommandTest {
 protected:
  // The count dialog's two numbers, read when it shows and closed with OK.
  void ExpectCounts(QString errors, QString warnings) {
    modal.Add([errors, warnings](QDialog& d) {
      auto& f = static_cast<TFormCheck&>(d);
      EXPECT_EQ(f.PanelError->text(), errors);
      EXPECT_EQ(f.PanelWarring->text(), warnings);
      d.accept();
    });
  }
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < FormDockMessage->ListBox->count(); ++i)
      lines << FormDockMessage->ListBox->item(i)->text();
    return lines;
  }
};

TEST_F(SyntaxSearch, ACleanProgramShowsZeroCountsOnlyWhenAsked) {
  // From a download: nothing shown, true.
  Program({Plain()});
  EXPECT_TRUE(form->RunSyntaxCheck(false, true));
  EXPECT_TRUE(modal.shown.empty());
  EXPECT_TRUE(boxes.empty());

  // By command: the count dialog with 0 and 0.
  Program({Plain()});
  ExpectCounts("0", "0");
  form->ActionSyntaxCheckExecute();
  EXPECT_EQ(modal.shown.size(), 1u);
  EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(SyntaxSearch, FindingsAreListedInTheEnginesOrderAndTheBytesSent) {
  // The same output twice is the engine's warning; nothing is an error.
  Program({Plain(), Plain(), Plain()});
  words.connected = true;
  ExpectCounts("0", "2");
  form->ErrorCnt = 500;  // handed over as 99
  EXPECT_TRUE(form->RunSyntaxCheck(false, true));
  ASSERT_EQ(modal.shown.size(), 1u);
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 2) << lines.join("|").toStdString();
  EXPECT_EQ(FormDockMessage->ListBox->currentRow(), 0) << "the first new line is selected";
  EXPECT_TRUE(FormDockMessage->isVisible());
  // The engine's order: the second network's line before the third's.
  EXPECT_LT(FormDockMessage->MessageAt(0)->Address, FormDockMessage->MessageAt(1)->Address);

  // Sent in order: the header words, the changed words, the check words
  // (what the slot values send comes after them).
  const auto last = std::find(words.words.begin(), words.words.end(), uint16_t(206));
  ASSERT_NE(last, words.words.end());
  const std::vector<uint16_t> sent(words.words.begin(), last + 1);
  ASSERT_GE(sent.size(), 8u);
  EXPECT_EQ(std::vector<uint16_t>(sent.begin(), sent.begin() + 4),
            (std::vector<uint16_t>{18, 256, 258, 492}));
  EXPECT_EQ(std::vector<uint16_t>(sent.end() - 4, sent.end()), (std::vector<uint16_t>{200, 202, 204, 206}));
  for (size_t i = 4; i + 4 < sent.size(); ++i) {
    EXPECT_GE(sent[i], 296);
    EXPECT_LE(sent[i], 302);
  }
  EXPECT_EQ(PLC->ProjectMem->Image[257] == 0, false) << "the syntax byte is the engine's";
}

TEST_F(SyntaxSearch, ProjectSearchHidesWhatTheUserMayNotRead) {
  Program({Plain(), TextNet("BLOCKS:"), Plain(), TextNet("BLOCKE:")}, {Plain()});
  PLC->LockMainBlocks(PLC->ProjectMem->GetLadderHead(), true, true);
  PLC->PasswordFlags[kSubPassword] = true;
  ASSERT_EQ(PLC->GetPasswordLevel(), 2);

  form->SearchProject("X0", 0xCF3F, 0);
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 3) << lines.join("|").toStdString();
  const QString head = QString::fromUtf8("[搜寻结果] ");
  const QString mainName = FromGbk(Main().Name), subName = FromGbk(Sub().Name);
  // Readable: row before column, the listing, the text in quotes.
  EXPECT_TRUE(lines[0].startsWith(head + mainName + " (0)[0:0]: ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains("X0 ")) << lines[0].toStdString();
  // Locked and subprogram hits: the cell's kind only, column before row.
  // (a contact's cell carries no box flag: no "FUN" either).
  EXPECT_EQ(lines[1], head + mainName + " (2)[0:0]: \"X0\"");
  EXPECT_EQ(lines[2], head + subName + " (0)[0:0]: \"X0\"");
  for (const QString& line : lines) EXPECT_TRUE(line.endsWith("\"X0\"")) << line.toStdString();
  EXPECT_TRUE(boxes.empty());

  form->SearchProject("Y77", 0xCF3F, 0);
  EXPECT_TRUE(Lines().isEmpty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("寻找不到符合的资料"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("寻找"));
}

TEST_F(SyntaxSearch, TableInstructionsAreFoundAndListedWhenNoTableCanBeMade) {
  const NetCode mpara = Code({0x4000, 0xF0D0, 2560});  // MPARA mode 0 on R0
  Program({Plain()});
  EXPECT_FALSE(form->ScanTableInstructions(false));

  Program({Plain(), mpara});
  EXPECT_TRUE(form->ScanTableInstructions(false));
  EXPECT_EQ(form->Tables.Count(), 0) << "without create only the answer";
  // Offline no table can be read for it: the hit's listing is listed instead.
  EXPECT_TRUE(form->ScanTableInstructions(true));
  EXPECT_EQ(form->Tables.Count(), 0);
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("MPARA")) << lines[0].toStdString();
}

TEST_F(SyntaxSearch, GoingPastTheLastNetworkLandsOnTheLastWithCode) {
  Program({Plain(), Plain(), Plain()});
  OpenUnit(&Main(), 0);
  modal.Add([](QDialog& d) {
    auto& f = static_cast<TFormGo&>(d);
    EXPECT_EQ(f.SelectedUnit(), PLC->MainSections.Objects(0)) << "the first main unit is chosen";
    f.EditNum->setText("99");
    d.accept();
  });
  form->ActionGotoExecute();
  ASSERT_EQ(modal.shown.size(), 1u);
  EXPECT_EQ(form->SectionList().Windows.front()->CurEdit->NetIndex, 2);

  // Searching again before any find does nothing.
  ASSERT_EQ(FormFindEx, nullptr);
  form->ActionSearchAgainExecute();
  EXPECT_FALSE(form->FindFromDialog);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(modal.shown.size(), 1u);
}

TEST_F(SyntaxSearch, ReplaceWithoutAnEditorWorksOnTheWholeProject) {
  Program({Plain(), Plain()});
  modal.Add([this](QDialog& d) {
    auto& f = static_cast<TFormReplace&>(d);
    EXPECT_FALSE(f.RadioButtonSelect->isEnabled() || f.RadioButtonUnit->isEnabled());
    EXPECT_TRUE(f.RadioButtonAll->isChecked());
    f.EditFind->setText("X0");
    f.EditReplace->setText("X5");
    f.TvBtnPanelOkClick();  // its checks pass: OK closes the dialog
    EXPECT_TRUE(boxes.empty()) << "no refusal";
    d.accept();
  });
  form->ActionReplaceExecute();
  ASSERT_EQ(modal.shown.size(), 1u);
  form->SearchProject("X5", 0xCF3F, 0);
  EXPECT_EQ(Lines().size(), 2) << Lines().join("|").toStdString();
}

}  // namespace
