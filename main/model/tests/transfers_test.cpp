// Whole-program transfers of the central PLC object with a controller on
// 127.0.0.1: the status reply, downloads, reads into the project and for
// going online, and the program password.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/TransferFixture.h"

namespace {

using model_test::TransferTest;
using List = std::vector<std::string>;

std::string HexBytes(const uint8_t* bytes, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += peer::FakeController::Hex2(bytes[i]);
  return s;
}

// A reply frame of the "00" request as the controller sends it.
void PutReply(TTvPLC& plc, const std::string& frame) {
  // The frame goes in with its STX and ETX but without a terminating zero, so LastReplyLen is what
  // tells the parser where it ends. The frame must fit into LastReply.
  std::memcpy(plc.LastReply, frame.data(), frame.size());
  plc.LastReplyLen = int(frame.size());
}

TEST_F(TransferTest, StatusReplyFillsTheStatusRecord) {
  const std::string frame =
      "\x02"
      "0100021010004000050000000480000000000451407C0001007B000F00A5C340\x03";
  PutReply(plc, frame);
  // Cleared first so that the assertion after the call proves the parser set it.
  plc.StatusValid = false;
  plc.ParseStatusReply();
  ASSERT_TRUE(plc.StatusValid);
  // Behind the station 01 and the command 00 come the digits 02 for the port and 1 for the editing
  // port, then 01000400 for the four status bytes. The access word A5C3 stands last, just before
  // the two checksum digits.
  EXPECT_EQ(plc.PortNo, 2);
  EXPECT_EQ(plc.EditPortNo, 1);
  EXPECT_EQ(HexBytes(plc.StatusBytes, 4), "01000400");
  EXPECT_EQ(plc.StatusInf.IOSizeCode, '5');
  EXPECT_EQ(plc.CPUType(), 0x0480);
  EXPECT_EQ(plc.StatusInf.StatusVersion, 0x45);
  EXPECT_EQ(plc.StatusInf.MinOSVersion, 0x40);
  EXPECT_EQ(plc.StatusInf.ProgFree, 0x7B00);
  EXPECT_EQ(plc.StatusInf.IOConfigSeq, 0x0F);
  EXPECT_EQ(plc.AccessWord(), 0xA5C3);

  // One digit short: the access word is cut, nothing is decoded.
  TTvPLC fresh;
  std::string shorter = frame;
  // Index 20 counts the STX, so a digit goes from the middle and the frame shrinks from 66 to 65
  // characters. A separate object is used because plc already holds the values of the first parse,
  // which would hide whether anything was decoded.
  shorter.erase(20, 1);
  PutReply(fresh, shorter);
  fresh.ParseStatusReply();
  EXPECT_FALSE(fresh.StatusValid);
  EXPECT_EQ(fresh.CPUType(), 0);
  EXPECT_EQ(fresh.AccessWord(), 0);
}

// A fresh 0x400 project: where its phases lie.
TEST_F(TransferTest, FreshProjectDownloadsEveryPhaseInOrder) {
  const TPLCMem& m = *plc.ProjectMem;
  // The block addresses expected below follow from this layout. If a fresh project were laid out
  // differently, the test would stop here instead of at a confusing list of requests.
  ASSERT_EQ(m.GetRORHead(), 0xA800);
  ASSERT_EQ(m.GetDocStart(), 0xC000);
  ASSERT_EQ(m.GetVectorLimit(), 0xA000);
  ASSERT_EQ(m.Image[19], 0xFF);
  Online(1100);
  ASSERT_TRUE(plc.StartWriteToPLC(1));
  Run();
  EXPECT_EQ(Heads(), (List{"02", "2A", "00", "12", "135A3C10000000", "135A3C10000100", "135A3C1000A800",
                           "135A3C10000200", "135A3C1000FF00", "135A3C1000A700"}));
  EXPECT_EQ(plc.XferMode, xmIdle);
  EXPECT_EQ(plc.LinkResult, 0);
  ASSERT_GE(progress.size(), 4u);
  EXPECT_EQ((std::vector<int>(progress.begin(), progress.begin() + 3)), (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(progress[4], 15);
  EXPECT_EQ(progress.back(), 100);
  // Equal neighbours are allowed: the progress may repeat a value but must not fall back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // Every block reached the controller as the project holds it.
  for (unsigned at : {0x0000u, 0x0100u, 0xA800u, 0x0200u, 0xFF00u, 0xA700u})
    EXPECT_EQ(0, std::memcmp(transfer->memory.data() + at, m.Image + at, 256)) << std::hex << at;
  for (const std::string& body : Bodies()) {
    if (body.compare(0, 2, "13") == 0) {
      // 526 characters are the 14 of the head listed above and 512 hex digits for a block of 256
      // bytes.
      EXPECT_EQ(body.size(), 526u);
    }
  }

  // Idle after the transfer: the clock tick polls the status as job 10.
  Forget();
  plc.OnClockTick();
  EXPECT_EQ(plc.Job, pjMonitor);
  Answered();
  EXPECT_EQ(Bodies(), List{"02"});
}

TEST_F(TransferTest, RunningControllerIsStoppedOnlyWhenTheUserAgrees) {
  Online(1100);
  transfer->running = true;
  link.boxAnswers = {6};  // Yes
  const int popups = link.runPopups;
  ASSERT_TRUE(plc.StartWriteToPLC(1));
  Run();
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0], "4182:" + Utf8ToGbk("PLC正在运转,是否停止PLC并继续写入程序动作?"));
  List heads = Heads();
  // Cuts the list after the first two blocks, since the order of the rest is covered by the test
  // above. A shorter list would be padded with empty strings and fail the comparison.
  heads.resize(7);
  // The stop request 1A0 must come before 12, which is the first request that changes the stored
  // program.
  EXPECT_EQ(heads, (List{"02", "2A", "00", "1A0", "12", "135A3C10000000", "135A3C10000100"}));
  EXPECT_GT(link.runPopups, popups);
  EXPECT_FALSE(plc.IsRun());
  EXPECT_EQ(plc.XferMode, xmIdle);

  Forget();
  link.boxes.clear();
  // The first transfer stopped the controller, so it has to be set running again for the question
  // to come up a second time.
  transfer->running = true;
  link.boxAnswers = {7};  // No
  ASSERT_TRUE(plc.StartWriteToPLC(1));
  Run();
  EXPECT_EQ(plc.LinkResult, -1);
  EXPECT_EQ(Bodies(), (List{"02", "2A", "00"})) << "nothing stopped or cleared";
  EXPECT_TRUE(transfer->running);
}

TEST_F(TransferTest, DamagedImageIsRefusedBeforeTheControllerIsTouched) {
  Online(1100);
  // The size counts 16-bit words: 128 words make a block of 256 bytes, so 3840 words are 30
  // blocks. The refusal comes after the status replies and before 12, which leaves the
  // controller's program in place.
  plc.ProjectMem->SetRORSize(128 * 30);  // 30 blocks, the family allows 24
  ASSERT_TRUE(plc.StartWriteToPLC(1));
  Run();
  EXPECT_EQ(plc.LinkResult, -1);
  EXPECT_EQ(Bodies(), (List{"02", "2A", "00"}));
  EXPECT_EQ(transfer->clears, 0);
}

TEST_F(TransferTest, CancelledTransferSendsNothingMore) {
  Online(1100);
  // The wrapper keeps a copy of the original step, made before the slot is overwritten. Looking
  // the step up in JobSteps at run time would make the wrapper call itself without end.
  plc.JobSteps[5] = [this, step = plc.JobSteps[5]] {
    plc.LinkResult = 3;  // the progress window was cancelled meanwhile
    return step();
  };
  ASSERT_TRUE(plc.StartWriteToPLC(1));
  Run();
  List heads = Heads();
  EXPECT_EQ(heads.back(), "135A3C10000000") << "the reply to the first block ends the chain";
}

// A controller holding the image of a fresh project with some code.
class ReadTest : public TransferTest {
 protected:
  void SetUp() override {
    // The base set-up must run first, because the lines below use the controller object it
    // provides. The source image stays a member so that a test can alter it and load it, or a part
    // of it, into the controller again.
    TransferTest::SetUp();
    Online(1100);
    source.Init(16, 0x400);
    std::copy(source.Image, source.Image + 0x10000, transfer->memory.begin());
  }
  void StartRead() {
    ASSERT_TRUE(plc.StartReadFromPLC(1));
    Run();
  }
  TPLCMem source;
};

TEST_F(ReadTest, ControllerImageIsReadIntoTheProject) {
  StartRead();
  // After the blocks come two more requests, and then the block at 0x0100 is read a second time.
  // FailedVerificationEndsWithOutcome4 changes the controller between the two reads of that block.
  EXPECT_EQ(Heads(),
            (List{"02", "2A", "00", "115A3C10000000", "115A3C10000100", "115A3C1000A800", "115A3C10000200",
                  "115A3C1000FF00", "115A3C1000A700", "115A3C108000C8", "00", "115A3C10000100"}));
  EXPECT_EQ(plc.XferMode, xmIdle);
  EXPECT_EQ(plc.LinkResult, 0);
  // Far fewer than 0x10000 bytes are requested, so this also needs the unread rest of the project
  // to match a fresh image.
  EXPECT_EQ(0, std::memcmp(plc.ProjectMem->Image, transfer->memory.data(), 0x10000));
}

TEST_F(ReadTest, LadderReadStopsAtTheFirstEmptyTail) {
  uint8_t* mem = transfer->memory.data();
  // 600 bytes are 256 + 256 + 88, so the program ends at 0x458, inside a third block at 0x400. The
  // first 512 bytes are then copied again because the controller still holds the old end word.
  source.SetWord(image_layout::sys::kProgramEnd, 0x200 + 600);  // three ladder blocks
  std::copy_n(source.Image, 512, mem);
  std::fill(mem + 0x200, mem + 0x300, uint8_t(0x11));
  // The fill stops at 0x3E0, so the second block ends in 32 empty bytes. That ends the ladder
  // read, although the end word reaches further and the third block holds 88 bytes of 0x33.
  std::fill(mem + 0x300, mem + 0x3E0, uint8_t(0x22));  // last 32 bytes stay 0xFF
  std::fill(mem + 0x400, mem + 0x458, uint8_t(0x33));
  StartRead();
  List heads = Heads();
  heads.resize(8);
  EXPECT_EQ(heads, (List{"02", "2A", "00", "115A3C10000000", "115A3C10000100", "115A3C1000A800",
                         "115A3C10000200", "115A3C10000300"}));
  EXPECT_EQ(Heads()[8], "115A3C1000FF00") << "no request for the third block";
  EXPECT_EQ(plc.ProjectMem->Image[0x400], 0xFF);
}

TEST_F(ReadTest, Family500StoresOnlyTheUsedPartOfTheLastRORBlock) {
  // SetUp prepared everything for the 0x400 family, so the source image, the controller's type,
  // the open project and the link all have to be moved to 0x500.
  source.Init(16, 0x500);
  // 200 words are 400 bytes: one full block of 256 and 144 bytes of the second. The controller is
  // filled over both blocks, so a store of the whole second block would show at byte 144.
  source.SetRORSize(200);
  std::copy(source.Image, source.Image + 0x10000, transfer->memory.begin());
  const uint16_t ror = source.GetRORHead();
  std::fill(transfer->memory.begin() + ror, transfer->memory.begin() + ror + 512, uint8_t(0x5A));
  transfer->cpu = 0x520;
  plc.ResetProgramState(16, 0x500);
  Online(0x520);
  StartRead();
  const uint8_t* img = plc.ProjectMem->Image;
  EXPECT_EQ(img[ror + 256 + 143], 0x5A);
  EXPECT_EQ(img[ror + 256 + 144], 0xFF) << "the second block stores 144 bytes";
  EXPECT_EQ(img[ror + 255], 0x5A);
}

TEST_F(ReadTest, FailedVerificationEndsWithOutcome4) {
  peer->SetScript([c = transfer](const std::string& r) {
    // By this request the block at 0x0100 has been read once, and 0x150 lies inside it, so its
    // second read differs from the first. The XOR toggles a bit, so the request must arrive just
    // once.
    if (peer::BodyOf(r) == "115A3C108000C8") c->memory[0x150] ^= 0x01;  // the program changed meanwhile
    return c->Respond(r);
  });
  // This byte sets the open project apart from the fresh image in the controller. Without it both
  // would be alike and an overwrite would go unnoticed.
  plc.ProjectMem->Image[0x600] = 0x42;  // the open project's program
  const std::vector<uint8_t> before(plc.ProjectMem->Image, plc.ProjectMem->Image + 0x10000);
  StartRead();
  EXPECT_EQ(plc.LinkResult, 4);
  EXPECT_EQ(plc.XferMode, xmReadProject);
  EXPECT_EQ(0, std::memcmp(plc.ProjectMem->Image, before.data(), before.size()))
      << "the open project is not left half overwritten";
}

TEST_F(ReadTest, ProgramPasswordIsAskedAndSent) {
  // 1152 is 0x480, the same CPU type as in the status reply test.
  transfer->cpu = 1152;
  transfer->statusVersion = 0x45;
  transfer->statusByte2 = 0x04;
  forms.answers = {"AB12"};
  Online(1152);
  StartRead();
  EXPECT_EQ(forms.asked, List{"4405/8"});
  const std::vector<std::string> frames = Frames();
  ASSERT_GE(frames.size(), 7u);
  EXPECT_EQ(peer::BodyOf(frames[3]), "00");
  // The password is padded with spaces to eight characters. The checksum 56 is the low byte of the
  // sum from the STX to the last space, 0x356.
  EXPECT_EQ(frames[4],
            "\x02"
            "01255A3C:AB12    56\x03");
  EXPECT_EQ(peer::BodyOf(frames[5]), "00");
  EXPECT_EQ(peer::BodyOf(frames[6]).substr(0, 14), "115A3C10000000");
  EXPECT_TRUE(plc.PasswordAccepted);
  EXPECT_FALSE(plc.PasswordPending);
  EXPECT_EQ(plc.LinkResult, 0);

  // Refused by the controller, and cancelled.
  for (const bool cancel : {false, true}) {
    Forget();
    forms.answers.clear();
    if (!cancel) forms.answers = {"WRONG"};
    StartRead();
    EXPECT_EQ(plc.LinkResult, -1) << cancel;
    for (const std::string& b : Bodies()) EXPECT_NE(b.substr(0, 2), "11") << cancel;
  }
}

TEST_F(ReadTest, GoingOnlineStopsWhenTheSystemBlocksDiffer) {
  std::copy(plc.ProjectMem->Image, plc.ProjectMem->Image + 0x10000, transfer->memory.begin());
  // The controller holds a copy of the project, so byte 300 is the one difference. It is 0x12C,
  // inside the system block at 0x0100.
  transfer->memory[300] ^= 0xFF;
  ASSERT_TRUE(plc.StartReadForOnline(1));
  Run();
  EXPECT_EQ(plc.LinkResult, 3);
  EXPECT_FALSE(plc.Connected());
  EXPECT_EQ(Heads().back(), "115A3C1000A800") << "the reply after the system block closes the link";

  // The same controller without the difference goes online.
  transfer->memory[300] ^= 0xFF;
  // The first attempt left its outcome, its difference flag and a closed link behind. These must
  // be reset and the link reopened, or the second attempt would not start from a clean state.
  plc.LinkResult = 0;
  plc.PLCDiffers = false;
  ASSERT_TRUE(plc.OpenTCPClient());
  plc.SetConnected(true);
  Online(1100);
  ASSERT_TRUE(plc.StartReadForOnline(1));
  Run();
  EXPECT_EQ(plc.LinkResult, 0);
  EXPECT_EQ(plc.XferMode, xmIdle);
}

}  // namespace
