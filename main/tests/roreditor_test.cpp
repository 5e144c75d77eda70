// The read-only register editor opened by the main window's command as a
// user picks it: rows, the reconciliation with tables in the area, reading,
// copying, writing and restoring values, value, comment and description
// edits; what goes to the image, and over the real link to a controller's
// read-only area and registers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "editor/dialogs/TFormInputName.h"
#include "editor/dialogs/TFormMemoEdit.h"
#include "model/OperandHelpers.h"
#include "model/TPLCMem.h"
#include "model/TableType.h"
#include "support/CommandFixture.h"
#include "support/MenuPick.h"
#include "support/PeerFormFixture.h"
#include "support/PeerLink.h"
#include "support/ProgramWritePeer.h"
#include "tables/RorMemoPlace.h"
#include "tables/TFormROR.h"
#include "tables/core/RorWords.h"
#include "tables/core/TTableInf.h"
#include "tvutil/MsgBoxHook.h"
#include "tvwin/BtnPanel.h"

namespace {

using namespace command_test;
using Words = std::vector<uint16_t>;

// Reads the display text through the model, so a test compares what the user would see in the
// grid, formatting included, and not the stored word.
QString Cell(const TFormROR& e, int row, int column) {
  return e.TvStringGrid->model()->index(row, column).data().toString();
}
// The plain click comes first because a real double click starts with one, which also makes the
// cell current. The point is taken from the cell's rectangle in the viewport, so the cell has to
// be laid out and visible; the tests use the first three rows.
void DoubleClick(TFormROR& e, int row, int column) {
  const QModelIndex at = e.TvStringGrid->model()->index(row, column);
  const QPoint centre = e.TvStringGrid->visualRect(at).center();
  QTest::mouseClick(e.TvStringGrid->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(e.TvStringGrid->viewport(), Qt::LeftButton, {}, centre);
}
void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Writes straight into the project image from R5000 on, past the editor and the link. An editor
// that is already open has to be told to read the image again, as the read-back test does with
// FormActivate.
void StoreImage(Words words) { StoreRORWords(*PLC->ProjectMem, "R5000", words.data(), int(words.size())); }
// A failed read is reported but doesn't stop the test, and the words start as zeros, so a
// comparison after it fails on defined values.
Words ImageWords(int n) {
  Words w(static_cast<size_t>(n));
  EXPECT_TRUE(ReadRORWords(*PLC->ProjectMem, "R5000", w.data(), n));
  return w;
}
// Opens the editor from the project menu and runs steps on it before it closes.
void OpenEditor(TQuillon& form, ModalSteps& modal, std::function<void(TFormROR&)> steps) {
  // Set inside the modal step and checked after the menu pick, so a pick that opens no editor
  // fails here instead of silently skipping the steps. The step captures locals by reference,
  // which holds because the dialog runs and closes within the pick.
  bool ran = false;
  modal.Add([&](QDialog& d) {
    auto* e = dynamic_cast<TFormROR*>(&d);
    ASSERT_NE(e, nullptr);
    ran = true;
    steps(*e);
    // An ASSERT that fails in steps returns from steps alone, so this line still closes the dialog
    // and the menu pick can return. Closing with reject also shows that the edits don't wait for
    // an OK of the editor.
    d.reject();
  });
  menu_pick::Pick(form.MMProject, form.ActionROR);
  EXPECT_TRUE(ran);
}
// The next value or comment dialog gets text and OK.
void NextInput(ModalSteps& modal, const char* text, QString* shown = nullptr) {
  // Call this before the click that opens the dialog, as the click doesn't return until the dialog
  // is closed. The step outlives this call, so the pointers are captured by value; the text and
  // the shown string must live until the dialog has run.
  modal.Add([=](QDialog& d) {
    // The cast to a reference throws when another dialog turns up, so the text can't be typed into
    // the wrong one.
    auto& input = dynamic_cast<TFormInputName&>(d);
    if (shown) *shown = input.EditName->text();
    // The box opens with the present value in it; selecting it makes the typed text replace it
    // instead of being added to it.
    input.EditName->selectAll();
    QTest::keyClicks(input.EditName, text);
    Click(input.TvBtnPanel->OkButton());
  });
}

// Fixture without a peer: the link's calls are recorded as strings, so tests can check that
// nothing was sent. The project starts with ten read-only registers, R5000 to R5009.
class ROREditor : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    NewProject(0x450);
    Image().SetRORSize(10);
  }
  void TearDown() override {
    delete FormROR;  // the editor lives for the run; each test starts with a new one
    CommandTest::TearDown();
  }
  void Pick(QAction* item) { menu_pick::Pick(form->MMProject, item); }
  void OpenEditor(std::function<void(TFormROR&)> steps) { ::OpenEditor(*form, modal, std::move(steps)); }
  void NextInput(const char* text, QString* shown = nullptr) { ::NextInput(modal, text, shown); }
  // Counts the recorded link calls that start with "ror " or "write "; rfind with position 0
  // matches at the start of the string only. Zero means neither kind of call went out.
  int RorCalls() const {
    int n = 0;
    for (const std::string& c : link.calls) n += c.rfind("ror ", 0) == 0 || c.rfind("write ", 0) == 0;
    return n;
  }
};

TEST_F(ROREditor, OneRowPerAllocatedWordAndNoEditorWithoutAny) {
  StoreImage({0, 0xFFFF, 0x4142});
  OpenEditor([](TFormROR& e) {
    ASSERT_EQ(e.TvStringGrid->model()->rowCount(), 10);
    EXPECT_EQ(Cell(e, 0, 0), "R5000");
    EXPECT_EQ(Cell(e, 9, 0), "R5009");
    // Decimal is signed at first: 0xFFFF shows as -1, and as 65535 once the unsigned format is
    // chosen below.
    EXPECT_EQ(Cell(e, 1, 2), "-1");
    EXPECT_EQ(Cell(e, 1, 1), QString::fromUtf8("十进制"));
    EXPECT_EQ(e.TvStringGrid->model()->headerData(5, Qt::Horizontal).toString(),
              QString::fromUtf8("与缓存器比较"));
    // Formats from the pop-up menu, one row or all.
    e.TvStringGrid->setCurrentIndex(e.TvStringGrid->model()->index(2, 2));
    // The string format applies to the current row alone, hence the index set before it. The high
    // byte is the first character: 0x4142 gives 0x41 'A', then 0x42 'B'.
    e.ActionString->trigger();
    EXPECT_EQ(Cell(e, 2, 2), "'AB'");
    e.ActionAllHex->trigger();
    EXPECT_EQ(Cell(e, 1, 2), "FFFFH");
    EXPECT_EQ(Cell(e, 2, 1), QString::fromUtf8("十六进制"));
    e.ActionAllDecUn->trigger();
    EXPECT_EQ(Cell(e, 1, 2), "65535");
    // An unknown format letter is refused by the return value.
    EXPECT_FALSE(e.SetRowFormat(1, 'x'));
    // The row number counts from 1 here while the model counts from 0, so row 1 is R5000 in model
    // row 0. Its word 0 becomes sixteen binary digits and a B.
    EXPECT_TRUE(e.SetRowFormat(1, 'B'));
    EXPECT_EQ(Cell(e, 0, 2), "0000000000000000B");
    EXPECT_FALSE(e.ActionReadPLCROR->isEnabled()) << "offline";
    EXPECT_FALSE(e.ToolButtonWritePLCReg->isEnabled());
  });
  EXPECT_TRUE(boxes.empty());

  // With a count of zero the command asks whether to set one. The list of shown dialogs is cleared
  // first because the editor opened above is in it; after No it must stay empty, so neither the
  // editor nor a settings dialog has opened.
  Image().SetRORSize(0);
  modal.shown.clear();
  answers = {QMessageBox::No};
  Pick(form->ActionROR);
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{QString::fromUtf8("只读缓存器数量未设定,是否要设定?")}));
  EXPECT_TRUE(modal.shown.empty());
}

// The table covers R5000 to R5003 and differs from the image in three of the four words. Taking it
// over changes what the column shows and nothing else, so the second opening meets the same
// difference and asks again.
TEST_F(ROREditor, ATableInTheAreaOverwritesTheDataColumnOnlyWhenAccepted) {
  StoreImage({1, 2, 3, 4, 5});
  TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "T", "R5000");
  StoreRecordWords(t->Data, {11, 12, 3, 14});
  answers = {QMessageBox::Yes};
  OpenEditor([this](TFormROR& e) {
    EXPECT_EQ(
        BoxTexts(),
        (std::vector<QString>{QString::fromUtf8("表格编辑使用到ROR,两者有资料内容不同,表格资料覆盖ROR?")}));
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("ROR表格检查"));
    EXPECT_EQ(Cell(e, 0, 2), "11");
    EXPECT_EQ(Cell(e, 3, 2), "14");
    // R5004 lies behind the table's last word, so it keeps the image's 5.
    EXPECT_EQ(Cell(e, 4, 2), "5");
  });
  // Even after Yes the image holds its old words and the link has seen no call: the table's values
  // are in the grid only.
  EXPECT_EQ(ImageWords(5), (Words{1, 2, 3, 4, 5}));
  EXPECT_EQ(RorCalls(), 0);

  boxes.clear();
  answers = {QMessageBox::No};
  // Refused, the column shows the image's own word, 1, and not the table's 11.
  OpenEditor([](TFormROR& e) { EXPECT_EQ(Cell(e, 0, 2), "1"); });
  EXPECT_EQ(
      BoxTexts(),
      (std::vector<QString>{QString::fromUtf8("表格编辑使用到ROR,两者有资料内容不同,表格资料覆盖ROR?")}));
}

// Four words from R5008 reach R5011, while the count of ten ends at R5009. The warning names the
// last register the table uses, not the first one that is too many.
TEST_F(ROREditor, ATableBeyondTheCountIsNamed) {
  TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "T", "R5008");
  StoreRecordWords(t->Data, {0, 0, 0, 0});
  OpenEditor([](TFormROR&) {});
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("表格编辑使用到R%d,超过ROR数量").replace("%d", "5011"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("ROR表格检查"));
}

// Every table at an R register whose Data holds more than its head reaches
// the register mirror; the editor's marks are the read-only registers it
// covers, also of a table that runs past R8071.
TEST_F(ROREditor, EveryRRegisterTableIsTakenInAndMarksTheReadOnlyRegistersItCovers) {
  // Resolves the register name to its element address and returns the mirror's word by value, so
  // it must be called after the editor has run.
  auto mirror = [](const char* ref) {
    unsigned char type = 0;
    uint32_t number = 0;
    uint16_t addr = 0;
    EXPECT_TRUE(StrToType(ref, type, number) && TypeToElementAddr(addr, type, number)) << ref;
    return PLC->ElementStatusTable[addr];
  };
  struct Case {
    const char* name;
    const char* ref;
    Words data;
    bool odd;               // Data holds a byte more
    const char* mirrorRef;  // where the first word lands
    bool mirrored;
    std::vector<int> marked;  // R5000 + i
    const char* beyondCount;  // the number the warning names, or none
  };
  // Marks count from R5000, so R8070 is 3070. Four words from there would end at R8073, but the
  // marks stop at 3071 and the warning names 8071. A single data byte still takes a whole
  // register: it is mirrored as 7 and marks R5002, while a record with only its head does neither.
  const Case kCases[] = {
      {"below the read-only registers", "R100", {7, 7}, false, "R100", true, {}, nullptr},
      {"a data register", "D100", {7, 7}, false, "D100", false, {}, nullptr},
      {"no data", "R5002", {}, false, "R5002", false, {}, nullptr},
      {"one byte", "R5002", {}, true, "R5002", true, {2}, nullptr},
      {"inside the count", "R5001", {7, 7}, false, "R5001", true, {1, 2}, nullptr},
      {"ends at R8071", "R8070", {7, 7}, false, "R8070", true, {3070, 3071}, "8071"},
      {"runs past R8071", "R8070", {7, 7, 7, 7}, false, "R8070", true, {3070, 3071}, "8071"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The mirror is zeroed for each case; otherwise a 7 left by the case before could pass for one
    // written now.
    std::fill(PLC->ElementStatusTable.begin(), PLC->ElementStatusTable.end(), uint16_t(0));
    form->Tables.DeleteTable(form->Tables.FindTable("T"));
    TTableInf* t = form->Tables.NewTable(tfNoDialog, ttUReg, "T", c.ref);
    ASSERT_NE(t, nullptr);
    StoreRecordWords(t->Data, c.data);
    if (c.odd) {
      // A record of one data byte, which the word helper can't build: a four-byte head with the
      // length 1, low byte first, then the byte 7. The size is set to 0 first to drop the record
      // stored above.
      const uint8_t record[] = {1, 0, 0, 0, 7};
      t->Data.SetSize(0);
      t->Data.Write(record, 5);
    }
    boxes.clear();
    answers = {QMessageBox::No};  // the table's words stay out of the image
    OpenEditor([](TFormROR&) {});
    EXPECT_EQ(mirror(c.mirrorRef), c.mirrored ? 7 : 0);
    std::vector<int> marked;
    for (size_t i = 0; i < form->RORMarks.size(); ++i)
      if (form->RORMarks[i]) marked.push_back(int(i));
    EXPECT_EQ(marked, c.marked);
    // The question about differing contents can come up in the same run, so the boxes are filtered
    // for the warning's text before they are compared.
    std::vector<QString> beyond;
    for (const QString& text : BoxTexts())
      if (text.contains(QString::fromUtf8("超过ROR数量"))) beyond.push_back(text);
    if (c.beyondCount)
      EXPECT_EQ(beyond,
                (std::vector<QString>{
                    QString::fromUtf8("表格编辑使用到R%d,超过ROR数量").replace("%d", c.beyondCount)}));
    else
      EXPECT_TRUE(beyond.empty()) << beyond.front().toStdString();
  }
}

// Column 3 opens the one-line input and column 4 the memo dialog. Both edits take effect at once,
// so the project is still marked as modified after the editor was closed with reject.
TEST_F(ROREditor, CommentsAndDescriptionsAreEditedFromTheirColumns) {
  OpenEditor([this](TFormROR& e) {
    NextInput("Speed");
    DoubleClick(e, 2, 3);
    EXPECT_EQ(Cell(e, 2, 3), "Speed");
    // A comment sets pending flag 4, whereas the value edits and copies in the online tests set
    // flag 3.
    EXPECT_TRUE(PLC->FlashPending[4]);

    modal.Add([](QDialog& d) {
      auto& memo = dynamic_cast<TFormMemoEdit&>(d);
      QTest::keyClicks(memo.Memo, "line one");
      Click(memo.BitBtnOk);
    });
    // The space key goes to the widget with the focus and acts on the current cell, so both are
    // set before the key is sent.
    e.TvStringGrid->setFocus();
    e.TvStringGrid->setCurrentIndex(e.TvStringGrid->model()->index(2, 4));
    QTest::keyClick(e.TvStringGrid, Qt::Key_Space);
    EXPECT_EQ(Cell(e, 2, 4), "line one");
    EXPECT_EQ(Cell(e, 2, 3), "Speed");
  });
  EXPECT_TRUE(form->Modified);
}

// Below the cell y is 200 + 20 = 220. At x = 900 an editor 300 wide would pass the right edge, so
// it moves to 1000 - 300 = 700. At y = 750 it doesn't fit below and goes above, to 750 - 100 - 1 =
// 649. With a height of 780 it fits neither way, and y is held at 0.
TEST(RorMemoPlace, UnderTheCellOrAboveItNearTheScreenEdges) {
  const QSize screen(1000, 800), editor(300, 100);
  EXPECT_EQ(MemoPlace(QRect(100, 200, 80, 20), editor, screen), QPoint(100, 220));
  EXPECT_EQ(MemoPlace(QRect(900, 200, 80, 20), editor, screen), QPoint(700, 220));
  EXPECT_EQ(MemoPlace(QRect(100, 750, 80, 20), editor, screen), QPoint(100, 649));
  EXPECT_EQ(MemoPlace(QRect(100, 50, 80, 20), QSize(300, 780), screen), QPoint(100, 0));
}

// --- On the real link ---

// The editor against a controller on 127.0.0.1 that keeps its registers and
// what is written into its program memory: the read-only registers go into
// that memory (the area the controller loads them from) and into the
// registers themselves.
class ROREditorOnline : public PeerFormTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The responder holds its own shared pointer to the write recorder, so it doesn't depend on
    // the fixture's member staying alive.
    ASSERT_NO_FATAL_FAILURE(OpenForm([w = writes](const std::string& r) { return w->Respond(r); }, 0x450));
    // Each box is recorded before it is answered. One without a Yes button gets OK and uses up no
    // prepared answer; with a Yes button the next answer is taken, and Yes once the queue is
    // empty.
    previous_ = SetMsgBoxAnswer([this](QMessageBox& box) {
      boxes.push_back(box.text());
      captions.push_back(box.windowTitle());
      if (!(box.standardButtons() & QMessageBox::Yes)) return QMessageBox::Ok;
      if (answers.empty()) return QMessageBox::Yes;
      const QMessageBox::StandardButton a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  void TearDown() override {
    delete FormROR;
    // The answer function captures this fixture, so the previous one has to be put back before the
    // fixture goes away.
    SetMsgBoxAnswer(previous_);
    CloseForm();
    FrameTest::TearDown();
  }
  // A project of OS os with ten read-only registers, online with a
  // controller of that CPU code.
  void Online(uint16_t os, uint16_t cpu, bool running) {
    // Drops the link of the row before, so that a test can call this once per table row and start
    // from a fresh connection.
    peer_link::Drop();
    PLC->ResetProgramState(16, os);
    PLC->ProjectMem->SetRORSize(10);
    PLC->ProjectMem->UpdateChecksums(false);
    {
      std::lock_guard<std::mutex> lock(controller->mutex);
      controller->cpu = cpu;
      controller->running = running;
      // Program memory is filled with 0xFF, so a read-only register that was not written reads
      // 0xFFFF. That tells it apart from a written zero.
      std::fill(controller->memory.begin(), controller->memory.end(), uint8_t(0xFF));
    }
    {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->words.clear();
    }
    ASSERT_TRUE(PLC->OpenTCPClient());
    PLC->SetConnected(true);
    PLC->SetCPUType(cpu);
    // The bound of 1024 separates the CPU codes used here: 1100 and 1280 get the refresh, 0x300
    // (768) doesn't.
    if (cpu >= 1024) PLC->RefreshStatus(false);
    ASSERT_TRUE(PLC->PollStatus());
    form->LinkState = 2;
    form->Modified = false;
    // Whatever the connecting itself showed or sent is left out: the boxes are cleared and the
    // request count is noted, so Bodies returns later requests only.
    boxes.clear();
    captions.clear();
    answers.clear();
    seen_ = peer->RequestCount();
  }
  void OpenEditor(std::function<void(TFormROR&)> steps) { ::OpenEditor(*form, modal, std::move(steps)); }
  void NextInput(const char* text, QString* shown = nullptr) { ::NextInput(modal, text, shown); }
  // Read-only register i as the controller's program memory holds it, and
  // its live register R(5000 + i).
  uint16_t ControllerROR(int i) { return writes->Word(PLC->ProjectMem->GetRORHead() + 2u * unsigned(i)); }
  // CPU codes from 1024 up keep the register under '>' and lower ones under 'R'. The tests that
  // fill registers directly have to use the same letter.
  uint16_t Register(int i) { return registers->Word(PLC->CPUType() >= 1024 ? '>' : 'R', unsigned(5000 + i)); }
  std::vector<std::string> Bodies() { return peer->BodiesSince(seen_); }

  // The declaration order matters: members are built in this order, registers needs controller,
  // and writes needs both.
  std::shared_ptr<peer::FakeController> controller = std::make_shared<peer::FakeController>();
  std::shared_ptr<peer::RegisterController> registers =
      std::make_shared<peer::RegisterController>(controller);
  std::shared_ptr<program_peer::ProgramWrites> writes =
      std::make_shared<program_peer::ProgramWrites>(controller, registers);
  ModalSteps modal;
  std::vector<QString> boxes, captions;
  std::deque<QMessageBox::StandardButton> answers;

 private:
  TMsgBoxAnswer previous_;
  size_t seen_ = 0;
};

// A value edit has three targets: the image, the controller's read-only area and the live
// register. They change together or, when the user answers No to stopping a running controller,
// not at all. CPU code 1100 takes the write while running, without the question.
TEST_F(ROREditorOnline, AValueReachesTheControllersReadOnlyAreaAndItsRegister) {
  struct Row {
    const char* name;
    uint16_t os, cpu;
    bool running;
    QMessageBox::StandardButton answer;
    bool asked, written;
  };
  const Row rows[] = {
      {"older, stopped", 0x300, 0x300, false, QMessageBox::Yes, false, true},
      {"older, running, No", 0x300, 0x300, true, QMessageBox::No, true, false},
      {"older, running, Yes", 0x300, 0x300, true, QMessageBox::Yes, true, true},
      {"1100 takes it running", 0x450, 1100, true, QMessageBox::Yes, false, true},
      {"1280, running, Yes", 0x500, 1280, true, QMessageBox::Yes, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(Online(r.os, r.cpu, r.running));
    StoreImage({0});
    OpenEditor([&](TFormROR& e) {
      // Queued once the editor is open. In the rows where no question is expected the answer is
      // simply left over.
      answers = {r.answer};
      NextInput("9");
      DoubleClick(e, 0, 2);
    });
    const std::vector<std::string> sent = Bodies();
    if (r.asked) {
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes[0], QString::fromUtf8("PLC执行中,请停机写入?"));
      EXPECT_EQ(captions[0], QString::fromUtf8("I/O组态"));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    // The request is compared as a whole string. It must go out exactly once when the question was
    // answered Yes, and not at all in the other rows.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "1A0"), r.asked && r.written ? 1 : 0) << "stopped";
    EXPECT_EQ(ImageWords(1)[0], r.written ? 9 : 0);
    // 0xFFFF is the fill of the program memory, so it shows that the area was never written.
    EXPECT_EQ(ControllerROR(0), r.written ? 9 : 0xFFFF);
    EXPECT_EQ(Register(0), r.written ? 9 : 0);
    EXPECT_EQ(form->Modified, r.written);
  }
}

TEST_F(ROREditorOnline, ReadingBackShowsTheDifferencesAndCopyingWritesTheReadOnlyArea) {
  ASSERT_NO_FATAL_FAILURE(Online(0x450, 1100, false));
  StoreImage({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The registers equal the image except for 3 and 7, which hold 103 and 107.
  for (int i = 0; i < 10; ++i)
    registers->SetWord('>', unsigned(5000 + i), uint16_t(i == 3 || i == 7 ? 100 + i : i));
  OpenEditor([this](TFormROR& e) {
    ASSERT_TRUE(e.ToolButtonReadPLC->isEnabled());
    Click(e.ToolButtonReadPLC);
    // The compare column shows a register's value only where it differs from the data column;
    // equal rows stay empty.
    for (int r = 0; r < 10; ++r) EXPECT_EQ(Cell(e, r, 5), r == 3 ? "103" : r == 7 ? "107" : "") << r;

    // The registers into the ROR: the image and the controller's read-only area.
    Click(e.ToolButtonRegToROR);
    EXPECT_EQ(ImageWords(10), (Words{0, 1, 2, 103, 4, 5, 6, 107, 8, 9}));
    // The whole area is checked, as the memory began as 0xFF: the eight words that didn't change
    // must have been sent too.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ControllerROR(i), ImageWords(10)[size_t(i)]) << i;
    EXPECT_EQ(Cell(e, 3, 5), "");
    EXPECT_TRUE(PLC->FlashPending[3]);

    // And the values into the controller's registers, not its read-only area.
    StoreImage({42});
    // The image was changed behind the open editor's back; activating the form makes it take in
    // the 42 before the write.
    e.FormActivate();
    Click(e.ToolButtonWritePLCReg);
    EXPECT_EQ(Register(0), 42);
    // The area still holds the 0 from the copy above, so the 42 went into the live register alone.
    EXPECT_EQ(ControllerROR(0), 0);
  });
}

TEST_F(ROREditorOnline, ARefusedRegisterWriteKeepsTheDifferenceShown) {
  ASSERT_NO_FATAL_FAILURE(Online(0x450, 1100, false));
  StoreImage({77});
  for (int i = 0; i < 10; ++i) registers->SetWord('>', unsigned(5000 + i), 5);
  // The fault hits requests that begin with this prefix, so reading the registers still works and
  // fills the compare column first.
  registers->faultPrefix = "17010A";
  registers->faultDigit = 2;  // an invalid value
  OpenEditor([this](TFormROR& e) {
    Click(e.ToolButtonReadPLC);
    ASSERT_EQ(Cell(e, 0, 5), "5");
    Click(e.ToolButtonWritePLCReg);
    EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("不合法数值")});
    EXPECT_EQ(Register(0), 5);
    EXPECT_EQ(Cell(e, 0, 5), "5") << "the controller still differs";
    // With QUILLON_SHOT_DIR set, the screen is saved to be looked at.
    if (const char* dir = std::getenv("QUILLON_SHOT_DIR")) {
      e.move(40, 40);
      QTest::qWait(500);
      QGuiApplication::primaryScreen()->grabWindow(0).save(QString("%1/ror-refused-write.png").arg(dir));
    }
  });
}

// A write the controller refuses with error digit 1, which the link drops
// without a word, is told by the editor; the project keeps the values given.
// A refusal the link told already (a warning digit, a time-out) gets no
// second box.
TEST_F(ROREditorOnline, ARefusedWriteIsToldOnceAndTheProjectKeepsTheValues) {
  const QString kNotTaken = QString::fromUtf8("PLC未接受写入的数值!");
  const QString kNoAnswer = QString::fromUtf8("联机发生错误*,是否继续尝试联机?");
  enum class Command { ValueEdit, RegToROR, WritePLCReg };
  // One row per way of writing: the edit and the copy into the ROR are refused on one request
  // prefix, the write to the live registers on another.
  struct Row {
    const char* name;
    Command command;
    const char* refused;  // the request the controller refuses or leaves unanswered
    int digit;            // 0: no answer at all (4304 answered No)
    std::vector<QString> boxes;
  };
  const Row rows[] = {
      {"a value edit, digit 1", Command::ValueEdit, "0F", 1, {kNotTaken}},
      {"ROR<-缓存器, digit 1", Command::RegToROR, "0F", 1, {kNotTaken}},
      {"ROR->PLC缓存器, digit 1", Command::WritePLCReg, "17010A", 1, {kNotTaken}},
      {"a value edit, an invalid value", Command::ValueEdit, "0F", 2, {QString::fromUtf8("不合法数值")}},
      {"a value edit, no answer",
       Command::ValueEdit,
       "0F",
       0,
       {kNoAnswer, QString::fromUtf8("联机发生错误或取消联机动作!")}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(Online(0x450, 1100, false));
    StoreImage({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 10; ++i) registers->SetWord('>', unsigned(5000 + i), 4);
    {
      std::lock_guard<std::mutex> lock(registers->mutex);
      // Refusing and staying silent exclude each other: digit 0 selects silence, any other digit a
      // refusal. Both are set in every row, so nothing carries over from the row before.
      registers->faultPrefix = r.digit != 0 ? r.refused : "";
      registers->faultDigit = r.digit;
      registers->silentPrefix = r.digit == 0 ? r.refused : "";
      registers->silentLeft = r.digit == 0 ? 1000 : 0;
    }
    answers = {QMessageBox::No};
    // The setting is put back after the editor closes. An ASSERT inside the steps leaves only the
    // steps, so the restore below still runs.
    const int retry = PLC->Retry;
    PLC->Retry = 2;  // the time-out of a waited request: 2 s
    OpenEditor([&](TFormROR& e) {
      if (r.command == Command::ValueEdit) {
        NextInput("9");
        DoubleClick(e, 0, 2);
      } else if (r.command == Command::RegToROR) {
        Click(e.ToolButtonReadPLC);
        // The fault is on the write request, so the read before it has to pass without a box;
        // otherwise the final comparison would count a box of the wrong step.
        ASSERT_TRUE(boxes.empty());
        Click(e.ToolButtonRegToROR);
      } else {
        Click(e.ToolButtonReadPLC);
        ASSERT_EQ(Cell(e, 0, 5), "4");
        Click(e.ToolButtonWritePLCReg);
        EXPECT_EQ(Cell(e, 0, 5), "4") << "the register shown as it is";
      }
    });
    PLC->Retry = retry;
    EXPECT_EQ(boxes, r.boxes);
    if (r.boxes[0] == kNotTaken) EXPECT_EQ(captions[0], QString::fromUtf8("通讯指令"));
    // What the image must hold although the controller refused: the typed 9, the 4 copied from the
    // register, or the stored 0, since writing to the live registers doesn't touch the project.
    // The modified flag follows the same split.
    const uint16_t given = r.command == Command::ValueEdit ? 9 : r.command == Command::RegToROR ? 4 : 0;
    EXPECT_EQ(ImageWords(1)[0], given) << "the project keeps the value";
    EXPECT_EQ(form->Modified, r.command != Command::WritePLCReg);
    EXPECT_EQ(Register(0), 4) << "the controller's register as it was";
  }
}

// A read-back that fails (refused, unanswered, or not sent to an older
// controller that cannot take it) leaves the register column as it was and
// says so; "ROR<-缓存器" then copies what the column shows.
TEST_F(ROREditorOnline, AFailedReadBackKeepsTheRegisterColumn) {
  const QString kReadFailed = QString::fromUtf8("读回PLC缓存器失败!");
  struct Row {
    const char* name;
    uint16_t os, cpu;
    int digit;  // -1: no answer (4304 answered No); with an older CPU nothing is sent
    std::vector<QString> boxes;
  };
  const Row rows[] = {
      {"refused with digit 1", 0x450, 1100, 1, {kReadFailed}},
      {"unanswered, No",
       0x450,
       1100,
       -1,
       {QString::fromUtf8("联机发生错误*,是否继续尝试联机?"), kReadFailed}},
      {"an older CPU that cannot read", 0x300, 0x300, 0, {kReadFailed}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(Online(r.os, r.cpu, false));
    StoreImage({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The register values the program knows: shown when the editor opens.
    Words known(10);
    for (int i = 0; i < 10; ++i) known[size_t(i)] = uint16_t(100 + i);
    std::vector<uint8_t> bytes;
    // The block takes bytes, the low byte of each word first.
    for (uint16_t w : known) bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
    ASSERT_TRUE(PLC->SetValueBlock("R5000", bytes.data(), int32_t(bytes.size())));
    // The controller holds 7 everywhere while the program knows 100 to 109, so a read that got
    // through after all would show as 7.
    for (int i = 0; i < 10; ++i) registers->SetWord(r.cpu >= 1024 ? '>' : 'R', unsigned(5000 + i), 7);
    {
      std::lock_guard<std::mutex> lock(registers->mutex);
      registers->faultPrefix = r.digit > 0 ? "1501" : "";
      registers->faultDigit = r.digit;
      registers->silentPrefix = r.digit < 0 ? "1501" : "";
      registers->silentLeft = r.digit < 0 ? 1000 : 0;
    }
    answers = {QMessageBox::No};
    const int retry = PLC->Retry;
    PLC->Retry = 2;
    OpenEditor([&](TFormROR& e) {
      ASSERT_EQ(Cell(e, 3, 5), "103");
      ASSERT_TRUE(e.ToolButtonReadPLC->isEnabled());
      Click(e.ToolButtonReadPLC);
      EXPECT_EQ(boxes, r.boxes);
      if (!boxes.empty()) EXPECT_EQ(captions.back(), QString::fromUtf8("只读缓存器"));
      // The image holds 0 to 9, so all ten known values differ from it and are visible; a row that
      // went empty or changed would be noticed.
      for (int row = 0; row < 10; ++row) EXPECT_EQ(Cell(e, row, 5), QString::number(100 + row)) << row;
      ASSERT_TRUE(e.ToolButtonRegToROR->isEnabled());
      Click(e.ToolButtonRegToROR);
    });
    PLC->Retry = retry;
    EXPECT_EQ(ImageWords(10), known) << "the values shown before the read";
    // After an unanswered read the link may be gone, and then the copy can reach the image only,
    // so the controller is checked just while connected.
    if (PLC->Connected()) EXPECT_EQ(ControllerROR(3), 103) << "and the controller's read-only area";
  }
}

TEST_F(ROREditorOnline, RestoringAnOlderControllersValuesAsksOnlyAfterAChange) {
  ASSERT_NO_FATAL_FAILURE(Online(0x300, 0x300, false));
  StoreImage({5, 6, 7});
  // All ten words are kept, also those StoreImage didn't set, because restoring is compared over
  // the full count.
  const Words before = ImageWords(10);
  OpenEditor([&](TFormROR& e) {
    // Before any change, restoring neither asks nor sends a request.
    Click(e.ToolButtonBack);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Bodies().empty());

    QString shown;
    // A negative constant is stored as its 16-bit pattern: -2 is 65536 - 2 = 0xFFFE in the image,
    // the area and the register, while the cell still shows -2. The dialog had opened with the old
    // value, 6.
    NextInput("-2", &shown);
    DoubleClick(e, 1, 2);
    EXPECT_EQ(shown, "6");
    EXPECT_EQ(Cell(e, 1, 2), "-2");
    EXPECT_EQ(ImageWords(3), (Words{5, 0xFFFE, 7}));
    EXPECT_EQ(ControllerROR(1), 0xFFFE);
    EXPECT_EQ(Register(1), 0xFFFE);
    EXPECT_TRUE(PLC->FlashPending[3]);

    answers = {QMessageBox::Yes};
    Click(e.ToolButtonBack);
    EXPECT_EQ(boxes, std::vector<QString>{QString::fromUtf8("回复ROR旧值?")});
    EXPECT_EQ(captions[0], QString::fromUtf8("只读缓存器"));
    // Restoring goes back to the words from when the editor opened, in the image and in the
    // controller's area alike.
    EXPECT_EQ(ImageWords(10), before);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ControllerROR(i), before[size_t(i)]) << i;
    EXPECT_EQ(Cell(e, 1, 2), "6");

    // Not a constant: nothing.
    NextInput("R7");
    // A register name is not accepted as a value; the image keeps the restored 5.
    DoubleClick(e, 0, 2);
    EXPECT_EQ(ImageWords(1), (Words{5}));
  });
}

}  // namespace
