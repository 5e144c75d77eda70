// Program blocks through the real main form: a block selected in an editor
// window goes out enciphered from the Export submenu and comes back locked
// at another cursor from the Import submenu after the whole file passed its
// check; blocks close and open from the Edit menu with their password.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <deque>

#include "editor/dialogs/TFormPasswordE.h"
#include "frame/core/NetworkFiles.h"
#include "model/NetText.h"
#include "platform/AtomicFile.h"
#include "support/NetworkFileFixture.h"

using namespace edit_test;
using namespace frame_test;
using command_test::Text;

namespace {

// Two 7-bit label characters in one word.
constexpr uint16_t Chars(char a, char b) { return uint16_t((a << 7) | b); }
// A lone label network "LOOP1" (8 bytes), and a network that opens with the
// system vector's label "HSC0I" and goes on with code.
const NetCode kLoopLabel = Code({0xEF00 | 'L', Chars('O', 'O'), Chars('P', '1'), 0});
const NetCode kVectorLabelNet = Code({0xEF00 | 'H', Chars('S', 'C'), Chars('0', 'I'), 0, 0x4000, 0xC100});
// RTS, which takes no contact.
const NetCode kReturn = Code({0xF48E});

class ProgramBlockCommands : public NetworkFileTest {
 protected:
  void SetUp() override {
    NetworkFileTest::SetUp();
    path = dir.filePath("block.lbk");
  }
  // The block password dialog types the next of passwords (null: Cancel).
  int Answer(QDialog& d) override {
    if (&d != FormPasswordE) return NetworkFileTest::Answer(d);
    dialogs << d.objectName();
    if (passwords.empty()) return QDialog::Rejected;
    const QString typed = passwords.front();
    passwords.pop_front();
    if (typed.isNull()) return QDialog::Rejected;
    QTest::keyClicks(FormPasswordE->Edit1, typed);
    return QDialog::Accepted;
  }
  QMenu* EditMenu() const { return form->findChild<QMenu*>("MMEdit"); }
  void Export() { Run(form->MMExport, form->ActionExportProgBlock); }
  void Import() { Run(form->MMImport, form->ActionImportProgBlock); }
  // A block file of these records, their code enciphered by their tags.
  void WriteBlockFile(std::vector<TNetFileEntry> nets) {
    for (TNetFileEntry& n : nets)
      if (IsBlockNetTag(n.Tag)) {
        TCryptLib cipher = MakeBlockCipher(n.Tag, form->BlockRuntimeKey(n.Tag == rtBlockNetKey1 ? 1 : 2));
        EncipherBlockCode(cipher, n.Code);
      }
    const Bytes bytes = BuildNetworkFile(TTagFileHeader{}, nets);
    ASSERT_TRUE(WriteFileAtomic(path.toStdString(), bytes.data(), bytes.size()));
  }
  std::vector<Bytes> Codes(const TTvSection& unit, size_t from, size_t count) const {
    std::vector<Bytes> codes;
    for (size_t i = from; i < from + count && i < unit.Nets.size(); ++i)
      codes.push_back(CodeOf(*unit.Nets[i]));
    return codes;
  }
  std::vector<bool> Locked(const TTvSection& unit, size_t count) const {
    std::vector<bool> locked;
    for (size_t i = 0; i < count && i < unit.Nets.size(); ++i) locked.push_back(unit.Nets[i]->Locked);
    return locked;
  }
  QString WorkCopy() const { return ProgramDir() + "/TempB.qxm"; }

  std::deque<QString> passwords;  // typed into the block password dialog in turn; null: Cancel
};

TEST_F(ProgramBlockCommands, ABlockGoesOutEncipheredAndComesBackLockedAtTheCursor) {
  const std::vector<NetCode> block = {TextNet("BLOCKS:"), TextNet("PSW:Ab1"), Step(1), TextNet("BLOCKE:")};
  Program({Plain(), block[0], block[1], block[2], block[3], Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 1);
  SelectKeys(window, 1, 4);

  Export();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("完成汇出动作!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇出"));
  EXPECT_EQ(dialogs, QStringList{"SaveDialogLBK"});
  EXPECT_EQ(folders, QStringList{QDir(ProgramDir()).absolutePath()});

  // Last first, each record of the kind-2 key, its code enciphered to its own length.
  const Bytes bytes = FileBytes();
  TNetFileRead read = ReadNetworkFile(bytes.data(), bytes.size(), TNetFileKind::Blocks);
  ASSERT_TRUE(read.Ended);
  ASSERT_EQ(read.Nets.size(), 4u);
  const AnsiString key = PLC->GetCryptKeyPart1(2) + PLC->GetCryptKeyPart2(2) + PLC->GetCryptKeyPart3(2);
  ASSERT_EQ(key.size(), 12u);
  for (size_t i = 0; i < 4; ++i) {
    TNetFileEntry& n = read.Nets[i];
    EXPECT_EQ(n.Tag, rtBlockNetKey2);
    EXPECT_NE(n.Code, block[3 - i]) << "enciphered";
    TCryptLib cipher = MakeBlockCipher(n.Tag, key);
    DecipherBlockCode(cipher, n.Code);
    EXPECT_EQ(n.Code, block[3 - i]) << i;
  }

  // In again before the last network, while connected.
  boxes.clear();
  dialogs.clear();
  Edit().SelectNets(-1, -1);
  Edit().SetNetSelectMode(false);
  window.GotoNet(5, 0, 0);
  words.connected = true;
  Import();
  ASSERT_EQ(boxes.size(), 1u) << "outside a block nothing is asked";
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("完成汇入动作!"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入"));
  EXPECT_EQ(dialogs, QStringList{"OpenDialogLBK"});
  EXPECT_TRUE(QFile::exists(WorkCopy()));
  EXPECT_EQ(Codes(Main(), 5, 5), (std::vector<Bytes>{block[0], block[1], block[2], block[3], Plain()}));
  EXPECT_EQ(Locked(Main(), 10),
            (std::vector<bool>{false, false, false, false, false, true, true, true, true, false}));
  EXPECT_EQ(Main().Nets[5]->BlockPassword, "Ab1");
  // Word 18 went with the mark clear while inserting, set after.
  ASSERT_GE(words.words.size(), 2u);
  EXPECT_EQ(words.words.front(), 18);
  EXPECT_EQ(words.byte19.front() & 0x80, 0);
  EXPECT_EQ(words.words.back(), 18);
  EXPECT_EQ(words.byte19.back() & 0x80, 0x80);
  EXPECT_FALSE(form->BlockImporting);
}

TEST_F(ProgramBlockCommands, TheCheckRefusesTheWholeFileBeforeAnythingIsInserted) {
  struct Case {
    const char* name;
    std::vector<TNetFileEntry> nets;
    QString text, caption;
  };
  const QString later = "Update Quillon Version";
  const Case cases[] = {
      {"LaterRecord", {{rtBlockNetKey2, Plain(), ""}, {0x1013, Plain(), ""}}, later, QString()},
      {"LabelTaken",
       {{rtBlockNetKey2, Plain(), ""}, {rtBlockNetKey2, kLoopLabel, ""}},
       QString::fromUtf8("程序中有LBL:%s将与汇入之LBL名称重复,请先将此LBL删除").replace("%s", "LOOP1"),
       QString::fromUtf8("汇入")},
      {"VectorLabel",
       {{rtBlockNetKey2, kVectorLabelNet, ""}},
       QString::fromUtf8("区块中有LBL:%s为保留字,需在子程序区汇入").replace("%s", "HSC0I"),
       QString::fromUtf8("汇入")},
      {"ReturnInMain",
       {{rtBlockNetKey1, kReturn, ""}},
       QString::fromUtf8("区块中有RTS/RTI,需在子程序区汇入"),
       QString::fromUtf8("程序编辑")},
  };
  Program({Plain(), Plain()}, {Plain()});
  OpenUnit(&Main(), 1);
  // The label LOOP1 defined in the program: a block that brings it.
  WriteBlockFile({{rtBlockNetKey2, kLoopLabel, ""}});
  Import();
  ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8("完成汇入动作!")});
  const int before = CodeNets(Main());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    QFile::remove(WorkCopy());
    WriteBlockFile(c.nets);
    Import();
    ASSERT_EQ(boxes.size(), 2u) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].text, c.text);
    if (!c.caption.isNull()) {
      EXPECT_EQ(boxes[0].caption, c.caption);
    }
    EXPECT_EQ(boxes[1].text, QString::fromUtf8("汇入动作发生错误!"));
    EXPECT_EQ(CodeNets(Main()), before) << "nothing inserted";
    EXPECT_FALSE(QFile::exists(WorkCopy()));
  }
}

TEST_F(ProgramBlockCommands, AReturnPassesInTheSubroutineAreaAndTheFixedKeyIsRead) {
  Program({Plain()}, {Plain(), Plain()});
  OpenUnit(&Sub(), 1);
  // The record of the fixed key: "480317", 5931, 6457, no compression.
  TNetFileEntry fixed{rtBlockNet, kReturn, "back"};
  TCryptLib cipher("480317", 5931, 6457, false);
  EncipherBlockCode(cipher, fixed.Code);
  ASSERT_EQ(fixed.Code.size(), kReturn.size());
  const Bytes bytes = BuildNetworkFile(TTagFileHeader{}, {fixed});
  ASSERT_TRUE(WriteFileAtomic(path.toStdString(), bytes.data(), bytes.size()));

  Import();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("完成汇入动作!"));
  EXPECT_EQ(CodeOf(*Sub().Nets[1]), kReturn);
  EXPECT_EQ(Sub().Nets[1]->Comment, "back");
}

TEST_F(ProgramBlockCommands, ExportTakesOneWholeBlockAndImportAsksInsideOne) {
  Program({Plain(), TextNet("BLOCKS:"), Step(1), TextNet("BLOCKE:"), Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 1);
  SelectKeys(window, 1, 2);  // the start without its end
  Export();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            QString::fromUtf8("不符合区块中第一个起始(BLOCKS:)与最后一个结束(BLOCKE:)指令格式"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("程序编辑"));
  EXPECT_TRUE(dialogs.isEmpty());

  // Inside the block the import asks first; No stops it.
  boxes.clear();
  Edit().SelectNets(-1, -1);
  Edit().SetNetSelectMode(false);
  window.GotoNet(2, 0, 0);
  answers = {QMessageBox::No};
  Import();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("此程序单元往前有(BLOCKS:)与往后有(BLOCKE:)指令格式,\n继续汇入?")
                               .replace("\\n", "\n"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("汇入"));
  EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(ProgramBlockCommands, ABlockClosesFromItsStartAndOpensWithItsExactPassword) {
  Program({Plain(), TextNet("BLOCKS:"), TextNet("PSW:Ab1"), Plain(), TextNet("BLOCKE:"), Plain()});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  window.TvPaintPanel->setFocus();
  EXPECT_FALSE(PLC->CursorBlockStart);
  form->ActionProgBlockCloseExecute();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("光标位置需在区块中第一个起始(BLOCKS:)指令"));

  // On the start network the close command is offered; an undo of an edit
  // inside the block goes with the closing.
  window.GotoNet(3, 0, 0);
  form->NetShapeExecute(5);
  ASSERT_TRUE(PLC->UndoAvailable);
  window.GotoNet(1, 0, 0);
  EXPECT_TRUE(PLC->CursorBlockStart);
  EXPECT_FALSE(PLC->CursorBlockLocked);
  emit EditMenu()->aboutToShow();
  EXPECT_FALSE(form->ActionProgBlockOpen->isEnabled());
  Run(EditMenu(), form->ActionProgBlockClose);
  EXPECT_EQ(Locked(Main(), 6), (std::vector<bool>{false, true, true, true, true, false}));
  EXPECT_TRUE(PLC->CursorBlockLocked);
  EXPECT_FALSE(PLC->UndoAvailable);
  emit EditMenu()->aboutToShow();
  EXPECT_FALSE(form->ActionProgBlockClose->isEnabled());

  // Cancel keeps it closed; a password in other letter case is wrong and
  // the dialog comes again.
  boxes.clear();
  passwords = {QString()};
  Run(EditMenu(), form->ActionProgBlockOpen);
  EXPECT_TRUE(Main().Nets[2]->Locked);
  passwords = {"ab1", "Ab1"};
  Run(EditMenu(), form->ActionProgBlockOpen);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString::fromUtf8("区块密码错误"));
  EXPECT_EQ(boxes[0].caption, QString::fromUtf8("区块密码"));
  EXPECT_EQ(dialogs.count("FormPasswordE"), 3);
  EXPECT_EQ(Locked(Main(), 6), std::vector<bool>(6, false));
  EXPECT_FALSE(PLC->CursorBlockLocked);
}

TEST_F(ProgramBlockCommands, PasswordsThatNeverOpenOrNeedNoDialog) {
  struct Case {
    const char* name;
    std::vector<NetCode> nets;
    bool opens;
    int text;  // 0: no box
  };
  const Case cases[] = {
      {"Close", {TextNet("BLOCKS:"), TextNet("PSW:CLOSE1"), Plain(), TextNet("BLOCKE:")}, false, 1217},
      {"NoPassword", {TextNet("BLOCKS:"), Plain(), TextNet("BLOCKE:")}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    dialogs.clear();
    Program(c.nets);
    PLC->LockMainBlocks(PLC->ProjectMem->GetLadderHead(), true, true);
    TFormLadderEdit& window = OpenUnit(&Main(), 0);
    window.TvPaintPanel->setFocus();
    form->ActionProgBlockOpenExecute();
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(Main().Nets[1]->Locked, !c.opens);
    if (c.text != 0) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, Text(c.text));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    form->SectionList().CloseAll();
  }
}

TEST_F(ProgramBlockCommands, ASectDirectiveInsideAsksBeforeClosing) {
  Program({TextNet("BLOCKS:"), TextNet("SECT:PART2"), Plain(), TextNet("BLOCKE:")});
  TFormLadderEdit& window = OpenUnit(&Main(), 0);
  window.TvPaintPanel->setFocus();
  answers = {QMessageBox::No};
  form->ActionProgBlockCloseExecute();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            QString::fromUtf8("有指令(SECT:)在区块(BLOCKS:~BLOCKE:)封锁中无作用,是否执行封锁?"));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  EXPECT_FALSE(Main().Nets[0]->Locked);
  answers = {QMessageBox::Yes};
  form->ActionProgBlockCloseExecute();
  EXPECT_TRUE(Main().Nets[2]->Locked);
}

}  // namespace
