#include "print/core/MnemonicLines.h"

#include <vector>

#include "editor/core/EditorCodes.h"
#include "model/ImageBytes.h"
#include "quillcore/Quillcore18.h"

namespace {

// Characters a listing line of the engine takes with its CR LF, and the most
// lines one instruction gives (a text definition of the longest text).
constexpr size_t kListingLineBytes = 28;
constexpr size_t kLinesPerEntry = 1 + (2 * quillcore::kTextWordsMax + 11) / 12;

}  // namespace

void AppendListingLines(const char* text, TStringList& lines) {
  AnsiString line;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      lines.Add(line);
      line.clear();
      ++p;
      continue;
    }
    line += *p;
    if (line.size() == kMnemonicLineMax && !(p[1] == '\r' && p[2] == '\n')) {
      lines.Add(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.Add(line);
}

void CollectMnemonics(const TTvSection& unit, bool selectedOnly,
                      const std::function<bool(const TTvNet&)>& locked, TStringList& lines) {
  for (const auto& owned : unit.Nets) {
    const TTvNet& net = *owned;
    if (locked && locked(net)) continue;
    if (net.Length == 0) continue;  // an empty network lists nothing, those after it do
    if (selectedOnly && !net.EditFlags[efSelected]) continue;
    const uint16_t* code = CodeWords(net.Code);
    const int words = net.Length / 2;
    const int entries = GetNetNMneLen(code, words);
    std::vector<char> text(size_t(entries > 0 ? entries : 1) * kLinesPerEntry * kListingLineBytes + 1, '\0');
    if (GetNetNMne(code, words, net.MneStart, text.data()) == 0) break;
    AppendListingLines(text.data(), lines);
  }
}
