// What opening and saving a project take from the program model on a real
// main form: comments kept in the program come back from its image, locked
// blocks refuse saving, a save under the proposed name stamps the next file
// version, a program of another series is reported, stored values reach the
// element table and read-only registers beyond their size are offered for
// correction.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <cstring>

#include "frame/core/ImageRecords.h"
#include "model/OperandHelpers.h"
#include "model/TTvPLC.h"
#include "support/ProgramNets.h"
#include "support/ProjectFileBytes.h"
#include "support/ProjectFormFixture.h"
#include "tables/core/TTableInf.h"
#include "tvutil/OperandRef.h"

namespace {

using namespace frame_test;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Reads one element's value by its reference. The && keeps an unparsed type and number from being
// used; on failure the test is marked failed and cell 0 is read.
uint16_t Cell(const char* ref) {
  unsigned char type;
  uint32_t number;
  uint16_t addr = 0;
  EXPECT_TRUE(StrToType(ref, type, number) && TypeToElementAddr(addr, type, number)) << ref;
  return PLC->ElementStatusTable[addr];
}

class ProjectChecks : public ProjectFormTest {
 protected:
  // Saves the open project to a file of that name and closes it unasked.
  QString SaveAndClose(const char* name) {
    // Clearing Modified lets CloseProject finish without its save question, and clearing Boxes
    // leaves the caller only the messages of its own later steps.
    const QString path = TempPath(name);
    EXPECT_TRUE(Form->SaveProjectTo(Local(path)));
    Form->Modified = false;
    EXPECT_TRUE(Form->CloseProject());
    Boxes.clear();
    return path;
  }
  // Built anew on each call, because the name follows the form's current AutoSaveIndex.
  QString AutoSaveCopy() const { return ProgramDir() + QString("/Temp%1.qxm").arg(Form->AutoSaveIndex); }
};

TEST_F(ProjectChecks, CommentsKeptInTheProgramComeBackFromItsImage) {
  NewProject("P1");
  TTvPLC& plc = *PLC;
  plc.DocFlagTable[256] = 1;  // Y0's comment stays in the project
  ASSERT_TRUE(plc.SetDoc("X0", "Start", "the green button"));
  ASSERT_TRUE(plc.SetDoc("Y0", "Lamp", ""));
  EXPECT_GT(plc.ProjectMem->GetDocUsed(), 0) << "X0's entry went into the comment area";
  // The saved bytes serve as the source of a second file that differs only in the dropped record,
  // so a difference after loading comes from that record alone.
  const Bytes saved = ReadFile(SaveAndClose("docs.qxl"));

  // Without its 0x1003 record the program still brings X0's comment, but not
  // the description, which only the project file keeps.
  WriteFile(TempPath("nodesc.qxl"), Rebuilt(saved, [](const Record& r) { return r.tag != rtDocInProgram; }));
  for (const char* file : {"docs.qxl", "nodesc.qxl"}) {
    ASSERT_TRUE(Form->LoadProject(Local(TempPath(file)))) << file;
    EXPECT_TRUE(Boxes.isEmpty()) << file << ": " << Boxes.join("|").toStdString();
    const TvDocInf* x0 = plc.FindDoc("X0");
    ASSERT_NE(x0, nullptr) << file;
    EXPECT_EQ(x0->Comment, "Start") << file;
    // The description is expected from docs.qxl only, while both comments must come back from
    // either file.
    EXPECT_EQ(x0->Description, std::string(file) == "docs.qxl" ? "the green button" : "") << file;
    const TvDocInf* y0 = plc.FindDoc("Y0");
    ASSERT_NE(y0, nullptr) << file;
    EXPECT_EQ(y0->Comment, "Lamp") << file;
    ASSERT_TRUE(Form->CloseProject());
  }
}

TEST_F(ProjectChecks, LockedSaveClosingBlockRefusesEverySave) {
  NewProject("P1");
  // The fourth network lies outside the block and shows that locking stops at BLOCKE.
  ASSERT_TRUE(LayNets({TextNet("BLOCKS:"), TextNet("LADSAVE:CLOSE"), TextNet("BLOCKE:"), Plain()}));
  // This save succeeds because the block is still open; the refusal needs LADSAVE:CLOSE inside a
  // locked block, and loading is what locks it.
  const QString path = SaveAndClose("closed.qxl");
  const Bytes before = ReadFile(path);

  ASSERT_TRUE(Form->LoadProject(Local(path)));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  const TTvSection& unit = *PLC->MainSections.Objects(0);
  ASSERT_GE(unit.Nets.size(), 4u);
  EXPECT_TRUE(unit.Nets[0]->Locked && unit.Nets[1]->Locked && unit.Nets[2]->Locked)
      << "the block is locked on load";
  EXPECT_FALSE(unit.Nets[3]->Locked);
  EXPECT_FALSE(QFile::exists(AutoSaveCopy())) << "nor does the auto-save copy it";

  const QString refused =
      Text("有区块(BLOCKS:~BLOCKE:)封锁中存有保留字LADSAVE:CLOSE(程序无法存盘),请先解除封锁状态");
  Form->SetModified(true, '2');
  // Save As would write to this new path, so its absence afterwards shows that the refusal comes
  // before a file is created.
  FilePath = TempPath("other.qxl");
  Form->ActionSaveExecute();
  Form->ActionSaveAsToFileExecute();
  EXPECT_EQ(Boxes, (QStringList{refused, refused}));
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_FALSE(QFile::exists(FilePath));
  Form->TimerAutoSaveTimer();
  EXPECT_FALSE(QFile::exists(AutoSaveCopy()));

  // Closing asks to save, refuses the save and keeps the project.
  Boxes.clear();
  // Yes leads into the refused save, so CloseProject returns false and the project stays open
  // instead of losing its changes.
  Answer = QMessageBox::Yes;
  EXPECT_FALSE(Form->CloseProject());
  EXPECT_EQ(Boxes, (QStringList{Text("资料已变更! 是否要存盘?"), refused}));
  EXPECT_EQ(Form->LinkState, 1);

  // Unlocked, the program saves again.
  PLC->LockMainBlocks(PLC->ProjectMem->GetProgramStart(), true, false);
  Boxes.clear();
  Form->ActionSaveExecute();
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_FALSE(Form->Modified);
}

TEST_F(ProjectChecks, SavingUnderTheProposedNameStampsTheNextFileVersion) {
  NewProject("P1");
  ASSERT_TRUE(LayNets({TextNet("FILENAME:MOTOR:"), TextNet("FILEVER:07:"), Plain()}));
  // The network's byte offset in the image, taken once: the stamp replaces two digits by two
  // digits, so the network does not move between the saves.
  const uint16_t start = PLC->MainSections.Objects(0)->Nets[1]->Start;
  // The version digits lie 12 and 13 bytes after the network's start.
  auto digitsIn = [start](const Bytes& image) {
    return std::string(image.begin() + start + 12, image.begin() + start + 14);
  };
  // Puts the program image together from a saved file: the two pieces are joined in file order
  // without the first 4 bytes of each record, the 2-byte check word at the end is cut off, and the
  // remaining 65792 bytes are unmasked in place.
  auto fileImage = [](const QString& path) {
    Bytes image;
    for (const Record& r : Records(ReadFile(path)))
      if (r.tag == rtImage40A || r.tag == rtImage40B)
        image.insert(image.end(), r.bytes.begin() + 4, r.bytes.end());
    EXPECT_EQ(image.size(), 65792u + 2) << "both pieces and the check word";
    image.resize(65792);
    UnmaskImage64(image.data());
    return image;
  };

  // Another name: nothing is stamped.
  FilePath = TempPath("motor.qxl");
  Form->ActionSaveAsToFileExecute();
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_EQ(digitsIn(fileImage(FilePath)), "07");

  // The proposed name joins the FILENAME text and the next version: 07 becomes 8, without a
  // leading zero in the file name but stamped as the two digits "08".
  FilePath = TempPath("MOTOR-8.qxl");
  Form->ActionSaveAsToFileExecute();
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_EQ(digitsIn(fileImage(FilePath)), "08");
  // "FILEVER:" fills text positions 0 to 7, so the digits are at 8 and 9, and the last one changes
  // from 7 to 8.
  EXPECT_EQ(PLC->MainSections.Objects(0)->Nets[1]->Rows[0].text[9], '8')
      << "the network shows the new version";
  EXPECT_EQ(QString::fromStdString(Form->ProjectFile), FilePath);
}

TEST_F(ProjectChecks, ProgramOfAnotherSeriesIsReported) {
  NewProject("P1");
  // Contents of the 0x500 family in a project of the 0x400 family.
  PLC->ProjectMem->ConvertToLayout500();
  const QString report = Text("程序内容为Jqz系列,项目PLC为Vks系列");
  // Saving shows the longer text, which adds how to change the project's type; loading shows only
  // the first line.
  const QString howTo =
      Text("程序内容为Jqz系列,项目PLC为Vks系列\n脱机下,改变项目PLC型号-->程序内容Jqz系列-->项目PLC型号");
  FilePath = TempPath("never.qxl");
  Form->ActionSaveExecute();
  Form->ActionSaveAsToFileExecute();
  EXPECT_EQ(Boxes, (QStringList{howTo, howTo}));
  EXPECT_FALSE(QFile::exists(FilePath));
  Form->DebugMode = true;
  Form->TimerAutoSaveTimer();
  EXPECT_EQ(Form->StatusPanels[11]->text(), "Sx") << "no auto-save copy of such a program";
  EXPECT_FALSE(QFile::exists(AutoSaveCopy()));

  // Such a file opens, with the report.
  const QString path = SaveAndClose("series.qxl");
  ASSERT_TRUE(Form->LoadProject(Local(path)));
  EXPECT_EQ(Boxes, QStringList{report});
  EXPECT_EQ(Form->LinkState, 1);
}

TEST_F(ProjectChecks, StoredValuesReachTheElementTable) {
  NewProject("P1");
  TTvStatusPage* page = Form->StatusPageForm().Pages.AddPage("Page1");
  ASSERT_NE(page, nullptr);
  TTvStatusItem* item = page->AddItem("R100", 0, 0);
  ASSERT_NE(item, nullptr);
  // Status page values are stored as text: "1234" must arrive as the number 1234 in a register,
  // and "ON" as 1 in a bit.
  item->ValueText = "1234";
  TTvStatusItem* bit = page->AddItem("M5", 0, 1);
  ASSERT_NE(bit, nullptr);
  bit->ValueText = "ON";
  TTableInf* table = Form->Tables.NewTable(tfNoDialog, ttUReg, "T1", "R200");
  ASSERT_NE(table, nullptr);
  // Two words from R200 on fill R200 and R201.
  StoreRecordWords(table->Data, {0x1111, 0x2222});
  const QString path = SaveAndClose("values.qxl");
  // With the table back at 0, the values found after loading can only have come from the file.
  EXPECT_EQ(Cell("R100"), 0) << "closing cleared the table";

  ASSERT_TRUE(Form->LoadProject(Local(path)));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join("|").toStdString();
  EXPECT_EQ(Cell("R100"), 1234);
  EXPECT_EQ(Cell("M5"), 1);
  EXPECT_EQ(Cell("R200"), 0x1111);
  EXPECT_EQ(Cell("R201"), 0x2222);
}

TEST_F(ProjectChecks, ReadOnlyRegistersBeyondTheirSizeAreOfferedForCorrection) {
  NewProject("P1");
  TPLCMem& m = *PLC->ProjectMem;
  m.SetRORSize(4);
  // Each register takes two bytes, so ten registers past the head is 20 bytes on, well beyond the
  // size of 4 set above.
  const uint32_t beyond = m.GetRORHead() + 2 * 10;  // R5010
  m.Image[beyond] = 0x12;
  // The byte was written straight into the image, so the checksums have to be brought up to date
  // before saving.
  m.UpdateChecksums(false);
  const QString path = SaveAndClose("ror.qxl");
  const QString question = Text("请确定是否校正只读缓存器资料");
  struct Case {
    QMessageBox::StandardButton answer;
    uint8_t left;
    bool modified;
  };
  // Both rounds load the same file. No keeps 0x12 and leaves the project unmodified; Yes
  // overwrites the byte with 0xFF and marks the project as modified. The read-only size stays 4
  // either way.
  for (const Case& c : {Case{QMessageBox::No, 0x12, false}, Case{QMessageBox::Yes, 0xFF, true}}) {
    Boxes.clear();
    Answer = c.answer;
    ASSERT_TRUE(Form->LoadProject(Local(path)));
    EXPECT_EQ(Boxes, QStringList{question});
    EXPECT_EQ(m.Image[beyond], c.left);
    EXPECT_EQ(Form->Modified, c.modified);
    EXPECT_EQ(m.GetRORSize(), 4);
    // Drops the correction without the save question, so the file keeps its stray byte.
    Form->Modified = false;
    ASSERT_TRUE(Form->CloseProject());
  }
}

}  // namespace
