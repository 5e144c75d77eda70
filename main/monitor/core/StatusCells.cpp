/*
 * Works out what a status page shows, polls and offers from each item's type code and the element
 * table. The kind tests at the top carry the rest: they decide which format letters count and
 * which menu actions appear, and ItemCommands uses them as well. Most functions return their
 * result, while TakeValueText changes the item and AddPolledRefs the list it is given.
 */
#include "monitor/core/StatusCells.h"

#include <algorithm>

#include "model/TTvPLC.h"
#include "tvutil/OperandRef.h"

namespace {

bool IsWordGroup(uint8_t t) { return t >= otWX && t <= otWS; }
bool IsDoubleGroup(uint8_t t) { return t >= otDWX && t <= otDWS; }
bool IsRKind(uint8_t t) { return t >= otR && t <= otR5000; }

// The sorted position of text in refs, or where it would go.
int LowerBound(const TStringList& refs, const AnsiString& text) {
  // A binary search over a half-open span, valid only while refs is sorted. The result equals
  // Count when every entry sorts before text.
  int low = 0, high = refs.Count();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (refs[mid] < text)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

}  // namespace

bool IsBitItem(uint8_t t) { return t == otX || t == otY || t == otM || t == otM2 || t == otS; }

bool IsFormatItem(uint8_t t) {
  return IsWordGroup(t) || IsRKind(t) || t == otD || t == otF || IsDoubleGroup(t) || OffersFloat(t);
}

bool OffersFormats(uint8_t t) { return IsFormatItem(t) || t == otC32; }

bool OffersFloat(uint8_t t) { return t == otDR || t == otDD || t == otDF; }

AnsiString ReferenceCellText(const TTvStatusItem& item, bool viewComment, TTvPLC& plc) {
  if (!viewComment) return item.RefText;
  AnsiString lookup = item.RefText;
  // Dropping the first D leaves the name of the first register: DR100 looks up R100.
  if (lookup.rfind("DD", 0) == 0 || lookup.rfind("DR", 0) == 0) lookup.erase(0, 1);
  const TvDocInf* doc = plc.FindDoc(lookup);
  if (doc && !doc->Comment.empty()) return doc->Comment;
  return "[" + item.RefText + "]";
}

AnsiString StateCellText(const TTvStatusItem& item, const TTvPLC& plc) {
  AnsiString text;
  if (!plc.GetRefStatusText(text, item.RefType, item.RefNumber, item.Format)) return {};
  return text;
}

AnsiString ValueCellText(const TTvStatusItem& item, const TTvPLC& plc) {
  AnsiString text;
  if (!plc.GetRefValueText(text, item.RefType, item.RefNumber, item.Format)) return {};
  return text;
}

void TakeValueText(TTvStatusItem& item, const TTvPLC& plc) {
  AnsiString text;
  if (plc.GetRefValueText(text, item.RefType, item.RefNumber, 0)) item.ValueText = text;
}

void AddPolledRefs(const TTvStatusPage& page, const TTvPLC& plc, TStringList& refs) {
  char linkText[64];
  for (int i = 0; i < page.Count(); ++i) {
    const TTvStatusItem& item = *page.Item(i);
    // Only the success of the conversion matters; linkText is discarded and the list takes
    // RefText.
    if (!plc.TypeToLinkStr(linkText, item.RefType, item.RefNumber)) continue;
    const int at = LowerBound(refs, item.RefText);
    // The bound is tested first because the position may be one past the end. Inserting exactly
    // there keeps the order the next search relies on.
    if (at < refs.Count() && refs[at] == item.RefText) continue;
    refs.Insert(at, item.RefText);
  }
}

int FormatOfLetter(uint8_t refType, char letter) {
  // 32-bit counter values get -1 here although the menu offers them formats, because OffersFormats
  // is the wider test.
  if (!IsFormatItem(refType)) return -1;
  switch (letter) {
    case 'b':
      return 1;
    case 'd':
      return 0;
    case 'h':
      return 2;
    case 'u':
      return 4;
    default:
      return -1;
  }
}

PopupChoice PopupChoiceFor(const TTvStatusItem* item, bool connected) {
  PopupChoice c;
  if (!item) return c;
  // Forcing needs a connected controller, while formats only change the display and are offered
  // offline too.
  c.Force = connected && IsBitItem(item->RefType);
  c.Formats = OffersFormats(item->RefType);
  c.FloatFormat = OffersFloat(item->RefType);
  return c;
}
