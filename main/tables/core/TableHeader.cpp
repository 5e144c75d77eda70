/*
 * Decides what a table header may contain and writes accepted fields into the table.
 * ValidateTableHeader walks a fixed sequence and returns at the first failure, so later checks can
 * rely on earlier ones: the range checks run only on a reference that CheckTableHeaderRef
 * accepted. Questions to the user go through the caller's TableHeaderQuestions. ApplyTableHeader
 * refuses nothing itself, so it has to follow a validation that returned message 0.
 */
#include "tables/core/TableHeader.h"

#include <algorithm>
#include <limits>

#include "model/TableType.h"
#include "tables/core/TTableInf.h"
#include "tables/core/TTableInfs.h"
#include "tvutil/OperandRef.h"
#include "tvutil/RefCodes.h"

namespace {

// clang-format off
constexpr int kNoKind           = 7080;  // "请选取表格类别!"
constexpr int kNoName           = 7081;
constexpr int kNameTaken        = 7088;
constexpr int kNoRef            = 7082;
constexpr int kBadRef           = 7083;
constexpr int kNoFixed          = 7084;
constexpr int kBadFixed         = 7085;
constexpr int kFixedOutOfRange  = 7086;
constexpr int kLengthOutOfRange = 7092;
constexpr int kFixedBelowLength = 7091;  // a question
constexpr int kNoRoomForServo   = 7087;
constexpr int kAskLoadPLC       = 7090;  // a question
constexpr int kAskLoadROR       = 7079;  // a question
// clang-format on

constexpr uint16_t kRorFirst = 5000;

// The kinds in the order the dialog lists them.
constexpr uint32_t kKindOrder[] = {ttASCII, ttLinkTable, ttHSLinkTable, ttMotionP, ttMotionC,
                                   ttULink, ttUReg,      ttMBus,        ttMotionM};

// A whole number of 0 or more: decimal digits, blanks around them allowed.
// Values beyond an int are kept as the largest int (out of every range).
bool ParseCount(const AnsiString& text, int& value) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  // Empty or all-blank text stops here, before first is used as an index; value is written only on
  // success.
  if (first == AnsiString::npos) return false;
  int64_t v = 0;
  for (size_t i = first; i <= last; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    // Capping after each digit keeps the product far inside 64 bits for a text of any length;
    // 99999999999 ends as 2147483647.
    v = std::min<int64_t>(v * 10 + (c - '0'), std::numeric_limits<int>::max());
  }
  value = int(v);
  return true;
}

bool InRange(const AnsiString& ref, int length, uint16_t rorSize) {
  return CheckTableRange(ref.c_str(), length, rorSize) == 0;
}

}  // namespace

std::vector<uint32_t> OfferedTableKinds(uint32_t mask, uint16_t osVersion) {
  std::vector<uint32_t> kinds;
  for (uint32_t code : kKindOrder) {
    if (!TableTypeInMask(code, mask)) continue;
    if (code == ttMotionM && osVersion < kMultiAxisOS) continue;
    kinds.push_back(code);
  }
  return kinds;
}

TableRefCheck CheckTableHeaderRef(const AnsiString& ref, bool connected, uint16_t rorSize) {
  unsigned char type = 0;
  uint32_t number = 0;
  TableRefCheck check;
  if (!StrToType(ref.c_str(), type, number)) return check;
  check.valid = type == otR || type == otD || type == otR5000;
  // With rorSize 100, R5099 gives 99 and passes, while R5100 gives 100 and fails.
  check.rorLoadable = type == otR5000 && !connected && rorSize != 0 && number - kRorFirst < rorSize;
  return check;
}

TableHeaderCheck ValidateTableHeader(const TTableInf& table, const TableHeaderFields& f,
                                     TableHeaderQuestions& questions) {
  using F = TableHeaderField;
  const uint16_t ror = table.Owner ? table.Owner->RORSize : 0;
  const bool existing = table.HeaderMode() == 1;
  const bool isNew = table.HeaderMode() == 0;

  if (f.kind == 0) return {kNoKind, F::Type};
  if (f.name.empty()) return {kNoName, F::Name};
  // A table without an owner has no list to check the name against and is reported as taken.
  if (!table.Owner || !table.Owner->CanUseName(&table, f.name)) return {kNameTaken, F::Name};
  if (f.ref.empty()) return {kNoRef, F::Ref};
  if (!CheckTableHeaderRef(f.ref, false, 0).valid) return {kBadRef, F::Ref};
  int fixed = 0;
  if (f.fixed) {
    if (f.fixedText.empty()) return {kNoFixed, F::Fix};
    if (!ParseCount(f.fixedText, fixed)) return {kBadFixed, F::Fix};
    if (!InRange(f.ref, fixed, ror)) return {kFixedOutOfRange, F::Fix};
  }
  if (existing) {
    int length = 0;
    // A length that can't be read counts as 0 words instead of failing the check.
    if (!ParseCount(f.lengthText, length)) length = 0;
    if (!InRange(f.ref, length, ror)) return {kLengthOutOfRange, F::Ref};
    // DataLen is the length of the present content: with 30 words held and 20 typed, the user is
    // asked.
    if (f.fixed && fixed < table.DataLen && !questions.Confirm(kFixedBelowLength))
      return {kFixedBelowLength, F::Fix, true};
  }
  // A dynamic table has no typed length to check, so the room for the servo words is checked on
  // its own.
  if (isNew && !f.fixed && f.kind == ttMotionP && !InRange(f.ref, kServoParameterWords, ror))
    return {kNoRoomForServo, F::Ref};
  if (f.loadPLC && !questions.Confirm(kAskLoadPLC)) return {kAskLoadPLC, F::None, true};
  if (f.loadROR && !questions.Confirm(kAskLoadROR)) return {kAskLoadROR, F::None, true};
  return {};
}

void ApplyTableHeader(TTableInf& table, const TableHeaderFields& f) {
  table.Type = f.kind;
  table.Name = f.name;
  // This has to run before SetRef, while table.Ref still holds the old reference to compare with.
  if (!table.MonitorRef.empty() && f.ref != table.Ref) table.MonitorRef.clear();
  char normal[256] = {};
  table.SetRef(StrNormalize(normal, f.ref.c_str()) ? AnsiString(normal) : f.ref);
  int fixed = 0;
  // Without a fixed length the size stays 0, which marks the table as dynamic.
  if (f.fixed) ParseCount(f.fixedText, fixed);
  table.SetFixedSize(uint16_t(std::clamp(fixed, 0, 0xFFFF)));
  uint16_t flags = table.Flags & ~(tfFromPLC | tfSourceValid | tfFromROR);
  // Exactly one of tfFromPLC and tfSourceValid ends up set; flag bits outside the three cleared
  // above are kept.
  flags |= f.loadPLC ? tfFromPLC : tfSourceValid;
  if (f.loadROR) flags |= tfFromROR;
  table.Flags = flags;
  table.Comment = f.comment;
  table.HeaderChanged = 1;
}
