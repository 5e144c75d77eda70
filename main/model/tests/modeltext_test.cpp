// Model and version texts, the series check, the controller's ports and the
// engine parameters that follow the project image.
#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/ModelFixture.h"

namespace {

using model_test::CompileNet;
using model_test::ModelFixture;

class ModelTextTest : public ModelFixture {};

TEST_F(ModelTextTest, VersionTexts) {
  struct Case {
    uint8_t modelClass;
    uint16_t code;
    const char* want;  // null: refused
  };
  // The low byte of the code prints as two lowercase hex digits, so 0x2A5 gives v2.a5, and 0xF0
  // stands for a whole series, so 0x3F0 gives v3.x. Class 64 with 0x5F0 differs and gives v5.5x;
  // class 16 gives v5.x for that same code in the next test. Class 32 is refused.
  const Case cases[] = {
      {64, 0x5F0, "Jq-M(v5.5x)"},  {64, 0x4F0, "Vks-MC(v4.x)"}, {64, 0x460, "Vks-MC(v4.60)"},
      {16, 0x2A5, "VK-MA(v2.a5)"}, {16, 0x3F0, "Vke-MA(v3.x)"}, {16, 0x520, "Jqz-MA(v5.20)"},
      {64, 0x54F, "Jqz-M(v5.4f)"}, {16, 0x6F0, "Jq-MA(v6.x)"},  {32, 0x400, nullptr},
  };
  for (const Case& c : cases) {
    AnsiString text;
    // The null in want doubles as the expected return value, and the text is compared only where
    // the call succeeds.
    EXPECT_EQ(plc->FormatVersionText(text, c.modelClass, c.code), c.want != nullptr) << std::hex << c.code;
    if (c.want != nullptr) {
      EXPECT_EQ(text, c.want);
    }
  }
}

TEST_F(ModelTextTest, PointsComeFromTheController) {
  struct Case {
    uint8_t modelClass;
    uint16_t code, points;
    const char* want;
  };
  // The value in R4167 selects the points: 1 gives 20, 2 gives 28 and 3 gives 40. A value with no
  // known size, such as 9, is no failure; the name just goes without its number.
  const Case cases[] = {
      {16, 0x360, 3, "Vke-40MA(v3.60)"},
      {64, 0x2F0, 1, "VK-20MC(v2.x)"},
      {16, 0x5F0, 2, "Vke-28MA(v5.x)"},
      {16, 0x360, 9, "Vke-MA(v3.60)"},
  };
  for (const Case& c : cases) {
    host.registers["R4167"] = c.points;
    AnsiString text;
    ASSERT_TRUE(plc->FormatModelPoints(text, c.modelClass, c.code));
    EXPECT_EQ(text, c.want);
  }
  EXPECT_EQ(host.linkCalls.back(), "read R4167");
  AnsiString text;
  // R4167 still holds 9 and code 0x360 was accepted with it above, so class 0 alone causes the
  // refusal.
  EXPECT_FALSE(plc->FormatModelPoints(text, 0, 0x360));
}

TEST_F(ModelTextTest, ModelNames) {
  AnsiString text;
  // The first flag adds the leading "0." and the element ranges, the second the version. Size code
  // '2' means 20 points with 12 inputs and 8 outputs, hence X0~X11 and Y0~Y7.
  ASSERT_TRUE(plc->FormatModelName(text, '2', true, true, 0x460, 16));
  EXPECT_EQ(text, "0.Vks-20MA(v4.60) : DI:X0~X11,DO:Y0~Y7");
  ASSERT_TRUE(plc->FormatModelName(text, '5', false, false, 0x520, 16));
  EXPECT_EQ(text, "Jqz-40M");
  host.modelKind = 2;
  ASSERT_TRUE(plc->FormatModelName(text, '2', false, false, 0x460, 64));
  EXPECT_EQ(text, "Vks-20MN");
  host.connected = true;
  // The H in front of the name is expected with the controller connected and bit 0x80 of status
  // byte 3 set.
  host.status[3] = 0x80;
  ASSERT_TRUE(plc->FormatModelName(text, '0', false, true, 0x5F0, 64));
  EXPECT_EQ(text, "HJq-10M(v5.5x)");
  EXPECT_FALSE(plc->FormatModelName(text, '0', false, true, 0x5F0, 8));
}

TEST_F(ModelTextTest, OemNamesReplaceModelNames) {
  host.modules.OemModelNames = {{"vks-20ma", "ACME-20"}};
  // This list is keyed by the name that the first list yields, so the two lookups chain: Vks-20MA
  // becomes ACME-20, which becomes RT-52X.
  host.modules.OemPLCModels = {{"ACME-20", "RT-52X"}};
  AnsiString text;
  ASSERT_TRUE(plc->FormatModelName(text, '2', true, false, 0x460, 16));
  EXPECT_EQ(text, "0.ACME-20 : DI:X0~X11,DO:Y0~Y7") << "looked up without regard to case";

  // The controller-model list counts only online, with its status bit, in an OEM build.
  host.connected = true;
  host.status[2] = 0x40;
  // The call replaces the name in place, so the text has to be set back to the model name before
  // each further call.
  text = "Vks-20MA";
  plc->ApplyOemModelName(text);
  EXPECT_EQ(text, "ACME-20");
  host.oemActive = true;
  text = "Vks-20MA";
  plc->ApplyOemModelName(text);
  EXPECT_EQ(text, "RT-52X");
  // OEM 3 tags the model by the calendar bit.
  host.oemNumber = 3;
  host.status[0] = 0x20;
  text = "Vks-20MA";
  plc->ApplyOemModelName(text);
  EXPECT_EQ(text, "RT-52J");
  // Bit 0x20 of status byte 0 is still set here. RT-52J2 is left as it is, while a text that is no
  // such model name is replaced whole by RT-52G.
  host.status[1] = 0x40;
  text = "RT-52J2";
  plc->SetOemModelTag(text);
  EXPECT_EQ(text, "RT-52J2");
  text = "other";
  plc->SetOemModelTag(text);
  EXPECT_EQ(text, "RT-52G");
}

TEST_F(ModelTextTest, SeriesOfProgramAndController) {
  NewProject(0x3F0);
  for (int mode : {0, 1, 2}) EXPECT_TRUE(plc->CheckProgramSeries(mode));
  NewProject(0x400);
  EXPECT_TRUE(plc->CheckProgramSeries(2));
  plc->ProjectMem->ConvertToLayout550();  // the program's contents of another family
  // All three modes report the mismatch by returning false, but mode 0 does so silently. Modes 1
  // and 2 each open a box, which is why three failures leave two boxes.
  EXPECT_FALSE(plc->CheckProgramSeries(0));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(plc->CheckProgramSeries(1));
  EXPECT_FALSE(plc->CheckProgramSeries(2));
  ASSERT_EQ(host.boxes.size(), 2u);
  // The program shows its messages in GBK, so the UTF-8 literal must be converted before the
  // comparison.
  EXPECT_EQ(host.boxes[0].text, Format(Utf8ToGbk("程序内容为%s系列,项目PLC为%s系列").c_str(), "Jq", "Vks"));
  EXPECT_EQ(
      host.boxes[1].text,
      Format(
          Utf8ToGbk("程序内容为%s系列,项目PLC为%s系列\n脱机下,改变项目PLC型号-->程序内容%s系列-->项目PLC型号")
              .c_str(),
          "Jq", "Vks", "Jq"));
  EXPECT_EQ(host.boxes[1].caption, 4492);
}

TEST_F(ModelTextTest, CommunicationPortsOfTheConnectedController) {
  struct Case {
    uint8_t modelClass;
    uint16_t os;
    uint8_t status3;
    bool ports[5];
  };
  // Ports depend on class, OS and bit 0x80 of status byte 3 together. For class 16 at 0x550 the
  // bit makes the difference between three ports and all five, while at 0x520 ports 1, 3 and 4 are
  // absent even with it.
  const Case cases[] = {
      {16, 0x360, 0, {true, false, false, false, false}},   {16, 0x390, 0, {true, true, true, false, false}},
      {64, 0x300, 0, {false, true, true, false, false}},    {64, 0x400, 0, {true, true, true, true, true}},
      {16, 0x520, 0x80, {true, false, true, false, false}}, {16, 0x550, 0x80, {true, true, true, true, true}},
      {16, 0x550, 0, {true, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.modelClass) << " " << std::hex << c.os);
    plc->ProjectMem->Init(c.modelClass, c.os);
    host.status[3] = c.status3;
    // Each case ends offline, so the connection has to be restored before the next one.
    host.connected = true;
    for (int port = 0; port < 5; ++port) EXPECT_EQ(plc->HasCommPort(port), c.ports[port]) << port;
    EXPECT_FALSE(plc->HasCommPort(5));
    host.connected = false;
    for (int port = 0; port < 5; ++port) EXPECT_FALSE(plc->HasCommPort(port)) << "offline " << port;
  }
}

TEST_F(ModelTextTest, EngineParametersFollowEveryRebuild) {
  // One contact and 16 timers: 65 words of code, too long for a network below OS 0x400.
  std::vector<uint16_t> seed = {0x4000};
  // Three words per timer and one contact make 49 words in the seed. The compiled network has 130
  // bytes, or 65 words, so the limit must be judged on the compiled length and not on the seed.
  for (int i = 0; i < 16; ++i) seed.insert(seed.end(), {0xFD81, 100, uint16_t(912 + 2 * i)});
  BuildProject(0x3F0);
  EXPECT_TRUE(CompileNet(seed).empty());
  BuildProject(0x400);
  EXPECT_EQ(CompileNet(seed).size(), 130u);
  // Going back to the older OS shows that the engine does not hold on to the wider limit of the
  // project before.
  BuildProject(0x3F0);
  EXPECT_TRUE(CompileNet(seed).empty());
}

}  // namespace
