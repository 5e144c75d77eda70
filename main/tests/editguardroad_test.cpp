// Code another tool wrote, on the real main form: a SET/RST chain and a coil before a
// timer, whose drawings a compile writes back through TR points that run the same, and
// an RST of TR0 ahead of a coil, which a compile's TR point would clear before its coil.
// Opened from the project file, the first two are drawn for editing and the third is
// shown as one error row; simulated and put in RUN, the outputs follow a sequence of
// inputs. Each drawn rung is entered again (its contact typed anew) and the project saved
// with Ctrl+S: the saved words are the compile's, open again drawn the same, and run the
// same sequence alike. The error row takes no edit.
#include <QTimer>
#include <vector>

#include "editor/core/LadderRows.h"
#include "editor/dialogs/TFormCheck.h"
#include "quillcore/NodeRow.h"
#include "support/RoadSteps.h"
#include "support/StatusPageDriver.h"

namespace {

struct Rung {
  const char* name;
  std::vector<uint16_t> read;      // the words as the other tool wrote them
  std::vector<uint16_t> compiled;  // the words a compile writes for their drawing
  int rows;                        // rows drawn; 1 for the error row
};

// clang-format off
const Rung kRungs[] = {
  {"SET M0, RST M1, SET M2 and Y0 after X0",
   {0x4000, 0xF882, 0x0810, 0xF8C4, 0x0811, 0xF882, 0x0812, 0xC100},
   {0x4000, 0xC400, 0xF882, 0x0810, 0x6400, 0xF8C4, 0x0811, 0x6400, 0xF882, 0x0812, 0x6400, 0xC100}, 4},
  {"Y2, timer T5 K0 and Y1 after X1",
   {0x4001, 0xC102, 0xFD81, 0x0000, 0x039A, 0xC101},
   {0x4001, 0xC400, 0xC102, 0xFD81, 0x0000, 0x039A, 0x6400, 0xC101}, 3},
  {"RST TR0 and Y3 after X2",
   {0x4002, 0xF8C4, 0x0400, 0xC103},
   {}, 1},
};
// clang-format on
constexpr size_t kRungCount = std::size(kRungs);
constexpr size_t kRstTr0 = 2;

// One step of the input sequence: an input forced on or off, and what every output shows
// after it.
struct InputStep {
  const char* input;
  bool on;
  const char* outputs[4];  // Y0-Y3
};

// clang-format off
const InputStep kSequence[] = {
  {"X0", true,  {"ON",  "OFF", "OFF", "OFF"}},
  {"X1", true,  {"ON",  "ON",  "ON",  "OFF"}},
  {"X2", true,  {"ON",  "ON",  "ON",  "ON"}},
  {"X0", false, {"OFF", "ON",  "ON",  "ON"}},
  {"X1", false, {"OFF", "OFF", "OFF", "ON"}},
  {"X2", false, {"OFF", "OFF", "OFF", "OFF"}},
  {"X1", true,  {"OFF", "ON",  "ON",  "OFF"}},
  {"X1", false, {"OFF", "OFF", "OFF", "OFF"}},
};
// clang-format on

QString Name(const char* prefix, size_t n) { return QString("%1%2").arg(prefix).arg(n); }

class EditGuardRoad : public main_form_test::StatusPageDriver, protected main_form_test::RoadSteps {
 protected:
  // The fixture project with the rungs in its first empty networks, saved and opened again.
  void OpenProjectWithTheRungs() {
    OpenRoadProject();
    std::vector<std::vector<uint16_t>> rungs;
    for (size_t n = 0; n < kRungCount; ++n) rungs.push_back(kRungs[n].read);
    first_ = main_form_test::ReopenWithCodesInFirstEmptyNets(rungs);
    ASSERT_GE(first_, 0);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_NE(Editor(), nullptr);
  }
  TTvNet& Rung(size_t n) const { return *PLC->MainSections.Objects(0)->Nets[size_t(first_) + n]; }
  std::vector<uint16_t> WordsOf(size_t n) const { return main_form_test::CodeWords(Rung(n)); }
  // The two drawn rungs drawn for editing, the third one error row, with these words.
  void ExpectTheRungs(bool entered) {
    for (size_t n = 0; n < kRungCount; ++n) {
      SCOPED_TRACE(kRungs[n].name);
      const bool drawn = n != kRstTr0;
      EXPECT_EQ(WordsOf(n), entered && drawn ? kRungs[n].compiled : kRungs[n].read);
      EXPECT_EQ(Rung(n).RowCount, kRungs[n].rows);
      EXPECT_EQ(TranslationErrorOf(Rung(n)), drawn ? 0 : 32);
    }
  }

  int EntryRow(const QString& name) const {
    for (int row = 1; row < 40; ++row)
      if (Cell(0, row) == name) return row;
    return -1;
  }
  // The entry's value as the page shows it, once it reads want (or after 3 s).
  bool Shows(const QString& name, const char* want) {
    const int row = EntryRow(name);
    return row > 0 && QTest::qWaitFor([&] { return Cell(2, row) == want; }, 3000);
  }
  // Simulated and in RUN, a status page watching X0-X2 and Y0-Y3: each input of the
  // sequence forced from the page's context menu, and the outputs it leads to shown. After
  // edits RUN first checks the program: its window, which finds no error, is closed.
  void RunTheSequence() {
    QString errors;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&errors] {
      if (auto* check = dynamic_cast<TFormCheck*>(QApplication::activeModalWidget())) {
        errors = check->PanelError->text();
        check->accept();
      }
    });
    watch.start(10);
    SimulateAndRun();
    watch.stop();
    if (!errors.isEmpty()) EXPECT_EQ(errors, "0") << "errors of the program check";
    // The page, once added, is saved with the project: opened again, it is shown from the
    // View menu.
    if (Page().Pages.Count() == 0)
      AddWatchPage("X0,X1,X2,Y0,Y1,Y2,Y3");
    else if (!Page().isVisible())
      ClickMenu(Form().MMView, Form().ActionStatusPage);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Page().isVisible(); }, 2000));
    for (const InputStep& step : kSequence) {
      SCOPED_TRACE(std::string(step.input) + (step.on ? " on" : " off"));
      const int row = EntryRow(step.input);
      ASSERT_GT(row, 0);
      PickFromContextMenu(row, step.on ? Page().ActionON : Page().ActionOFF);
      EXPECT_TRUE(Shows(step.input, step.on ? "ON" : "OFF"));
      for (size_t y = 0; y < 4; ++y)
        EXPECT_TRUE(Shows(Name("Y", y), step.outputs[y]))
            << "Y" << y << " shows " << Cell(2, EntryRow(Name("Y", y))).toStdString() << ", not "
            << step.outputs[y];
    }
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLadStop);
    ASSERT_FALSE(PLC->Simulating());
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    ASSERT_EQ(QApplication::focusWidget(), Editor()->TvPaintPanel);
  }
  // The rung's contact typed anew at column 0 of its first row.
  void EnterTheContactAgain(size_t n) {
    CursorToNet(first_ + int(n));
    for (int i = 0; i < 6 && Edit().Row > 0; ++i) Key(Qt::Key_Up);
    ASSERT_EQ(Edit().Row, 0);
    CursorToColumn(0);
    TypeElement(Qt::Key_A, Name("X", n).toLatin1().constData());
  }

  int first_ = -1;
};

TEST_F(EditGuardRoad, NetworksThatWriteBackRunningTheSameAreEditedAndSavedAndRunAlike) {
  Then("a project whose program holds the rungs, opened with Ctrl+O", [&] { OpenProjectWithTheRungs(); });
  Then("the chain and the coil before the timer are drawn for editing; RST TR0 is one error row",
       [&] { ExpectTheRungs(false); });
  Then("simulated and RUN: the outputs follow the sequence of inputs", [&] { RunTheSequence(); });
  Then("each drawn rung's contact entered again: the rung is the compile's words, drawn as before", [&] {
    for (size_t n = 0; n < kRungCount; ++n)
      if (n != kRstTr0) ASSERT_NO_FATAL_FAILURE(EnterTheContactAgain(n));
    ExpectTheRungs(true);
  });
  Then("the error row takes no edit: a contact typed on it leaves its words as read", [&] {
    CursorToNet(first_ + int(kRstTr0));
    CursorToColumn(0);
    TypeElement(Qt::Key_A, "X7");
    EXPECT_EQ(WordsOf(kRstTr0), kRungs[kRstTr0].read);
    EXPECT_EQ(TranslationErrorOf(Rung(kRstTr0)), 32);
  });
  Then("Ctrl+S, then Ctrl+O: the saved words open drawn as before", [&] {
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Form().Modified);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form().LinkState, 1);
    ExpectTheRungs(true);
  });
  Then("simulated and RUN again: the saved words follow the same sequence alike", [&] { RunTheSequence(); });
}

}  // namespace
