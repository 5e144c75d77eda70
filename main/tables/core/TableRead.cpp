/*
 * Fetches a table's words through a TTableWordReader and replaces its Data. ReadTableWords works
 * out the room from the start register, then lets KindReader read by fixed size or by kind. The
 * words are collected in a local vector and Store is called only after the reads have succeeded,
 * which is why a failed read leaves Data alone. RefillTableWords picks the source: the linked
 * controller or the project image.
 */
#include "tables/core/TableRead.h"

#include <algorithm>
#include <vector>

#include "model/TTvPLC.h"
#include "tables/core/RorWords.h"
#include "tables/core/TTableInfs.h"
#include "tvutil/RefCodes.h"

namespace {

using Words = std::vector<uint16_t>;

constexpr int kServoParameterWords = 24;
constexpr uint16_t kServoCommandMark = 0xA55A;
constexpr uint16_t kMultiAxisMark = 0xA55C;
constexpr uint8_t kModbusMark = 0x50;
constexpr int kMaxGeneralBytes = 511;

uint8_t Low(uint16_t w) { return uint8_t(w & 0xFF); }
uint8_t High(uint16_t w) { return uint8_t(w >> 8); }

class KindReader {
 public:
  KindReader(TTableInf& table, TTableWordReader& reader, int max)
      : table_(table), reader_(reader), max_(max) {}

  // Reads count words from the start when they fit the room.
  bool Read(int count, Words& words) {
    // The room is checked before the buffer is sized or the reader called; a count of 0 succeeds
    // without a read.
    if (count > max_) return false;
    words.assign(size_t(count), 0);
    return count == 0 || reader_.ReadWords(table_.Ref, count, words.data());
  }

  bool Store(const Words& words) {
    StoreRecordWords(table_.Data, words);
    table_.DataLen = uint16_t(std::min<size_t>(words.size(), 0xFFFF));
    return true;
  }

  // Reads count words and stores them.
  bool ReadAndStore(int count) {
    Words words;
    return Read(count, words) && Store(words);
  }

  // Reads a header of headerWords and, when accept gives a total count, that many words.
  template <class Accept>
  bool ReadCounted(int headerWords, Accept accept) {
    Words head;
    if (!Read(headerWords, head)) return false;
    // The total includes the header, so the second read starts again at the table's first register
    // and fetches the header words too.
    const int total = accept(head);
    return total > 0 && ReadAndStore(total);
  }

  // Text: word by word up to "END", a control character, an empty word or the room's end.
  bool ReadText() {
    Words words;
    for (int i = 0; i < max_; ++i) {
      uint16_t word = 0;
      const AnsiString ref = TableRefAt(table_.Ref, i);
      if (ref.empty() || !reader_.ReadWords(ref, 1, &word)) return false;
      words.push_back(word);
      // "END" may start at either byte of a word, so both positions that finish in the newest word
      // are tried: for i = 2 these are offsets 2 and 3, covering bytes 2 to 4 and 3 to 5.
      if (i >= 1 && (SpellsEnd(words, 2 * i - 2) || SpellsEnd(words, 2 * i - 1))) return Store(words);
      // The first character of this word already ends the text, so the word is dropped again.
      if (Low(word) < 0x20 || word == 0xFFFF) {
        words.pop_back();
        return Store(words);
      }
      // Only the high byte ends the text here; the low byte is still a character, so the word is
      // kept.
      if (High(word) < 0x20) return Store(words);
    }
    return Store(words);
  }

 private:
  // Characters lie low byte first.
  static uint8_t ByteAt(const Words& words, int offset) {
    const uint16_t w = words[size_t(offset / 2)];
    return (offset & 1) ? High(w) : Low(w);
  }
  static bool SpellsEnd(const Words& words, int offset) {
    return ByteAt(words, offset) == 'E' && ByteAt(words, offset + 1) == 'N' &&
           ByteAt(words, offset + 2) == 'D';
  }

  TTableInf& table_;
  TTableWordReader& reader_;
  int max_;
};

}  // namespace

bool ReadTableWords(TTableInf& table, TTableWordReader& reader) {
  const int max = std::max(0, GetTableMaxSize(table.Ref.c_str(), table.Owner ? table.Owner->RORSize : 0));
  KindReader kind(table, reader, max);

  if (table.FixedSize != 0) {
    // The servo size is set before the cut below, so the room has the last say: with 10 words
    // left, 24 becomes 10.
    if (table.Type == ttMotionP) table.SetFixedSize(kServoParameterWords);
    if (max < table.FixedSize) table.SetFixedSize(uint16_t(max));
    return kind.ReadAndStore(table.FixedSize);
  }

  switch (table.Type) {
    case ttASCII:
      return kind.ReadText();
    case ttUReg:
      return kind.ReadAndStore(table.WordCount());
    case ttMotionP:
      return kind.ReadAndStore(kServoParameterWords);
    case ttLinkTable:
    case ttHSLinkTable:
      return kind.ReadCounted(1, [](const Words& h) { return Low(h[0]) * 7 + 1; });
    case ttMotionC:
      return kind.ReadCounted(2, [](const Words& h) {
        const int c = Low(h[1]);
        // A total of 0 makes ReadCounted refuse the table; a count of 2 gives 20 words, the two
        // header words included.
        return (h[0] == kServoCommandMark && c >= 1 && c <= 250) ? c * 9 + 2 : 0;
      });
    case ttMotionM:
      return kind.ReadCounted(2, [](const Words& h) {
        const int c = Low(h[1]);
        return (h[0] == kMultiAxisMark && c >= 1 && c <= 250) ? c * 15 + 2 : 0;
      });
    case ttULink:
      // h[2] counts the words behind the three header words: 10 gives a total of 13, and the
      // largest total is 514.
      return kind.ReadCounted(
          3, [](const Words& h) { return (Low(h[0]) <= 1 && h[2] <= kMaxGeneralBytes) ? h[2] + 3 : 0; });
    case ttMBus:
      return kind.ReadCounted(
          3, [](const Words& h) { return Low(h[0]) == kModbusMark ? Low(h[1]) * 7 + 3 : 0; });
    default:
      return false;
  }
}

namespace {

// The registers of the controller the program model is linked to.
class ControllerWords final : public TTableWordReader {
 public:
  bool ReadWords(const AnsiString& ref, int count, uint16_t* words) override {
    return PLC->Host().link->ReadRegisters(ref, words, count);
  }
};

// The read-only register values of the project image.
class ImageWords final : public TTableWordReader {
 public:
  bool ReadWords(const AnsiString& ref, int count, uint16_t* words) override {
    return ReadRORWords(*PLC->ProjectMem, ref, words, count);
  }
};

}  // namespace

bool RefillTableWords(TTableInf* table, bool fromPLC) {
  if (!table || (fromPLC && !PLC->Host().link->Connected())) return false;
  ControllerWords plc;
  ImageWords image;
  // A header that doesn't match, or no room for it, keeps the table's words.
  ReadTableWords(*table, fromPLC ? static_cast<TTableWordReader&>(plc) : image);
  // True means that a read was tried, not that Data changed.
  return true;
}
