// Instruction vocabulary: mnemonic texts, function names in search texts, the
// OS rules for instructions, and decoding at an image address.

#include <cstring>

#include "decode/Decoder.h"
#include "frame/EngineParams.h"
#include "frame/Workspace.h"
#include "image/ImageHeader.h"
#include "instr/Numbers.h"
#include "tables/Tables.h"
#include "vocab/Vocabulary.h"

namespace quillcore {
namespace {

// clang-format off
struct Alias { const char* name; uint8_t number; };
// Consulted only after the names of the function table, so a real name comes before an alias.
constexpr Alias kAliases[] = {{"ADD", fnAdd}, {"SUB", fnSub}, {"MUL", fnMul}, {"DIV", fnDiv}};

// Replacement lowest OS versions of numbered functions in two OS families.
struct OsRule { uint8_t from, to; uint16_t os; };
constexpr OsRule kRules500[] = {
  {23, 23, 0x510}, {30, 34, 0x510}, {55, 55, 0x510}, {59, 62, 0x510}, {80, 83, 0x510}, {86, 86, 0x510},
  {95, 95, 0x510}, {98, 98, 0x510}, {102, 104, 0x510}, {106, 106, 0x510}, {108, 109, 0x510},
  {120, 129, 0x510}, {139, 139, 0x510}, {148, 148, 0x510}, {161, 162, 0x510}, {190, 190, 0x510},
  {200, 220, 0x510}, {160, 160, 0x535}, {199, 199, 0x535},
};
constexpr OsRule kRules550[] = {
  {31, 32, 0x560}, {59, 62, 0x560}, {80, 81, 0x560}, {84, 84, 0x560}, {86, 86, 0x560}, {94, 94, 0x560},
  {147, 148, 0x560}, {160, 162, 0x560}, {200, 220, 0x560}, {139, 139, 0x555}, {150, 150, 0x552},
  {199, 199, 0x568},
};
// clang-format on

template <size_t N>
uint16_t RuleOS(const OsRule (&rules)[N], int number, uint16_t fallback) {
  // The first range that holds the number wins; a number in no range keeps the fallback, its value
  // from the table.
  for (const OsRule& r : rules)
    if (number >= r.from && number <= r.to) return r.os;
  return fallback;
}

// Only trailing blanks go; leading ones stay.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The name part of a function's mnemonic template (after the dot).
std::string_view NameOf(const FunctionRow& row) {
  const std::string_view t = row.mnemonic;
  // The text after the first dot is the name; a template without a dot is used whole.
  const size_t dot = t.find('.');
  return TrimBlanks(dot == std::string_view::npos ? t : t.substr(dot + 1));
}

// The first five characters of s padded with blanks.
std::string First5(std::string_view s) {
  // Cutting and padding to one width lets short and long names be compared as equal-length keys.
  std::string out(s.substr(0, 5));
  out.resize(5, ' ');
  return out;
}

}  // namespace

std::string MnemonicText(bool whole, int number) {
  const FunctionRow* row = FindFunction(number);
  // A number without an instruction gives an empty text.
  if (!row) return {};
  return std::string(whole ? TrimBlanks(row->mnemonic) : NameOf(*row));
}

bool FunctionOfText(std::string& text, int* number) {
  const std::string_view t = TrimBlanks(text);
  // Accepts F and one to four digits. The length limit keeps the number within int for stoi, and
  // FindFunction then rejects numbers without an instruction.
  if (t.size() >= 2 && t.size() <= 5 && t[0] == 'F' &&
      t.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
    const int n = std::stoi(std::string(t.substr(1)));
    const FunctionRow* row = FindFunction(n);
    if (!row) return false;
    *number = n;
    // Only this form rewrites text, replacing the number by the function's name; a match by name
    // leaves it as it was.
    text = std::string(NameOf(*row));
    return true;
  }
  // The untrimmed length counts here, so a short name must arrive padded: "ADD" fails and "ADD  "
  // can match.
  if (text.size() < 5) return false;
  const std::string key = First5(text);
  // Only five characters are compared, so among names that begin alike the lowest number is
  // returned.
  for (int n = 0; n < kFunctionCount; ++n) {
    const FunctionRow* row = FindFunction(n);
    if (row && First5(NameOf(*row)) == key) {
      *number = n;
      return true;
    }
  }
  for (const Alias& a : kAliases)
    if (First5(a.name) == key) {
      *number = a.number;
      return true;
    }
  return false;
}

bool InstructionOffOS(ImageFactsState& facts, bool isFunction, bool isSpecial, int code, bool raise) {
  const bool numbered = isFunction && !isSpecial;
  uint16_t lowest = isFunction ? GetMinOS(isSpecial, code) : GetElementMinOS(code);
  const uint16_t highest = isFunction ? GetMaxOS(isSpecial, code) : GetElementMaxOS(code);
  // Raises by the table's value, before the family rules below replace it, and whatever the result
  // of the check.
  if (raise) RaiseInstructionOS(facts, lowest);
  const uint16_t os = gEngineParams.osVersion;
  const bool family500 = os >= 0x500 && os <= 0x54F;
  // These five functions are off in the 0x500-0x54F family even when strictOS is not set.
  if (numbered && family500 &&
      (code == fnSevenSegOut || code == fnAscwr || code == fnMhspo || code == fnMbus || code == fnClink))
    return true;
  if (!gEngineParams.strictOS) return false;
  // For function 160 on OS 0x520 the rule gives 0x535, and 0x520 is below it, so the function is
  // off.
  if (numbered && family500) lowest = RuleOS(kRules500, code, lowest);
  if (numbered && os >= 0x550 && os <= 0x5FF) lowest = RuleOS(kRules550, code, lowest);
  // The lowest version is included in the range, the highest is not.
  return os < lowest || os >= highest;
}

// Returns true on failure, and out is then left untouched.
bool DecodeAt(const Workspace& ws, int32_t byteAddress, DecodedInstr* out) {
  // Tested before halving, because -1 / 2 is 0 in C++ and would pass for the first word.
  if (byteAddress < 0) return true;
  const int32_t pos = byteAddress / 2;
  // The address must lie within the program's words; the end word itself is already outside.
  if (pos < ws.program.progStartWord || pos >= ws.program.progEndWord) return true;
  const std::optional<DecodedInstr> d = DecodeInstr(ws.image, pos);
  if (!d) return true;
  *out = *d;
  return false;
}

}  // namespace quillcore
