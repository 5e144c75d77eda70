// The cross-reference listing, collected from the code engine over as many
// calls as its text needs, and the word dump of a data table.
#include <algorithm>
#include <vector>

#include "model/TPLCMem.h"
#include "model/TTvPLC.h"
#include "model/TTvSection.h"
#include "platform/StringTable.h"
#include "print/TTvReportEx.h"
#include "quillcore/Quillcore18.h"
#include "tables/core/TTableInf.h"
#include "tvutil/OperandRef.h"

namespace {

constexpr int kAtLine = 5759;
constexpr int kRuleLine = 5756;
constexpr int32_t kCrossRefBuffer = 40000;

// The engine's view of a unit list: names and start words in list order.
struct EngineUnits {
  // These are borrowed pointers, not copies, so the strings behind them must outlive the engine
  // calls.
  std::vector<const char*> names;
  std::vector<int32_t> starts;
  UnitList list{};

  explicit EngineUnits(const SectionList& units) {
    for (int i = 0; i < units.Count(); ++i) {
      const TTvSection* unit = units.Objects(i);
      names.push_back(units.Strings(i).c_str());
      // The engine counts in 16-bit words, so Start is halved: 0x200 becomes word 0x100. An entry
      // without a section keeps its place with start 0, so names and starts stay in step.
      starts.push_back(unit ? int32_t(unit->Start / 2) : 0);
    }
    // Set after the last push_back, because a growing vector would move its storage and leave
    // these pointers behind. A copy of the struct would still point into the original's vectors.
    list = {int32_t(names.size()), names.data(), starts.data()};
  }
};

}  // namespace

bool TTvReportEx::ListCrossReference(TPrintListItem* item, TStringList* lines, bool clear) {
  if (!lines) return false;
  if (clear) lines->Clear();
  PageLines = LinesPerPage(item, Fonts[4]);
  TPLCMem* mem = ProjectImage();
  if (!mem) return false;
  TTvPLC& plc = Program();
  const EngineUnits mainUnits(plc.MainSections), subUnits(plc.SubSections);
  const auto* image = reinterpret_cast<const uint16_t*>(mem->Image);
  // The word count is capped at what the image buffer can hold, so a larger figure cannot lead the
  // engine past its end.
  const int32_t words = std::min<int32_t>(mem->GetMemWords(), TPLCMem::kImageSize / 2);
  std::vector<char> buffer(kCrossRefBuffer);
  int32_t total = 0;
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), 0);
    // total keeps running over the calls, so this call's share is the difference: 40000 before and
    // 52500 after means 12500 characters to read.
    const int32_t previous = total;
    const uint8_t done = GetCrossRefViewT(image, words, uint8_t(item->Param), PageLines, kCrossRefBuffer,
                                          &mainUnits.list, &subUnits.list, buffer.data(), &total);
    const int32_t produced = std::clamp<int32_t>(total - previous, 0, kCrossRefBuffer);
    // The text is a series of pieces ended by zero bytes. Empty pieces are dropped, and a last
    // piece without its zero ends at produced.
    for (int32_t at = 0; at < produced;) {
      int32_t end = at;
      while (end < produced && buffer[size_t(end)] != 0) ++end;
      if (end > at) lines->Add(AnsiString(buffer.data() + at, size_t(end - at)));
      at = end + 1;
    }
    // A call that moves no further (an image the engine refuses) ends the text too.
    if (done || total <= previous) break;
  }
  return PrintLines(item, lines, Fonts[4], LoadStr(6030 + (item->Param & 3)));
}

bool TTvReportEx::AddTableWords(const TTableInf& table, TStringList* lines) {
  if (!lines) return false;
  unsigned char type = 0;
  uint32_t number = 0;
  if (!StrToType(table.Ref.c_str(), type, number)) return false;
  // With four bytes or fewer the word table and its heading are left out, and only the closing
  // line is added.
  if (StreamSize(table.Data) > 4) {
    const std::vector<uint16_t> words = RecordWords(table.Data);
    lines->Add(LoadStr(kRuleLine));
    lines->Add(LoadStr(5827));
    lines->Add(LoadStr(kRuleLine));
    for (size_t i = 0; i < words.size(); ++i) {
      char ref[32] = {};
      // Each word belongs to the next element: a table at R100 with three words lists R100, R101
      // and R102.
      TypeToStr(ref, type, number + uint32_t(i));
      // The same word is shown as hexadecimal and as signed decimal, so 0xFFFE gives [FFFEH] and
      // -2.
      lines->Add(Format("%-10s  [%04XH] %12d", ref, unsigned(words[i]), int(int16_t(words[i]))));
    }
  }
  lines->Add(LoadStr(kAtLine));
  return true;
}
