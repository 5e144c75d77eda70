/*
 * Converts motion tables between their stored records and lists of fixed-size entries, and renders
 * an entry as the column texts of a list row. Loading goes from BodyWords, which picks the stream,
 * through PayloadWords, which trims to the record's count, to LoadBody, which checks the marker
 * and cuts the words into entries. Storing runs the other way and writes both streams. The servo
 * and multi-axis tables share these templates and the speed, wait and jump texts, and differ in
 * marker, entry size and drive word.
 */
#include "tables/core/MotionTables.h"

#include <algorithm>
#include <cstdint>

#include "model/TableType.h"
#include "tables/core/TTableInf.h"

namespace {

constexpr int kRecordHead = 4;  // the record's 32-bit byte count

// The payload words of the stream's record: as many as its count says and the
// stream holds, whichever is fewer.
std::vector<uint16_t> PayloadWords(const TMemoryStream& record) {
  const int64_t size = StreamSize(record);
  // The four count bytes are read straight from memory below, so a shorter stream has to leave
  // here.
  if (size < kRecordHead) return {};
  const uint8_t* p = record.Memory();
  const uint32_t count = uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
  std::vector<uint16_t> words = RecordWords(record);
  // The halving drops an odd last byte: a count of 23 allows 11 words.
  words.resize(std::min<size_t>(words.size(), count / 2));
  return words;
}

std::vector<uint16_t> BodyWords(const TTableInf& table) {
  // The choice is made on length alone. Once Source is taken, a wrong marker in it gives an empty
  // list and Data is not tried.
  if ((table.Flags & tfSourceValid) && StreamSize(table.Source) > kRecordHead)
    return PayloadWords(table.Source);
  return PayloadWords(table.Data);
}

template <class Entry>
std::vector<Entry> LoadBody(const TTableInf& table, uint16_t marker) {
  const std::vector<uint16_t> body = BodyWords(table);
  std::vector<Entry> entries;
  if (body.size() < 2 || body[0] != marker) return entries;
  // Only the low byte of word 1 counts; the high byte is ignored, and a count of 251 to 255 is cut
  // to 250.
  const size_t n = std::min<size_t>(body[1] & 0xFF, kMotionMaxEntries);
  const size_t size = std::tuple_size_v<decltype(Entry::W)>;
  // Entries start after marker and count, and a cut-off last entry is dropped. With 9-word
  // entries, a count of 3 and a body of 20 words, the ends are 11, 20 and 29, so two are loaded.
  for (size_t i = 0; i < n && 2 + (i + 1) * size <= body.size(); ++i) {
    Entry e;
    std::copy_n(body.begin() + std::ptrdiff_t(2 + i * size), size, e.W.begin());
    entries.push_back(e);
  }
  return entries;
}

template <class Entry>
void StoreBody(TTableInf& table, uint16_t marker, const std::vector<Entry>& entries) {
  // The count has one byte, enough for the 250 entries the CanAdd checks allow.
  std::vector<uint16_t> body = {marker, uint16_t(entries.size() & 0xFF)};
  for (const Entry& e : entries) body.insert(body.end(), e.W.begin(), e.W.end());
  // Both streams get the same record, so BodyWords finds the new entries whatever tfSourceValid
  // says.
  StoreRecordWords(table.Data, body);
  StoreRecordWords(table.Source, body);
}

int32_t Long(uint16_t low, uint16_t high) { return int32_t(uint32_t(low) | uint32_t(high) << 16); }

// The low two bits of the first word choose constant, R or D; the value 3 gives an empty text.
// Only the constant uses the second operand word.
AnsiString SpeedText(const uint16_t* w) {
  switch (w[0] & 3) {
    case 0:
      return Format("SPD %d", Long(w[1], w[2]));
    case 1:
      return Format("SPD R%d", w[1]);
    case 2:
      return Format("SPD D%d", w[1]);
    default:
      return "";
  }
}

struct WaitRow {
  uint8_t kind;
  const char* format;  // with the operand word
};
// clang-format off
constexpr WaitRow kWaitTexts[] = {
  {0x00, "WAIT TIME, %d"}, {0x01, "WAIT TIME, R%d"}, {0x02, "WAIT TIME, D%d"},
  {0x03, "WAIT X%d"},      {0x04, "WAIT Y%d"},       {0x05, "WAIT M%d"},       {0x06, "WAIT S%d"},
  {0x10, "ACT TIME, %d"},  {0x11, "ACT TIME, R%d"},  {0x12, "ACT TIME, D%d"},
  {0x13, "EXT X%d"},       {0x14, "EXT Y%d"},        {0x15, "EXT M%d"},        {0x16, "EXT S%d"},
  {0xFF, "MEND"},
};
// clang-format on

AnsiString WaitText(uint16_t kind, uint16_t operand, bool actTime) {
  // The kinds 0x10 to 0x12 have a text only where the caller permits ACT TIME, which the
  // multi-axis rows do not. The MEND format takes no operand.
  if (kind > 0xFF || (!actTime && kind >= 0x10 && kind <= 0x12)) return "";
  for (const WaitRow& row : kWaitTexts)
    if (row.kind == kind) return Format(row.format, operand);
  return "";
}

// The top two bits of the jump word choose the form and the lower 14 hold the register number:
// 0x4064 is "GOTO R100" and 0x8005 is "GOTO D5". A step number uses the low byte, with 0 for NEXT
// and 0xFF for END. A MEND entry has no jump text.
AnsiString JumpText(uint16_t kind, uint16_t jump) {
  if ((kind & 0xFF) == 0xFF) return "";
  switch (jump >> 14) {
    case 0:
      return (jump & 0xFF) == 0      ? "GOTO NEXT"
             : (jump & 0xFF) == 0xFF ? "GOTO END"
                                     : Format("GOTO %d", jump & 0xFF);
    case 1:
      return Format("GOTO R%d", jump & 0x3FFF);
    case 2:
      return Format("GOTO D%d", jump & 0x3FFF);
    default:
      return "";
  }
}

// A distance or axis value: a constant, or the R or D register it names.
AnsiString ValueText(int kind, uint16_t low, uint16_t high) {
  return kind == 1 ? Format("R%d", low) : kind == 2 ? Format("D%d", low) : Format("%d", Long(low, high));
}

}  // namespace

ServoCommandInf DefaultServoCommand() {
  ServoCommandInf c;
  c.W[1] = 10;
  return c;
}

MultiAxisCommandInf DefaultMultiAxisStep() {
  MultiAxisCommandInf s;
  s.W[1] = 10;
  return s;
}

std::vector<ServoCommandInf> LoadServoBody(const TTableInf& table) {
  return LoadBody<ServoCommandInf>(table, kServoCommandMarker);
}
std::vector<MultiAxisCommandInf> LoadMultiAxisBody(const TTableInf& table) {
  return LoadBody<MultiAxisCommandInf>(table, kMultiAxisMarker);
}
void StoreServoBody(TTableInf& table, const std::vector<ServoCommandInf>& commands) {
  StoreBody(table, kServoCommandMarker, commands);
}
void StoreMultiAxisBody(TTableInf& table, const std::vector<MultiAxisCommandInf>& steps) {
  StoreBody(table, kMultiAxisMarker, steps);
}

int ServoBodyWords(int n) { return kServoCommandWords * n + 2; }
int MultiAxisBodyWords(int n) { return kMultiAxisStepWords * n + 2; }
bool CanAddServoCommand(int n, uint16_t maxSize) {
  // The two words are marker and count. With maxSize 20 the quotient is 2, so a second command may
  // be added but not a third.
  return n < kMotionMaxEntries && n < (maxSize - 2) / kServoCommandWords;
}
bool CanAddMultiAxisStep(int n, uint16_t maxSize) {
  return n < kMotionMaxEntries && n < (maxSize - 2) / kMultiAxisStepWords;
}

MotionRowTexts RenderServoCommand(const ServoCommandInf& command, int index) {
  const auto& w = command.W;
  MotionRowTexts row;
  row.step = Format("%d", index + 1);
  row.speed = SpeedText(w.data());
  // Bits 6 and 7 equal to 01 mean DRVZ, and the high byte is then the return mode; otherwise bit 8
  // of the same word means ABS.
  if ((w[3] & 0xC0) == 0x40) {
    const int mode = w[3] >> 8;
    row.drive = "DRVZ ";
    if (mode <= 2) row.drive += Format(",MD%d", mode);
  } else {
    // Kind 7 marks DRVC and has no row in kWaitTexts, so the wait column of such a command stays
    // empty.
    row.drive = w[6] == 7 ? "DRVC " : "DRV  ";
    row.drive += (w[3] & 0x100) ? "ABS," : "ADR,";
    // Bit 4 blanks the sign and wins over bit 0. For example, 0x0109 with the distance 100 renders
    // as "DRV  ABS,-, 100,Ps".
    row.drive += (w[3] & 0x10) ? " ," : (w[3] & 1) ? "-," : "+,";
    const int kind = (w[3] & 2) ? 1 : (w[3] & 4) ? 2 : 0;
    row.drive += " " + ValueText(kind, w[4], w[5]) + ((w[3] & 8) ? ",Ps" : ",Ut");
  }
  row.wait = WaitText(w[6], w[7], true);
  row.jump = JumpText(w[6], w[8]);
  return row;
}

MotionRowTexts RenderMultiAxisStep(const MultiAxisCommandInf& step, int index) {
  const auto& w = step.W;
  MotionRowTexts row;
  row.step = Format("%d", index + 1);
  row.speed = SpeedText(w.data());
  const int drive = (w[3] >> 4) & 0xF;
  row.drive = drive == 0 ? "LIN  " : drive == 2 ? "LINE " : "";
  row.drive += (w[3] & 4) ? "ABS," : "ADR,";
  for (int axis = 0; axis < kMotionAxes; ++axis) {
    // Each axis has two bits of word 3 from bit 8 up and two value words from word 4 up: axis 2
    // uses bits 12 and 13 and words 8 and 9. Kind 3 is an axis not used.
    const int kind = (w[3] >> (8 + 2 * axis)) & 3;
    row.drive +=
        kind == 3 ? AnsiString("  ,") : " " + ValueText(kind, w[4 + 2 * axis], w[5 + 2 * axis]) + ",";
  }
  row.drive += (w[3] & 8) ? "Ps" : "Ut";
  row.wait = WaitText(w[12], w[13], false);
  row.jump = JumpText(w[12], w[14]);
  return row;
}
