/*
 * Converts a servo parameter table between its stored words, the editable fields and the register
 * labels shown beside them. LoadServoParameters reads the words, ServoFieldsFromBody spreads them
 * into fields, ServoBodyFromFields packs them again and StoreServoParameters writes the record.
 * The fromOS400 flag selects one of two layouts, of which the older uses fewer words. Packing and
 * defaults start from an existing body, so words the older layout does not use keep their values.
 * The same flag must be given when unpacking and packing, since the direction word is split
 * differently.
 */
#include "tables/core/ServoParameters.h"

#include "tables/core/RecordFields.h"
#include "tables/core/TTableInf.h"
#include "tvmnode/MemoryNode.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kBodyBytes = kServoWords * 2;
constexpr uint8_t kUnusedByte = 0xFF;
constexpr uint8_t kClosedBit = 0x80;  // normally closed, or PG0 on the trailing edge

// clang-format off
struct TagRow {
  ServoRange range;      // from 0x400, every unit (the unit-bound rows below override)
  bool belowOS400;       // checked in the older layout
  int caption;           // OK's warning caption from 0x400
};
// Indexed directly by tag, so the rows must stay in the order of the tag constants.
constexpr TagRow kTags[kServoTagCount] = {
  /* Pulse16    */ {{1, 65535},             true,  7100},
  /* Motion     */ {{1, 999999},            true,  7101},
  /* HiSpeed    */ {{1, 921600},            true,  7102},
  /* StartEnd5  */ {{0, 921600},            false, 7103},
  /* Speed6     */ {{1, 65535},             true,  0},
  /* Gear       */ {{0, 32767},             true,  7104},
  /* IncDec     */ {{0, 30000},             true,  7105},
  /* POff       */ {{-32768, 32767},        true,  7106},
  /* NOff       */ {{-32768, 32767},        true,  7107},
  /* DecSpeed   */ {{0, 30000},             false, 0},
  /* ComSpeed   */ {{0, 30000},             false, 0},
  /* Pulse32    */ {{0, 4294967295LL},      false, 0},
  /* DOGPoint   */ {{0, 15},                false, 0},
  /* LimitPoint */ {{0, 125},               false, 0},
  /* PG0Point   */ {{0, 15},                false, 0},
  /* CLRPoint   */ {{0, 23},                false, 0},
  /* ZPoint     */ {{-999999, 999999},      false, 0},
  /* ZCount     */ {{0, 255},               false, 7108},
};

// Maximum speed and parameter 6 by layout and unit: unit 0, units 1 and 2, any other.
struct UnitRanges { ServoRange unit0, units12, other; };
// The bool fromOS400 is the index, so the older layout has to come first.
constexpr UnitRanges kHiSpeed[2] = {
  {{1, 153000}, {10, 512000}, {1, 921600}},   // below 0x400
  {{1, 153000}, {1, 921600},  {1, 921600}},   // from 0x400
};
constexpr UnitRanges kSpeed6[2] = {
  {{0, 15300}, {0, 10000}, {0, 15300}},
  {{1, 15300}, {1, 65535}, {0, 15300}},
};

// Word offset of each register label and its form: 'D' a double word, 'L' and 'H' a byte half.
struct LabelRow { int offset; char form; };
// Offsets count from the table's first register. Two rows with the same offset are the low and
// high byte of one register.
constexpr LabelRow kLabels[kServoLabelCount] = {
  {0, 0}, {1, 0}, {2, 'D'}, {4, 0}, {5, 'D'}, {7, 'D'}, {9, 0}, {10, 0}, {11, 0},
  {12, 'L'}, {12, 'H'}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 'D'},
  {19, 'L'}, {19, 'H'}, {20, 'L'}, {20, 'H'}, {21, 'D'}, {23, 0},
};
// clang-format on

ServoRange ByUnit(const UnitRanges& r, int unit) {
  if (unit == 0) return r.unit0;
  return unit == 1 || unit == 2 ? r.units12 : r.other;
}

// The low word goes first: 512000 is 0x7D000 and is stored as 0xD000, 0x0007. Negative values are
// stored in two's complement.
void Put32(ServoParameterInf& b, int word, int64_t value) {
  const auto v = uint32_t(value);
  b.Words[size_t(word)] = uint16_t(v);
  b.Words[size_t(word) + 1] = uint16_t(v >> 16);
}
uint32_t Get32(const ServoParameterInf& b, int word) {
  return uint32_t(b.Words[size_t(word)]) | uint32_t(b.Words[size_t(word) + 1]) << 16;
}

// The tags written into single words, and into word pairs, in either layout.
struct WordField {
  int tag, word;
  bool wide;
};
// The unit, the parameter in word 4, the directions and the point bytes are not listed here; the
// two conversion functions handle them one by one.
constexpr WordField kCommon[] = {
    {stPulse16, 1, false}, {stMotion, 2, true}, {stHiSpeed, 5, true},
    {stSpeed6, 9, false},  {stGear, 10, false}, {stIncDec, 11, false},
    {stPOff, 13, false},   {stNOff, 14, false}, {stZCount, 23, false},
};
constexpr WordField kNewOnly[] = {
    {stStartEnd5, 7, true}, {stDecSpeed, 15, false}, {stComSpeed, 16, false},
    {stPulse32, 17, true},  {stZPoint, 21, true},
};

// Packs one input or output point into a byte: mode 1 with number 5 gives 0x85. The limit point's
// range ends at 125, so even its closed form, 0xFD, stays distinct from the unused mark 0xFF.
uint8_t PointByte(const ServoFields& f, int point) {
  const int mode = f.PointMode[size_t(point)];
  if (mode == ServoPointUnused(point)) return kUnusedByte;
  const int64_t number = f.Values[size_t(stDOGPoint + point)];
  if (point == spCLR) return uint8_t(number & 0xFF);
  return uint8_t((mode == 1 ? kClosedBit : 0) | (number & 0x7F));
}

// The reverse of PointByte. An unused point gets only its mode, and its number stays as the fields
// were created.
void ReadPoint(ServoFields& f, int point, uint8_t byte, bool unused) {
  if (unused) {
    f.PointMode[size_t(point)] = ServoPointUnused(point);
    return;
  }
  if (point == spCLR) {
    // The CLR byte is all number, with no closed bit, so mode 0 simply means in use.
    f.PointMode[size_t(point)] = 0;
    f.Values[size_t(stCLRPoint)] = byte;
    return;
  }
  f.PointMode[size_t(point)] = (byte & kClosedBit) ? 1 : 0;
  f.Values[size_t(stDOGPoint + point)] = byte & 0x7F;
}

bool ReadBody(const TMemoryStream& stream, ServoParameterInf& body) {
  // The size must match exactly, body plus the four count bytes. The body is filled only after
  // both checks, so a rejected stream leaves it as it was.
  if (StreamSize(stream) != kBodyBytes + 4) return false;
  TMemoryNode node;
  if (!LoadRecordNode(node, stream) || node.Stream->GetSize() != kBodyBytes) return false;
  for (uint16_t& w : body.Words) w = node.ReadWord();
  return true;
}

}  // namespace

// CLR has no open or closed choice, so its unused mode follows directly after 0; the other points
// use 0 and 1 for that choice.
int ServoPointUnused(int point) { return point == spCLR ? 1 : 2; }

ServoRange ServoRangeFor(int tag, bool fromOS400, int unit) {
  if (tag == stHiSpeed) return ByUnit(kHiSpeed[fromOS400], unit);
  if (tag == stSpeed6) return ByUnit(kSpeed6[fromOS400], unit);
  return kTags[tag].range;
}

bool ServoTagInLayout(int tag, bool fromOS400) { return fromOS400 || kTags[tag].belowOS400; }

int ServoTagCaption(int tag, bool fromOS400) {
  // The older layout has no stStartEnd5, the tag that uses 7103 from 0x400, and gives that caption
  // to parameter 6.
  if (tag == stSpeed6 && !fromOS400) return 7103;
  return kTags[tag].caption;
}

ServoParameterInf ServoDefaults(bool fromOS400, const ServoParameterInf& base) {
  // In the older layout the words 7, 8 and 15 to 22 are not set below and stay as in base.
  ServoParameterInf b = base;
  b.Words[0] = 1;
  b.Words[1] = 2000;
  Put32(b, 2, 2000);
  b.Words[4] = 2;
  Put32(b, 5, 512000);
  b.Words[10] = 0;
  b.Words[11] = 5000;
  b.Words[13] = b.Words[14] = 0;
  if (!fromOS400) {
    b.Words[9] = 0;
    b.Words[12] = 0;
    b.Words[23] = 10;
    return b;
  }
  Put32(b, 7, 141);
  b.Words[9] = 1000;
  b.Words[12] = 0x0100;  // run up, home down
  b.Words[15] = 0;
  b.Words[16] = 500;
  Put32(b, 17, 0);
  // Four bytes of 0xFF: all four points start unused.
  b.Words[19] = b.Words[20] = 0xFFFF;
  Put32(b, 21, 0);
  b.Words[23] = 1;
  return b;
}

ServoFields ServoFieldsFromBody(const ServoParameterInf& b, bool fromOS400) {
  ServoFields f;
  f.Unit = b.Words[0];
  f.PNum = b.Words[4];
  for (const WordField& w : kCommon)
    f.Values[size_t(w.tag)] = w.wide ? int32_t(Get32(b, w.word)) : b.Words[size_t(w.word)];
  // These are read in either layout, although ServoBodyFromFields writes them back only from
  // 0x400.
  for (const WordField& w : kNewOnly)
    f.Values[size_t(w.tag)] = w.wide ? int32_t(Get32(b, w.word)) : b.Words[size_t(w.word)];
  // The loop above took single words as unsigned; the offsets are signed, so 0xFFFB has to become
  // -5 and not 65531.
  f.Values[stPOff] = int16_t(b.Words[13]);
  f.Values[stNOff] = int16_t(b.Words[14]);
  // The pulse count uses the full unsigned range, where the loop's signed reading would turn
  // 4294967295 into -1.
  f.Values[stPulse32] = Get32(b, 17);
  if (fromOS400) {
    // From 0x400 word 12 holds two directions, the low byte for running and the high byte for
    // homing; the older layout uses the whole word for one.
    f.Dir = b.Words[12] & 0xFF;
    f.DirOrg = b.Words[12] >> 8;
  } else {
    f.Dir = b.Words[12];
  }
  ReadPoint(f, spDOG, uint8_t(b.Words[19]), (b.Words[19] & 0xFF) == kUnusedByte);
  // Comparing the whole word with 0xFF00 tests for a high byte of 0xFF.
  ReadPoint(f, spLimit, uint8_t(b.Words[19] >> 8), b.Words[19] >= 0xFF00);
  ReadPoint(f, spPG0, uint8_t(b.Words[20]), (b.Words[20] & 0xFF) == kUnusedByte);
  ReadPoint(f, spCLR, uint8_t(b.Words[20] >> 8), (b.Words[20] >> 8) == kUnusedByte);
  return f;
}

ServoParameterInf ServoBodyFromFields(const ServoFields& f, bool fromOS400, const ServoParameterInf& loaded) {
  ServoParameterInf b = loaded;
  b.Words[0] = uint16_t(f.Unit);
  b.Words[4] = uint16_t(f.PNum);
  for (const WordField& w : kCommon) {
    if (w.wide)
      Put32(b, w.word, f.Values[size_t(w.tag)]);
    else
      b.Words[size_t(w.word)] = uint16_t(f.Values[size_t(w.tag)]);
  }
  // The older layout ends here, so its words 7, 8 and 15 to 22 go back as they were loaded.
  if (!fromOS400) {
    b.Words[12] = uint16_t(f.Dir);
    return b;
  }
  for (const WordField& w : kNewOnly) {
    if (w.wide)
      Put32(b, w.word, f.Values[size_t(w.tag)]);
    else
      b.Words[size_t(w.word)] = uint16_t(f.Values[size_t(w.tag)]);
  }
  b.Words[12] = uint16_t((f.DirOrg & 0xFF) << 8 | (f.Dir & 0xFF));
  // The same byte places as in ServoFieldsFromBody: limit over DOG in word 19, CLR over PG0 in
  // word 20.
  b.Words[19] = uint16_t(PointByte(f, spLimit) << 8 | PointByte(f, spDOG));
  b.Words[20] = uint16_t(PointByte(f, spCLR) << 8 | PointByte(f, spPG0));
  return b;
}

bool LoadServoParameters(const TTableInf& table, ServoParameterInf& body) {
  // A Source that is flagged valid but has the wrong size or count falls through to Data.
  if ((table.Flags & tfSourceValid) && ReadBody(table.Source, body)) return true;
  return ReadBody(table.Data, body);
}

void StoreServoParameters(TTableInf& table, const ServoParameterInf& body) {
  TMemoryNode node;
  for (uint16_t w : body.Words) WriteWordLE(*node.Stream, w);
  // Both streams receive the same record, so a later load gives the same words from either.
  node.PutData(&table.Data, true);
  node.PutData(&table.Source, true);
  table.DataLen = kServoWords;
}

std::array<AnsiString, kServoLabelCount> ServoRegisterLabels(const AnsiString& ref) {
  std::array<AnsiString, kServoLabelCount> labels;
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(ref.c_str(), type, number)) return labels;
  for (int i = 0; i < kServoLabelCount; ++i) {
    char text[32] = {};
    // A register that cannot be written as text leaves its label empty and the rest go on.
    if (!TypeToStr(text, type, number + uint32_t(kLabels[i].offset))) continue;
    const char form = kLabels[i].form;
    // In a table at R100 the row {2, 'D'} reads "DR102" and the row {12, 'L'} reads "R112_LB".
    labels[size_t(i)] = form == 'D' ? AnsiString("D") + text : AnsiString(text);
    if (form == 'L') labels[size_t(i)] += "_LB";
    if (form == 'H') labels[size_t(i)] += "_HB";
  }
  return labels;
}
