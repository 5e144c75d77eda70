// The V3.0 to V4.0 code conversion: recompiling arithmetic boxes, then the word pass.
#include "convert/ConvertV40.h"

#include <algorithm>
#include <cstring>

#include "check/Findings.h"
#include "convert/CodeBuffer.h"
#include "decode/ScanNetwork.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "instr/Predicates.h"
#include "ladder/CodeToLadder.h"
#include "ladder/EditGuard.h"
#include "ladder/LadderToCode.h"
#include "syntax/CheckSupport.h"
#include "syntax/ProgramFindings.h"
#include "syntax/Recorders.h"
#include "tables/Patching.h"
#include "tables/Tables.h"

namespace quillcore {

namespace {

// The arithmetic and compare instructions: new codes in V4.0 (16-bit form, D form) and a
// second input line.
struct NewCode {
  uint8_t number;
  uint8_t code, codeD;
};
constexpr NewCode kNewCodes[] = {
    {fnAdd, 98, 99},   {fnSub, 100, 101}, {fnMul, 102, 103},
    {fnDiv, 104, 105}, {fnCmp, 106, 107}, {fnDiv48, 108, 108},
};
constexpr int kSecondInputs = 2;
constexpr uint16_t kVectorMove = 43008 - 26416;  // from the old top of the vector area to the new one
constexpr uint16_t kFormBit = 0x0200;            // bit 1 of an instruction's first byte
constexpr uint16_t kConstantBit0 = 0x0100;       // bit 0: operand 0 is a constant
constexpr uint8_t kLinkCode = 28;
constexpr int32_t kHsctwBases[5] = {4096, 4100, 4104, 4108, 4152};

const NewCode* NewCodeOf(const DecodedInstr& d) {
  if (d.cls != icFunction || IsSpecial(d)) return nullptr;
  for (const NewCode& c : kNewCodes)
    if (c.number == d.kind) return &c;
  return nullptr;
}

bool HasArithmetic(const DecodedNetwork& net) {
  for (int i = 0; i < net.count; ++i)
    if (NewCodeOf(net.records[i])) return true;
  return false;
}

// The first word of an instruction past an omission prefix.
int32_t HeadPosition(const CodeBuffer& b, int32_t pos) {
  const uint16_t w = b.Word(pos);
  return ((w >> 8) >= 0xF0 && (w & 0xFF) == kOmitPrefixCode) ? pos + 2 : pos;
}

// Bits 15-14 of 32-bit constants travel from the index word into the operand words. The
// compared operands are counted as shown (ZNCMP shows them as operands 1 and 2); either
// way they are the first and second in the code, so each constant's bits reach its own words.
void SpreadConstantBits(CodeBuffer& b, int32_t head, const DecodedInstr& d) {
  if (!IsDouble(d)) return;
  const int first = d.kind == fnZncmp ? 1 : 0;
  const uint16_t index = b.Word(head + 1);
  auto spread = [&](uint8_t bits, int32_t high, int32_t low) {
    b.SetWord(high, uint16_t(b.Word(high) | ((bits & 0xC0) << 8)));
    b.SetWord(low, uint16_t(b.Word(low) | ((bits & 0x30) << 10)));
  };
  if (d.constFlags & (1u << first)) spread(uint8_t(index >> 8), head + 2, head + 3);
  if (d.constFlags & (1u << (first + 1))) spread(uint8_t(index & 0xFF), head + 4, head + 5);
}

// One instruction at pos: its words changed in place; *added receives the words it gained.
// False when the code has no room for them.
bool ConvertInstruction(CodeBuffer& b, int32_t pos, const DecodedInstr& d, int32_t* added, bool* changed) {
  *added = 0;
  if (d.cls != icFunction || IsSpecial(d)) return true;
  const int32_t head = HeadPosition(b, pos);
  const int32_t after = After(pos, d);
  const uint16_t first = b.Word(head);
  auto insertAfter = [&](uint16_t word) {
    if (!b.Move(after, 1)) return false;
    b.SetWord(after, word);
    *added = 1;
    return true;
  };
  if (const NewCode* c = NewCodeOf(d)) {
    b.SetWord(head, uint16_t((first & 0xFF00) | (IsDouble(d) ? c->codeD : c->code)));
    SpreadConstantBits(b, head, d);
    *changed = true;
    return true;
  }
  switch (d.kind) {
    case fnAnd:
    case fnOr:
    case fnXor:
    case fnXnr:
    case fnZncmp:
      if (IsDouble(d)) {
        SpreadConstantBits(b, head, d);
        *changed = true;
      }
      return true;
    case fnJmp:
    case fnCall:
      b.SetWord(head + 1, uint16_t(b.Word(head + 1) + kVectorMove));
      *changed = true;
      return true;
    case fnTkey:
      b.SetWord(head, uint16_t(first | kFormBit));
      *changed = true;
      return true;
    case fnHkey:
    case fnDsw:
    case fnSevenSegDelay:
    case fnMuxi:
      // One more operand word in V4.0; the new word holds 0.
      b.SetWord(head, uint16_t(first | kFormBit));
      *changed = true;
      return insertAfter(0);
    case fnHsctw: {
      // The V4.0 form: head bit 1 set, as every V4.0 HSCTW has it, and bit 0, the
      // constant mark of the set value, clear: the value is the counter's register.
      const uint16_t second = b.Word(head + 1), third = b.Word(head + 2);
      const int bit = third & 1;
      b.SetWord(head, uint16_t((first | kFormBit) & ~kConstantBit0));
      b.SetWord(head + 1, uint16_t((bit << 8) | (second & 0xFF)));
      b.SetWord(head + 2, uint16_t(third & ~1u));
      const int counter = second & 7;
      uint16_t word = 0;
      if (counter < 5) word = uint16_t(2 * (kHsctwBases[counter] + 2 * bit) + 0xE300);
      *changed = true;
      return insertAfter(word);
    }
    case fnLink2:
    case fnLink: {
      const uint16_t taken = (first >> 8) & 3;
      b.SetWord(head, uint16_t(((first & 0xFC00)) | kLinkCode));
      *changed = true;
      return insertAfter(uint16_t(((d.kind == fnLink2 ? 2 : 1) << 8) | taken));
    }
    case fnTpctl:
      *changed = true;
      return true;
    default:
      return true;
  }
}

// The word pass over the code; false when the code ran out of room.
bool WordPass(CodeBuffer& b, bool* changed) {
  for (int32_t pos = b.Start(); pos < b.End();) {
    const std::optional<DecodedInstr> d = InstructionAt(b.Image(), pos);
    if (!d) {
      ++pos;
      continue;
    }
    int32_t added = 0;
    if (!ConvertInstruction(b, pos, *d, &added, changed)) return false;
    pos = After(pos, *d) + added;
  }
  return true;
}

// Box cells of the arithmetic functions get a second input line below their top-left
// cell; the rows are compiled again with two inputs for those functions.
int RecompileRows(Workspace& ws, int rows) {
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const NodeCell& cell = ws.rows[size_t(r)].cells[c];
      const bool arithmetic = std::any_of(std::begin(kNewCodes), std::end(kNewCodes),
                                          [&](const NewCode& n) { return n.number == cell.kind; });
      if ((cell.flags & cfBox) && !(cell.flags & cfSpecial) && arithmetic && (cell.boxPos & 0x3F) == 0)
        ws.rows[size_t(r + 1)].cells[c].flags |= cfPort;
    }
  uint8_t inputs[std::size(kNewCodes)];
  for (size_t i = 0; i < std::size(kNewCodes); ++i) {
    FunctionRow& f = gTables.functions[kNewCodes[i].number];
    inputs[i] = f.inputs;
    f.inputs = kSecondInputs;
  }
  const int error = NodeTranNets(ws, 0, rows);
  for (size_t i = 0; i < std::size(kNewCodes); ++i) gTables.functions[kNewCodes[i].number].inputs = inputs[i];
  return error;
}

// Recompiles the network at pos when it holds an arithmetic or compare box; *next receives
// the word after it (as it stands afterwards). Such a network that does not decode, whose
// drawing does not write back as its code (a compile would drop what the drawing does not
// show, such as an index register) or that does not compile cannot get its second input
// lines: the word pass would give its boxes their V4.0 codes without them, and the
// network would run otherwise and no longer decode. It is refused.
Conversion RecompileNetwork(Workspace& ws, CodeBuffer& b, int32_t pos, int32_t* next, bool* changed) {
  int32_t end = pos;
  if (ScanNetwork(ws.image, pos, end, ws.network) < 0 || end <= pos) {
    *next = pos + 1;
    return Conversion::Converted;
  }
  *next = end;
  if (!HasArithmetic(ws.network)) return Conversion::Converted;
  int32_t handled = 0;
  const int rows = CodeTranNet(ws, pos, end, handled);
  if (rows == 0 || (ws.rows[0].rowFlags & rfError)) return Conversion::Refused;
  if (CheckWriteBack(ws, rows, pos, end).result != WriteBack::Same || RecompileRows(ws, rows) != 0)
    return Conversion::Refused;
  const int32_t words = ws.emitted.words;
  if (!b.Move(end, words - (end - pos))) return Conversion::NoRoom;
  for (int32_t i = 0; i < words; ++i) b.SetWord(pos + i, ws.emitted.Word(i));
  *next = pos + words;
  *changed = true;
  return Conversion::Converted;
}

// Every network of the code recompiled where it needs it, then the word pass.
Conversion ConvertCode(Workspace& ws, CodeBuffer& b, bool* changed) {
  for (int32_t pos = b.Start(); pos < b.End();) {
    int32_t next = pos;
    const Conversion c = RecompileNetwork(ws, b, pos, &next, changed);
    if (c != Conversion::Converted) return c;
    pos = next;
  }
  return WordPass(b, changed) ? Conversion::Converted : Conversion::NoRoom;
}

}  // namespace

bool FindDroppedInstructions(Workspace& ws) {
  const ProgramSpan span = SpanOf(ws);
  ForEachInstruction(ws.image, span.start, span.end, [&](int32_t pos, const DecodedInstr& d) {
    if (IsFunction(d, fnTp4) || IsFunction(d, fnTstc) || IsFunction(d, fnFilt) || IsFunction(d, fnTpsns))
      RecordInstrFinding(ws, FindingKind::InstructionError, 0, pfNotOnV4, uint16_t(2 * pos));
    return true;
  });
  return ws.check.count > 0;
}

Conversion ConvertImageToV40(Workspace& ws) {
  CodeBuffer b = CodeBuffer::Program(ws);
  bool changed = false;
  const Conversion c = ConvertCode(ws, b, &changed);
  if (c != Conversion::Converted) return c;
  const ProgramInfo& p = ws.program;
  if (gEngineParams.ladVersion == 3) {
    WriteLE16(ws.image.bytes, kV4SubStart, uint16_t(2 * p.subStartWord));
    WriteLE16(ws.image.bytes, kV4ProgEnd, uint16_t(2 * p.progEndWord));
    WriteLE16(ws.image.bytes, kV4VectorSum, VectorSum(ws.image));
  }
  StoreProgramSum(ws.image);
  return Conversion::Converted;
}

Conversion ConvertNetworkToV40(Workspace& ws, int32_t words, int32_t* newWords, int32_t* rowCount) {
  CodeBuffer b = CodeBuffer::Network(ws, words);
  bool changed = false;
  const Conversion c = ConvertCode(ws, b, &changed);
  if (c != Conversion::Converted) return c;
  if (!changed) return Conversion::Unchanged;
  *newWords = b.End();
  // The converted network drawn on the V4.0 tables.
  const uint16_t os = gEngineParams.osVersion;
  gEngineParams.osVersion = kOs400;
  RepatchForOs(kOs400);
  int32_t end = 0, handled = 0;
  *rowCount = CodeTranNet(ws, 0, end, handled);
  gEngineParams.osVersion = os;
  RepatchForOs(os);
  return Conversion::Converted;
}

}  // namespace quillcore
