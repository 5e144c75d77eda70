// Program transfers of the older layouts (128-byte blocks by number) with a
// controller on 127.0.0.1: the code-size marker decides the block forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "platform/StringTable.h"
#include "support/TransferFixture.h"

namespace {

using model_test::TransferTest;
using List = std::vector<std::string>;
namespace old = image_layout::old;

class OldTransferTest : public TransferTest {
 protected:
  // An older project and controller of that OS; the controller holds a fresh image.
  void Older(uint16_t os) {
    // Project, controller and the CPU type known to the link must agree on the OS. Forget comes
    // last so that a test running several cases sees the requests of the current one alone.
    plc.ResetProgramState(16, os);
    transfer->cpu = os;
    plc.SetCPUType(os);
    TPLCMem source;
    source.Init(16, os);
    std::copy(source.Image, source.Image + 0x10000, transfer->memory.begin());
    Forget();
  }
  std::vector<std::string> FirstHeads(size_t n) const {
    std::vector<std::string> heads;
    // Ten characters keep a marker request such as 01E7A70000 whole and cut block data short. The
    // list is limited to its own size, so a short run gives a short list without empty entries.
    for (const std::string& b : Bodies()) heads.push_back(b.substr(0, std::min<size_t>(b.size(), 10)));
    heads.resize(std::min(n, heads.size()));
    return heads;
  }
};

TEST_F(OldTransferTest, CodeSizeMarkerChoosesTheReadForm) {
  struct Case {
    uint8_t marker;
    List first;
    uint16_t programStart;
  };
  // T and V select the 0B requests and a program start of 256; the other markers here select 04
  // and 10240. Counted in 128-byte blocks from those starts, 0xCC and 0x7E both come to 0x6700:
  // 256 + 204 * 128 and 10240 + 126 * 128.
  const Case cases[] = {
      {'T', {"02", "2A", "02", "01E7A70000", "0BCC", "0BCD", "0B00"}, 256},
      {'V', {"02", "2A", "02", "01E7A70000", "0BCC", "0BCD", "0B00"}, 256},
      {'U', {"02", "2A", "02", "01E7A70000", "047E", "047F", "0400"}, 10240},
      {0xAA, {"02", "2A", "02", "01E7A70000", "047E", "047F", "0400"}, 10240},
      {'S', {"02", "2A", "02", "01E7A70000", "047E", "047F", "0400"}, 10240},
  };
  for (const Case& c : cases) {
    Older(0x3A0);
    transfer->memory[old::kCodeSizeMark] = c.marker;
    // Older has just loaded a fresh image, so marker and station are set after it. Finding the
    // station 7 in the project later proves that the system block was stored.
    transfer->memory[old::kStation] = 0x07;
    ASSERT_TRUE(plc.StartReadFromPLC(1));
    Run();
    EXPECT_EQ(FirstHeads(7), c.first) << int(c.marker);
    EXPECT_EQ(plc.XferMode, xmIdle) << int(c.marker);
    EXPECT_EQ(plc.ProjectMem->ProgramStart, c.programStart) << int(c.marker);
    EXPECT_EQ(plc.ProjectMem->Image[old::kStation], 0x07) << "system block read, " << int(c.marker);
    EXPECT_EQ(plc.ProjectMem->Image[old::kCodeSizeMark], c.marker) << int(c.marker);
  }
}

TEST_F(OldTransferTest, CPUBelow300ReadsTheSystemBlockDirectly) {
  Older(0x2A0);
  ASSERT_TRUE(plc.StartReadFromPLC(1));
  Run();
  // Below 0x300 the request 01E7A70000 is left out, and the system block follows the second status
  // request at once.
  EXPECT_EQ(FirstHeads(5), (List{"02", "2A", "02", "047E", "047F"}));
}

TEST_F(OldTransferTest, DownloadWritesTheMarkerWordOrPollsBelow300) {
  for (const uint16_t os : {uint16_t(0x3A0), uint16_t(0x2A0)}) {
    Older(os);
    ASSERT_TRUE(plc.StartWriteToPLC(1));
    Run();
    const TPLCMem& m = *plc.ProjectMem;
    // Both bytes come from the project's image, station first, as four hex digits. The whole body
    // is 10 characters, so FirstHeads does not cut it.
    const std::string marker = Format("03E7A7%02X%02X", m.Image[old::kStation], m.Image[old::kCodeSizeMark]);
    EXPECT_EQ(FirstHeads(5), (List{"02", "2A", "02", "12", os < 0x300 ? "02" : marker})) << std::hex << os;
    const List bodies = Bodies();
    ASSERT_GT(bodies.size(), 5u);
    EXPECT_EQ(bodies[5].substr(0, 4), "087E") << "the system block first";
    // 4 characters of command and block number, then 256 hex digits for 128 bytes.
    EXPECT_EQ(bodies[5].size(), 260u);
    EXPECT_EQ(plc.XferMode, xmIdle) << std::hex << os;
    EXPECT_EQ(plc.LinkResult, 0) << std::hex << os;
    // Compares from the program start up to 0x6800, so the area below ProgramStart is left out.
    EXPECT_EQ(0, std::memcmp(transfer->memory.data() + m.ProgramStart, m.Image + m.ProgramStart,
                             0x6800 - m.ProgramStart))
        << "the controller holds the project, " << std::hex << os;
  }
}

TEST_F(OldTransferTest, ExtendedProjectIsNotWrittenToAnOS2Controller) {
  Older(0x2A0);
  // The marker T makes this an extended project. The refusal comes after two requests, before 12
  // is sent, and the message names the model taken from the window.
  plc.ProjectMem->Image[old::kCodeSizeMark] = 'T';
  window.modelName = "Vke-20MA";
  ASSERT_TRUE(plc.StartWriteToPLC(1));
  Run();
  EXPECT_EQ(plc.LinkResult, -1);
  EXPECT_EQ(Bodies(), (List{"02", "2A"}));
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0], "4509:" + FormatStrId(4508, "Vke-20MA"));
}

}  // namespace
