/*
 * Holds a table's size rules, the conversion between words and record bytes, and the caption and
 * title texts. Word counts come from the stream's size, not from the count stored in its head.
 * MaxSize follows from Ref, FixedSize and the owner's RORSize, so changes to Ref or FixedSize
 * belong in their setters. DataLen is only read here; whoever changes the content has to keep it
 * current.
 */
#include "tables/core/TTableInf.h"

#include <algorithm>

#include "platform/StringTable.h"
#include "tables/core/TTableInfs.h"
#include "tables/core/TableUI.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

constexpr int kRecordHead = 4;  // the record's 32-bit byte count

}  // namespace

int64_t StreamSize(const TMemoryStream& stream) { return const_cast<TMemoryStream&>(stream).GetSize(); }

std::vector<uint16_t> RecordWords(const TMemoryStream& record) {
  const int64_t size = StreamSize(record);
  std::vector<uint16_t> words;
  if (size < kRecordHead) return words;
  const uint8_t* p = record.Memory() + kRecordHead;
  // An odd last byte is dropped: 9 bytes give (9 - 4) / 2 = 2 words.
  words.resize(size_t((size - kRecordHead) / 2));
  for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(p[2 * i] | p[2 * i + 1] << 8);
  return words;
}

void StoreRecordWords(TMemoryStream& record, const std::vector<uint16_t>& words) {
  const uint32_t bytes = uint32_t(words.size() * 2);
  record.SetSize(kRecordHead + int64_t(bytes));
  uint8_t* p = record.Memory();
  // The count is in bytes, low byte first: 3 words give 6, 0, 0, 0.
  for (int i = 0; i < kRecordHead; ++i) p[i] = uint8_t(bytes >> (8 * i));
  for (size_t i = 0; i < words.size(); ++i) {
    p[kRecordHead + 2 * i] = uint8_t(words[i]);
    p[kRecordHead + 2 * i + 1] = uint8_t(words[i] >> 8);
  }
  // Rewound so that the next read starts at the count.
  record.SetPosition(0);
}

AnsiString TableRefAt(const AnsiString& start, int offset) {
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(start.c_str(), type, number)) return {};
  // Signed 64-bit arithmetic keeps a negative offset from wrapping: number 5 with offset -9 gives
  // -4 and so an empty result.
  const int64_t at = int64_t(number) + offset;
  if (at < 0) return {};
  char out[32];
  if (!TypeToStr(out, type, uint32_t(at))) return {};
  return out;
}

TTableInf::TTableInf(TTableInfs* owner) : Owner(owner) {}

void TTableInf::SetRef(const AnsiString& ref) {
  Ref = ref;
  if (FixedSize != 0) {
    MaxSize = FixedSize;
    return;
  }
  const int words = GetTableMaxSize(Ref.c_str(), Owner ? Owner->RORSize : 0);
  // Clamped before narrowing, as 70000 would otherwise turn into 4464 and -1 into 65535.
  MaxSize = uint16_t(std::clamp(words, 0, 0xFFFF));
}

void TTableInf::SetFixedSize(uint16_t words) {
  FixedSize = words;
  // Running the same reference again brings back the area's limit when the size returns to 0.
  SetRef(Ref);
}

int TTableInf::EditHeader() { return Owner ? Owner->EditTable(this) : 0; }

int TTableInf::WordCount() const {
  const int64_t size = StreamSize(Data);
  return size < kRecordHead ? 0 : int((size - kRecordHead) / 2);
}

void TTableInf::ShowCaption(TTableCaptionView& view) const {
  // A mask of several kinds may still stand in Type, and then the caption stays as it is.
  if (FindTableKind(Type)) {
    AnsiString caption = TableKindText(Type);
    if (!Name.empty()) caption += " - [" + Name + "]";
    view.SetCaption(caption);
  }
  view.SetPanelText(0, Format(LoadStr(FixedSize != 0 ? 7062 : 7061).c_str(), int(MaxSize)));
  view.SetPanelText(1, Format(LoadStr(7063).c_str(), int(DataLen)));
  view.SetPanelText(
      2, DataLen == 0 ? AnsiString()
                      : Format(LoadStr(7064).c_str(), Ref.c_str(), TableRefAt(Ref, DataLen - 1).c_str()));
  // Two characters share a register, the even offset in its low byte: caret 5 from R100 shows R102
  // and "H".
  if (Type == ttASCII)
    view.SetPanelText(3, Format(LoadStr(7065).c_str(), TableRefAt(Ref, CaretPos / 2).c_str(),
                                (CaretPos & 1) ? "H" : "L", unsigned(CaretChar), unsigned(NextChar)));
}

AnsiString TTableInf::GetTitle(bool withAddresses) const {
  const AnsiString kind = TableKindText(Type);
  if (!withAddresses) return Format(LoadStr(5817).c_str(), kind.c_str(), Name.c_str());
  // Counts the words in Data, where the caption's range uses DataLen.
  const int words = WordCount();
  const AnsiString end = words > 0 ? TableRefAt(Ref, words - 1) : AnsiString();
  const AnsiString length = FixedSize != 0 ? std::to_string(FixedSize) : LoadStr(7066);
  return Format(LoadStr(5818).c_str(), kind.c_str(), Name.c_str(), Ref.c_str(), end.c_str(), length.c_str());
}
