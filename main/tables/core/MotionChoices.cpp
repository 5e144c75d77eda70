// The command dialogs' side of the motion tables: operand checks, hints, and
// the choices a stored command or step opens with and encodes back to.
#include <cstring>

#include "tables/core/MotionTables.h"
#include "tvutil/OperandRef.h"

namespace {

// From this OS version on, DRVZ is offered, D registers reach 4094 for speeds and distances, and
// constant speeds have wider limits.
constexpr uint16_t kNewGenerationOS = 0x400;

struct Operand {
  bool ok = false;
  unsigned char type = otConst;
  uint32_t number = 0;
};

Operand Parse(const AnsiString& text) {
  Operand o;
  // An empty text fails here without being parsed. The encoders don't look at ok, so they depend
  // on texts that were validated before.
  o.ok = !text.empty() && StrToType(text.c_str(), o.type, o.number);
  return o;
}

// The registers a speed, distance or axis may name.
bool IsSpeedRegister(const Operand& o, uint16_t os) {
  // These limits lie one below those in the hint for times, for example D3070 against D3071 on an
  // older OS.
  switch (o.type) {
    case otR:
      return o.number <= 3838;
    case otR3840:
      return o.number <= 3902;
    case otR3904:
      return o.number <= 3966;
    case otR3968:
      return o.number <= 4166;
    case otR5000:
      return o.number <= 8070;
    case otD:
      return o.number <= (os >= kNewGenerationOS ? 4094u : 3070u);
    default:
      return false;
  }
}

bool IsWordRegister(const Operand& o) { return o.type == otR || o.type == otR5000 || o.type == otD; }

bool ConstantWithin(const Operand& o, int32_t lo, int32_t hi) {
  // The parsed number is unsigned, so it is read as signed for the comparison: 0xFFFFFFFF counts
  // as -1.
  return o.type == otConst && int32_t(o.number) >= lo && int32_t(o.number) <= hi;
}

AnsiString SkipLeadingBlanks(const AnsiString& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == AnsiString::npos ? AnsiString() : text.substr(first);
}

// The operand-kind code of the stored words: 0 constant, 1 any R register, 2 D.
uint16_t KindCode(const Operand& o) { return IsRType(o.type) ? 1 : o.type == otD ? 2 : 0; }

// The low word comes first, and negative constants keep their two's complement form: -2 is stored
// as 0xFFFE, 0xFFFF. OperandText joins the halves again.
void PutValue(const Operand& o, uint16_t& low, uint16_t& high) {
  low = uint16_t(o.number);
  high = uint16_t(o.number >> 16);
}

AnsiString OperandText(int kind, uint16_t low, uint16_t high) {
  // A register's number fits in the low word, so the high word matters only for constants. Any
  // kind other than 1 or 2 is shown as a constant.
  return kind == 1   ? Format("R%d", low)
         : kind == 2 ? Format("D%d", low)
                     : Format("%d", int32_t(uint32_t(low) | uint32_t(high) << 16));
}

AnsiString JumpChoiceText(uint16_t jump) {
  // Below 0x4000 the word is a fixed target in its low byte, with 0 and 0xFF as the two named
  // ones. Otherwise bit 15 tells D from R and the low 14 bits are the register number: 0x8064 is
  // D100 and 0x4064 is R100.
  if (jump < 0x4000)
    return (jump & 0xFF) == 0 ? "NEXT" : (jump & 0xFF) == 0xFF ? "END" : Format("%d", jump & 0xFF);
  return Format((jump & 0x8000) ? "D%d" : "R%d", jump & 0x3FFF);
}

uint16_t JumpWord(const AnsiString& text) {
  if (text == "NEXT") return 0;
  if (text == "END") return 0xFF;
  const Operand o = Parse(text);
  // The mask keeps the register number clear of the two kind bits, as JumpChoiceText expects.
  const uint16_t number = uint16_t(o.number & 0x3FFF);
  // Whatever is neither a constant nor D is stored as R, so the text must have passed the Jump
  // check.
  return o.type == otConst ? uint16_t(o.number)
         : o.type == otD   ? uint16_t(number | 0x8000)
                           : uint16_t(number | 0x4000);
}

// End condition words: the kind by choice and operand, the operand number.
uint16_t WaitKind(WaitChoice wait, const Operand& o) {
  // The position in this list sets the stored kind, and OpenWait's kBits must keep the same order.
  // M is at 2, which gives 5 for WAIT and 0x15 for EXT.
  static constexpr unsigned char kElements[] = {otX, otY, otM, otS};
  switch (wait) {
    case WaitChoice::WaitTime:
    case WaitChoice::ActTime:
      // Times use the operand-kind code directly, so an R register gives 1 for WAIT TIME and 0x11
      // for ACT TIME.
      return uint16_t(KindCode(o) + (wait == WaitChoice::ActTime ? 0x10 : 0));
    case WaitChoice::Wait:
    case WaitChoice::Ext:
      for (uint16_t i = 0; i < 4; ++i)
        if (kElements[i] == o.type) return uint16_t(3 + i + (wait == WaitChoice::Ext ? 0x10 : 0));
      return 0;
    default:
      return 0xFF;
  }
}

// The dialog's end condition for a stored kind; None for one the list lacks.
struct WaitOpen {
  WaitChoice wait;
  const char* format;
};
WaitOpen OpenWait(uint16_t kind) {
  static constexpr const char* kBits[] = {"X%d", "Y%d", "M%d", "S%d"};
  if (kind <= 2) return {WaitChoice::WaitTime, kind == 0 ? "%d" : kind == 1 ? "R%d" : "D%d"};
  if (kind <= 6) return {WaitChoice::Wait, kBits[kind - 3]};
  if (kind >= 0x10 && kind <= 0x12)
    return {WaitChoice::ActTime, kind == 0x10 ? "%d" : kind == 0x11 ? "R%d" : "D%d"};
  if (kind >= 0x13 && kind <= 0x16) return {WaitChoice::Ext, kBits[kind - 0x13]};
  // Every other kind, including the 0xFF written by WaitKind, opens as MEND. The null format tells
  // the decoders that there is no operand to show.
  return {WaitChoice::Mend, nullptr};
}

bool Offers(const std::vector<WaitChoice>& items, WaitChoice wait) {
  for (WaitChoice w : items)
    if (w == wait) return true;
  return false;
}

bool WaitValid(WaitChoice wait, const AnsiString& text, uint16_t os) {
  if (wait == WaitChoice::WaitTime || wait == WaitChoice::ActTime)
    return CheckMotionOperand(MotionField::Time, text, os);
  if (wait == WaitChoice::Wait || wait == WaitChoice::Ext)
    return CheckMotionOperand(MotionField::Element, text, os);
  // MEND needs no operand, while None is refused.
  return wait == WaitChoice::Mend;
}

}  // namespace

// An empty text counts as blank too, because the search finds nothing in it.
bool IsBlankAxis(const AnsiString& text) { return text.find_first_not_of(' ') == AnsiString::npos; }

bool CheckMotionOperand(MotionField field, const AnsiString& text, uint16_t os) {
  const bool newer = os >= kNewGenerationOS;
  // An axis comes before the parse because a blank one is allowed and would fail it. Any other
  // axis text loses its leading blanks and is checked as a signed distance.
  if (field == MotionField::Axis) {
    if (IsBlankAxis(text)) return true;
    return CheckMotionOperand(MotionField::SignedDistance, SkipLeadingBlanks(text), os);
  }
  // The two named targets aren't operands and have to be accepted before the parse.
  if (field == MotionField::Jump && (text == "NEXT" || text == "END")) return true;
  const Operand o = Parse(text);
  if (!o.ok) return false;
  switch (field) {
    case MotionField::ServoSpeed:
      return IsSpeedRegister(o, os) || ConstantWithin(o, newer ? 1 : 10, newer ? 921600 : 512000);
    case MotionField::MultiSpeed:
      return IsSpeedRegister(o, os) || ConstantWithin(o, newer ? 1 : 10, newer ? 1840000 : 512000);
    case MotionField::SignedDistance:
      return IsSpeedRegister(o, os) || ConstantWithin(o, -99999999, 99999999);
    case MotionField::Distance:
      return IsSpeedRegister(o, os) || ConstantWithin(o, 0, 99999999);
    case MotionField::Time:
      return IsWordRegister(o) || ConstantWithin(o, 0, 30767);
    case MotionField::Element:
      return o.type == otX || o.type == otY || o.type == otM || o.type == otS;
    case MotionField::Jump:
      // Constants start at 1, since a stored 0 means NEXT and is chosen by that word.
      return IsWordRegister(o) || ConstantWithin(o, 1, kMotionMaxEntries);
    default:
      return false;
  }
}

AnsiString MotionFieldHint(MotionField field, uint16_t os) {
  const bool newer = os >= kNewGenerationOS;
  // The speed and distance ranges repeat the limits coded in CheckMotionOperand and
  // IsSpeedRegister, so a change there needs the same change here.
  const AnsiString regs = newer ? "R0~R4166,R5000~R8070,D0~D4094," : "R0~R4166,R5000~R8070,D0~D3070,";
  switch (field) {
    case MotionField::ServoSpeed:
      return regs + (newer ? "[1..921600]" : "[10..512000]");
    case MotionField::MultiSpeed:
      return regs + (newer ? "[1..1840000]" : "[10..512000]");
    case MotionField::Distance:
      return regs + "[0..99999999]";
    case MotionField::SignedDistance:
      return regs + (newer ? "[-99999999..99999999]" : "[-99999999 ..99999999]");
    case MotionField::Axis:
      return newer ? "R0~R4166,R5000~R8070,D0~D3070,[-99999999..99999999],Space:Not used" : "";
    case MotionField::Time:
      return newer ? "R0~R4167,R5000~R8071,D0~D4095,[0..30767]" : "R0~R4167,R5000~R8071,D0~D3071,[0..30767]";
    case MotionField::Element:
      return "X0~X255,Y0~Y255,S0~S999,M0~M1911";
    default:
      return "";
  }
}

std::vector<const char*> ServoDriveItems(uint16_t os) {
  if (os < kNewGenerationOS) return {"DRV", "DRVC"};
  // DRVZ is added at the end, so the first two items keep their positions on every OS version.
  return {"DRV", "DRVC", "DRVZ"};
}

// The list position matches the adr value that EncodeServoCommand stores: 0 to 2 for DRVZ,
// otherwise 1 for ABS.
std::vector<const char*> ServoAdrItems(ServoDrive drive) {
  if (drive == ServoDrive::Drvz) return {"MD0", "MD1", "MD2"};
  return {"ADR", "ABS"};
}

// The decoder and the validator both test against this list through Offers, so removing an item
// also makes stored commands that use it open without a condition.
std::vector<WaitChoice> ServoWaitItems(ServoDrive drive) {
  if (drive == ServoDrive::Drvz) return {WaitChoice::WaitTime, WaitChoice::Wait, WaitChoice::Mend};
  return {WaitChoice::WaitTime, WaitChoice::Wait, WaitChoice::ActTime, WaitChoice::Ext, WaitChoice::Mend};
}

std::vector<WaitChoice> MultiAxisWaitItems(int drive) {
  if (drive == 1) return {WaitChoice::Ext, WaitChoice::Mend};
  return {WaitChoice::WaitTime, WaitChoice::Wait, WaitChoice::Ext, WaitChoice::Mend};
}

const char* WaitChoiceText(WaitChoice wait) {
  switch (wait) {
    case WaitChoice::WaitTime:
      return "WAIT TIME";
    case WaitChoice::Wait:
      return "WAIT";
    case WaitChoice::ActTime:
      return "ACT TIME";
    case WaitChoice::Ext:
      return "EXT";
    case WaitChoice::Mend:
      return "MEND";
    default:
      return "";
  }
}

ServoChoice DecodeServoCommand(const ServoCommandInf& command) {
  const auto& w = command.W;
  ServoChoice c;
  c.speed = OperandText(w[0] & 3, w[1], w[2]);
  // Bits 1 and 2 give the distance's operand kind, which is KindCode doubled: 2 for R and 4 for D.
  const int distanceKind = (w[3] & 2) ? 1 : (w[3] & 4) ? 2 : 0;
  c.distance = OperandText(distanceKind, w[4], w[5]);
  // Bits 6 and 7 holding 01 mark DRVZ, with the mode in the high byte. 0x0240 opens as MD2, and a
  // mode above 2 gives -1, which validation refuses.
  if ((w[3] & 0xC0) == 0x40) {
    c.drive = ServoDrive::Drvz;
    c.adr = (w[3] >> 8) <= 2 ? w[3] >> 8 : -1;
    c.sign = Sign::Plus;
  } else {
    // DRVC has no flag of its own in w[3]; it is recognised by the end kind 7.
    c.drive = w[6] == 7 ? ServoDrive::Drvc : ServoDrive::Drv;
    c.adr = (w[3] & 0x100) ? 1 : 0;
    // The flag for no sign is tested first, so it overrides the minus bit.
    c.sign = (w[3] & 0x10) ? Sign::Empty : (w[3] & 1) ? Sign::Minus : Sign::Plus;
    c.pulses = (w[3] & 8) != 0;
  }
  // The 7 in w[6] only marks the drive here, so it must not reach OpenWait. The jump still
  // applies.
  if (c.drive == ServoDrive::Drvc) {
    c.wait = WaitChoice::WaitTime;
    c.jump = JumpChoiceText(w[8]);
    return c;
  }
  const WaitOpen open = OpenWait(w[6]);
  // A condition that the drive doesn't offer opens as None, although its operand text is still
  // filled in. A DRVZ command with kind 0x10, for instance, has no ACT TIME to select.
  c.wait = Offers(ServoWaitItems(c.drive), open.wait) ? open.wait : WaitChoice::None;
  if (open.format) c.waitText = Format(open.format, w[7]);
  if (c.wait != WaitChoice::Mend) c.jump = JumpChoiceText(w[8]);
  return c;
}

// Returns the caption id of the first field that fails, or 0 when all pass. Fields that the drive
// or condition doesn't use are skipped.
int ValidateServoChoice(const ServoChoice& c, uint16_t os) {
  if (!CheckMotionOperand(MotionField::ServoSpeed, c.speed, os)) return kSpeedCaption;
  if (c.drive == ServoDrive::Drvz) {
    if (c.adr < 0 || c.adr > 2) return kDriveCaption;
  } else {
    // Without a separate sign choice the text carries its own minus. With plus or minus chosen,
    // the constant has to be 0 or more.
    const bool signedField = c.sign == Sign::Empty || c.sign == Sign::None;
    if (!CheckMotionOperand(signedField ? MotionField::SignedDistance : MotionField::Distance, c.distance,
                            os))
      return kDriveCaption;
  }
  if (c.drive != ServoDrive::Drvc) {
    if (!Offers(ServoWaitItems(c.drive), c.wait) || !WaitValid(c.wait, c.waitText, os)) return kWaitCaption;
  }
  const bool jumpShown = c.drive == ServoDrive::Drvc || c.wait != WaitChoice::Mend;
  if (jumpShown && !CheckMotionOperand(MotionField::Jump, c.jump, os)) return kJumpCaption;
  return 0;
}

// Expects a choice that ValidateServoChoice has accepted. Words the choice doesn't use, such as
// the distance words of DRVZ, keep their earlier contents.
void EncodeServoCommand(const ServoChoice& c, ServoCommandInf& command) {
  auto& w = command.W;
  const Operand speed = Parse(c.speed);
  w[0] = KindCode(speed);
  PutValue(speed, w[1], w[2]);
  if (c.drive == ServoDrive::Drvz) {
    // The mode goes into the high byte, so MD1 becomes 0x0140. An adr of -1 would set all the high
    // bits, which validation rules out.
    w[3] = uint16_t(0x40 | c.adr << 8);
  } else {
    const Operand distance = Parse(c.distance);
    // The flags add up: an ABS move by a D register with pulses set gives 4 + 0x100 + 8 + 0x10 =
    // 0x11C.
    uint16_t flags = uint16_t(KindCode(distance) * 2);  // 2 for R, 4 for D
    if (c.adr == 1) flags |= 0x100;
    if (c.pulses) flags |= 8;
    // Any adr other than 0 is stored as having no sign, whatever sign the choice holds.
    if (c.adr != 0 || c.sign == Sign::Empty || c.sign == Sign::None)
      flags |= 0x10;
    else if (c.sign == Sign::Minus)
      flags |= 1;
    w[3] = flags;
    PutValue(distance, w[4], w[5]);
  }
  if (c.drive == ServoDrive::Drvc) {
    w[6] = 7;
  } else {
    const Operand operand = Parse(c.waitText);
    // For MEND the operand has no influence on the kind, so an empty text does no harm here.
    w[6] = WaitKind(c.wait, operand);
    if (c.wait != WaitChoice::Mend) w[7] = uint16_t(operand.number);
  }
  const bool jumpShown = c.drive == ServoDrive::Drvc || c.wait != WaitChoice::Mend;
  w[8] = jumpShown ? JumpWord(c.jump) : 0;
}

MultiAxisChoice DecodeMultiAxisStep(const MultiAxisCommandInf& step) {
  const auto& w = step.W;
  MultiAxisChoice c;
  c.speed = OperandText(w[0] & 3, w[1], w[2]);
  const int drive = (w[3] >> 4) & 0xF;
  // Bits 4 to 7 hold 0 for the first drive and 2 for the second. Other values give -1, which leads
  // to an empty condition below.
  c.drive = drive == 0 ? 0 : drive == 2 ? 1 : -1;
  c.abs = c.drive == 0 && (w[3] & 4);
  c.pulses = (w[3] & 8) != 0;
  for (int axis = 0; axis < kMotionAxes; ++axis) {
    // Each axis has two kind bits from bit 8 on and two value words from w[4] on. Axis 2 uses bits
    // 12 and 13 with w[8] and w[9]. Kind 3 marks an unused axis, shown as a blank that the encoder
    // recognises again.
    const int kind = (w[3] >> (8 + 2 * axis)) & 3;
    c.axes[size_t(axis)] = kind == 3 ? AnsiString(" ") : OperandText(kind, w[4 + 2 * axis], w[5 + 2 * axis]);
  }
  if (c.drive < 0) {
    c.wait = WaitChoice::None;
  } else {
    const WaitOpen open = OpenWait(w[12]);
    // Unlike the servo decoder, a condition that isn't offered opens as MEND here, which also
    // leaves the operand and jump texts empty.
    c.wait = Offers(MultiAxisWaitItems(c.drive), open.wait) && open.wait != WaitChoice::ActTime
                 ? open.wait
                 : WaitChoice::Mend;
    if (c.wait != WaitChoice::Mend && open.format) c.waitText = Format(open.format, w[13]);
  }
  if (c.wait != WaitChoice::Mend) c.jump = JumpChoiceText(w[14]);
  return c;
}

int ValidateMultiAxisChoice(const MultiAxisChoice& c, uint16_t os, int* axis) {
  if (!CheckMotionOperand(MotionField::MultiSpeed, c.speed, os)) return kSpeedCaption;
  for (int i = 0; i < kMotionAxes; ++i) {
    if (CheckMotionOperand(MotionField::Axis, c.axes[size_t(i)], os)) continue;
    // The index is written only when an axis fails, and the pointer may be null.
    if (axis) *axis = i;
    return kDriveCaption;
  }
  if (c.wait != WaitChoice::Mend) {
    // The drive is tested before its condition list is asked for. A step decoded with an unknown
    // drive has None as its condition and is refused here.
    if (c.drive < 0 || !Offers(MultiAxisWaitItems(c.drive), c.wait) || !WaitValid(c.wait, c.waitText, os))
      return kWaitCaption;
    if (!CheckMotionOperand(MotionField::Jump, c.jump, os)) return kJumpCaption;
  }
  return 0;
}

void EncodeMultiAxisStep(const MultiAxisChoice& c, MultiAxisCommandInf& step) {
  auto& w = step.W;
  const Operand speed = Parse(c.speed);
  w[0] = KindCode(speed);
  PutValue(speed, w[1], w[2]);
  uint16_t flags = c.pulses ? 8 : 0;
  // 0x20 puts the code 2 into bits 4 to 7, which DecodeMultiAxisStep reads back as drive 1. The
  // absolute flag is dropped for that drive.
  if (c.drive == 1)
    flags |= 0x20;
  else if (c.abs)
    flags |= 4;
  for (int axis = 0; axis < kMotionAxes; ++axis) {
    const AnsiString& text = c.axes[size_t(axis)];
    // A blank axis keeps kind 3, and its two value words stay as they were.
    uint16_t kind = 3;
    if (!IsBlankAxis(text)) {
      const Operand o = Parse(SkipLeadingBlanks(text));
      kind = KindCode(o);
      PutValue(o, w[size_t(4 + 2 * axis)], w[size_t(5 + 2 * axis)]);
    }
    // Each kind is shifted to its axis's own pair of bits: an R register on axis 1 adds 1 << 10 =
    // 0x400.
    flags |= uint16_t(kind << (8 + 2 * axis));
  }
  w[3] = flags;
  const Operand operand = Parse(c.waitText);
  w[12] = WaitKind(c.wait, operand);
  if (c.wait != WaitChoice::Mend) w[13] = uint16_t(operand.number);
  // MEND has no jump, so the word is cleared, while w[13] keeps its earlier operand.
  w[14] = c.wait != WaitChoice::Mend ? JumpWord(c.jump) : 0;
}
