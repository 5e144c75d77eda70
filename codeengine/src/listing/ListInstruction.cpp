// The instruction-list lines of one decoded instruction.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "frame/Workspace.h"
#include "instr/Numbers.h"
#include "instr/Predicates.h"
#include "listing/Listing.h"
#include "listing/OperandView.h"
#include "operand/OperandText.h"
#include "tables/OperandNameData.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

constexpr int kTemplateColumn = 6;
constexpr int kNameColumn = 6;
constexpr int kColonColumn = 8;
constexpr int kWordColumn = 11;
constexpr int kBitColumn = 12;
constexpr int kSqueezeWidth = 7;  // columns 11-17
constexpr int kFloatLastColumn = 16;
constexpr int kLabelCharacters = 6;
constexpr int kTextPiece = 12;  // characters of a text definition per line
constexpr uint16_t kBaseOS = 0x100;
constexpr uint16_t kV3OS = 0x300;
constexpr int kV3Attribute = 768;

// Listing modes of a function row's layout byte (bits 0-1).
constexpr int kModeFirstOperand = 1;
constexpr int kModeNoOperands = 2;

// Operand-name indexes that function 81 shows at display positions 3 and 4.
constexpr uint8_t kNameUY = 43, kNameDY = 44, kNameCK = 54, kNameDR = 55;

// The work area of one instruction. Every write is clipped to it, so no instruction,
// however its operands run, writes past the area.
class Writer {
 public:
  Writer(InstructionLines& out, const OperandEnv& env) : out_(out), env_(env) {
    std::memset(out.text, ' ', sizeof out.text);
    out.count = 0;
    out.instructionOS = 0;
    std::fill(std::begin(out.operandLine), std::end(out.operandLine), 0);
    std::fill(std::begin(out.operandOS), std::end(out.operandOS), kBaseOS);
  }

  int NewLine() { return next_++; }
  int Lines() const { return std::min(next_, kListLines); }
  void Finish() { out_.count = Lines(); }

  void Put(int line, int column, std::string_view s) {
    if (line < 0 || line >= kListLines) return;
    for (size_t i = 0; i < s.size(); ++i) {
      const int c = column + int(i);
      if (c >= 0 && c < kListColumns) out_.text[line][c] = s[i];
    }
  }
  void PutChar(int line, int column, char c) { Put(line, column, std::string_view(&c, 1)); }
  // A character of a text; a zero (an unused place) shows as a blank.
  void PutTextChar(int line, int column, int c) { PutChar(line, column, c == 0 ? ' ' : char(c)); }

  // Signed decimal right-aligned in width columns; a number wider than its field (-32768 in
  // five columns) runs on to the left rather than losing its sign.
  void Right(int line, int column, int width, int32_t value) {
    constexpr int kWidest = 11;  // -2147483648
    char buf[kWidest];
    const int n = WriteSigned32(buf, kWidest, value);
    const int shown = std::max(n, width);
    Put(line, column + width - shown, std::string_view(buf + kWidest - shown, size_t(shown)));
  }
  // Unsigned decimal moved to the left of width columns.
  void Left(int line, int column, int width, uint32_t value) {
    char buf[16];
    WriteUnsignedLeft(buf, width, value);
    Put(line, column, std::string_view(buf, size_t(width)));
  }
  // Four hex digits and "H".
  void Hex(int line, int column, uint16_t value) {
    char buf[8];
    WriteHex16(buf, 4, value);
    buf[4] = 'H';
    Put(line, column, std::string_view(buf, 5));
  }

  // Bit and word references; a reference to a V3.00 area raises the operand's OS.
  void BitText(int line, uint16_t ref, int kind, int operand) {
    Ref(line, kBitColumn, BitRefToText(ref, kind, env_), operand);
  }
  void WordText(int line, uint16_t ref, int kind, int operand) {
    Ref(line, kWordColumn, WordRefToText(ref, kind, env_), operand);
  }

  // Columns 11-17 of a line: their characters moved to the front.
  void Squeeze(int line) {
    if (line >= 0 && line < kListLines) SqueezeText(&out_.text[line][kWordColumn], kSqueezeWidth);
  }
  void KeepBlanks(int line) {
    if (line >= 0 && line < kListLines) keep_[line] = true;
  }
  // Squeezes the operand lines (from line 1) that hold no text.
  void SqueezeOperandLines() {
    for (int l = 1; l < Lines(); ++l)
      if (!keep_[l]) Squeeze(l);
  }

  void SetOperandLine(int k, int line) {
    if (k >= 0 && k < kOperands && line < kListLines) out_.operandLine[k] = line;
  }
  void SetInstructionOS(uint16_t os) { out_.instructionOS = os; }

 private:
  void Ref(int line, int column, const RefText& r, int operand) {
    Put(line, column, r.text);
    if (r.attribute == kV3Attribute && operand >= 0 && operand < kOperands) out_.operandOS[operand] = kV3OS;
  }

  InstructionLines& out_;
  const OperandEnv& env_;
  int next_ = 0;
  bool keep_[kListLines] = {};
};

// ---- Contacts, coils and the other one-word instructions ----

const char* ClassMnemonic(uint8_t cls) {
  switch (cls) {
    case icOrg:
      return "ORG";
    case icLd:
      return "LD";
    case icAnd:
      return "AND";
    case icOr:
      return "OR";
    default:
      return "OUT";
  }
}

// Bit operand kind of an element, for the printer (which only needs it to be a kind).
constexpr int kElementKind = 151;

void ListElement(Writer& w, const DecodedInstr& d) {
  const int line = w.NewLine();
  w.SetInstructionOS(GetElementMinOS(d.kind));
  w.Put(line, 0, ClassMnemonic(d.cls));
  const uint16_t operand = d.operands[0];
  bool hasOperand = false;
  if (d.cls == icLd && (d.flags & dfLdBeforeOut)) {
    w.Put(line, 0, "FO");
    w.Right(line, kBitColumn, 5, 3);
  } else {
    switch (d.kind) {
      case ekContact:
      case ekOut:
        hasOperand = true;
        break;
      case ekContactNot:
      case ekOutNot:
        w.Put(line, 6, "NOT");
        hasOperand = true;
        break;
      case ekContactUp:
        w.Put(line, 6, "TU ");
        hasOperand = true;
        break;
      case ekContactDown:
        w.Put(line, 6, "TD ");
        hasOperand = true;
        break;
      case ekShort:
        w.Put(line, 6, "SHORT");
        return;
      case ekOpen:
        w.Put(line, 6, "OPEN");
        return;
      case ekTr:
        w.Put(line, 6, "TR");
        w.Right(line, kBitColumn, 5, operand);
        break;
      case ekFo:
        w.Put(line, 0, "FO ");
        w.Right(line, kBitColumn, 5, operand);
        break;
      case ekFlowUp:
        w.Put(line, 0, "TU ");
        break;
      case ekFlowDown:
        w.Put(line, 0, "TD ");
        break;
      case ekFlowNot:
        w.Put(line, 0, "NOT");
        break;
      case ekOutSet:
        w.Put(line, 0, "OUTS");
        hasOperand = true;
        break;
      case ekOutReset:
        w.Put(line, 0, "OUTR");
        hasOperand = true;
        break;
      default:
        break;
    }
  }
  if (hasOperand && operand != kFo3Operand) w.BitText(line, operand, kElementKind, 0);
  w.Squeeze(line);
}

// ---- Special instructions ----

void ListSpecial(Writer& w, const DecodedInstr& d) {
  const int line = w.NewLine();
  w.SetInstructionOS(GetMinOS(true, d.kind));
  const OperandView preset = ViewOperand(d, 0);
  const bool constant = d.constFlags & 1;
  switch (d.kind) {
    case skTimer001:
    case skTimer01:
    case skTimer1:
      w.Put(line, 0, "T");
      w.Left(line, 1, 3, d.operands[1]);
      if (d.kind == skTimer001) w.Put(line, 6, ".01");
      if (d.kind == skTimer01) w.Put(line, 6, ".1");
      if (constant)
        w.Right(line, kBitColumn, 5, int16_t(preset.word));
      else
        w.WordText(line, preset.word, preset.kind, 0);
      break;
    case skCounter16:
    case skCounter32: {
      w.Put(line, 0, "C");
      w.Left(line, 1, 3, d.operands[1]);
      // A 32-bit preset prints in full whenever it does not fit 16 bits: its high word
      // is then more than the sign of the low word.
      const int32_t value = int32_t((uint32_t(d.highWords[0]) << 16) | preset.word);
      if (!constant)
        w.WordText(line, preset.word, preset.kind, 0);
      else if (d.kind == skCounter32 && value != int16_t(preset.word))
        w.Right(line, 6, 11, value);
      else
        w.Right(line, kBitColumn, 5, int16_t(preset.word));
      break;
    }
    case skSet:
    case skRst:
      w.Put(line, 0, d.kind == skSet ? "SET(  )" : "RST(  )");
      if (IsDouble(d)) w.PutChar(line, 4, 'D');
      if (d.flags & dfPulse) w.PutChar(line, 5, 'P');
      if (constant)
        w.WordText(line, preset.word, preset.kind, 0);
      else
        w.BitText(line, preset.word, preset.kind, 0);
      break;
    case skEnd:
      w.Put(line, 0, "END");
      break;
    case skStpEnd:
      w.Put(line, 0, "STPEEND");
      break;
    case skStp:
    case skStpOther:
    case skTo:
    case skFrom:
      w.Put(line, 0, d.kind == skTo ? "TO" : d.kind == skFrom ? "FROM" : "STP");
      w.BitText(line, preset.word, preset.kind, 0);
      break;
    default:
      break;
  }
  w.Squeeze(line);
}

// ---- Function instructions ----

const char* FunctionMnemonic(const DecodedInstr& d) {
  if (!(d.flags & dfCompare) || d.compareCode > kCompareCodeLast) return "FUN";
  if (d.compareCode <= 26) return "ORGF";
  if (d.compareCode <= 32) return "LDF";
  if (d.compareCode <= 38) return "ANDF";
  return "ORF";
}

// Line 0: the mnemonic and the instruction's template with its D and P marks.
void ListFunctionHead(Writer& w, const DecodedInstr& d, const FunctionRow& row) {
  w.Put(0, 0, FunctionMnemonic(d));
  const int prefix = (row.layout >> 2) & 7;
  const int name = (row.layout >> 5) & 7;
  const std::string_view t(row.mnemonic);
  w.Put(0, kTemplateColumn, t.substr(0, std::min(t.size(), size_t(prefix + name))));
  if (d.flags & dfPulse) w.PutChar(0, kTemplateColumn + prefix - 2, 'P');
  if (IsDouble(d)) {
    const int at = prefix - 3 + (IsPulseAllowed(false, d.kind) ? 0 : 1);
    if (at >= 0) w.PutChar(0, kTemplateColumn + at, 'D');
  }
}

// Name shown at display position j.
int OperandNameIndex(const DecodedInstr& d, int j) {
  if (d.kind == fnPlso && (j == 3 || j == 4)) {
    if (d.operands[0] != 0) return j == 3 ? kNameCK : kNameDR;
    return j == 3 ? kNameUY : kNameDY;
  }
  return GetOperandName(d.kind, j);
}

// "%.8G" of an IEEE single; infinities and NaNs print as the infinity of their sign.
std::string FloatText(uint16_t low, uint16_t high) {
  const uint32_t bits = (uint32_t(high) << 16) | low;
  float f;
  if (((bits >> 23) & 0xFF) == 0xFF) {
    f = (bits & 0x80000000u) ? -std::numeric_limits<float>::infinity()
                             : std::numeric_limits<float>::infinity();
  } else {
    std::memcpy(&f, &bits, sizeof f);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.8G", double(f));
  std::string s(buf);
  const char sep = UserDecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// The label characters of LBL, JMP and CALL (operands 0-5).
void PutLabel(Writer& w, int line, const DecodedInstr& d) {
  for (int i = 0; i < kLabelCharacters; ++i) w.PutTextChar(line, kWordColumn + i, d.operands[i] & 0x7F);
  w.KeepBlanks(line);
}

// Two characters of a text word: high byte, then low byte.
void PutTextWord(Writer& w, int line, int column, uint16_t word) {
  w.PutTextChar(line, column, word >> 8);
  w.PutTextChar(line, column + 1, word & 0xFF);
}

// A text definition in pieces of 12 characters at column 6, from the given line on.
void PutTextDefinition(Writer& w, int line, const DecodedText* text) {
  const int chars = text ? 2 * std::clamp(text->words, 0, kTextWordsMax) : 0;
  for (int i = 0; i < chars; ++i) {
    const int l = line + i / kTextPiece;
    if (i % kTextPiece == 0 && i > 0) w.NewLine();
    w.PutTextChar(l, kNameColumn + i % kTextPiece, text->bytes[i]);
    w.KeepBlanks(l);
  }
  w.KeepBlanks(line);
}

void PutSymbolic(Writer& w, Workspace& ws, int line, int column, const OperandView& v) {
  w.Put(line, column, SymbolicOperandName(ws, v.kind, v.word));
}

// The only operand line of listing mode 1.
void ListFirstOperand(Writer& w, Workspace& ws, const DecodedInstr& d, const DecodedText* text) {
  const int line = w.NewLine();
  w.PutChar(line, kColonColumn, ':');
  w.SetOperandLine(0, line);
  if (d.kind == fnLbl || IsJumpOrCall(d.kind)) {
    PutLabel(w, line, d);
    return;
  }
  if (d.kind == fnTextDef) {
    PutTextDefinition(w, line, text);
    return;
  }
  const OperandView v = ViewOperand(d, 0);
  if (v.omitted) return;
  if (v.kind == 143)
    PutSymbolic(w, ws, line, kBitColumn, v);
  else if (v.constant)
    w.Right(line, kWordColumn, 6, int16_t(v.word));
  else if (InRange(v.kind, 121, 140))
    w.BitText(line, v.word, v.kind, 0);
  else
    w.WordText(line, v.word, v.kind, 0);
}

// A constant operand: floating point and two-word values on the next line.
void ListConstant(Writer& w, int& line, const OperandView& v) {
  if (v.kind == 32) {
    const std::string s = FloatText(v.word, v.high);
    line = w.NewLine();
    w.Put(line, kFloatLastColumn + 1 - int(s.size()), s);
  } else if (v.twoWords) {
    line = w.NewLine();
    w.Right(line, 6, 11, int32_t((uint32_t(v.high) << 16) | v.word));
  } else if (v.kind == 29 || v.kind == 30) {
    w.Hex(line, kWordColumn, v.word);
  } else {
    w.Right(line, kWordColumn, 6, int16_t(v.word));
  }
}

void ListOperand(Writer& w, Workspace& ws, const DecodedInstr& d, int j, bool named) {
  int line = w.NewLine();
  const OperandView v = ViewOperand(d, j);
  const int name = OperandNameIndex(d, j);
  if (named && name != kNone8 && size_t(name) < kOperandNames.size())
    w.Put(line, kNameColumn, kOperandNames[size_t(name)]);
  w.PutChar(line, kColonColumn, ':');
  if (d.kind == fnToAsc && j == 0) {
    // Twelve characters: slots 0-2 on the operand's line, slots 3-5 on the line after.
    w.SetOperandLine(j, line);
    const int second = w.NewLine();
    if (!v.omitted)
      for (int i = 0; i < kHighWords; ++i)
        PutTextWord(w, i < 3 ? line : second, kWordColumn + 2 * (i % 3), d.highWords[i]);
    w.KeepBlanks(line);
    w.KeepBlanks(second);
    return;
  }
  if (v.omitted) {
    w.SetOperandLine(j, line);
    if (v.kind == 150) w.NewLine();
    return;
  }
  if (v.constant) {
    ListConstant(w, line, v);
  } else if (d.kind == fnPlso && (j == 3 || j == 4) && v.word == 0) {
    // an unused output of PLSO shows no value
  } else if (v.role == OperandRole::Bit) {
    w.BitText(line, v.word, v.kind, j);
  } else if (v.kind == 141 || v.kind == 142 || v.kind == 144) {
    PutSymbolic(w, ws, line, kWordColumn, v);
  } else {
    w.WordText(line, v.word, v.kind, j);
  }
  w.SetOperandLine(j, line);
}

void ListFunction(Writer& w, Workspace& ws, const DecodedInstr& d, const DecodedText* text) {
  w.NewLine();
  w.SetInstructionOS(GetMinOS(false, d.kind));
  const FunctionRow* row = FindFunction(d.kind);
  if (row == nullptr) {
    w.Put(0, 0, FunctionMnemonic(d));
    return;
  }
  ListFunctionHead(w, d, *row);
  const int mode = row->layout & 3;
  if (mode == kModeNoOperands) return;
  if (mode == kModeFirstOperand) {
    if (row->operands > 0) ListFirstOperand(w, ws, d, text);
  } else {
    const int count = std::min<int>(row->operands, kOperands);
    for (int j = 0; j < count; ++j) ListOperand(w, ws, d, j, true);
  }
  if (w.Lines() > 1) w.SqueezeOperandLines();
}

// ---- Words the decoder cannot read ----

// "???" and the words the decoder took for the instruction, in hex, two a line from
// column 6, as many as the work area holds: what stands there, and no element it is not.
void ListUnreadable(Writer& w, const CodeImage& image, int32_t at, int32_t words) {
  constexpr int kWordsPerLine = 2;
  constexpr int kHexStep = 6;  // "XXXXH" and a blank
  w.Put(w.NewLine(), 0, "???");
  for (int32_t k = 0; k < std::max(words, 1); ++k) {
    const int line = int(k / kWordsPerLine);
    if (line >= kListLines) break;
    if (line >= w.Lines()) w.NewLine();
    w.Hex(line, kTemplateColumn + kHexStep * int(k % kWordsPerLine), image.Word(at + k));
  }
}

}  // namespace

bool IsListed(const DecodedInstr& d) { return d.cls != icLayout; }

int ListInstruction(Workspace& ws, const DecodedInstr& d, int32_t at, const DecodedText* text,
                    InstructionLines& out) {
  const OperandEnv env = CurrentOperandEnv();
  Writer w(out, env);
  switch (d.cls) {
    case icLayout:
      break;
    case icUnreadable:
      ListUnreadable(w, ws.image, at, d.wordCount);
      break;
    case icAndLd:
      w.Put(w.NewLine(), 0, "ANDLD");
      w.SetInstructionOS(kBaseOS);
      break;
    case icOrLd:
      w.Put(w.NewLine(), 0, "ORLD");
      w.SetInstructionOS(kBaseOS);
      break;
    case icFunction:
      if (IsSpecial(d))
        ListSpecial(w, d);
      else
        ListFunction(w, ws, d, text);
      break;
    default:
      ListElement(w, d);
      break;
  }
  w.Finish();
  return out.count;
}

int OperandLine(const InstructionLines& lines, int k) {
  if (k < 0 || k >= kOperands) return 0;
  const int line = lines.operandLine[k];
  return line < lines.count ? line : 0;
}

}  // namespace quillcore
