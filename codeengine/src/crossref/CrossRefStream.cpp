// The text of the cross-reference table: pages of a rule, a heading, a rule and
// entry lines, each line its characters and a zero byte at increasing positions.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "crossref/CrossRef.h"
#include "operand/OperandText.h"
#include "vocab/Vocabulary.h"

namespace quillcore {

namespace {

// Produces the whole text anew on each call, from the first heading on, and copies only the lines
// from the caller's resume position that fit the buffer. Writer turns the sorted entries into
// lines and pages, and Output counts the bytes of the stream and decides what is copied. Nothing
// is kept between calls, so a caller that collects the text in pieces must pass the same table,
// options, page length and unit lists each time, or the positions no longer meet. A new line is
// begun only when the next entry calls for it, so the entries have to be sorted first.
constexpr int kRuleLength = 77;
constexpr int kElementWidth = 12;  // the text, then ":" in its last column
constexpr int kFormWidth = 7;
constexpr int kUnitWidth = 14;
constexpr int kUnitNameShown = 12;  // characters of a longer unit name, then ".."
constexpr int kCellWidth = 7;
constexpr int kContinuationAt = 12;
constexpr int kLineBytes = 96;
constexpr int kPrintKind = -2;  // the cross reference's own printing: no V/Z names

// clang-format off
constexpr const char* kHeadInstructions = "\xD3\xA6\xD3\xC3\xD6\xB8\xC1\xEE";  // 应用指令
constexpr const char* kHeadElements = "\xB1\xE0\xBA\xC5";  // 编号
constexpr const char* kHeadForm = "\xD6\xB8\xC1\xEE";  // 指令
constexpr const char* kHeadUnit = "\xB3\xCC\xD0\xF2\xB5\xA5\xD4\xAA\xC3\xFB\xB3\xC6";  // 程序单元名称
constexpr const char* kHeadListing = "\xD6\xFA\xD2\xE4\xC2\xEB\xD0\xF2\xBA\xC5";  // 助忆码序号
constexpr const char* kHeadNetworks = "\xCC\xE2\xBD\xE2\xCD\xF8\xC2\xE7\xBA\xC5\xC2\xEB";  // 题解网络号码
constexpr const char* kContinued = "\xD0\xF8\xCF\xC2\xD2\xB3";  // 续下页
// Contact and coil forms 3-8; box operands show "F_Pa".
constexpr const char* kForms[] = {"-| |-", "-|/|-", "-|U|-", "-|D|-", "--( )", "--(/)"};
constexpr const char* kBoxForm = "F_Pa";
// clang-format on

// The stream of lines and the part of it that goes to the caller's buffer.
class Output {
 public:
  explicit Output(const CrossRefPage& page) : page_(page) {}

  // Writes a line when it lies from the resume position on; false once out is full.
  bool Line(const char* text, int length) {
    // Once a line did not fit, a shorter one after it must not slip in, or the stream would have a
    // gap.
    if (full_) return false;
    if (position_ >= page_.resume) {
      // The 64-bit sum cannot overflow, however large the position and length are.
      const int64_t at = int64_t(position_) - page_.resume;
      if (page_.out == nullptr || at + length + 1 > page_.maxLength) {
        full_ = true;
        return false;
      }
      std::memcpy(page_.out + at, text, size_t(length));
      page_.out[at + length] = '\0';
    }
    position_ += length + 1;
    return true;
  }

  int32_t position() const { return position_; }

 private:
  const CrossRefPage& page_;
  int32_t position_ = 0;
  bool full_ = false;
};

// Puts text into a column of `width` characters, squeezed to its front.
void PutColumn(char* at, int width, const char* text) {
  std::memset(at, ' ', size_t(width));
  std::memcpy(at, text, std::min(std::strlen(text), size_t(width)));
  SqueezeText(at, width);
}

// The first characters of a GBK name that fit in `bytes`, without splitting a character.
size_t GbkPrefix(const char* name, size_t length, size_t bytes) {
  size_t i = 0;
  while (i < length) {
    // A lead byte takes its second byte with it, so 11 plain characters followed by a two-byte one
    // give 11 for a limit of 12. A lead byte at the very end counts as one, which avoids reading
    // past the name.
    const size_t step = (uint8_t(name[i]) >= 0x81 && i + 1 < length) ? 2 : 1;
    if (i + step > bytes) break;
    i += step;
  }
  return i;
}

bool SameElement(const CrossRefEntry& a, const CrossRefEntry& b) {
  return a.type == b.type && a.pair == b.pair && a.element == b.element;
}

class Writer {
 public:
  Writer(const CrossRefTable& table, const CrossRefPage& page, const UnitList* mainUnits,
         const UnitList* subUnits)
      : table_(table),
        page_(page),
        out_(page),
        listing_(page.options & kXrListingNumbers),
        withForm_(!(page.options & kXrInstructions)),
        units_{mainUnits, subUnits} {
    // Each choice fills a line to 75 characters, for instance 12 + 7 + 14 + 6 * 7 with form and
    // unit or 12 + 9 * 7 with neither, which stays within line_.
    perLine_ = withForm_ ? (listing_ ? 8 : 6) : (listing_ ? 9 : 7);
  }

  CrossRefWritten Run() {
    // An empty table gives no text at all, not even a heading.
    if (table_.count == 0) return {true, 0};
    if (!OpenPage()) return Stopped();
    const CrossRefEntry* previous = nullptr;
    for (int32_t i = 0; i < table_.count; ++i) {
      const CrossRefEntry& e = table_.entries[i];
      if (previous == nullptr || NewLine(e, *previous)) {
        if (previous != nullptr) {
          if (!EndLine()) return Stopped();
          // One line is kept for the continuation rule: at 60 lines a page, the 3 heading lines
          // and 56 entry lines make 59, and the rule is the 60th. The test runs only when another
          // entry waits, so the last page gets the closing rule instead.
          if (lines_ >= int64_t(page_.linesPerPage) - 1 && !(Continue() && OpenPage())) return Stopped();
        }
        StartLine(e, previous);
      }
      AddCell(e);
      previous = &e;
    }
    if (!EndLine() || !Closing()) return Stopped();
    return {true, out_.position()};
  }

 private:
  // The position is still that of the line that did not fit, so the next call begins with exactly
  // that line.
  CrossRefWritten Stopped() const { return {false, out_.position()}; }

  bool Rule(char last) {
    char line[kRuleLength + 1];
    std::memset(line, '=', kRuleLength);
    line[kRuleLength] = last;
    return out_.Line(line, kRuleLength + (last != 0 ? 1 : 0));
  }

  bool OpenPage() {
    char heading[kLineBytes];
    std::memset(heading, ' ', sizeof heading);
    PutText(heading, withForm_ ? kHeadElements : kHeadInstructions);
    int column = kElementWidth;
    if (withForm_) {
      PutText(heading + column, kHeadForm);
      column += kFormWidth;
    }
    if (!listing_) {
      PutText(heading + column, kHeadUnit);
      column += kUnitWidth;
    }
    const char* last = listing_ ? kHeadListing : kHeadNetworks;
    PutText(heading + column, last);
    // Rule, heading and rule count towards the page length.
    lines_ = 3;
    firstOfPage_ = true;
    return Rule(0) && out_.Line(heading, column + int(std::strlen(last))) && Rule(0);
  }

  static void PutText(char* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }

  // The page ends; the next begins with its heading.
  bool Continue() {
    char line[kRuleLength + 1];
    std::memset(line, '=', kRuleLength);
    PutText(line + kContinuationAt, kContinued);
    line[kRuleLength] = '\f';
    return out_.Line(line, kRuleLength + 1);
  }

  bool Closing() { return Rule('\f'); }

  bool NewLine(const CrossRefEntry& e, const CrossRefEntry& previous) const {
    // This must be tested before the cell is added, since line_ has room for only perLine_ cells
    // by layout.
    if (cells_ == perLine_ || !SameElement(e, previous)) return true;
    if (!listing_ && (e.unit != previous.unit || e.unitIndex != previous.unitIndex)) return true;
    // For box operands the form is the instruction number, so another instruction begins a new
    // line although both show the same box text.
    return withForm_ && e.form != previous.form;
  }

  void StartLine(const CrossRefEntry& e, const CrossRefEntry* previous) {
    std::memset(line_, ' ', sizeof line_);
    const bool elementChanged = previous == nullptr || !SameElement(e, *previous);
    const bool formChanged = elementChanged || e.form != previous->form;
    // Columns that would repeat the line above stay blank, but the element and the form are
    // written again at the top of a page.
    if (elementChanged || firstOfPage_) {
      PutColumn(line_, kElementWidth - 1, ElementText(e).c_str());
      line_[kElementWidth - 1] = ':';
    }
    int column = kElementWidth;
    if (withForm_) {
      if (formChanged || firstOfPage_)
        PutColumn(line_ + column, kFormWidth, e.inBox ? kBoxForm : FormText(e.form));
      column += kFormWidth;
    }
    if (!listing_) {
      // A changed element or form brings the unit name back even when the unit is the same.
      const bool sameUnit = previous != nullptr && !formChanged && e.unit == previous->unit &&
                            e.unitIndex == previous->unitIndex;
      if (!sameUnit) PutColumn(line_ + column, kUnitWidth, UnitName(e).c_str());
      column += kUnitWidth;
    }
    cellsAt_ = column;
    // AddCell places its text by cellsAt_ and cells_, so a line has to be started before cells are
    // added.
    cells_ = 0;
    firstOfPage_ = false;
  }

  void AddCell(const CrossRefEntry& e) {
    char cell[16];
    if (listing_)
      std::snprintf(cell, sizeof cell, "%05d%c", int(e.reference), e.unit ? 'S' : 'M');
    else
      std::snprintf(cell, sizeof cell, "N%05d", NetworkInUnit(e));
    // Reference 42 becomes 00042M or 00042S, and network 3 becomes N00003; six characters in a
    // column of seven leave a blank between cells.
    PutColumn(line_ + cellsAt_ + kCellWidth * cells_, kCellWidth, cell);
    ++cells_;
  }

  bool EndLine() {
    ++lines_;
    return out_.Line(line_, cellsAt_ + kCellWidth * cells_);
  }

  static const char* FormText(uint8_t form) { return form >= 3 && form <= 8 ? kForms[form - 3] : ""; }

  std::string ElementText(const CrossRefEntry& e) const {
    const OperandEnv env = CurrentOperandEnv();
    switch (e.type) {
      case xrRegister:
        // The prefix D tells a 32-bit pair from the single register of the same number, which has
        // lines of its own.
        return std::string(e.pair ? "D" : "") + WordRefToText(uint16_t(e.element), kPrintKind, env).text;
      case xrInstruction:
        return MnemonicText(false, e.element);
      default:
        return BitRefToText(uint16_t(e.element), kPrintKind, env).text;
    }
  }

  std::string UnitName(const CrossRefEntry& e) const {
    const UnitList* units = units_[e.unit ? 1 : 0];
    // An empty name leaves the unit column blank.
    if (e.unitIndex < 0 || units == nullptr || units->names == nullptr) return {};
    // The index was set by OrderCrossRefs, so both calls need the same unit lists.
    const char* name = units->names[e.unitIndex];
    if (name == nullptr) return {};
    const size_t length = std::strlen(name);
    if (length <= size_t(kUnitNameShown)) return name;
    // At most 12 bytes of the name and the two dots just fill the 14 of the column.
    return std::string(name, GbkPrefix(name, length, kUnitNameShown)) + "..";
  }

  // The number of the network that holds the entry, counted from its unit's first network.
  int NetworkInUnit(const CrossRefEntry& e) const {
    // Without a unit the number counted from the start of the part is shown.
    if (e.unitIndex < 0) return e.reference;
    const int part = e.unit ? 1 : 0;
    const int32_t* first = table_.networkStarts + table_.partFirst[part];
    const int32_t* end = first + table_.partCount[part];
    // The starts of a part ascend because they were stored while walking forward, as the binary
    // search requires. With starts 0, 40, 90 and 130, a unit starting at 90 has first network 2,
    // so reference 3 is shown as network 1.
    const int32_t unitFirst = int32_t(std::lower_bound(first, end, e.unitStart) - first);
    return std::max(0, e.reference - unitFirst);
  }

  const CrossRefTable& table_;
  const CrossRefPage& page_;
  Output out_;
  const bool listing_;
  const bool withForm_;
  // Indexed by the entry's unit: main program first, then subprograms.
  const UnitList* units_[2];
  int perLine_;
  char line_[kLineBytes];
  int cellsAt_ = 0;
  int cells_ = 0;
  int32_t lines_ = 0;  // lines of the page so far
  bool firstOfPage_ = true;
};

}  // namespace

CrossRefWritten WriteCrossRefs(const CrossRefTable& table, const CrossRefPage& page,
                               const UnitList* mainUnits, const UnitList* subUnits) {
  return Writer(table, page, mainUnits, subUnits).Run();
}

}  // namespace quillcore
