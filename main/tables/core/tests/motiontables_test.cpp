/*
 * Checks the motion tables from their stored bytes up to the monitor rows. Servo commands of 9
 * words and multi-axis steps of 15 words share one body layout: a marker, a count, then the
 * entries. The dialogs decode an entry into a choice, validate it for an OS version and encode it
 * back over the existing words, so several tests look at which words stay untouched. The monitor
 * test runs against a fake link that supplies register values and can be told to fail.
 */
#include "tables/core/MotionTables.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Gbk.h"
#include "tables/core/MotionMonitor.h"
#include "tables/core/TTableInfs.h"

namespace {

using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

// Returns the raw stream bytes, including the length in front of a record.
Bytes Contents(const TMemoryStream& s) { return Bytes(s.Memory(), s.Memory() + StreamSize(s)); }

// Fills the leading words and leaves the rest as the constructor set them, so a short list
// describes a mostly default command. A list longer than W would write past its end.
ServoCommandInf Servo(Words w) {
  ServoCommandInf c;
  for (size_t i = 0; i < w.size(); ++i) c.W[i] = w[i];
  return c;
}
// The same for a step of 15 words, with the same limit on the list.
MultiAxisCommandInf Multi(Words w) {
  MultiAxisCommandInf s;
  for (size_t i = 0; i < w.size(); ++i) s.W[i] = w[i];
  return s;
}

// The first four bytes are the record's length, low byte first: 4 bytes for marker and count. The
// markers differ in one byte, 0x5A for servo commands and 0x5C for multi-axis steps, and that
// keeps the two kinds apart on loading.
TEST(MotionBodies, EmptyTablesStoreMarkerAndZeroCount) {
  TTableInfs list;
  TTableInf t(&list);
  StoreServoBody(t, {});
  EXPECT_EQ(Contents(t.Data), (Bytes{4, 0, 0, 0, 0x5A, 0xA5, 0, 0}));
  EXPECT_EQ(Contents(t.Source), Contents(t.Data));
  StoreMultiAxisBody(t, {});
  EXPECT_EQ(Contents(t.Data), (Bytes{4, 0, 0, 0, 0x5C, 0xA5, 0, 0}));
  EXPECT_EQ(Contents(t.Source), Contents(t.Data));
  EXPECT_EQ(ServoBodyWords(0), 2);
  // Two header words and three steps of 15 words make 47.
  EXPECT_EQ(MultiAxisBodyWords(3), 47);
}

// Room is counted with the new entry included. A third step needs 2 + 3 * 15 = 47 words and just
// fits, while a third servo command needs 29 and fails in 20. Beyond 8000 words of room the limit
// of 250 entries still holds.
TEST(MotionBodies, RoomForOneMore) {
  struct Case {
    int n;
    uint16_t maxSize;
    bool servo, multi;
  };
  const Case cases[] = {
      {1, 20, true, false},    {2, 20, false, false},     {2, 47, true, true},  {3, 47, true, false},
      {249, 8000, true, true}, {250, 8000, false, false}, {0, 2, false, false}, {0, 0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanAddServoCommand(c.n, c.maxSize), c.servo) << c.n << " in " << c.maxSize;
    EXPECT_EQ(CanAddMultiAxisStep(c.n, c.maxSize), c.multi) << c.n << " in " << c.maxSize;
  }
}

TEST(MotionBodies, RoundTripAndSourceChoice) {
  TTableInfs list;
  TTableInf t(&list);
  const std::vector<ServoCommandInf> two = {DefaultServoCommand(),
                                            Servo({1, 100, 0, 0x10A, 5, 0, 0xFF, 0, 3})};
  StoreServoBody(t, two);
  EXPECT_EQ(LoadServoBody(t), two);
  // Source counts only with tfSourceValid.
  StoreRecordWords(t.Source, {kServoCommandMarker, 0});
  EXPECT_EQ(LoadServoBody(t).size(), 2u);
  t.Flags |= tfSourceValid;
  EXPECT_TRUE(LoadServoBody(t).empty());
  // Another marker gives none.
  EXPECT_TRUE(LoadMultiAxisBody(t).empty());
  const std::vector<MultiAxisCommandInf> steps = {DefaultMultiAxisStep()};
  StoreMultiAxisBody(t, steps);
  // The flag is still set here, so the step is read back from Source, which StoreMultiAxisBody has
  // rewritten along with Data.
  EXPECT_EQ(LoadMultiAxisBody(t), steps);
}

// The number of commands loaded is bounded by the low byte of the count, by the whole commands
// present and by 250. In the first case eleven words follow the header, one command and two words
// of another.
TEST(MotionBodies, BodiesAreReadWithinTheirRecord) {
  struct Case {
    const char* name;
    Words body;
    size_t want;
  };
  Words long300 = {kServoCommandMarker, 0xFF};
  // All 300 commands are really there and the count says 255, so nothing but the limit of 250 can
  // cut the result.
  long300.resize(2 + 300 * 9, 1);
  const Case cases[] = {
      {"count past the commands present", {kServoCommandMarker, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2}, 1},
      {"high byte of the count ignored", {kServoCommandMarker, 0x0100}, 0},
      {"marker only", {kServoCommandMarker}, 0},
      {"wrong marker", {0xA55B, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"255 counted, 250 taken", long300, 250},
  };
  for (const Case& c : cases) {
    TTableInfs list;
    TTableInf t(&list);
    StoreRecordWords(t.Data, c.body);
    EXPECT_EQ(LoadServoBody(t).size(), c.want) << c.name;
  }
  // A record count shorter than the stream bounds the body.
  TTableInfs list;
  TTableInf t(&list);
  StoreRecordWords(t.Data, {kServoCommandMarker, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The body has 11 words, 22 bytes. Setting the low byte of the stored length to 20 puts the
  // command's last word outside the record, and the command is no longer whole although the stream
  // still holds it.
  t.Data.Memory()[0] = 20;
  EXPECT_TRUE(LoadServoBody(t).empty());
}

// Word 0 tells how the speed in words 1 and 2 is read: 0 as a constant, 1 as R, 2 as D. Words 4
// and 5 are the distance, low word first, so 0x1F01, 0xFA0A is -99999999. Word 6 is the end
// condition and word 7 its operand: 4 with 2 gives WAIT Y2. In the jump word 0 is NEXT, 0xFF is
// END, 0x4000 marks an R register and 0x8000 a D register. DRVC leaves the wait column empty, and
// MEND the jump column.
TEST(MotionRender, ServoCommandColumns) {
  struct Case {
    const char* name;
    Words w;
    const char *speed, *drive, *wait, *jump;
  };
  const Case cases[] = {
      {"default", {0, 10}, "SPD 10", "DRV  ADR,+, 0,Ut", "WAIT TIME, 0", "GOTO NEXT"},
      {"DRVC ABS R100 Ps",
       {1, 200, 0, 0x11A, 100, 0, 7, 0, 0},
       "SPD R200",
       "DRVC ABS, , R100,Ps",
       "",
       "GOTO NEXT"},
      {"relative +1000 Ut",
       {2, 5, 0, 0, 1000, 0, 0x10, 7, 0xFF},
       "SPD D5",
       "DRV  ADR,+, 1000,Ut",
       "ACT TIME, 7",
       "GOTO END"},
      {"minus, D distance",
       {0, 0xFFFF, 0xFFFF, 0x5, 3, 0, 0x15, 12, 0x4000 | 5000},
       "SPD -1",
       "DRV  ADR,-, D3,Ut",
       "EXT M12",
       "GOTO R5000"},
      {"negative constant",
       {0, 1, 0, 0x10, 0x1F01, 0xFA0A, 4, 2, 0x8000 | 4095},
       "SPD 1",
       "DRV  ADR, , -99999999,Ut",
       "WAIT Y2",
       "GOTO D4095"},
      {"return mode 1", {0, 10, 0, 0x140, 0, 0, 0, 0, 17}, "SPD 10", "DRVZ ,MD1", "WAIT TIME, 0", "GOTO 17"},
      {"MEND hides the jump", {0, 10, 0, 0, 0, 0, 0xFF, 0, 9}, "SPD 10", "DRV  ADR,+, 0,Ut", "MEND", ""},
      {"unknown end condition",
       {0, 10, 0, 0, 0, 0, 0x20, 0, 0},
       "SPD 10",
       "DRV  ADR,+, 0,Ut",
       "",
       "GOTO NEXT"},
  };
  for (const Case& c : cases) {
    // The index counts from 0 and the step shown from 1, so index 4 must read "5".
    const MotionRowTexts r = RenderServoCommand(Servo(c.w), 4);
    EXPECT_EQ(r.step, "5") << c.name;
    EXPECT_EQ(r.speed, c.speed) << c.name;
    EXPECT_EQ(r.drive, c.drive) << c.name;
    EXPECT_EQ(r.wait, c.wait) << c.name;
    EXPECT_EQ(r.jump, c.jump) << c.name;
  }
}

// The high byte of word 3 has two bits per axis, axis 1 lowest: 0 is a constant, 1 an R register,
// 2 a D register and 3 an unused axis. So 0xF000 leaves axes 3 and 4 unused and reads 100 and 200
// as constants. Each axis has two words from word 4 on, and words 12 to 14 are the end condition,
// its operand and the jump. Condition 0x10, an action time in a servo command, shows nothing here.
TEST(MotionRender, MultiAxisStepColumns) {
  struct Case {
    const char* name;
    Words w;
    const char *drive, *wait, *jump;
  };
  const Case cases[] = {
      {"all axes unused", {0, 10, 0, 0xFF00}, "LIN  ADR,  ,  ,  ,  ,Ut", "WAIT TIME, 0", "GOTO NEXT"},
      {"100 and 200 on axes 1 and 2",
       {0, 10, 0, 0xF000, 100, 0, 200},
       "LIN  ADR, 100, 200,  ,  ,Ut",
       "WAIT TIME, 0",
       "GOTO NEXT"},
      {"LINE ABS registers Ps",
       {0, 10, 0, 0x2C | 0x1 << 8 | 0x2 << 10 | 0x3 << 12 | 0x3 << 14, 7, 0, 8},
       "LINE ABS, R7, D8,  ,  ,Ps",
       "WAIT TIME, 0",
       "GOTO NEXT"},
      {"action time offered nowhere",
       {0, 10, 0, 0xFF00, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 5, 3},
       "LIN  ADR,  ,  ,  ,  ,Ut",
       "",
       "GOTO 3"},
      {"EXT S3 then MEND",
       {0, 10, 0, 0xFF00, 0, 0, 0, 0, 0, 0, 0, 0, 0x16, 3, 0},
       "LIN  ADR,  ,  ,  ,  ,Ut",
       "EXT S3",
       "GOTO NEXT"},
      {"MEND", {0, 10, 0, 0xFF00, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 4}, "LIN  ADR,  ,  ,  ,  ,Ut", "MEND", ""},
  };
  for (const Case& c : cases) {
    const MotionRowTexts r = RenderMultiAxisStep(Multi(c.w), 0);
    EXPECT_EQ(r.step, "1") << c.name;
    EXPECT_EQ(r.drive, c.drive) << c.name;
    EXPECT_EQ(r.wait, c.wait) << c.name;
    EXPECT_EQ(r.jump, c.jump) << c.name;
  }
}

// The same text can pass or fail with the OS version: speed 1 and D4094 need 0x400, and 1840000 as
// a multi-axis speed does too. R3839 and R8071 pass as a time but fail as a speed, since a value
// beyond 16 bits also takes the register after it. An empty or blank axis is valid and means
// unused, whereas an empty speed is not. The jump words are case-sensitive, so "next" fails.
TEST(MotionOperands, FieldChecksByOSVersion) {
  struct Case {
    MotionField field;
    const char* text;
    uint16_t os;
    bool valid;
  };
  using F = MotionField;
  const Case cases[] = {
      {F::ServoSpeed, "5", 0x300, false},
      {F::ServoSpeed, "10", 0x300, true},
      {F::ServoSpeed, "1", 0x400, true},
      {F::ServoSpeed, "921601", 0x400, false},
      {F::ServoSpeed, "921600", 0x400, true},
      {F::ServoSpeed, "512001", 0x300, false},
      {F::ServoSpeed, "R3838", 0x400, true},
      {F::ServoSpeed, "R3839", 0x400, false},
      {F::ServoSpeed, "R3840", 0x400, true},
      {F::ServoSpeed, "R3903", 0x400, false},
      {F::ServoSpeed, "R4166", 0x400, true},
      {F::ServoSpeed, "R4167", 0x400, false},
      {F::ServoSpeed, "R5000", 0x400, true},
      {F::ServoSpeed, "R8071", 0x400, false},
      {F::ServoSpeed, "D4094", 0x400, true},
      {F::ServoSpeed, "D3071", 0x300, false},
      {F::ServoSpeed, "M1", 0x400, false},
      {F::ServoSpeed, "", 0x400, false},
      {F::MultiSpeed, "1840000", 0x400, true},
      {F::MultiSpeed, "1840000", 0x300, false},
      {F::MultiSpeed, "1840001", 0x400, false},
      {F::Distance, "100000000", 0x400, false},
      {F::Distance, "99999999", 0x400, true},
      {F::Distance, "-1", 0x400, false},
      {F::SignedDistance, "-99999999", 0x400, true},
      {F::SignedDistance, "-100000000", 0x400, false},
      {F::Axis, "", 0x400, true},
      {F::Axis, "   ", 0x400, true},
      {F::Axis, " R100", 0x400, true},
      {F::Axis, "R3839", 0x400, false},
      {F::Time, "30767", 0x400, true},
      {F::Time, "30768", 0x400, false},
      {F::Time, "R3839", 0x400, true},
      {F::Time, "R3840", 0x400, false},
      {F::Time, "R8071", 0x400, true},
      {F::Time, "D4095", 0x400, true},
      {F::Element, "M1911", 0x400, true},
      {F::Element, "M1912", 0x400, false},
      {F::Element, "X0", 0x400, true},
      {F::Element, "S999", 0x400, true},
      {F::Element, "R0", 0x400, false},
      {F::Jump, "0", 0x400, false},
      {F::Jump, "251", 0x400, false},
      {F::Jump, "1", 0x400, true},
      {F::Jump, "250", 0x400, true},
      {F::Jump, "NEXT", 0x400, true},
      {F::Jump, "END", 0x400, true},
      {F::Jump, "next", 0x400, false},
      {F::Jump, "R5000", 0x400, true},
      {F::Jump, "R3840", 0x400, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckMotionOperand(c.field, c.text, c.os), c.valid)
        << int(c.field) << " " << c.text << " " << c.os;
  EXPECT_EQ(MotionFieldHint(MotionField::ServoSpeed, 0x300), "R0~R4166,R5000~R8070,D0~D3070,[10..512000]");
  EXPECT_EQ(MotionFieldHint(MotionField::Axis, 0x300), "");
}

// Validation returns the caption of the first failing field in the order speed, drive, wait, jump,
// or 0 when all pass. The first case breaks three fields at once to fix that order. Fields the
// chosen drive or end condition hides are skipped, so a bad distance under DRVZ or a bad jump
// after MEND is no fault.
TEST(ServoChoices, ValidationOrderAndCaptions) {
  ServoChoice ok = DecodeServoCommand(DefaultServoCommand());
  EXPECT_EQ(ValidateServoChoice(ok, 0x400), 0);
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(ServoChoice&);
    int caption;
  };
  const Case cases[] = {
      {"speed first", [](ServoChoice& c) { c.speed = "0", c.distance = "x", c.jump = "0"; }, kSpeedCaption},
      {"distance with a sign", [](ServoChoice& c) { c.distance = "-5"; }, kDriveCaption},
      {"return mode not chosen", [](ServoChoice& c) { c.drive = ServoDrive::Drvz, c.adr = -1; },
       kDriveCaption},
      {"end condition not chosen", [](ServoChoice& c) { c.wait = WaitChoice::None; }, kWaitCaption},
      {"action time under DRVZ",
       [](ServoChoice& c) { c.drive = ServoDrive::Drvz, c.wait = WaitChoice::ActTime; }, kWaitCaption},
      {"WAIT M1912", [](ServoChoice& c) { c.wait = WaitChoice::Wait, c.waitText = "M1912"; }, kWaitCaption},
      {"jump 251", [](ServoChoice& c) { c.jump = "251"; }, kJumpCaption},
      {"MEND hides the jump", [](ServoChoice& c) { c.wait = WaitChoice::Mend, c.jump = "251"; }, 0},
      {"DRVC hides the wait", [](ServoChoice& c) { c.drive = ServoDrive::Drvc, c.wait = WaitChoice::None; },
       0},
      {"DRVZ hides the distance", [](ServoChoice& c) { c.drive = ServoDrive::Drvz, c.distance = "x"; }, 0},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy, so one case's fault can't carry over into the next.
    ServoChoice choice = ok;
    c.change(choice);
    EXPECT_EQ(ValidateServoChoice(choice, 0x400), c.caption) << c.name;
  }
}

TEST(ServoChoices, EncodeAndReopen) {
  struct Case {
    const char* name;
    ServoChoice choice;
    Words want;
  };
  // Constants are split low word first: 921600 is 0xE1000 and becomes 0x1000, 0xE, and -2 becomes
  // 0xFFFE, 0xFFFF.
  const Case cases[] = {
      {"DRVC ABS R100 Ps",
       {"R200", ServoDrive::Drvc, 1, Sign::None, "R100", true, WaitChoice::Mend, "", "7"},
       {1, 200, 0, 0x11A, 100, 0, 7, 0x77, 7}},
      {"ADR minus D3",
       {"921600", ServoDrive::Drv, 0, Sign::Minus, "D3", false, WaitChoice::Ext, "S4", "R5000"},
       {0, 0x1000, 0xE, 0x5, 3, 0, 0x16, 4, 0x4000 | 5000}},
      {"ADR empty sign",
       {"D7", ServoDrive::Drv, 0, Sign::Empty, "-2", false, WaitChoice::ActTime, "R9", "END"},
       {2, 7, 0, 0x10, 0xFFFE, 0xFFFF, 0x11, 9, 0xFF}},
      {"MEND stores 0xFF and no jump",
       {"10", ServoDrive::Drv, 0, Sign::Plus, "0", false, WaitChoice::Mend, "9", "5"},
       {0, 10, 0, 0, 0, 0, 0xFF, 0x77, 0}},
      {"DRVZ mode 2 keeps the distance",
       {"10", ServoDrive::Drvz, 2, Sign::Plus, "5", false, WaitChoice::Wait, "X3", "D100"},
       {0, 10, 0, 0x240, 0x66, 0x66, 3, 3, 0x8000 | 100}},
  };
  for (const Case& c : cases) {
    // The command starts with marker values, so the result shows what the encoder leaves alone.
    // The distance words keep 0x66 under DRVZ, and the operand word keeps 0x77 with DRVC or MEND.
    // The words holding 9 must all be replaced.
    ServoCommandInf cmd = Servo({9, 9, 9, 9, 0x66, 0x66, 9, 0x77, 9});
    ASSERT_EQ(ValidateServoChoice(c.choice, 0x400), 0) << c.name;
    EncodeServoCommand(c.choice, cmd);
    EXPECT_EQ(cmd, Servo(c.want)) << c.name;
    const ServoChoice back = DecodeServoCommand(cmd);
    EXPECT_EQ(back.drive, c.choice.drive) << c.name;
    EXPECT_EQ(back.speed, c.choice.speed) << c.name;
    // After MEND the jump is stored as 0 and reads back empty, whatever was typed. DRVC ignores
    // the wait choice, so its jump survives even with Mend selected.
    if (c.choice.wait == WaitChoice::Mend && c.choice.drive != ServoDrive::Drvc)
      EXPECT_EQ(back.jump, "") << c.name;
    else
      EXPECT_EQ(back.jump, c.choice.jump) << c.name;
  }
}

TEST(MultiAxisChoices, AxesDriveAndEndConditions) {
  MultiAxisChoice c = DecodeMultiAxisStep(DefaultMultiAxisStep());
  EXPECT_EQ(c.axes[0], "0");
  // One axis of each sort: unused, an R register with a leading space, a D register and a negative
  // constant.
  c.axes = {"   ", " R100", "D5", "-3"};
  ASSERT_EQ(ValidateMultiAxisChoice(c, 0x400), 0);
  MultiAxisCommandInf s = Multi({0, 0, 0, 0, 0x11, 0x22});
  EncodeMultiAxisStep(c, s);
  // Unused, R, D and constant give 0x300 + 0x400 + 0x2000 + 0 = 0x2700, and the low byte stays 0.
  EXPECT_EQ(s.W[3], 3 << 8 | 1 << 10 | 2 << 12 | 0 << 14);
  EXPECT_EQ(s.W[4], 0x11);  // an unused axis keeps its words
  EXPECT_EQ(s.W[5], 0x22);
  // Axis 2 starts at word 6 and axis 4 at word 10, where -3 has the low word 0xFFFD.
  EXPECT_EQ(s.W[6], 100);
  EXPECT_EQ(s.W[10], 0xFFFD);
  EXPECT_EQ(RenderMultiAxisStep(s, 0).drive, "LIN  ADR,  , R100, D5, -3,Ut");

  c.drive = 1;
  c.abs = true;  // LINE never sets ABS
  c.wait = WaitChoice::Ext;
  c.waitText = "Y2";
  c.pulses = true;
  ASSERT_EQ(ValidateMultiAxisChoice(c, 0x400), 0);
  EncodeMultiAxisStep(c, s);
  // 0x20 is LINE and 0x08 is Ps. The ABS bit 0x04, set in the 0x2C step of the render test, must
  // stay clear although abs is true.
  EXPECT_EQ(s.W[3] & 0xFF, 0x28);
  EXPECT_EQ(s.W[12], 0x14);

  // A WAIT step read as LINE opens with MEND.
  MultiAxisCommandInf wait = Multi({0, 10, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0});
  EXPECT_EQ(DecodeMultiAxisStep(wait).wait, WaitChoice::Mend);

  // The optional last argument receives the index of the failing axis, counted from 0.
  int axis = -1;
  MultiAxisChoice bad = c;
  bad.axes[2] = "R3839";
  EXPECT_EQ(ValidateMultiAxisChoice(bad, 0x400, &axis), kDriveCaption);
  EXPECT_EQ(axis, 2);
  bad = c;
  bad.wait = WaitChoice::Wait;  // not offered with LINE
  EXPECT_EQ(ValidateMultiAxisChoice(bad, 0x400), kWaitCaption);
  // The wait choice is still wrong here, so the speed caption also shows that speed is checked
  // first.
  bad.speed = "1840000";
  EXPECT_EQ(ValidateMultiAxisChoice(bad, 0x300), kSpeedCaption);
}

// A link whose registers the test fills.
class FakeLink : public TMotionMonitorLink {
 public:
  bool connected = true;
  bool resultFails = false, errorFails = false;
  uint16_t result[7] = {};
  uint16_t error = 0;
  // Records each requested reference in order, including reads that then fail, so a test can check
  // which registers were asked for.
  std::vector<AnsiString> reads;
  bool Connected() const override { return connected; }
  bool ReadRegisters(const AnsiString& ref, int count, uint16_t* words) override {
    reads.push_back(ref);
    // The count tells the two reads apart: seven words are the result block, and the other read is
    // the single error word. Each has its own failure switch.
    if (count == 7) {
      if (resultFails) return false;
      std::copy_n(result, 7, words);
      return true;
    }
    if (errorFails) return false;
    *words = error;
    return true;
  }
};

TEST(MotionMonitor, RowsFromTheRegisters) {
  TTableInfs list;
  TTableInf t(&list);
  t.MonitorRef = "R3000";
  // Channel 7 is not kept: the refresh below resets it to 0 and reads the error word from R4060.
  // With channel 2 it reads R4062, so the register is 4060 plus the channel.
  t.Channel = 7;
  FakeLink link;
  EXPECT_FALSE(CanMonitorMotionTable(t, link));
  t.Flags |= tfFromPLC;
  EXPECT_TRUE(CanMonitorMotionTable(t, link));

  link.result[0] = 12;
  link.result[1] = 0x7503;  // count 3; flags 0, 2, 4, 5, 6
  link.error = 41;
  std::vector<MotionMonitorRow> rows;
  ASSERT_TRUE(RefreshMotionMonitor(t, link, rows));
  EXPECT_EQ(t.Channel, 0);
  EXPECT_EQ(link.reads, (std::vector<AnsiString>{"R3000", "R4060"}));
  // Two rows for step and total, five for the flags that are set and one for the error code make
  // eight.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(GbkToUtf8(rows[0].caption), "目前工作或停留步数");
  EXPECT_EQ(rows[0].value, "12");
  EXPECT_EQ(GbkToUtf8(rows[1].caption), "总步数");
  EXPECT_EQ(rows[1].value, "3");
  // Bits 0, 2, 4, 5 and 6 of the high byte, in bit order.
  const char* flagTexts[] = {"暂停输出", "连续运转(输出总行程设定为0Ut)", "脉波输出中", "指令执行错误",
                             "单点定位完成"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GbkToUtf8(rows[size_t(2 + i)].caption), "工作旗标");
    EXPECT_EQ(GbkToUtf8(rows[size_t(2 + i)].description), flagTexts[i]) << i;
  }
  EXPECT_EQ(GbkToUtf8(rows[7].caption), "错误码");
  EXPECT_EQ(GbkToUtf8(rows[7].description), "DRVC内不允许ABS寻址");

  t.Channel = 2;
  link.error = 6;  // a code without a text
  ASSERT_TRUE(RefreshMotionMonitor(t, link, rows));
  EXPECT_EQ(link.reads.back(), "R4062");
  EXPECT_EQ(rows.back().value, "6");
  EXPECT_EQ(rows.back().description, "");
  link.error = 42;
  ASSERT_TRUE(RefreshMotionMonitor(t, link, rows));
  EXPECT_EQ(rows.back().description, "");

  // A failed error read doesn't fail the refresh. The error row is left out, and the last row is
  // then a work flag.
  link.errorFails = true;
  ASSERT_TRUE(RefreshMotionMonitor(t, link, rows));
  EXPECT_EQ(GbkToUtf8(rows.back().caption), "工作旗标");

  // A failed result read, or no link, leaves the rows.
  const auto before = rows;
  link.resultFails = true;
  EXPECT_FALSE(RefreshMotionMonitor(t, link, rows));
  // The first failure is switched off again, so the next refusal can come only from the missing
  // connection.
  link.resultFails = false;
  link.connected = false;
  EXPECT_FALSE(RefreshMotionMonitor(t, link, rows));
  EXPECT_EQ(rows.size(), before.size());
}

}  // namespace
