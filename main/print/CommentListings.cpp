// The comment listings: unit comments, the network comments of one unit and
// the element comments of one element type, optionally with values and
// descriptions.
#include "model/TTvNet.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"
#include "print/core/ListingText.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kAtLine = 5759;
constexpr int kRuleLine = 5756;
// Bits of the item's Options, tested independently, so a listing may have values, descriptions,
// both or neither.
constexpr uint16_t kWithDescriptions = 0x0001;
constexpr uint16_t kWithValues = 0x0002;

// Writes one block per commented unit: its name between two rules, then the comment line by line.
// headId names a string used as a format that takes the unit name, which lets main units and
// subroutines differ in their heading alone.
void AddUnitComments(const SectionList& units, int headId, TStringList& lines) {
  for (int i = 0; i < units.Count(); ++i) {
    const TTvSection* unit = units.Objects(i);
    // A list entry may have no section object, and a unit without a comment gets no heading
    // either.
    if (!unit || unit->Comment.empty()) continue;
    lines.Add(LoadStr(kRuleLine));
    lines.Add(Format(LoadStr(headId).c_str(), unit->Name.c_str()));
    lines.Add(LoadStr(kRuleLine));
    for (const AnsiString& line : SplitTextLines(unit->Comment)) lines.Add(line);
  }
}

}  // namespace

bool TTvReportEx::ListUnitComments(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  // Without clear the new lines follow what the list already holds, and PrintLines is given the
  // whole list.
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[1]);
  const AnsiString title = LoadStr(5730);
  lines->Add(LoadStr(kAtLine));
  lines->Add(title);
  TTvPLC& plc = Program();
  AddUnitComments(plc.MainSections, 5740, *lines);
  AddUnitComments(plc.SubSections, 5741, *lines);
  lines->Add(LoadStr(kAtLine));
  return PrintLines(item, lines, Fonts[1], title);
}

bool TTvReportEx::ListNetComments(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[1]);
  TTvPLC& plc = Program();
  const TTvSection* unit = plc.FindSection(item->Caption);
  // An unknown caption ends the listing before anything is added, though a requested clear has
  // already been done.
  if (!unit) return false;
  const AnsiString title = Format(LoadStr(5742).c_str(), item->Caption.c_str());
  lines->Add(LoadStr(kAtLine));
  lines->Add(title);
  lines->Add(LoadStr(kRuleLine));
  for (size_t i = 0; i < unit->Nets.size(); ++i) {
    const TTvNet& net = *unit->Nets[i];
    // Skipping a network does not renumber the others: i stays the index in the unit, so if N0001
    // is locked the next one is still N0002.
    if (plc.IsNetLocked(net) || net.Comment.empty()) continue;
    const std::vector<AnsiString> text = SplitTextLines(net.Comment);
    // Only the first line carries the number. "N0002 " is six characters wide, and later lines are
    // indented by six spaces to stand under the text.
    for (size_t k = 0; k < text.size(); ++k)
      lines->Add(k == 0 ? Format("N%04d %s", int(i), text[k].c_str()) : "      " + text[k]);
  }
  lines->Add(LoadStr(kAtLine));
  return PrintLines(item, lines, Fonts[1], title);
}

bool TTvReportEx::ListElementComments(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[1]);
  const AnsiString title = Format(LoadStr(5743).c_str(), item->Caption.c_str());
  lines->Add(LoadStr(kAtLine));
  lines->Add(title);
  lines->Add(LoadStr(kRuleLine));
  // The item's Param selects the element type. Without a range the method fails with the heading
  // already in lines but nothing printed.
  const ElementRange* range = ElementRangeOf(item->Param);
  if (!range) return false;
  TTvPLC& plc = Program();
  const bool values = item->Options & kWithValues;
  const bool descriptions = item->Options & kWithDescriptions;
  for (uint32_t n = range->first; n <= range->last; ++n) {
    const AnsiString ref = Format("%c%u", range->letter, n);
    unsigned char type = 0;
    uint32_t number = 0;
    // Numbers in the range that do not form a valid reference are passed over, as are elements
    // without a document entry.
    if (!StrToType(ref.c_str(), type, number)) continue;
    const TvDocInf* doc = plc.FindDoc(ref);
    if (!doc) continue;
    if (!doc->Comment.empty()) {
      if (!values) {
        lines->Add(Format("%-6s %s", ref.c_str(), doc->Comment.c_str()));
      } else {
        AnsiString first, second;
        plc.GetRefValueText(first, type, number, 0);
        // The second bracket holds another value text for registers and the status text for the
        // rest.
        if (range->reg)
          plc.GetRefValueText(second, type, number, 2);
        else
          plc.GetRefStatusText(second, type, number, 0);
        // The reference is padded to 6 and the bracketed texts to at least 5 characters, which
        // keeps the comments in one column as long as the texts fit.
        lines->Add(
            Format("%-6s [%5s][%5s] %s", ref.c_str(), first.c_str(), second.c_str(), doc->Comment.c_str()));
      }
    }
    // This stands outside the comment test, so an element that has only a description still prints
    // it. The seven spaces match the padded reference and its blank.
    if (descriptions)
      for (const AnsiString& line : SplitTextLines(doc->Description)) lines->Add("       " + line);
  }
  lines->Add(LoadStr(kAtLine));
  return PrintLines(item, lines, Fonts[1], title);
}
