#pragma once
// What the table header dialog decides, without the dialog: the kinds it
// offers, its reference check, the checks of its OK in their fixed order and
// the header it then writes into the table.
#include <cstdint>
#include <vector>

#include "platform/AnsiString.h"

class TTableInf;

// Multi-axis command tables exist from this OS version of the project image on.
inline constexpr uint16_t kMultiAxisOS = 0x400;
// A servo parameter table always takes this many words.
inline constexpr int kServoParameterWords = 24;

// The header dialog's fields as the user left them.
struct TableHeaderFields {
  uint32_t kind = 0;  // code of the selected kind, 0 for none
  AnsiString name;
  AnsiString ref;         // the start register as typed
  bool fixed = false;     // "固定配置长度" chosen
  AnsiString fixedText;   // the fixed length
  AnsiString lengthText;  // the content's current length (existing tables)
  bool loadPLC = false;   // "资料由PLC加载" ticked
  bool loadROR = false;   // "资料由ROR加载" enabled and ticked
  AnsiString comment;
};

// The kinds a type mask offers, in the dialog's order; multi-axis commands
// only from kMultiAxisOS on.
std::vector<uint32_t> OfferedTableKinds(uint32_t mask, uint16_t osVersion);

struct TableRefCheck {
  bool valid = false;        // R0-R3839, R5000-R8071 or a D register
  bool rorLoadable = false;  // offline, with a ROR area that holds the start
};
// The reference field's check: its colour, and whether loading from the
// image's read-only registers may be offered (rorSize: allocated words).
TableRefCheck CheckTableHeaderRef(const AnsiString& ref, bool connected, uint16_t rorSize);

enum class TableHeaderField { None, Type, Name, Ref, Fix };

// The first check of the OK that fails: its string-table message, the field
// that gets the focus and whether it was a question the user cancelled (else
// the message is still to be shown); message 0 when every check passed.
struct TableHeaderCheck {
  int message = 0;
  TableHeaderField focus = TableHeaderField::None;
  bool asked = false;
  bool operator==(const TableHeaderCheck&) const = default;
};

// The questions some checks ask; false (Cancel) keeps the dialog open.
class TableHeaderQuestions {
 public:
  virtual ~TableHeaderQuestions() = default;
  virtual bool Confirm(int messageId) = 0;
};

// The OK's checks in order on the bound table (its header mode tells a new
// table from an existing one; its owner's RORSize bounds the ranges). The
// table is not changed.
TableHeaderCheck ValidateTableHeader(const TTableInf& table, const TableHeaderFields& fields,
                                     TableHeaderQuestions& questions);

// Writes fields that passed ValidateTableHeader into the table: kind, name,
// the normalised reference (emptying MonitorRef when the reference text
// changed), size, the load flags, the comment and HeaderChanged.
void ApplyTableHeader(TTableInf& table, const TableHeaderFields& fields);
