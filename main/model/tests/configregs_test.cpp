// The configuration registers written after a download, the password entry
// of the compare commands and the code-size marker, against a controller on
// 127.0.0.1 that keeps registers.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "model/TTvPLC.h"
#include "model/TextFormat.h"
#include "peer/PeerScript.h"
#include "platform/Gbk.h"
#include "platform/StringTable.h"
#include "support/AnsweredTransferForms.h"
#include "support/RegisterFixture.h"
#include "tvutil/MsgBox.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

using List = std::vector<std::string>;

// Joins the model to a controller that keeps registers and to password forms that answer from a
// queue. Tests then check the command bodies sent, the register words stored or the forms asked.
class ConfigRegsTest : public model_test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // The host settings are copied, changed and handed back, since changing h alone does not reach
    // the model.
    ModelHost h = plc.Host();
    h.transferForms = &forms;
    plc.SetHost(h);
    Online(1100);
  }

  // A record at a register with its header copy and count words 1, 2, 3...
  void SetRecord(int index, const char* reg, const char* copy, int count) {
    // The header copies take two bytes each, low byte first, and go down as the record index
    // rises. index must be 0 to 2.
    static constexpr int kCopyAt[3] = {254, 252, 250};
    // A null reg or copy leaves 0xFFFF, which stands for no register.
    unsigned short ref = 0xFFFF, copyRef = 0xFFFF;
    if (reg) {
      ASSERT_TRUE(StrToRRef(reg, ref));
    }
    if (copy) {
      ASSERT_TRUE(StrToRRef(copy, copyRef));
    }
    IOConfigRegRecord& r = plc.ProjectMem->ConfigRecords[index];
    r.Ref = int16_t(ref);
    r.Count = int16_t(count);
    // Only the first 64 words are filled; words from 64 on keep what was there before.
    for (int i = 0; i < 64; ++i) r.Words[size_t(i)] = uint16_t(i + 1);
    Image()[kCopyAt[index]] = uint8_t(copyRef);
    Image()[kCopyAt[index] + 1] = uint8_t(copyRef >> 8);
  }
  // Each write's command, count and register text, without its values.
  List WriteHeads() {
    List out;
    // Eleven characters cover 1701, two hex digits for the count and five for the register.
    // Forget() then empties the log, so the next call sees later writes alone.
    for (const std::string& b : Bodies()) out.push_back(b.substr(0, 11));
    Forget();
    return out;
  }
  // The link text of a register for a controller of 1100.
  static std::string Text(const char* ref) {
    unsigned char type = 0;
    uint32_t number = 0;
    char buf[32] = {};
    EXPECT_TRUE(StrToType(ref, type, number));
    EXPECT_TRUE(TypeToLinkStrVer(buf, type, number, 1100));
    const std::string text = buf;
    return text.substr(0, text.find(' '));
  }
  static std::string Head(const char* ref, int count) { return Format("1701%02X", count) + Text(ref); }
  uint16_t Word(const char* ref) {
    const std::string t = Text(ref);
    // The text's first character selects the register kind; the rest is its number in hex.
    return registers->Word(t[0], unsigned(std::stoul(t.substr(1), nullptr, 16)));
  }

  model_test::AnsweredTransferForms forms;
};

TEST_F(ConfigRegsTest, RecordsGoOutInTheirOrder) {
  plc.ProjectMem->OSVersion = 1100;
  SetRecord(0, "R100", "R100", 3);
  // Words from 64 on feed fixed registers: 64 goes to R4009, 65 to R4015, 94 to 130 to
  // D4006-D4042, and 132 and 133 to D4072 and D4073 when word 131 holds 2. Word 94 + 5 therefore
  // ends up in D4011.
  std::vector<uint16_t>& first = plc.ProjectMem->ConfigRecords[0].Words;
  first[64] = 0x4009;
  first[65] = 0x4015;
  first[94 + 5] = 7;  // one word of D4006-D4042 set: all 37 go
  first[131] = 2;     // the marker: D4072 and D4073 go
  first[132] = 0x72;
  first[133] = 0x73;
  SetRecord(1, "R200", "R200", 2);
  SetRecord(2, "R300", "R300", 1);
  plc.WriteConfigRegs();
  EXPECT_EQ(WriteHeads(), (List{Head("R4009", 1), Head("R4015", 1), Head("R100", 3), Head("D4006", 37),
                                Head("D4072", 2), Head("R200", 2), Head("R300", 1)}));
  // R103 is 0 because the count of 3 ends the block at R102, although the record's fourth word
  // holds 4.
  const std::vector<std::pair<const char*, uint16_t>> values = {
      {"R4009", 0x4009}, {"R4015", 0x4015}, {"R100", 1},     {"R102", 3}, {"R103", 0},
      {"D4011", 7},      {"D4072", 0x72},   {"D4073", 0x73}, {"R201", 2}, {"R300", 1},
  };
  for (const auto& [ref, value] : values) EXPECT_EQ(Word(ref), value) << ref;
}

// A record goes out when its count is above 0 and its header copy names the same register;
// skipping one does not stop the next. The last three versions give no writes at all, even with
// the analogue word and the marker set.
TEST_F(ConfigRegsTest, RecordsThatDoNotQualifyAreSkipped) {
  struct Case {
    const char* name;
    uint16_t os;
    bool analogWord, marker;
    const char* copy2;
    int count2;
    List expected;
  };
  // Record 1 is never set here; record 2 varies; record 3 always qualifies.
  const Case cases[] = {
      {"all analogue words zero", 1100, false, false, "R200", 2, {Head("R200", 2), Head("R300", 1)}},
      {"one analogue word set",
       1100,
       true,
       false,
       "R200",
       2,
       {Head("D4006", 37), Head("R200", 2), Head("R300", 1)}},
      {"marker", 1100, false, true, "R200", 2, {Head("D4072", 2), Head("R200", 2), Head("R300", 1)}},
      {"count 0", 1100, false, false, "R200", 0, {Head("R300", 1)}},
      {"differing header copy", 1100, false, false, "R201", 2, {Head("R300", 1)}},
      {"no header copy", 1100, false, false, nullptr, 2, {Head("R300", 1)}},
      {"OS 1300", 1300, true, true, "R200", 2, {}},
      {"OS below 1024", 0x3F0, true, true, "R200", 2, {}},
      {"OS 1360 without an analogue module", 1360, true, true, "R200", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plc.ProjectMem->ClearIOConfig();
    plc.ProjectMem->OSVersion = c.os;
    SetRecord(0, nullptr, nullptr, 0);
    SetRecord(1, "R200", c.copy2, c.count2);
    SetRecord(2, "R300", "R300", 1);
    std::vector<uint16_t>& first = plc.ProjectMem->ConfigRecords[0].Words;
    // SetRecord() has just written 1 to 64 into the words, so they are cleared before a case sets
    // its own.
    std::fill(first.begin(), first.end(), 0);
    // Word 130 is the last of the 37 analogue words, so the search has to reach the end of the
    // range.
    if (c.analogWord) first[130] = 1;
    if (c.marker) first[131] = 2;
    plc.WriteConfigRegs();
    EXPECT_EQ(WriteHeads(), c.expected);
  }
}

TEST_F(ConfigRegsTest, AnAnalogueModuleGoesToD4071) {
  window.modules.Groups = {
      {"PLC", {{.Name = "Jq-20M", .MinOS = 0x550, .MaxOS = 0x5FF, .DI = 12, .DO = 8}}},
      {"I/O", {{.Name = "Jq-L2DA", .MinOS = 0x550, .MaxOS = 0x5FF, .AO = 2, .AuxChMap = 0x44, .AuxAO = 2}}},
  };
  window.modelName = "Jq-20M";
  window.ioModules = {"Jq-L2DA"};
  plc.ProjectMem->OSVersion = 1360;
  plc.WriteConfigRegs();
  EXPECT_EQ(WriteHeads(), List{Head("D4071", 1)});
  EXPECT_EQ(Word("D4071"), 0x5A03);
}

TEST_F(ConfigRegsTest, PasswordEntryByTheController) {
  controller->access = 0x2468;
  Online(1100);
  // No status bit: nothing asked.
  EXPECT_TRUE(plc.EnterPLCPassword(0, false, ""));
  EXPECT_TRUE(forms.asked.empty());

  struct Case {
    int kind;
    uint8_t statusByte2;
    std::deque<AnsiString> answers;
    int refusals;  // replies with error digit 1 before the acceptance
    bool result;
    List asked, bodies;
  };
  // A form is asked when the status bit for the kind is set. The answer is padded with blanks to
  // eight, so an empty one is sent as eight blanks. A refusal asks again; with no answer left in
  // the queue the result is false. Kind 2 with 0x04 asks nothing and gives true, while kind 1
  // gives false without asking.
  const Case cases[] = {
      {0, 0x04, {"CD34"}, 0, true, {"1015/8"}, {"25DB97:CD34    "}},
      {2, 0x10, {""}, 0, true, {"1017/8"}, {"25DB97:        "}},
      {3,
       0x02,
       {"7"},
       0,
       true,
       {"1019/8"},
       {"25DB979"
        "7       "}},
      {0, 0x04, {"A", "B"}, 1, true, {"1015/8", "1015/8"}, {"25DB97:A       ", "25DB97:B       "}},
      {0, 0x04, {"A"}, 1, false, {"1015/8", "1015/8"}, {"25DB97:A       "}},
      {2, 0x04, {}, 0, true, {}, {}},  // the sub-program bit of newer controllers is 0x10
      {1, 0xFF, {"X"}, 0, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("kind %d", c.kind));
    controller->statusByte2 = c.statusByte2;
    plc.StatusBytes[2] = c.statusByte2;
    controller->refuseCommand = "25";
    controller->refusalsLeft = c.refusals;
    forms.answers = c.answers;
    forms.asked.clear();
    Forget();
    EXPECT_EQ(plc.EnterPLCPassword(c.kind, false, ""), c.result);
    EXPECT_EQ(forms.asked, c.asked);
    EXPECT_EQ(Bodies(), c.bodies);
  }
}

TEST_F(ConfigRegsTest, PasswordEntryOnAnOlderController) {
  Online(0x3F0);
  // Here 0x04 does ask for kind 2, unlike on version 1100, and the form takes six characters. The
  // call still ends with a message and false before a command is sent.
  plc.StatusBytes[2] = 0x04;
  forms.answers = {"123456"};
  EXPECT_FALSE(plc.EnterPLCPassword(2, false, ""));
  EXPECT_EQ(forms.asked, List{"1017/6"});
  EXPECT_EQ(link.messages, std::vector<AnsiString>{"Error Point!!"});
  EXPECT_TRUE(Bodies().empty()) << "nothing sent";
}

TEST_F(ConfigRegsTest, LocalPasswordCheckAsksAgainOnAMismatch) {
  plc.ProjectMem->Init(16, 0x550);
  plc.ProjectMem->SaltTick = [] { return 0x1234u; };
  // Kind 0 is checked against GOOD at 140 and kind 3 against ID1 at 132, both stored in scrambled
  // form.
  for (const auto& [offset, text] : {std::pair<uint16_t, const char*>{140, "GOOD"}, {132, "ID1"}}) {
    plc.ProjectMem->WriteTextField(offset, text);
    plc.ProjectMem->ScrambleTextField(offset);
  }
  struct Case {
    uint16_t cpu;
    int kind;
    std::deque<AnsiString> answers;
    bool result;
    List boxes;
  };
  // On version 1100 the entry is held against the project's stored fields, on 0x3F0 against the
  // third argument, so OLD passes there. A wrong entry shows one box and asks again; an empty
  // queue then ends the call with false.
  const Case cases[] = {
      {1100, 0, {"GOOD"}, true, {}},
      {1100, 0, {"BAD", "GOOD"}, true, {"4102:" + Utf8ToGbk("程序密码错误!")}},
      {1100, 3, {"ID2"}, false, {"4420:" + Utf8ToGbk("程序ID错误!")}},
      {1100, 2, {"X"}, false, {"4407:" + Utf8ToGbk("程序密码错误!")}},
      {0x3F0, 0, {"OLD"}, true, {}},
      {0x3F0, 2, {"NEW"}, false, {"4407:" + Utf8ToGbk("程序密码错误!")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("cpu %d kind %d", c.cpu, c.kind));
    Online(c.cpu);
    plc.StatusBytes[2] = 0;  // the local check asks whatever the status says
    forms.answers = c.answers;
    link.boxes.clear();
    EXPECT_EQ(plc.EnterPLCPassword(c.kind, true, "OLD"), c.result);
    EXPECT_EQ(link.boxes, c.boxes);
    EXPECT_TRUE(Bodies().empty()) << "a local check sends nothing";
  }
}

TEST_F(ConfigRegsTest, CodeMarkerOfAnOlderController) {
  std::string data;
  // data is captured by reference, so a case changes the reply by assigning it. Bodies that start
  // with 01 get that reply; the rest go to the register peer.
  peer->SetScript([this, &data](const std::string& q) {
    if (peer::BodyOf(q).rfind("01", 0) == 0) return peer::Answer{{peer::ReplyTo(q, 0, data)}, false};
    return registers->Respond(q);
  });
  struct Case {
    uint16_t cpu;
    const char* data;
    bool result, large;
    List bodies;
  };
  // Version 700 gives large as false without asking the controller. On 800 one read is sent, and
  // 0054 and 0056 mean large; 0053 and an empty reply do not, yet the call still succeeds.
  const Case cases[] = {
      {700, "0054", true, false, {}},
      {800, "0054", true, true, {"01E7A70000"}},
      {800, "0056", true, true, {"01E7A70000"}},
      {800, "0053", true, false, {"01E7A70000"}},
      {800, "", true, false, {"01E7A70000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("cpu %d data %s", c.cpu, c.data));
    Online(c.cpu);
    data = c.data;
    // Preset to the opposite, so the check fails if the call leaves large untouched.
    bool large = !c.large;
    EXPECT_EQ(plc.ReadPLCCodeMarker(large), c.result);
    EXPECT_EQ(large, c.large);
    EXPECT_EQ(Bodies(), c.bodies);
  }
}

}  // namespace
