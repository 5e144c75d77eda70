// The input and output lines of the printed I/O configuration.
#include "tviocfg/IoReport.h"

#include <array>

#include "ReportSupport.h"
#include "tviocfg/IoConfigBlock.h"
#include "tviocfg/IoPoints.h"

namespace {

using namespace iocfg;

// Decides in InputToString whether the capture, filter and run-input sections are printed.
// Generations 5 and 10 are not among them, although OutputToString does print pulse-output lines
// for those two.
bool IsLater(unsigned char generation) { return generation == 4 || generation == 20; }

// A row of sixteen marks after the number of its first point.
void AddMarkRow(TStringList* list, int id, int first, const std::array<char, 16>& m) {
  // The text behind id has to take one number and then sixteen single characters, in this order.
  list->Add(FormatId(id, first, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                     m[12], m[13], m[14], m[15]));
}

void AddInterrupts(unsigned char* block, unsigned char generation, TStringList* list) {
  // Generations 4 and 18 list eight interrupt inputs, 19 and 20 list sixteen. Any other value
  // gives 0, so generation 5, for example, gets the title from InputToString but no rows under it.
  const int inputs = generation == 4 || generation == 18 ? 8 : generation == 19 || generation == 20 ? 16 : 0;
  for (int i = 0; i < inputs; ++i) {
    const InterruptState s = XIntState(block, i);
    AnsiString use = LoadStr(str::kIntUnused);
    AnsiString edge;
    if (s.interrupt) {
      use = LoadStr(str::kIntUsed);
      // Edge 3 has no name: such a byte is shown as used without an edge.
      if (generation == 18) {
        // Generation 18 prints the rising edge whatever edge its byte holds.
        edge = LoadStr(str::kEdgeRising);
      } else if (s.edge < 3) {
        // The edge texts lie on consecutive ids, so edge 2 loads 5877 + 2 = 5879, the text for
        // both edges.
        edge = LoadStr(str::kEdgeRising + s.edge);
      }
    }
    list->Add(FormatId(str::kIntLine, i, use.c_str(), edge.c_str()));
  }
}

void AddCaptureRows(unsigned char* block, TStringList* list) {
  AddSeparator(list);
  list->Add(LoadStr(str::kCaptureTitle));
  list->Add(LoadStr(str::kCaptureHeader));
  AddSeparator(list);
  // Three rows start at inputs 0, 16 and 32. The last row runs past the real inputs, which is why
  // a blank mark is needed below.
  for (int first = 0; first < 48; first += 16) {
    std::array<char, 16> marks;
    for (int i = 0; i < 16; ++i) {
      const int input = first + i;
      // The capture bits are packed eight to a byte: input 21 is byte 2, bit 5.
      const auto capture = XFiltCapture(block, input / 8, input % 8);
      // A blank means that the input does not exist or has no stored state, which keeps it apart
      // from '.', an input with capture switched off.
      marks[size_t(i)] = input >= kCaptureInputs || !capture ? ' ' : *capture ? 'V' : '.';
    }
    AddMarkRow(list, str::kCaptureRow, first, marks);
  }
}

// One line per stored filter group. The dialogs keep the one filter
// frequency of X0-X15 in bits 4-6 of the first group's byte.
void AddFilterLines(unsigned char* block, TStringList* list) {
  // clang-format off
  static constexpr int kGroupLine[kInFilterGroups] = {
    str::kFilterX0, str::kFilterX4, str::kFilterX8, str::kFilterX12, str::kFilterX16, str::kFilterX24,
  };
  // clang-format on
  AddSeparator(list);
  // Read once from the first group, because any group set to frequency shows this same value. A
  // first byte of 0x3F gives 3 and so id 5923; the mask drops bit 7, which is the time unit.
  const AnsiString frequency = LoadStr(str::kFrequency18M + ((block[kInFilter] >> 4) & 7));
  // The line ids come from a table because they do not follow the group order: X8~X11 has id 5915,
  // after the id of X24~X35.
  for (int g = 0; g < kInFilterGroups; ++g) {
    const int b = block[kInFilter + g];
    // A low nibble of 15 marks a group that filters by frequency. This leaves 0 to 14 for times,
    // printed as 1 to 15.
    if ((b & 0x0F) == 0x0F) {
      list->Add(FormatId(kGroupLine[g], LoadStr(str::kFilterFrequency).c_str(), frequency.c_str(), ""));
    } else {
      // Bit 7 picks the unit: 0x84 prints as 5 mS and 0x04 as 5 x0.1mS.
      const AnsiString unit = LoadStr(b & 0x80 ? str::kUnitMs : str::kUnitTenthMs);
      list->Add(FormatId(kGroupLine[g], LoadStr(str::kFilterTime).c_str(),
                         Format("%d", (b & 0x0F) + 1).c_str(), unit.c_str()));
    }
  }
}

void AddRunInput(unsigned char* block, TStringList* list) {
  AddSeparator(list);
  const int run = block[kRunInputPoint];
  // A stored number above kRunInputMax stands for no run input, so an erased 0xFF byte needs no
  // case of its own if it lies above that limit.
  list->Add(run <= kRunInputMax ? FormatId(str::kRunInput, run) : LoadStr(str::kRunInputNone));
}

// The use of pulse-output pair k (outputs Y2k and Y2k+1).
AnsiString PsoText(unsigned char* block, int k) {
  // There is one definition byte per pair, not per output. With k = 1 and byte 0 the text names Y2
  // and Y3.
  switch (block[kYDef + k]) {
    case 0xFF:
      return LoadStr(str::kPsoNotUsed);
    case 0:
      return FormatId(str::kPsoPlsDir, 2 * k, 2 * k + 1);
    case 1:
      return FormatId(str::kPsoUpDn, 2 * k, 2 * k + 1);
    case 2:
      return LoadStr(str::kPsoReserved);
    case 3:
      return FormatId(str::kPsoAB, 2 * k, 2 * k + 1);
    case 4:
      // This use takes the even output alone, so the odd one is not named.
      return FormatId(str::kPsoPlsOnly, 2 * k);
    default:
      // An unknown code gives an empty text; AddPsoLines still prints the line of that pair.
      return AnsiString();
  }
}

void AddPsoLines(unsigned char* block, int pairs, TStringList* list) {
  // The line ids are 5940 to 5943, so pairs must not exceed 4.
  for (int k = 0; k < pairs; ++k) list->Add(FormatId(str::kPsoLine + k, PsoText(block, k).c_str()));
}

void AddOutputPolarities(unsigned char* block, TStringList* list) {
  // One byte holds all five polarities: bits 0 to 3 for the groups within Y0 to Y7 and bit 4 for
  // Y8.
  const int b = block[kOutputFlags];
  list->Add(FormatId(str::kY0Y3Polarity, PolarityText(b, 0).c_str(), PolarityText(b, 1).c_str()));
  list->Add(FormatId(str::kY4Y7Polarity, PolarityText(b, 2).c_str(), PolarityText(b, 3).c_str()));
  list->Add(FormatId(str::kY8Polarity, PolarityText(b, 4).c_str()));
}

// Code 19: two bits of PsoMode per pulse output.
AnsiString PsoModeText(unsigned char* block, int k) {
  // Output k has its mode in bits 2k and 2k+1. Byte 0xE4 with k = 2 gives (0xE4 >> 4) & 3 = 2, so
  // id 5898, A/B.
  return LoadStr(str::kPsoModePR + ((block[kPsoMode] >> (2 * k)) & 3));
}

}  // namespace

bool CodeToXDefString(unsigned char* block, int count, TStringList* list) {
  char text[kDefTextSize];
  for (int i = 0; i < count; ++i) {
    // The result is not needed: a definition without a text leaves an empty string in the buffer,
    // and the row is printed with the input name alone.
    GetXDefListStr(block, text, i);
    list->Add(Format("X%-2d      %s", i, text));
  }
  return true;
}

bool CodeToYDefString(unsigned char* block, int count, TStringList* list) {
  char text[kDefTextSize];
  for (int i = 0; i < count; ++i) {
    // YDefText knows outputs 0 to 7, so a count above 8 adds rows that hold just the output name.
    GetYDefListStr(block, text, i);
    list->Add(Format("Y%-2d      %s", i, text));
  }
  return true;
}

bool InputToString(unsigned char* block, unsigned char generation, TStringList* list) {
  // These generations have no input section; the result is still true, so the caller does not see
  // this as a failure.
  if (generation == 2 || generation == 3) return true;
  // Generation 4 gets its interrupt lines without a title or separators.
  if (generation != 4) {
    AddSeparator(list);
    list->Add(LoadStr(str::kIntTitle));
    AddSeparator(list);
  }
  AddInterrupts(block, generation, list);
  if (generation == 19) {
    AddSeparator(list);
    const int f = block[kFilterFreq];
    // An erased byte is taken as index 0, 512K. Without that test 0xFF & 7 would give 7 and name
    // the last frequency, 4K.
    list->Add(FormatId(str::kDigitalFilter, LoadStr(str::kFilter512K + (f == 0xFF ? 0 : f & 7)).c_str()));
  }
  if (IsLater(generation)) {
    AddCaptureRows(block, list);
    AddFilterLines(block, list);
    AddRunInput(block, list);
  }
  return true;
}

bool OutputToString(unsigned char* block, unsigned char generation, TStringList* list) {
  AddSeparator(list);
  list->Add(LoadStr(str::kRetentiveTitle));
  list->Add(LoadStr(str::kRetentiveHeader));
  AddSeparator(list);
  // Each row covers two bytes of retentive bits, so the number of rows follows from
  // kLatchCoilBytes.
  for (int first = 0; first < kLatchCoilBytes * 8; first += 16) {
    std::array<char, 16> marks;
    for (int i = 0; i < 16; ++i) marks[size_t(i)] = LatchCoilBit(block, first + i) ? 'V' : '.';
    AddMarkRow(list, str::kRetentiveRow, first, marks);
  }
  // The tail depends on what the generation stores: 3 has the Y8 polarity alone, 4 and 20 have
  // four pulse pairs and all polarities, 5 and 10 have two pairs without polarities, and 19 takes
  // its modes from the packed kPsoMode byte.
  switch (generation) {
    case 3:
      AddSeparator(list);
      list->Add(FormatId(str::kY8Polarity, PolarityText(block[kOutputFlags], 4).c_str()));
      break;
    case 4:
    case 20:
      AddSeparator(list);
      AddPsoLines(block, 4, list);
      AddOutputPolarities(block, list);
      break;
    case 5:
    case 10:
      AddSeparator(list);
      AddPsoLines(block, 2, list);
      break;
    case 19:
      AddSeparator(list);
      list->Add(FormatId(str::kPso01Modes, PsoModeText(block, 0).c_str(), PsoModeText(block, 1).c_str()));
      list->Add(FormatId(str::kPso23Modes, PsoModeText(block, 2).c_str(), PsoModeText(block, 3).c_str()));
      AddOutputPolarities(block, list);
      break;
    // Any other generation, such as 2 or 18, ends with the retentive table.
    default:
      break;
  }
  return true;
}
