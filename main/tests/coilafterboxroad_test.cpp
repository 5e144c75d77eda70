// A program written by another tool, on the real main form: rungs that drive a coil right
// after a timer, SET, RST, MOV and END, with no TR pair, as code from elsewhere may hold
// them. Opened from the project file they are drawn with the coil on the row below the
// box, hanging from column 1; the program check (F8) finds nothing in them; Find lands on
// each coil; the simulator runs them with each coil following its contact (END's stays
// off while it ends the scan). Entered again unchanged, each rung is written back with the
// TR pair and runs alike. A coil right after (+1), which the controller leaves alone when
// (+1) does not run, is kept as read and not offered for editing.
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <vector>

#include "editor/TFormDockMessage.h"
#include "editor/core/LadderRows.h"
#include "editor/core/MessageLines.h"
#include "editor/dialogs/TFormCheck.h"
#include "quillcore/NodeRow.h"
#include "support/RoadSteps.h"
#include "support/StatusPageDriver.h"

namespace {

// One rung: contact Xn, a box, coil Yn (n = its place in the list).
struct Rung {
  const char* name;
  std::vector<uint16_t> box;  // the box's words
  int boxRows;                // its height in the drawing
  bool offered;               // drawn for editing
};

// clang-format off
const Rung kRungs[] = {
  {"timer T5 K100", {0xFD81, 0x0064, 0x039A}, 1, true},
  {"SET M100",      {0xFC82, 0x0874},         1, true},
  {"RST M100",      {0xFCC4, 0x0874},         1, true},
  {"MOV K5 R0",     {0xF5AC, 0x0005, 0x0A00}, 2, true},
  {"(+1)",          {0xF496, 0x0000},         1, false},
  {"END",           {0xFCFE},                 1, true},
};
// clang-format on
constexpr size_t kRungCount = std::size(kRungs);
constexpr int kEnd = 5;  // the rung whose box ends the scan
constexpr int kCoilColumn = 10;
constexpr int16_t kY0 = 256;

// Words high byte first, as a network holds them.
// The rung as read: Xn, the box, Yn.
std::vector<uint16_t> AsRead(size_t n) {
  std::vector<uint16_t> w = {uint16_t(0x4000 + n)};
  w.insert(w.end(), kRungs[n].box.begin(), kRungs[n].box.end());
  w.push_back(uint16_t(0xC100 + n));
  return w;
}
// The rung as the compile writes it: past the box from a TR point after Xn.
std::vector<uint16_t> WithTrPair(size_t n) {
  std::vector<uint16_t> w = {uint16_t(0x4000 + n), 0xC400};
  w.insert(w.end(), kRungs[n].box.begin(), kRungs[n].box.end());
  w.insert(w.end(), {0x6400, uint16_t(0xC100 + n)});
  return w;
}

QString Name(const char* prefix, size_t n) { return QString("%1%2").arg(prefix).arg(n); }

class CoilAfterBoxRoad : public main_form_test::StatusPageDriver, protected main_form_test::RoadSteps {
 protected:
  // The fixture project with the rungs in its first empty networks, saved and opened again.
  void OpenProjectWithTheRungs() {
    OpenRoadProject();
    std::vector<std::vector<uint16_t>> rungs;
    for (size_t n = 0; n < kRungCount; ++n) rungs.push_back(AsRead(n));
    first_ = main_form_test::ReopenWithCodesInFirstEmptyNets(rungs);
    ASSERT_GE(first_, 0);
    ASSERT_EQ(Form().LinkState, 1);
    ASSERT_NE(Editor(), nullptr);
  }
  TTvNet& Rung(size_t n) const { return Net(first_ + int(n)); }
  std::vector<uint16_t> WordsOf(size_t n) const { return main_form_test::CodeWords(Rung(n)); }

  // The counts (errors, warnings) of the program check's window that comes up after work,
  // closed with OK.
  static QStringList CheckWindowDuring(const std::function<void()>& work) {
    QStringList counts;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&counts] {
      if (auto* check = dynamic_cast<TFormCheck*>(QApplication::activeModalWidget())) {
        counts = QStringList{check->PanelError->text(), check->PanelWarring->text()};
        check->accept();
      }
    });
    watch.start(10);
    work();
    EXPECT_TRUE(QTest::qWaitFor([&counts] { return !counts.isEmpty(); }, 5000)) << "the check window";
    return counts;
  }
  // F8 with the main window active: the counts of its check window.
  QStringList CheckByF8() {
    return CheckWindowDuring([] {
      ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
      Key(Qt::Key_F8);
    });
  }

  // Ctrl+F for text from the line after rung n's contact (on a contact Ctrl+F would look
  // for the contact's own reference); the find-next dialog at the hit closed.
  void FindFromRung(size_t n, const QString& text) {
    CursorToNet(first_ + int(n));
    CursorToColumn(1);
    EXPECT_TRUE(FindByCtrlF(text)) << "found";
  }

  // The page's row of an element, -1 when it does not watch it.
  int EntryRow(const QString& name) const {
    for (int row = 1; row < 40; ++row)
      if (Cell(0, row) == name) return row;
    return -1;
  }
  // A status page from the Project menu watching Xn and Yn of every rung.
  void WatchTheRungs() {
    QStringList names;
    for (size_t n = 0; n < kRungCount; ++n) names << Name("X", n) << Name("Y", n);
    AddWatchPage(names.join(","));
    for (const QString& name : names) ASSERT_GT(EntryRow(name), 0) << name.toStdString();
  }
  // ON or OFF from the page's context menu on the element's row.
  void Force(const QString& name, QAction* action) {
    const int row = EntryRow(name);
    ASSERT_GT(row, 0);
    PickFromContextMenu(row, action);
  }
  // The entry's value as the page shows it, once it reads want (or after 3 s).
  bool Shows(const QString& name, const char* want) {
    const int row = EntryRow(name);
    return row > 0 && QTest::qWaitFor([&] { return Cell(2, row) == want; }, 3000);
  }
  // Each drawn rung's coil follows its contact, on and off again; END's stays off.
  void EachCoilFollowsItsContact() {
    for (size_t n = 0; n < kRungCount; ++n) {
      if (!kRungs[n].offered) continue;
      SCOPED_TRACE(kRungs[n].name);
      const QString x = Name("X", n), y = Name("Y", n);
      ASSERT_NO_FATAL_FAILURE(Force(x, Page().ActionON));
      EXPECT_TRUE(Shows(x, "ON"));
      if (int(n) == kEnd) {
        // Scans run with X5 on: the first rung's coil, before END, follows X0 meanwhile.
        ASSERT_NO_FATAL_FAILURE(Force("X0", Page().ActionON));
        EXPECT_TRUE(Shows("Y0", "ON"));
        EXPECT_EQ(Cell(2, EntryRow(y)), "OFF") << "END ends the scan before the coil";
        ASSERT_NO_FATAL_FAILURE(Force("X0", Page().ActionOFF));
        EXPECT_TRUE(Shows("Y0", "OFF"));
      } else {
        EXPECT_TRUE(Shows(y, "ON")) << y.toStdString() << " shows " << Cell(2, EntryRow(y)).toStdString();
      }
      ASSERT_NO_FATAL_FAILURE(Force(x, Page().ActionOFF));
      EXPECT_TRUE(Shows(x, "OFF"));
      EXPECT_TRUE(Shows(y, "OFF"));
    }
  }

  int first_ = -1;
};

TEST_F(CoilAfterBoxRoad, ACoilAfterABoxThatPassesThePowerOnIsDrawnCheckedFoundRunAndEdited) {
  Then("a project whose program holds the rungs, opened with Ctrl+O", [&] { OpenProjectWithTheRungs(); });
  Then("each coil stands on the row below its box, hanging from column 1", [&] {
    for (size_t n = 0; n < kRungCount; ++n) {
      if (!kRungs[n].offered) continue;
      SCOPED_TRACE(kRungs[n].name);
      const TTvNet& net = Rung(n);
      EXPECT_EQ(WordsOf(n), AsRead(n)) << "kept as read";
      ASSERT_FALSE(net.DecodeError);
      ASSERT_EQ(net.RowCount, kRungs[n].boxRows + 1);
      const quillcore::NetNodeRow& top = net.Rows[0];
      EXPECT_EQ(top.cells[0].kind, quillcore::nkContact);
      EXPECT_TRUE(top.cells[1].links & quillcore::lkDown);
      EXPECT_TRUE(top.cells[7].flags & quillcore::cfBox);
      EXPECT_EQ(top.cells[kCoilColumn].kind, quillcore::nkEmpty) << "nothing at the box's output";
      const quillcore::NetNodeRow& coil = net.Rows[size_t(kRungs[n].boxRows)];
      EXPECT_TRUE(coil.cells[1].links & quillcore::lkUp);
      EXPECT_EQ(coil.cells[1].kind, quillcore::nkLine);
      EXPECT_EQ(coil.cells[kCoilColumn].kind, quillcore::nkCoil);
      EXPECT_EQ(coil.cells[kCoilColumn].slotA, kY0 + int16_t(n));
    }
  });
  Beside("a coil right after (+1) is kept as read, not drawn for editing", [&] {
    const TTvNet& inc = Rung(4);
    EXPECT_EQ(WordsOf(4), AsRead(4));
    EXPECT_EQ(inc.RowCount, 1);
    EXPECT_EQ(TranslationErrorOf(inc), 32);
  });
  Then("F8: the program passes; nothing in the rungs but the warning of (+1)'s operand word", [&] {
    const QStringList counts = CheckByF8();
    EXPECT_EQ(counts.value(0), "0") << "errors";
    ASSERT_NE(FormDockMessage, nullptr);
    QStringList inRungs[kRungCount];
    for (int i = 0; i < FormDockMessage->ListBox->count(); ++i) {
      const TTvMessage* m = FormDockMessage->MessageAt(i);
      for (size_t n = 0; m != nullptr && n < kRungCount; ++n)
        if (m->Address >= Rung(n).Start && m->Address < Rung(n).Start + Rung(n).Length)
          inRungs[n] << FormDockMessage->ListBox->item(i)->text();
    }
    for (size_t n = 0; n < kRungCount; ++n) {
      SCOPED_TRACE(kRungs[n].name);
      // (+1)'s operand word 0 names no register: the check warns of it, as of any such
      // word, and draws the network as it draws every other.
      const QStringList want =
          kRungs[n].offered
              ? QStringList{}
              : QStringList{QString::fromUtf8("[程序警告] W102  FUN   15 _.(+1)     :  ?            "
                                              "参数码无法辨识V1.00")};
      EXPECT_EQ(inRungs[n], want) << inRungs[n].join("|").toStdString();
    }
  });
  Then("Find lands on each coil, on the row below its box", [&] {
    for (size_t n = 0; n < kRungCount; ++n) {
      if (!kRungs[n].offered) continue;
      SCOPED_TRACE(kRungs[n].name);
      FindFromRung(n, Name("Y", n));
      EXPECT_EQ(Edit().NetIndex, first_ + int(n));
      EXPECT_EQ(Edit().Row, kRungs[n].boxRows);
      EXPECT_EQ(Edit().Column, kCoilColumn);
    }
  });
  Then("simulated and RUN: each coil follows its contact, END's stays off", [&] {
    SimulateAndRun();
    WatchTheRungs();
    EachCoilFollowsItsContact();
  });
  Then("结束仿真, then each contact entered again unchanged: the rung is written with the TR pair", [&] {
    ClickMenu(Form().PlcMenu(), Form().ActionSimuLadStop);
    ASSERT_FALSE(PLC->Simulating());
    // Back into the ladder from the status page.
    ASSERT_NO_FATAL_FAILURE(BackToTheMainWindow());
    QTest::mouseClick(Editor()->TvPaintPanel, Qt::LeftButton, {}, CellPoint(0, 0));
    ASSERT_EQ(QApplication::focusWidget(), Editor()->TvPaintPanel);
    for (size_t n = 0; n < kRungCount; ++n) {
      if (!kRungs[n].offered) continue;
      SCOPED_TRACE(kRungs[n].name);
      CursorToNet(first_ + int(n));
      for (int i = 0; i < 4 && Edit().Row > 0; ++i) Key(Qt::Key_Up);
      ASSERT_EQ(Edit().Row, 0);
      CursorToColumn(0);
      TypeElement(Qt::Key_A, Name("X", n).toLatin1().constData());
      EXPECT_EQ(WordsOf(n), WithTrPair(n));
      EXPECT_FALSE(Rung(n).DecodeError);
      EXPECT_EQ(Rung(n).RowCount, kRungs[n].boxRows + 1) << "drawn as before";
    }
    EXPECT_EQ(WordsOf(4), AsRead(4)) << "the rung after (+1) is untouched";
  });
  Then("RUN again, after the program check that follows the edits: each coil follows its contact", [&] {
    const QStringList counts = CheckWindowDuring([this] { SimulateAndRun(); });
    EXPECT_EQ(counts.value(0), "0") << "errors";
    EachCoilFollowsItsContact();
  });
}

}  // namespace
