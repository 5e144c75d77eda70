// The status-page listing and the read-only register listing.
#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "monitor/TFormDockStatusPage.h"
#include "monitor/core/TTvStatusPage.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"
#include "print/core/ListingText.h"

namespace {

// String-table ids shared by both listings: kAtLine's text opens and closes a listing, kRuleLine's
// text stands above and below the column headings.
constexpr int kAtLine = 5759;
constexpr int kRuleLine = 5756;
constexpr uint16_t kCommentsForReferences = 0x0001;
// With rows 0 to 12 in each of these four grid columns, a status listing holds at most 4 * 13 = 52
// items.
constexpr int kReferenceColumns[] = {0, 3, 6, 9};
constexpr int kListedRows = 13;
constexpr uint32_t kFirstReadOnly = 5000;

}  // namespace

// A FindStatusPage hook, when set, decides alone, even if it returns null; the global form is
// asked only without a hook.
TTvStatusPage* TTvReportEx::StatusPageOf(const AnsiString& name) const {
  if (FindStatusPage) return FindStatusPage(name);
  return FormDockStatusPage ? FormDockStatusPage->FindPage(name) : nullptr;
}

// Clearing and setting PageLines come before the page lookup, so an unknown page returns false
// with the list already emptied when clear is set.
bool TTvReportEx::ListStatusPage(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[3]);
  const TTvStatusPage* page = StatusPageOf(item->Caption);
  if (!page) return false;
  const bool comments = item->Options & kCommentsForReferences;
  const AnsiString title = Format(LoadStr(5744).c_str(), item->Caption.c_str());
  lines->Add(LoadStr(kAtLine));
  lines->Add(title);
  lines->Add(LoadStr(kRuleLine));
  lines->Add(LoadStr(comments ? 5825 : 5824));
  lines->Add(LoadStr(kRuleLine));
  TTvPLC& plc = Program();
  const AnsiString lineFormat = LoadStr(5826);
  // Goes down one column before moving to the next; a cell without an item adds no line.
  for (int col : kReferenceColumns) {
    for (int row = 0; row < kListedRows; ++row) {
      const TTvStatusItem* it = page->FindItem(col, row);
      if (!it) continue;
      AnsiString name = it->RefText;
      if (comments) {
        const TvDocInf* doc = plc.FindDoc(it->RefText);
        // With comments on, reference M10 prints its comment; if it has no doc or an empty comment
        // it prints as [M10], so the row still identifies its item.
        name = doc && !doc->Comment.empty() ? doc->Comment : "[" + it->RefText + "]";
      }
      AnsiString state, value;
      plc.GetRefStatusText(state, it->RefType, it->RefNumber, it->Format);
      plc.GetRefValueText(value, it->RefType, it->RefNumber, it->Format);
      lines->Add(Format(lineFormat.c_str(), name.c_str(), state.c_str(), value.c_str()));
    }
  }
  lines->Add(LoadStr(kAtLine));
  return PrintLines(item, lines, Fonts[3], title);
}

bool TTvReportEx::ListROR(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[4]);
  const TPLCMem* mem = ProjectImage();
  if (!mem) return false;
  const int count = mem->GetRORSize();
  lines->Add(LoadStr(kAtLine));
  lines->Add(Format(LoadStr(5745).c_str(), count));
  lines->Add(LoadStr(kRuleLine));
  lines->Add(LoadStr(5821));
  lines->Add(LoadStr(kRuleLine));
  TTvPLC& plc = Program();
  const AnsiString lineFormat = LoadStr(5822), moreFormat = LoadStr(5823);
  // Byte offset of the first register in Image; registers take two bytes each, so number i starts
  // at head + 2 * i.
  const uint32_t head = mem->GetRORHead();
  for (int i = 0; i < count; ++i) {
    const AnsiString ref = Format("R%u", kFirstReadOnly + uint32_t(i));
    const TvDocInf* doc = plc.FindDoc(ref);
    const AnsiString comment = doc ? doc->Comment : AnsiString();
    const std::vector<AnsiString> description =
        doc ? SplitTextLines(doc->Description) : std::vector<AnsiString>();
    // A register past the end of the image reads as 0.
    const uint32_t at = head + 2 * uint32_t(i);
    // Low byte first: bytes 0x34, 0x12 give 0x1234 = 4660. Testing at + 1 keeps both bytes of the
    // pair inside the image.
    const uint16_t value =
        at + 1 < TPLCMem::kImageSize ? uint16_t(mem->Image[at] | mem->Image[at + 1] << 8) : 0;
    // The same 16 bits are passed unsigned and signed: 0xFFFF gives 65535 and -1. The first
    // description line shares this row.
    lines->Add(Format(lineFormat.c_str(), ref.c_str(), unsigned(value), int(int16_t(value)), comment.c_str(),
                      description.empty() ? "" : description[0].c_str()));
    for (size_t k = 1; k < description.size(); ++k)
      lines->Add(Format(moreFormat.c_str(), description[k].c_str()));
  }
  lines->Add(LoadStr(kAtLine));
  return PrintLines(item, lines, Fonts[4], LoadStr(6008));
}
