// Conversions of the project image between the older code sizes and into
// the 0x400 layout, and the model text.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/ImageBytes.h"
#include "model/ImageLayout.h"
#include "model/TTvPLC.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ModelFixture.h"

namespace {

using model_test::ModelFixture;
using model_test::TextSeed;
namespace old = image_layout::old;
namespace sys = image_layout::sys;

class ConversionTest : public ModelFixture {
 protected:
  // The base SetUp must come first, since the host is read from plc. The host is edited as a local
  // object, so SetHost has to hand it back before the stub forms take effect.
  void SetUp() override {
    ModelFixture::SetUp();
    ModelHost h = plc->Host();
    h.transferForms = &forms;
    plc->SetHost(h);
  }
  // Stands in for the transfer dialogs: the password question is answered with false, the window
  // returns -1, and modified counts how often the model reports a changed project.
  struct Forms final : ModelTransferForms {
    int modified = 0;
    bool AskProgramPassword(int, int, AnsiString&) override { return false; }
    int RunTransferWindow() override { return -1; }
    void SetProjectModified(uint8_t) override { ++modified; }
  } forms;

  // An 8K project of two text networks and a label on the second.
  void Project8K() {
    BuildProject(0x3A0, {TextSeed("ABCD"), TextSeed("EFGH")});
    TvVectorInf label;
    label.Name = "L1";
    label.UseCount = 1;
    // The label's slot is the word just below the vector head and its value is the start of the
    // second network, so a conversion has two addresses to adjust.
    label.Slot = uint16_t(plc->ProjectMem->GetVectorHead() - 2);
    label.Value = starts[1];
    plc->Labels["L1"] = label;
  }
};

// The program moves by 10240 - 256 = 9984 bytes, and the ladder head and the label's value have to
// move by the same distance.
TEST_F(ConversionTest, To13KMovesTheProgramDown) {
  Project8K();
  TPLCMem& m = *plc->ProjectMem;
  ASSERT_EQ(m.ProgramStart, 10240);
  // Head, end and code are taken before the conversion because it changes all three; the way back
  // is compared with the same values.
  const uint16_t head = m.GetLadderHead(), end = m.ProgramEnd;
  const std::vector<uint8_t> code(m.Image + head, m.Image + end);
  plc->ConvertCodeSize(true);
  EXPECT_EQ(m.ProgramStart, 256);
  EXPECT_EQ(m.Image[old::kCodeSizeMark], 'T');
  EXPECT_EQ(m.GetLadderHead(), head - 9984);
  EXPECT_EQ(0, std::memcmp(m.Image + head - 9984, code.data(), code.size()));
  EXPECT_EQ(plc->Labels["L1"].Value, starts[1] - 9984);
  // The old head can be expected to be erased because two short texts take far less than 9984
  // bytes, so the moved code doesn't reach it.
  EXPECT_EQ(m.Image[head], 0xFF) << "vacated bytes are erased";

  // And back to 8K.
  plc->ConvertCodeSize(false);
  EXPECT_EQ(m.ProgramStart, 10240);
  EXPECT_EQ(m.Image[old::kCodeSizeMark], 'S');
  EXPECT_EQ(m.GetLadderHead(), head);
  EXPECT_EQ(0, std::memcmp(m.Image + head, code.data(), code.size()));
  EXPECT_EQ(plc->Labels["L1"].Value, starts[1]);
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ConversionTest, To8KIsRefusedWhenTheProgramWouldNotFit) {
  Project8K();
  plc->ConvertCodeSize(true);
  TPLCMem& m = *plc->ProjectMem;
  // Going back moves the program up by 9984 bytes, which is 4992 words. With 4991 free words the
  // comment area starts 9990 bytes above the program end and the move is refused; with 4992 it
  // starts 9992 bytes above and the move is made. The refused case runs first because it leaves
  // the program at 256 for the second one.
  for (const uint16_t free : {uint16_t(4991), uint16_t(4992)}) {
    // The comment area begins where it leaves that many words free.
    m.SetDocHead(uint16_t(m.ProgramEnd + 2 * (free + 4)));
    ASSERT_EQ(m.GetProgramFree(), free);
    const std::vector<uint8_t> before = ImageCopy();
    host.boxes.clear();
    plc->ConvertCodeSize(false);
    if (free == 4991) {
      ASSERT_EQ(host.boxes.size(), 1u);
      EXPECT_EQ(host.boxes[0].text, Utf8ToGbk("目前程序容量已超出8K,程序容量无法转换."));
      EXPECT_EQ(host.boxes[0].caption, 4503);
      EXPECT_TRUE(host.boxes[0].flagged);
      EXPECT_EQ(ImageCopy(), before) << "image unchanged";
      EXPECT_EQ(m.ProgramStart, 256);
    } else {
      EXPECT_TRUE(host.boxes.empty());
      EXPECT_EQ(m.ProgramStart, 10240);
    }
  }
}

TEST_F(ConversionTest, OlderImageIsLaidOutFor400) {
  Project8K();
  TPLCMem& m = *plc->ProjectMem;
  uint8_t* img = m.Image;
  img[old::kStation] = 0x05;
  // With this byte at 0xA5 the password set below is expected in kPassword2 after the conversion
  // and not in kPassword0.
  img[old::kSubOnlyPassword] = 0xA5;
  m.SetPassword("PW12", 0);
  const uint16_t head = m.GetLadderHead(), end = m.ProgramEnd;
  const uint16_t docHead = m.GetDocHead(), vectorHead = m.GetVectorHead();
  // The shifts checked below start from this head: 0x6730 + 0x98D0 = 0x10000 for the comments and
  // 0x6730 + 0x40D0 = 0xA800 for the vector entries.
  ASSERT_EQ(m.GetSysHead(), 0x6730) << "a standard image";
  const std::vector<uint8_t> code(img + head, img + end);
  const std::vector<uint8_t> docs(img + docHead, img + vectorHead);
  const uint16_t slot = plc->Labels["L1"].Slot;

  plc->ConvertCodeSize20();
  EXPECT_EQ(m.OSVersion, 0x400);
  EXPECT_EQ(m.ProgramStart, 512);
  EXPECT_EQ(0, std::memcmp(img + 512, code.data(), code.size())) << "code at 512";
  EXPECT_EQ(img[424], 0x05) << "station";
  EXPECT_EQ(m.GetDocHead(), docHead + 0x98D0);
  EXPECT_EQ(0, std::memcmp(img + docHead + 0x98D0, docs.data(), docs.size())) << "comments end at 0x10000";
  EXPECT_EQ(plc->Labels["L1"].Slot, slot + 0x40D0) << "vector entries";
  // The label keeps its distance from the ladder head, which now lies at 512.
  EXPECT_EQ(plc->Labels["L1"].Value, starts[1] - head + 512);
  EXPECT_TRUE(m.CheckTextField(sys::kPassword2, "PW12")) << "the sub-program password";
  EXPECT_FALSE(m.CheckTextField(sys::kPassword0, "PW12"));
  EXPECT_EQ(m.PasswordError, 0);
  EXPECT_EQ(host.boxes.size(), 0u);

  // A project that already starts at 512 is only laid out again.
  EXPECT_EQ(forms.modified, 1);
  const std::vector<uint8_t> laid = ImageCopy();
  plc->ConvertCodeSize20();
  EXPECT_EQ(ImageCopy(), laid);
  EXPECT_EQ(forms.modified, 2) << "laid out again and marked modified";
}

// The steps build on each other: an unlisted CPU type, then a listed one with size code '2', then
// the same type with size code '9', and at last a model class of 99 asked for with the first
// argument false.
TEST_F(ConversionTest, ModelTextOfAnUnlistedCPUIsUnknow) {
  BuildProject(0x400);
  AnsiString text;
  plc->SetCPUType(0x0999);
  plc->StatusInf.IOSizeCode = '2';
  EXPECT_EQ(plc->GetModelText(true, false, text), "Unknow");
  plc->SetCPUType(0x0440);
  EXPECT_NE(plc->GetModelText(true, false, text), "Unknow");
  plc->StatusInf.IOSizeCode = '9';
  EXPECT_EQ(plc->GetModelText(true, false, text), "Unknow") << "a main unit the tables don't list";
  plc->ProjectMem->ModelClass = 99;
  EXPECT_EQ(plc->GetModelText(false, false, text), "Unknow");
}

// Kinds 1 and 2 each give their own four characters, the same on a repeated call; the neighbouring
// kinds 0 and 3 give an empty string.
TEST_F(ConversionTest, CryptKeyPiecesAreFixedForKinds1And2) {
  const TTvPLC& p = *plc;
  EXPECT_EQ(p.GetCryptKeyPart1(1).size(), 4u);
  EXPECT_EQ(p.GetCryptKeyPart1(2).size(), 4u);
  EXPECT_NE(p.GetCryptKeyPart1(1), p.GetCryptKeyPart1(2));
  EXPECT_EQ(p.GetCryptKeyPart1(1), p.GetCryptKeyPart1(1));
  EXPECT_EQ(p.GetCryptKeyPart1(0), "");
  EXPECT_EQ(p.GetCryptKeyPart1(3), "");
}

}  // namespace
