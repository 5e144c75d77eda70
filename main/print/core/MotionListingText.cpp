// The body lines of the servo parameter, servo command and multi-axis command
// table listings.
#include <initializer_list>
#include <string>

#include "platform/StringTable.h"
#include "print/core/TableListingText.h"

namespace {

constexpr int kRuleLine = 5756;
constexpr size_t kServoParamBytes = 48;
// Tables whose os is below this value get the short servo parameter form, the others the long one.
constexpr uint16_t kLongFormOs = 0x400;
constexpr uint16_t kServoSignature = 0xA55A, kMultiAxisSignature = 0xA55C;
constexpr size_t kServoStepWords = 9, kMultiAxisStepWords = 15;
constexpr uint8_t kNotUsed = 0xFF;
constexpr unsigned kWaitEnd = 255;
constexpr const char* kUnknown = "?";

// Reads the same 32 bits as two's complement, so 0xFFFFFFFF prints as -1.
AnsiString Signed32(uint32_t v) { return std::to_string(int32_t(v)); }
AnsiString Signed16(uint16_t v) { return std::to_string(int16_t(v)); }
AnsiString Unsigned(uint32_t v) { return std::to_string(v); }

// A value with its text by string id; other values give an empty text.
AnsiString Choice(unsigned value, std::initializer_list<int> ids) {
  // The value is the position in ids: with three ids, 2 gives the last text and 3 already gives
  // the empty one.
  return value < ids.size() ? LoadStr(ids.begin()[value]) : AnsiString();
}

struct ContactText {
  AnsiString text, number;
};
// A contact byte of words 19 and 20: clearId / setId by bit 7 and bits 0-6 as
// the number, or, for an output (setId 0), clearId and the whole byte.
ContactText Contact(uint8_t byte, int clearId, int setId) {
  // This test has to come first: 0xFF has bit 7 set and would otherwise print as setId with number
  // 127.
  if (byte == kNotUsed) return {LoadStr(5799), {}};
  if (setId == 0) return {LoadStr(clearId), Unsigned(byte)};
  // For example 0x85 gives the setId text with number 5, and 0x05 the clearId text with number 5.
  return {LoadStr((byte & 0x80) ? setId : clearId), Unsigned(byte & 0x7F)};
}

void AddLine(TableLines& out, int id, const AnsiString& a, const AnsiString& b = {},
             const AnsiString& c = {}) {
  out.push_back(Format(LoadStr(id).c_str(), a.c_str(), b.c_str(), c.c_str()));
}

// The speed column of a step whose speed words start at word i.
AnsiString SpeedText(const std::vector<uint8_t>& b, size_t step) {
  // The low two bits of the step's first word choose the source. An immediate speed fills the next
  // two words as a signed value, a register number only the first of them; 3 gives "?".
  switch (BodyWord(b, step) & 3) {
    case 0:
      return "SPD " + Signed32(BodyDWord(b, step + 1));
    case 1:
      return Format("SPD R%u", unsigned(BodyWord(b, step + 1)));
    case 2:
      return Format("SPD D%u", unsigned(BodyWord(b, step + 1)));
  }
  return kUnknown;
}

// The wait column: the operand after the code's text; empty for codes
// without one (7, and those the table kind doesn't know).
AnsiString WaitText(unsigned code, unsigned operand, bool actTimes) {
  struct Wait {
    unsigned code;
    const char* format;
  };
  // clang-format off
  static constexpr Wait kWaits[] = {
    {0, "WAIT TIME, %u"}, {1, "WAIT TIME, R%u"}, {2, "WAIT TIME, D%u"},
    {3, "WAIT X%u"}, {4, "WAIT Y%u"}, {5, "WAIT M%u"}, {6, "WAIT S%u"},
    {16, "ACT TIME, %u"}, {17, "ACT TIME, R%u"}, {18, "ACT TIME, D%u"},
    {19, "EXT X%u"}, {20, "EXT Y%u"}, {21, "EXT M%u"}, {22, "EXT S%u"},
  };
  // clang-format on
  if (code == kWaitEnd) return "MEND";
  // Codes 16 to 18 fall out for a kind without ACT TIME, while the EXT codes 19 to 22 stay valid
  // for both kinds.
  if (!actTimes && code >= 16 && code <= 18) return {};
  for (const Wait& w : kWaits)
    if (w.code == code) return Format(w.format, operand);
  return {};
}

// The jump column; empty after the end of the command list.
AnsiString JumpText(uint16_t jump, unsigned waitCode) {
  // The end code wins over whatever the jump word holds, so the MEND row has a blank last column.
  if (waitCode == kWaitEnd) return {};
  // The top two bits choose the target. A step number uses the low 8 bits, with 0 and 255 reserved
  // for NEXT and END; a register number uses the low 12 bits. So 0x0005 gives "GOTO 5" and 0x4005
  // gives "GOTO R5".
  switch (jump >> 14) {
    case 0: {
      const unsigned step = jump & 0xFF;
      return step == 0      ? AnsiString("GOTO NEXT")
             : step == 0xFF ? AnsiString("GOTO END")
                            : Format("GOTO %u", step);
    }
    case 1:
      return Format("GOTO R%u", unsigned(jump & 0xFFF));
    case 2:
      return Format("GOTO D%u", unsigned(jump & 0xFFF));
  }
  return kUnknown;
}

// Builds the motion column from the flag word at s + 3 and the operand in words 4-5. Flags 0x0109
// with operand 1000 give "DRV  ABS,-, 1000,Ps": bit 8 absolute, bit 0 minus, bit 3 pulses, bits
// 1-2 zero for an immediate operand.
AnsiString ServoMotionText(const std::vector<uint8_t>& b, size_t s) {
  const uint16_t flags = BodyWord(b, s + 3);
  // Bits 6-7 equal to 1 make the step a DRVZ, whose mode is the high byte: 0x0140 gives "DRVZ
  // ,MD1". The direction and operand bits are not looked at then.
  if (((flags >> 6) & 3) == 1) {
    const unsigned mode = flags >> 8;
    return mode <= 2 ? Format("DRVZ ,MD%u", mode) : AnsiString("DRVZ ");
  }
  // Word 6 is the step's wait word. Code 7 has no text in WaitText, so DRVC is where it shows in
  // the row.
  AnsiString text = BodyWord(b, s + 6) == 7 ? "DRVC " : "DRV  ";
  text += (flags & 0x100) ? "ABS," : "ADR,";
  // Bit 4 blanks the sign and takes precedence over bit 0.
  text += (flags & 0x10) ? " ," : (flags & 1) ? "-," : "+,";
  const char* unit = (flags & 8) ? "Ps" : "Ut";
  // Registers in pulses take their number from word 4, in units from words 4-5.
  const uint32_t number = (flags & 8) ? BodyWord(b, s + 4) : BodyDWord(b, s + 4);
  // An immediate operand takes both words whatever the unit; 6 matches no case and leaves the
  // operand and unit off.
  switch (flags & 6) {
    case 0:
      return text + " " + Signed32(BodyDWord(b, s + 4)) + "," + unit;
    case 2:
      return text + " R" + Signed32(number) + "," + unit;
    case 4:
      return text + " D" + Signed32(number) + "," + unit;
  }
  return text;
}

// Builds the motion column for four axes, each with a double word from s + 4 on and a two-bit
// source field from flag bit 8 on. Flags 0xFC0C with 100 for the first axis give "LIN  ABS, 100,
// ,  ,  ,Ps", because the other three fields are 3 and print blank.
AnsiString MultiAxisMotionText(const std::vector<uint8_t>& b, size_t s) {
  const uint16_t flags = BodyWord(b, s + 3);
  const unsigned interpolation = (flags >> 4) & 0xF;
  // Only 0 and 2 have a text; any other interpolation makes the whole column "?".
  if (interpolation != 0 && interpolation != 2) return kUnknown;
  AnsiString text = interpolation == 0 ? "LIN  " : "LINE ";
  text += (flags & 4) ? "ABS," : "ADR,";
  for (unsigned axis = 0; axis < 4; ++axis) {
    const AnsiString value = Signed32(BodyDWord(b, s + 4 + 2 * axis));
    switch ((flags >> (8 + 2 * axis)) & 3) {
      case 0:
        text += " " + value + ",";
        break;
      case 1:
        text += " R" + value + ",";
        break;
      case 2:
        text += " D" + value + ",";
        break;
      default:
        text += "  ,";
    }
  }
  return text + ((flags & 8) ? "Ps" : "Ut");
}

// A command table: its signature, its step records and where a step keeps
// its wait code (the wait operand and the jump word follow it).
struct CommandKind {
  // Must equal word 0 of the table body, or no step is listed.
  uint16_t signature;
  size_t stepWords;
  int motionWidth;  // of the motion column
  size_t waitWord;
  bool actTimes;  // the ACT TIME waits exist
  AnsiString (*motion)(const std::vector<uint8_t>&, size_t);
};

// A servo step is the speed in words 0-2, flags in 3, operand in 4-5, then wait, wait operand and
// jump in 6-8. A multi-axis step has four operands in 4-11, which moves the last three to 12-14.
// The step length and the wait word must change together.
constexpr CommandKind kServoCommands{kServoSignature, kServoStepWords, 26, 6, true, ServoMotionText};
constexpr CommandKind kMultiAxisCommands{kMultiAxisSignature, kMultiAxisStepWords, 50, 12, false,
                                         MultiAxisMotionText};

// Lists either kind of command table; the kind supplies the layout and the motion text. Heading
// and rule are written before the body is checked, so an empty or mismatched table still prints
// those two lines.
void AddCommandLines(const TableContent& table, const CommandKind& kind, TableLines& out) {
  out.push_back(Format("%4s  %-16s %-*s %-18s %-18s", LoadStr(5610).c_str(), LoadStr(5611).c_str(),
                       kind.motionWidth, LoadStr(5612).c_str(), LoadStr(5613).c_str(),
                       LoadStr(5614).c_str()));
  out.push_back(LoadStr(kRuleLine));
  const std::vector<uint8_t>& b = table.body;
  const size_t words = BodyWords(b), n = BodyWord(b, 1) & 0xFF;
  // The size test comes first because words - 2 is unsigned and would wrap. The body must then
  // hold exactly the step count from the low byte of word 1: three servo steps need 2 + 3 x 9 = 29
  // words.
  if (words < 2 || BodyWord(b, 0) != kind.signature || (words - 2) % kind.stepWords != 0 ||
      (words - 2) / kind.stepWords != n)
    return;
  for (size_t i = 0; i < n; ++i) {
    // Steps follow the two header words, so the third servo step starts at word 20.
    const size_t s = 2 + i * kind.stepWords;
    const unsigned wait = BodyWord(b, s + kind.waitWord) & 0xFF;
    const AnsiString waitText = WaitText(wait, BodyWord(b, s + kind.waitWord + 1), kind.actTimes);
    // The motion width comes from the kind here as in the heading, which keeps the columns
    // aligned. Steps are numbered from 1.
    out.push_back(Format("%4d  %-16s %-*s %-18s %-18s", int(i + 1), SpeedText(b, s).c_str(), kind.motionWidth,
                         kind.motion(b, s).c_str(), waitText.c_str(),
                         JumpText(BodyWord(b, s + kind.waitWord + 2), wait).c_str()));
  }
}

}  // namespace

// Prints the 24 parameter words in the form that table.os selects; a body of any other size adds
// no lines at all.
void AddServoParamLines(const TableContent& table, TableLines& out) {
  const std::vector<uint8_t>& b = table.body;
  if (b.size() != kServoParamBytes) return;
  auto w = [&](size_t i) { return BodyWord(b, i); };
  const AnsiString unitSetting = Choice(w(0), {5780, 5781, 5782});
  // Only 0 to 3 are shown; a larger value leaves the field empty.
  const AnsiString minimumUnit = w(4) < 4 ? Unsigned(w(4)) : AnsiString();
  // The short form shows neither words 7-8 nor words 15-23.
  if (table.os < kLongFormOs) {
    AddLine(out, 5600, unitSetting, Signed16(w(13)));
    AddLine(out, 5601, Unsigned(w(1)), Signed16(w(14)));
    AddLine(out, 5602, Signed32(BodyDWord(b, 2)));
    AddLine(out, 5603, minimumUnit);
    AddLine(out, 5604, Signed32(BodyDWord(b, 5)));
    // The fifth parameter has no short form: its line stays blank.
    out.push_back(AnsiString(24, ' '));
    AddLine(out, 5606, Unsigned(w(9)));
    AddLine(out, 5607, Unsigned(w(10)));
    AddLine(out, 5608, Unsigned(w(11)));
    AddLine(out, 5609, Choice(w(12), {5785, 5786}));
    return;
  }
  // Words 19 and 20 each pack two contacts, low byte first. Word 19 = 0x8503 gives dog the clear
  // text with number 3 and limit the set text with number 5.
  const ContactText dog = Contact(uint8_t(w(19)), 5790, 5791);
  const ContactText limit = Contact(uint8_t(w(19) >> 8), 5790, 5791);
  const ContactText zero = Contact(uint8_t(w(20)), 5795, 5796);
  const ContactText clear = Contact(uint8_t(w(20) >> 8), 5798, 0);
  AddLine(out, 5650, unitSetting, Signed16(w(13)));
  AddLine(out, 5651, Unsigned(w(1)), Signed16(w(14)));
  AddLine(out, 5652, Signed32(BodyDWord(b, 2)), Signed16(w(15)));
  AddLine(out, 5653, minimumUnit, Signed16(w(16)));
  AddLine(out, 5654, Signed32(BodyDWord(b, 5)), Unsigned(BodyDWord(b, 17)));
  AddLine(out, 5655, Signed32(BodyDWord(b, 7)), dog.text, dog.number);
  AddLine(out, 5656, Unsigned(w(9)), limit.text, limit.number);
  AddLine(out, 5657, Unsigned(w(10)), zero.text, zero.number);
  AddLine(out, 5658, Unsigned(w(11)), clear.text, clear.number);
  // The long form splits word 12 into two choices, low byte here and high byte on the next line;
  // the short form takes the whole word as one.
  AddLine(out, 5659, Choice(w(12) & 0xFF, {5785, 5786}), Signed32(BodyDWord(b, 21)));
  AddLine(out, 5660, Choice(w(12) >> 8, {5787, 5788}), Signed16(w(23)));
}

void AddServoCmdLines(const TableContent& table, TableLines& out) {
  AddCommandLines(table, kServoCommands, out);
}

void AddMultiAxisLines(const TableContent& table, TableLines& out) {
  AddCommandLines(table, kMultiAxisCommands, out);
}
