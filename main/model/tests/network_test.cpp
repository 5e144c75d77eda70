// Networks, program units and the file's unit and comment lists, with the real
// code engine drawing the code.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/TPLCMem.h"
#include "model/TTvFileSectionNet.h"
#include "model/TTvNet.h"
#include "model/TTvSection.h"
#include "quillcore/Quillcore18.h"
#include "support/ProgramImages.h"

namespace {

using model_test::CodeBytes;

class NetworkTest : public testing::Test {
 protected:
  // The engine takes its parameters through a free function and not from the networks, so they are
  // set anew before each test that draws code.
  void SetUp() override { SetLadSysPara(0, 4, 0x4FF, 0); }
};

TEST_F(NetworkTest, NetWithoutCodeIsTheEmptyDrawing) {
  TTvSection section;
  // The section owns the network through a smart pointer; the returned pointer is for use only
  // while the section keeps it.
  TTvNet* net = section.AddNet(nullptr, 600, 0);
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->Start, 600);
  EXPECT_EQ(net->Length, 0);
  // An empty network still carries two bytes in Code, followed by 0xFF. Its length of 0 says that
  // it has no code, so Code must not be read without looking at Length.
  EXPECT_EQ(net->Code[0], 0x5F);
  EXPECT_EQ(net->Code[1], 0xEB);
  EXPECT_EQ(net->Code[2], 0xFF);
  EXPECT_EQ(net->RowCount, 1);
  EXPECT_EQ(net->Rows.size(), 1u);
  EXPECT_TRUE(net->IsEmpty());
  EXPECT_FALSE(net->DecodeError);
  EXPECT_EQ(section.Nets.size(), 1u);
}

TEST_F(NetworkTest, NetWithCodeKeepsItAndItsDrawing) {
  // Code words are stored high byte first, so these three words become the six bytes 40 00 80 01
  // C1 00.
  const std::vector<uint8_t> code = CodeBytes({0x4000, 0x8001, 0xC100});
  TTvSection section;
  TTvNet* net = section.AddNet(code.data(), 512, uint16_t(code.size()));
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->Length, 6);
  EXPECT_EQ(std::memcmp(net->Code, code.data(), 6), 0);
  EXPECT_EQ(net->Code[6], 0xFF) << "bytes past the length are 0xFF";
  EXPECT_FALSE(net->DecodeError);
  EXPECT_FALSE(net->IsEmpty());
  EXPECT_EQ(net->RowCount, 1);
  // The output coil sits in cell 10 of its row, however few contacts come before it.
  EXPECT_EQ(net->Rows[0].cells[10].kind, quillcore::nkCoil);
}

TEST_F(NetworkTest, UndrawableCodeIsKeptWithItsError) {
  const std::vector<uint8_t> code = CodeBytes({0xC100});  // a coil without a contact
  TTvSection section;
  TTvNet* net = section.AddNet(code.data(), 512, 2);
  // A decoding failure does not make AddNet fail. The network joins the section with its bytes
  // intact, so callers must look at DecodeError and not at the pointer.
  ASSERT_NE(net, nullptr);
  EXPECT_TRUE(net->DecodeError);
  EXPECT_EQ(net->Length, 2);
  EXPECT_EQ(net->Code[0], 0xC1);
  EXPECT_EQ(section.Nets.size(), 1u);
}

// The editor is offered only a drawing that writes back as its code: a network whose
// drawing a compile would write in other words (an omission prefix whose length the
// controller steps by) is kept as read with the engine's error 32 and no drawing; one in
// a form the engine makes equal (a contact ORed as LD and ORLD) is drawn.
TEST_F(NetworkTest, CodeWrittenBackOtherwiseIsKeptAsRead) {
  const std::vector<uint8_t> otherwise =
      CodeBytes({0x4000, 0xFCD7, 0x0210, 0xF4F3, 0x4000, 0x4003, 0x4006, 0x6FFC, 0xC100});
  TTvNet net;
  ASSERT_TRUE(net.SetCode(otherwise.data(), 512, uint16_t(otherwise.size())));
  EXPECT_TRUE(net.DecodeError);
  EXPECT_EQ(net.Length, otherwise.size());
  EXPECT_EQ(std::memcmp(net.Code, otherwise.data(), otherwise.size()), 0);
  ASSERT_EQ(net.RowCount, 1);
  int32_t error = 0;
  // The error number lies inside the one row that is kept for an undrawable network. It is copied
  // out by byte offset, which needs no aligned int32_t at that place.
  std::memcpy(&error, reinterpret_cast<const uint8_t*>(&net.Rows[0]) + quillcore::kRowErrorOffset,
              sizeof error);
  EXPECT_EQ(error, 32);

  const std::vector<uint8_t> equal = CodeBytes({0x4000, 0x6001, 0xE400, 0xC100});
  // The same object is filled again, so SetCode must also clear the error that the first code left
  // behind.
  ASSERT_TRUE(net.SetCode(equal.data(), 512, uint16_t(equal.size())));
  EXPECT_FALSE(net.DecodeError);
  EXPECT_EQ(net.RowCount, 2);
  EXPECT_EQ(std::memcmp(net.Code, equal.data(), equal.size()), 0)
      << "the code as read, not as a compile writes it";
}

TEST_F(NetworkTest, CodeLongerThanANetworkIsCut) {
  std::vector<uint8_t> code(300, 0x80);
  TTvNet net;
  // 300 bytes are offered and 256 kept. The cut is not reported: SetCode still returns true, so a
  // caller that cares has to compare the length.
  EXPECT_TRUE(net.SetCode(code.data(), 512, 300));
  EXPECT_EQ(net.Length, 256);
}

TEST_F(NetworkTest, LayCodePlacesNetworksOneAfterAnother) {
  TPLCMem mem;
  mem.Init(16, 0x400);
  TTvSection section;
  const std::vector<uint8_t> six = CodeBytes({0x4000, 0x8001, 0xC100});
  const std::vector<uint8_t> four = CodeBytes({0x4002, 0xC101});
  section.AddNet(six.data(), 0, 6);
  section.AddNet(nullptr, 0, 0);
  section.AddNet(four.data(), 0, 4);
  // The networks were added with offset 0; LayCode assigns the real ones while it writes. The
  // first takes 512 to 517, the empty one adds nothing, and the last takes 518 to 521.
  section.LayCode(mem, 512);
  EXPECT_EQ(section.Start, 512);
  EXPECT_EQ(section.Nets[0]->Start, 512);
  EXPECT_EQ(section.Nets[1]->Start, 518) << "an empty network takes the next code's offset";
  EXPECT_EQ(section.Nets[2]->Start, 518);
  EXPECT_EQ(section.GetCodeLen(), 10);
  EXPECT_EQ(std::memcmp(mem.Image + 512, six.data(), 6), 0);
  EXPECT_EQ(std::memcmp(mem.Image + 518, four.data(), 4), 0);
  EXPECT_EQ(mem.Image[522], 0xFF) << "exactly 10 bytes written";
  EXPECT_EQ(mem.Image[511], 0xFF);
}

TEST_F(NetworkTest, LayCodeNearTheImageEndWritesNothingPastIt) {
  TPLCMem mem;
  mem.Init(16, 0x400);
  TTvSection section;
  const std::vector<uint8_t> six = CodeBytes({0x4000, 0x8001, 0xC100});
  section.AddNet(six.data(), 0, 6);
  section.AddNet(six.data(), 0, 6);
  // Only four bytes fit from 0xFFFC on, so the first network's 40 00 80 01 is written and its last
  // word is left out. The next offset is 0xFFFC + 6 = 0x10002, which is 2 in 16 bits.
  section.LayCode(mem, 0xFFFC);
  EXPECT_EQ(mem.Image[0xFFFC], 0x40);
  EXPECT_EQ(mem.Image[0xFFFF], 0x01);
  EXPECT_EQ(section.Nets[1]->Start, 2) << "the offset wraps as a 16-bit value";
}

TEST_F(NetworkTest, FindNetAtSkipsEmptyNetworks) {
  TPLCMem mem;
  mem.Init(16, 0x400);
  TTvSection section;
  const std::vector<uint8_t> code = CodeBytes({0x4000, 0xC100});
  section.AddNet(code.data(), 0, 4);
  section.AddNet(nullptr, 0, 0);
  section.AddNet(code.data(), 0, 4);
  section.LayCode(mem, 512);
  int index = -1;
  // The empty network and the one after it both start at 516. The search must return the one with
  // code, which covers 516 to 519; 515 is the last byte of the first network and 520 lies past the
  // end.
  EXPECT_EQ(section.FindNetAt(516, index), section.Nets[2].get());
  EXPECT_EQ(index, 2);
  EXPECT_EQ(section.FindNetAt(515, index), section.Nets[0].get());
  EXPECT_EQ(section.FindNetAt(520, index), nullptr);
  EXPECT_EQ(section.GetFirstEmptyNet(), 1);
  EXPECT_EQ(section.CountOwnNets(), 3) << "the empty network between two with code counts";
  section.AddNet(nullptr, 0, 0);
  EXPECT_EQ(section.CountOwnNets(), 3) << "a trailing one does not";
}

TEST(NetworkComment, RowsAreHalfTheLinesRoundedUp) {
  struct Case {
    const char* text;
    uint16_t rows;
  };
  // The rows are (lines + 1) / 2, so three lines take 2 rows and five take 3. A CR LF pair counts
  // as one line break, the same as a lone LF.
  const Case cases[] = {
      {"", 0}, {"one", 1}, {"one\r\ntwo", 1}, {"one\r\ntwo\r\nthree", 2}, {"a\nb\nc\nd\ne", 3}};
  for (const Case& c : cases) {
    TTvNet net;
    net.SetComment(c.text);
    EXPECT_EQ(net.CommentRows, c.rows) << c.text;
    TTvSection section;
    section.SetComment(c.text);
    EXPECT_EQ(section.CommentRows, c.rows) << c.text;
  }
  TTvNet net;
  net.SetComment("x");
  // A row count set by hand must survive setting the same text again, so SetComment recalculates
  // it only when the text changes.
  net.CommentRows = 9;
  net.SetComment("x");
  EXPECT_EQ(net.CommentRows, 9) << "the same text changes nothing";
}

TEST_F(NetworkTest, StepNetworkAnswersItsStepReference) {
  // Steps are numbered from operand 1064, so 1064 + 5 is S5.
  const std::vector<uint8_t> step = CodeBytes({0xFC84, 1064 + 5, 0xC100});
  TTvNet net;
  ASSERT_TRUE(net.SetCode(step.data(), 512, uint16_t(step.size())));
  ASSERT_FALSE(net.DecodeError);
  EXPECT_TRUE(net.IsStepNet());
  EXPECT_FALSE(net.IsStepNetAlt());
  char text[16] = {};
  EXPECT_TRUE(net.GetStepRef(text));
  EXPECT_STREQ(text, "S5");

  const std::vector<uint8_t> plain = CodeBytes({0x4000, 0xC100});
  // The object held a step network before; after the new code neither the step test nor its
  // reference may answer from the old one.
  ASSERT_TRUE(net.SetCode(plain.data(), 512, 4));
  EXPECT_FALSE(net.IsStepNet());
  EXPECT_FALSE(net.GetStepRef(text));
}

TEST_F(NetworkTest, BreakNumberGoesToTheBreakCellOfTheFunctionColumn) {
  const std::vector<uint8_t> breakNet = CodeBytes({0x4002, 0xF476, 0});
  TTvNet net;
  ASSERT_TRUE(net.SetCode(breakNet.data(), 512, 6));
  EXPECT_EQ(net.CountBreaks(), 1);
  EXPECT_TRUE(net.SetBreakNumber(0xA7FA));
  // The number lands in slotB of cell 7, and the cast compares it as a 16-bit pattern, because
  // 0xA7FA lies above 0x7FFF.
  EXPECT_EQ(uint16_t(net.Rows[0].cells[7].slotB), 0xA7FA);

  const std::vector<uint8_t> plain = CodeBytes({0x4000, 0xC100});
  ASSERT_TRUE(net.SetCode(plain.data(), 512, 4));
  // A copy of the drawing is taken first, to prove that a refused SetBreakNumber has written
  // nothing into the rows.
  const std::vector<quillcore::NetNodeRow> before = net.Rows;
  EXPECT_FALSE(net.SetBreakNumber(7));
  EXPECT_EQ(net.CountBreaks(), 0);
  EXPECT_EQ(std::memcmp(before.data(), net.Rows.data(), before.size() * sizeof before[0]), 0);
  // Counting must also work on a network whose code was never set.
  TTvNet none;
  EXPECT_EQ(none.CountBreaks(), 0);
}

TEST_F(NetworkTest, MnemonicLinesAreNumberedThroughTheUnit) {
  TTvSection section;
  const std::vector<uint8_t> two = CodeBytes({0x4000, 0xC100});            // LD, OUT
  const std::vector<uint8_t> three = CodeBytes({0x4000, 0x8001, 0xC100});  // LD, AND, OUT
  section.AddNet(two.data(), 512, 4);
  section.AddNet(nullptr, 0, 0);
  section.AddNet(three.data(), 516, 6);
  section.SetMneStart(10);
  EXPECT_EQ(section.MneStart, 10);
  EXPECT_EQ(section.Nets[0]->MneStart, 10);
  EXPECT_EQ(section.Nets[1]->MneStart, 12);
  EXPECT_EQ(section.Nets[2]->MneStart, 12);
  EXPECT_EQ(section.MneCount, 5);
}

TEST_F(NetworkTest, TimerRecodingRedrawsTheNetwork) {
  const std::vector<uint8_t> timer = CodeBytes({0x4000, 0xFD81, 100, 912});
  TTvSection section;
  TTvNet* net = section.AddNet(timer.data(), 512, 8);
  section.AddNet(nullptr, 0, 0);
  // Byte 3 is the low byte of the timer instruction 0xFD81, after the two bytes of the contact.
  // Recoding changes this byte and leaves the length at 8.
  const uint8_t before = net->Code[3];
  // The result lists the networks that could not be recoded, so empty means success. The empty
  // network beside the timer is not counted as refused.
  EXPECT_TRUE(section.ChangeTimerCodes(0, 0).empty());
  EXPECT_NE(net->Code[3], before) << "T0 counts in 1 s when no faster timers are configured";
  EXPECT_EQ(net->Length, 8);
  // A second network drawn from the recoded bytes serves as the reference; a drawing left over
  // from the old code would differ from it.
  TTvNet fresh;
  fresh.SetCode(net->Code, 512, 8);
  ASSERT_EQ(fresh.RowCount, net->RowCount);
  EXPECT_EQ(std::memcmp(fresh.Rows.data(), net->Rows.data(), net->RowCount * sizeof net->Rows[0]), 0)
      << "the drawing follows the new code";
}

TEST_F(NetworkTest, RecodingAnUndrawableNetworkKeepsItsCode) {
  // The same timer instruction as in the test before, but behind a coil without a contact, so the
  // network cannot be drawn. Recoding then leaves the bytes alone and hands the network back to
  // the caller.
  const std::vector<uint8_t> code = CodeBytes({0xC100, 0xFD81, 100, 912});
  TTvSection section;
  TTvNet* net = section.AddNet(code.data(), 512, 8);
  ASSERT_TRUE(net->DecodeError);
  const std::vector<TTvNet*> refused = section.ChangeTimerCodes(0, 0);
  EXPECT_EQ(std::memcmp(net->Code, code.data(), code.size()), 0);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0], net);
}

TEST_F(NetworkTest, MarksAreClearedAndFound) {
  TTvSection section;
  section.AddEmptyNets(3);
  // The marks sit on different networks, so a search by one kind that looked at another would
  // return the wrong index.
  section.Nets[1]->FindMark = 4;
  section.Nets[2]->CheckMark = 7;
  section.Nets[0]->TreeIndex = 2;
  int index = -1;
  EXPECT_TRUE(section.FindNetByFindMark(4, index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(section.FindNetByCheckMark(7, index));
  EXPECT_EQ(index, 2);
  section.ClearFindMarks();
  section.ClearCheckMarks();
  section.ClearTreeMarks();
  EXPECT_FALSE(section.FindNetByFindMark(4, index));
  EXPECT_FALSE(section.FindNetByCheckMark(7, index));
  // The tree index is cleared to -1, which cannot be mistaken for the valid index 0.
  EXPECT_EQ(section.Nets[0]->TreeIndex, -1);
}

TEST(FileSectionNet, EntriesOfOneKeyAreFoundInTheOrderAdded) {
  TTvFileSectionNet list;
  EXPECT_TRUE(list.Add(512, "first", "c1"));
  EXPECT_TRUE(list.Add(600, "other", ""));
  EXPECT_TRUE(list.Add(512, "second", "c2"));
  ASSERT_NE(list.Find(512), nullptr);
  EXPECT_EQ(list.Find(512)->Name, "first");
  // Delete removes one entry, the earliest with that key, so the second comes to light afterwards.
  // A key used twice needs two calls, and a third returns false without touching the entry at 600.
  EXPECT_TRUE(list.Delete(512));
  EXPECT_EQ(list.Find(512)->Name, "second");
  EXPECT_TRUE(list.Delete(512));
  EXPECT_EQ(list.Find(512), nullptr);
  EXPECT_FALSE(list.Delete(512));
  EXPECT_EQ(list.Count(), 1);
  // Offsets above 0x7FFF are kept as their 16-bit pattern.
  list.Add(int16_t(0x9000), "high", "");
  // Keys are signed, so 0x9000 is held as a negative number and a lookup has to make the same cast
  // as the Add.
  EXPECT_EQ(list.Find(int16_t(0x9000))->Name, "high");
}

}  // namespace
