// The counter table of the printed I/O configuration.
#include "ReportSupport.h"
#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/IoPoints.h"
#include "tviocfg/IoReport.h"

namespace {

using namespace iocfg;

// One line of the table: the format picks the columns of roles 0 and 1.
struct CounterLine {
  int format = str::kHscLineUD;
  AnsiString usage;
  AnsiString mode;
  AnsiString roles[4];
};

int FormatOfKind(int kind) {
  if (kind == ckAB) return str::kHscLineAB;
  if (kind == ckPR) return str::kHscLinePR;
  return str::kHscLineUD;
}

void FillRoles(CounterLine& line, unsigned char* block, int count, int n, int kind) {
  for (int role = 0; role < 4; ++role)
    line.roles[role] = SetHSCStr(block, count, n, (unsigned char)kind, role);
}

// The mode of a kind: its name, its columns and its inputs; "不使用" for no kind.
void SetModeOfKind(CounterLine& line, unsigned char* block, int count, int n, int kind) {
  line.format = FormatOfKind(kind);
  switch (kind) {
    case ckAB:
      line.mode = LoadStr(str::kModeAB);
      break;
    case ckUD:
      line.mode = LoadStr(str::kModeUD);
      break;
    case ckPR:
      line.mode = LoadStr(str::kModePR);
      break;
    default:
      line.mode = LoadStr(str::kNotUsed);
      return;
  }
  FillRoles(line, block, count, n, kind);
}

void AddLine(TStringList* list, int n, const CounterLine& line) {
  list->Add(FormatId(line.format, n, line.usage.c_str(), line.mode.c_str(), line.roles[0].c_str(),
                     line.roles[1].c_str(), line.roles[2].c_str(), line.roles[3].c_str()));
}

// Counters of the main units from OS 4 on (and code 19): hardware counters
// 0-3 count or time by their HSCT code, 4-7 are software counters.
CounterLine LaterCounter(unsigned char* block, int n) {
  const int count = kInputsWithByte;
  const int kind = GetHSCTMode(block, count, n);
  const int known = kind <= ckPR ? kind : ckNone;
  CounterLine line;
  if (n >= 4) {
    line.usage = LoadStr(str::kSoftwareCounter);
    SetModeOfKind(line, block, count, n, known);
    return line;
  }
  const unsigned char code = GetHSCTCode(block, n);
  const int nibble = code & 0x0F;
  if (!(code & 0x80)) {
    line.usage = LoadStr(str::kHardwareTimer);
    if (n <= 1) return line;  // a timer of counter 0 or 1 shows no mode and no inputs
    // A timer of counter 2 or 3 has no mode; inputs that still name the
    // counter are shown in the columns of their kind.
    SetModeOfKind(line, block, count, n, known);
    line.mode = LoadStr(str::kNotUsed);
    return line;
  }
  const bool software = n >= 2 && nibble == 0x0F && known != ckNone;
  line.usage = LoadStr(software ? str::kSoftwareCounter : str::kHardwareCounter);
  SetModeOfKind(line, block, count, n, known);
  if (software || known == ckNone) return line;
  // A hardware counter names its counting mode by the nibble.
  if (nibble > 7) {
    line.format = str::kHscLineUD;
    line.mode = LoadStr(str::kNotUsed);
  } else {
    line.format = nibble <= 1 ? str::kHscLineUD : nibble <= 3 ? str::kHscLinePR : str::kHscLineAB;
    line.mode = LoadStr(str::kModeUD + nibble);
  }
  return line;
}

void AddLaterPolarities(unsigned char* block, TStringList* list) {
  for (int k = 0; k < 4; ++k) {
    const int b = block[kHscPolarity + k];
    const AnsiString width = LoadStr((b >> 3) & 1 ? str::kCounter32 : str::kTimerPlusCounter);
    list->Add(FormatId(str::kHscPolarityLine + k, PolarityText(b, 1).c_str(), PolarityText(b, 2).c_str(),
                       PolarityText(b, 0).c_str(), width.c_str()));
  }
}

// The polarity line of the early generations from HscFlags bits 5, 6 and 4.
void AddEarlyPolarity(int id, unsigned char* block, TStringList* list) {
  const int b = block[kHscFlags];
  list->Add(FormatId(id, PolarityText(b, 5).c_str(), PolarityText(b, 6).c_str(), PolarityText(b, 4).c_str()));
}

}  // namespace

bool HSCToString(unsigned char* block, unsigned char generation, TStringList* list) {
  AddSeparator(list);
  list->Add(LoadStr(str::kHscHeader));
  AddSeparator(list);
  switch (generation) {
    case 2:
    case 3:
      for (int n = 2; n <= 3; ++n) {
        CounterLine line;
        line.usage = LoadStr(str::kSoftwareCounter);
        const int kind = GetHSCTMode(block, 8, n);
        SetModeOfKind(line, block, 8, n, generation == 2 ? (kind == ckUD ? ckUD : ckNone) : kind);
        AddLine(list, n, line);
      }
      if (generation == 3) {
        AddSeparator(list);
        AddEarlyPolarity(str::kHsc23Polarity, block, list);
      }
      return true;
    case 18:
      for (int n = 0; n < 8; ++n) {
        CounterLine line;
        line.usage = LoadStr(n <= 1 ? str::kHardwareCounter : str::kSoftwareCounter);
        const int kind = GetHSCTMode(block, 8, n);
        SetModeOfKind(line, block, 8, n, kind == ckAB || kind == ckUD ? kind : ckNone);
        AddLine(list, n, line);
      }
      return true;
    case 4:
    case 5:
    case 10:
    case 19:
    case 20:
      for (int n = 0; n < 8; ++n) AddLine(list, n, LaterCounter(block, n));
      AddSeparator(list);
      if (generation == 19) {
        AddEarlyPolarity(str::kHsc03Polarity, block, list);
      } else {
        AddLaterPolarities(block, list);
      }
      return true;
    default:
      return false;
  }
}
