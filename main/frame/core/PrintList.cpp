/*
 * Lists what of a project can be printed, and decides from its password flags whether ladder may
 * be. PrintListOf adds the items kind by kind, and the order of its calls is the order of the
 * list. It doesn't ask PrintableLadder itself: the caller puts that result into the source's
 * mainLadder and subLadder.
 */
#include "frame/core/PrintList.h"

#include <iterator>

#include "model/TableType.h"
#include "platform/StringTable.h"

namespace {

constexpr uint8_t kMainPrintableMark = 0xA5;

// The element-comment groups: element type and caption.
struct CommentGroup {
  int16_t type;
  int captionId;
};
constexpr CommentGroup kCommentGroups[] = {
    {0x20, 6050}, {0x21, 6051}, {0x23, 6052}, {0x24, 6053}, {0x25, 6054}, {0x40, 6055}, {0x41, 6059},
    {0x42, 6062}, {0x43, 6063}, {0x44, 6064}, {0x45, 6065}, {0x46, 6066}, {0x47, 6067}, {0x48, 6068},
};

struct OtherListing {
  uint16_t code;
  int16_t param;
  int captionId;
};
// The last four entries share one code and are told apart by their param alone.
constexpr OtherListing kOtherListings[] = {
    {0x4000, 0, 6006}, {0x4001, 0, 6007}, {0x4002, 0, 6008}, {0x4003, 0, 6030},
    {0x4003, 1, 6031}, {0x4003, 2, 6032}, {0x4003, 3, 6033},
};

struct TableCode {
  uint32_t type;
  uint16_t code;
};
constexpr TableCode kTableCodes[] = {
    {ttASCII, 0x2000},   {ttLinkTable, 0x2001}, {ttHSLinkTable, 0x2002},
    {ttMotionP, 0x2003}, {ttMotionC, 0x2004},   {ttULink, 0x2005},
    {ttUReg, 0x2006},    {ttMBus, 0x2007},      {ttMotionM, 0x2008},
};

}  // namespace

uint16_t TablePrintCode(uint32_t type) {
  for (const TableCode& t : kTableCodes)
    if (t.type == type) return t.code;
  // No entry of the table has the code 0, so it can stand for "no listing".
  return 0;
}

void PrintableLadder(const ProgramLocks& locks, bool& main, bool& sub) {
  // In the new layout the program lock closes both parts and each part has a lock of its own. In
  // the old one only the program lock counts, and the mark lifts it for the main part: locked with
  // mark 0xA5 gives main true and sub false.
  if (locks.newLayout) {
    main = !locks.program && !locks.main;
    sub = !locks.program && !locks.sub;
  } else {
    main = !locks.program || locks.mainPrintMark == kMainPrintableMark;
    sub = !locks.program;
  }
}

std::vector<PrintListEntry> PrintListOf(const PrintListSource& s) {
  std::vector<PrintListEntry> list;
  auto add = [&list](int16_t kind, uint16_t code, int16_t param, const AnsiString& caption) {
    list.push_back({kind, code, param, caption});
  };
  if (s.selectedNets) add(0, 2, 0, LoadStr(5714));
  // The ladder flags drop only these items; the units' comment items further down are added
  // whatever the flags say.
  if (s.mainLadder)
    for (const AnsiString& unit : s.mainUnits) add(0, 0, 0, unit);
  if (s.subLadder)
    for (const AnsiString& unit : s.subUnits) add(0, 1, 0, unit);

  add(1, 0x1000, 0, LoadStr(6092));
  // One pass over both lists puts all main units before the subprograms, under the same code.
  for (const auto* units : {&s.mainUnits, &s.subUnits})
    for (const AnsiString& unit : *units) add(1, 0x1001, 0, unit);
  for (const CommentGroup& g : kCommentGroups) add(1, 0x1002, g.type, LoadStr(g.captionId));

  // Tables whose type has no print code are left out, so an item's place in the list can differ
  // from the table's place in the source.
  for (const PrintListSource::Table& t : s.tables)
    if (const uint16_t code = TablePrintCode(t.type)) add(2, code, 0, t.name);
  for (const AnsiString& page : s.statusPages) add(3, 0x3000, 0, page);
  for (const OtherListing& o : kOtherListings) add(4, o.code, o.param, LoadStr(o.captionId));
  return list;
}
