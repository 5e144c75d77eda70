/*
 * Copies the items of one status page to another and, when given a writer, sends their values to
 * the controller. CopyStatusPage walks the items and hands each to WriteValue, which picks the
 * kind of write by element type, then prints the reference and parses the value text. If any of
 * these steps fails, the writer is not called.
 */
#include "frame/core/StatusPageImport.h"

#include "tvutil/OperandRef.h"

namespace {

constexpr unsigned char kPlainNumber = 0;  // StrToType's type of a constant

void WriteValue(const TTvStatusItem& item, StatusValueWriter& writer) {
  const StatusValueWrite how = StatusValueWriteOf(item.RefType);
  if (how == StatusValueWrite::None) return;
  char ref[32] = {};
  if (!TypeToStr(ref, item.RefType, item.RefNumber)) return;
  unsigned char type = 0;
  uint32_t value = 0;
  // StrToType accepts references as well as numbers, so the type check keeps a text that names a
  // register from being written as a value.
  if (!StrToType(item.ValueText.c_str(), type, value) || type != kPlainNumber) return;
  switch (how) {
    case StatusValueWrite::Bit:
      writer.SetBit(ref, value != 0);
      break;
    case StatusValueWrite::Word:
      // Only the low 16 bits are written: 70000 goes out as 4464.
      writer.WriteWord(ref, uint16_t(value & 0xFFFF));
      break;
    case StatusValueWrite::DoubleWord:
      writer.WriteDoubleWord(ref, value);
      break;
    case StatusValueWrite::None:
      break;
  }
}

}  // namespace

StatusValueWrite StatusValueWriteOf(uint8_t refType) {
  switch (refType) {
    case otX:
    case otY:
    case otM:
    case otM2:
    case otS:
      return StatusValueWrite::Bit;
    case otTC:
    case otCC:
    case otWX:
    case otWY:
    case otWM:
    case otWS:
      return StatusValueWrite::Word;
    case otDWX:
    case otDWY:
    case otDWM:
    case otDWS:
    case otC32:
    case otDR:
    case otDD:
    case otDF:
      return StatusValueWrite::DoubleWord;
    // The range test depends on the order of the element type enum from otTV to otF.
    default:
      // Timer and counter values and the registers R, D, F.
      return refType >= otTV && refType <= otF ? StatusValueWrite::Word : StatusValueWrite::None;
  }
}

int CopyStatusPage(const TTvStatusPage& from, TTvStatusPage& to, StatusValueWriter* writer) {
  int added = 0;
  for (int i = 0; i < from.Count(); ++i) {
    const TTvStatusItem& item = *from.Item(i);
    if (TTvStatusItem* copy = to.AddItem(item.RefText, item.Col, item.Row)) {
      copy->Format = item.Format;
      ++added;
    }
    // Doesn't depend on AddItem's result, so the returned count is of items added, not of values
    // written.
    if (writer) WriteValue(item, *writer);
  }
  return added;
}
