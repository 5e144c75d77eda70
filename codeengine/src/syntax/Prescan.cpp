// The prescan: required version, operand and element findings, MC-only use, the flow
// list and the old layout's configuration bytes.
#include "syntax/Prescan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "check/OperandCheck.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "instr/Predicates.h"
#include "listing/Listing.h"
#include "listing/OperandView.h"
#include "operand/OperandAreas.h"
#include "syntax/CheckSupport.h"
#include "syntax/Configuration.h"
#include "syntax/ProgramFindings.h"
#include "syntax/Recorders.h"
#include "tables/OperandLength.h"
#include "tables/OperandOrder.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

constexpr FindingKind kError = FindingKind::InstructionError;
constexpr FindingKind kWarning = FindingKind::InstructionWarning;

constexpr int kPortNeedingMc = 3;

// The program structure version a loaded image starts from, by its layout.
uint16_t StartingVersion() {
  switch (gEngineParams.ladVersion) {
    case 0:
      return 0x100;
    case 1:
      return 0x300;
    default:
      return 0x400;
  }
}

// A contact or coil of the one-word classes that names an element.
bool NamesElement(const DecodedInstr& d) {
  switch (d.cls) {
    case icOrg:
    case icLd:
    case icAnd:
    case icOr:
      return d.kind >= ekContact && d.kind <= ekContactDown;
    case icOut:
      return d.kind == ekOut || d.kind == ekOutNot || d.kind == ekOutSet || d.kind == ekOutReset;
    default:
      return false;
  }
}

// The drawing element (NodeKind) of a contact or coil that names an element.
int NodeKindOf(const DecodedInstr& d) {
  if (d.cls != icOut) return nkContact + (d.kind - ekContact);
  switch (d.kind) {
    case ekOut:
      return nkCoil;
    case ekOutNot:
      return nkCoilNot;
    case ekOutSet:
      return nkCoilSet;
    default:
      return nkCoilReset;
  }
}

// The text an operand prints as, trimmed; false when it prints as nothing readable.
bool PrintOperand(const OperandView& v, bool isWord, std::string_view& text, char* buffer, int size) {
  const bool ok = OperandRefToText(buffer, size - 1, isWord, v.kind, v.word, CurrentOperandEnv());
  buffer[size - 1] = '\0';
  text = std::string_view(buffer, size_t(TrimRight(buffer, size - 1)));
  return ok && !text.empty();
}

// The operand findings of a function or special instruction: every operand that names
// a register or bit (a special instruction only its first).
void CheckOperands(Workspace& ws, const DecodedInstr& d, uint16_t place) {
  const bool special = IsSpecial(d);
  const int count = special ? 1 : std::min(GetOperandCount(false, d.kind), kOperands);
  DecodedInstr codeOrder = d;
  ReorderOperands(codeOrder, OrderDirection::ToCode);
  for (int j = 0; j < count; ++j) {
    const OperandView v = ViewOperand(d, j);
    if (v.kind < 0 || v.omitted || v.constant) continue;
    if (v.role != OperandRole::Register && v.role != OperandRole::Bit) continue;
    const bool isWord = v.role == OperandRole::Register;
    char buffer[16];
    std::string_view text;
    if (!PrintOperand(v, isWord, text, buffer, sizeof buffer)) {
      RecordVersionFinding(ws, kWarning, j, pfUnreadableOperand, place);
      continue;
    }
    int length = 0;
    if (isWord) {
      length = OperandBlockLength(codeOrder, v.codePosition);
      if (IsDoubleOperand(special, IsDouble(d), d.kind, v.codePosition)) length *= 2;
    }
    const RecheckResult r = RecheckOperand(isWord, length, v.word, v.kind, text);
    if (r.unreadable || (r.failed && !IsDestinationKind(v.kind))) {
      RecordVersionFinding(ws, kWarning, j, pfUnreadableOperand, place);
    } else if (r.failed) {
      RecordInstrFinding(ws, kError, j, pfNotWritable, place, j);
    }
    if (r.blockCrosses) RecordInstrFinding(ws, kWarning, j, pfBlockBeyondArea, place, j);
  }
}

// The element test of a contact or coil: its printed element must be one its kind takes.
bool ElementRefused(const DecodedInstr& d) {
  const int kind = GetElementOperandKind(NodeKindOf(d));
  if (kind < 0) return false;
  const OperandEnv env = CurrentOperandEnv();
  char buffer[16];
  OperandRefToText(buffer, sizeof buffer - 1, false, kind, d.operands[0], env);
  const std::string_view text(buffer, size_t(TrimRight(buffer, sizeof buffer - 1)));
  const OperandParse p = ParseOperandText(kModeDisplay, kind, text, ParseContext{}, env);
  return p.result != 0 || CheckOperandKind(p, kind, false, false) != 0;
}

void CheckElement(Workspace& ws, const DecodedInstr& d, uint16_t place, int32_t next) {
  if (!NamesElement(d) || (d.flags & dfLdBeforeOut)) return;
  if (IsNoRef(d.operands[0])) {
    bool unnumbered = d.cls != icLd;
    if (!unnumbered) {
      const std::optional<DecodedInstr> n = InstructionAt(ws.image, next);
      unnumbered = n && n->kind == ekTr && n->cls != icOut && n->cls != icFunction;
    }
    if (unnumbered) RecordInstrFinding(ws, kWarning, 0, pfUnnumbered, place);
    return;
  }
  if (ElementRefused(d)) RecordInstrFinding(ws, kError, 0, pfNotWritable, place);
}

void ListFlow(FlowList& flow, const DecodedInstr& d, uint16_t place) {
  if (!IsFunction(d, fnLbl) && !IsFunction(d, fnJmp) && !IsFunction(d, fnCall) && !IsFunction(d, fnRts) &&
      !IsFunction(d, fnRti))
    return;
  if (d.kind == fnRts) flow.lastRts = place;
  if (d.kind == fnRti) flow.lastRti = place;
  if (flow.count < kMaxFlowEntries) flow.entries[flow.count++] = {place, d.kind};
}

// A label with an interrupt vector slot: the slot decides the required version; a name
// the model has no reserved word for needs an MC model.
void CheckLabel(Workspace& ws, const DecodedInstr& d) {
  if (!gEngineParams.newCoding) return;
  const LabelName name = LabelNameOf(d);
  const std::string_view text(name.chars, size_t(LabelNameLength(name)));
  const int slot = VectorOfName(ws.image, text, true);
  if (slot == 0) return;
  NeedsV3Vector(ws.facts, slot, text);
  if (!IsReservedIntName(ws, text)) gEngineParams.needsMC = true;
}

// M-BUS and CLINK with a port of 3 or more.
void CheckPort(Workspace& ws, const DecodedInstr& d, uint16_t place) {
  EngineParams& e = gEngineParams;
  if (e.strictOS && e.osVersion < 0x400) return;
  const int j = OperandNamed(d, "Pt");
  const int port = j >= 0 ? d.operands[j] : 0;
  const int shown = j >= 0 ? j : 0;
  if (e.osVersion < 0x500) {
    if (port < kPortNeedingMc) return;
    e.needsMC = true;
    if (!e.isMC) RecordInstrFinding(ws, kError, shown, pfNeedsMcModel, place, shown);
  } else if (e.osVersion <= 0x54F) {
    RecordInstrFinding(ws, kError, shown, pfNotOnModel, place, shown);
  } else if (port >= kPortNeedingMc && !e.portOption &&
             InstructionOffOS(ws.facts, true, false, d.kind, false)) {
    RecordInstrFinding(ws, kError, shown, pfNotOnModel, place, shown);
  }
}

void CheckFunction(Workspace& ws, const DecodedInstr& d, uint16_t place, FlowList& flow) {
  const bool special = IsSpecial(d);
  if (InstructionOffOS(ws.facts, true, special, d.kind, true))
    RecordInstrFinding(ws, kError, 0, pfOffOs, place);
  if (special) {
    if (InstructionNeedsMC(true, d.kind)) gEngineParams.needsMC = true;
    return;
  }
  ListFlow(flow, d, place);
  if (d.kind == fnLbl) {
    CheckLabel(ws, d);
    return;
  }
  if (InstructionNeedsMC(false, d.kind)) gEngineParams.needsMC = true;
  if (d.kind == fnMbus || d.kind == fnClink) CheckPort(ws, d, place);
}

// The highest version the instruction and its operands need (a function all of its
// operands, others their first).
uint16_t VersionOf(const DecodedInstr& d, const InstructionLines& lines) {
  uint16_t v = lines.instructionOS;
  const int count =
      (d.cls == icFunction && !IsSpecial(d)) ? std::min(GetOperandCount(false, d.kind), kOperands) : 1;
  for (int j = 0; j < count; ++j) v = std::max(v, lines.operandOS[j]);
  return v;
}

// The old layout's configuration: station number, V3.0 modes, normalisation and the MC
// settings. Returns the version it needs.
uint16_t CheckOldConfiguration(Workspace& ws, uint16_t version) {
  EngineParams& e = gEngineParams;
  OldConfiguration c = ReadOldConfiguration(ws.image);
  uint16_t needed = 0;
  if (c.station) {
    needed = 0x300;
    e.needsMC = true;
  }
  if (e.newCoding) {
    if (c.v3Mode) needed = 0x300;
    NormaliseOldConfiguration(ws, std::max(version, needed));
    c = ReadOldConfiguration(ws.image);
    if (c.mcInput) e.needsMC = true;
    if (c.present) {
      needed = 0x300;
      if (c.set) e.needsMC = true;
    }
  } else if (e.needsMC) {
    RecordFinding(ws.check, FindingKind::ProgramError, 0, pfOldCodingNeedsMc, kNoPlace);
  }
  return needed;
}

}  // namespace

uint16_t Prescan(Workspace& ws, FlowList& flow) {
  EngineParams& e = gEngineParams;
  e.needsMC = false;
  ws.facts.requiredOS = 0;
  ws.facts.instructionOS = 0;
  flow.count = 0;
  flow.lastRts = -1;
  flow.lastRti = -1;

  const ProgramSpan span = SpanOf(ws);
  uint16_t highest = 0;
  DecodedText text{};
  InstructionLines lines;
  ForEachInstruction(
      ws.image, span.start, span.end,
      [&](int32_t pos, const DecodedInstr& d) {
        const uint16_t place = uint16_t(2 * pos);
        // Once the program needs V3.00, only the instructions' own versions can raise it.
        if (highest < kOperandVersionCeiling) {
          ListInstruction(ws, d, pos, &text, lines);
          highest = std::max(highest, VersionOf(d, lines));
        } else {
          highest = std::max(highest, InstructionVersion(d));
        }
        if (d.cls == icFunction) {
          CheckOperands(ws, d, place);
          CheckFunction(ws, d, place, flow);
        } else {
          CheckElement(ws, d, place, After(pos, d));
        }
        return true;
      },
      &text);

  RaiseRequiredOS(ws.facts, StartingVersion());
  RaiseRequiredOS(ws.facts, highest);
  if (e.ladVersion <= 1)
    RaiseRequiredOS(ws.facts, CheckOldConfiguration(ws, ws.facts.requiredOS));
  else if (ConfigurationBeyondOs(ws, e.osVersion))
    e.needsMC = true;
  return ws.facts.requiredOS;
}

}  // namespace quillcore
