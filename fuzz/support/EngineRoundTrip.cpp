/*
 * Drives the engine's decoder and compiler against each other and fails on the first disagreement.
 * CheckDecodedNetwork goes from code to drawing, to code and to drawing again; CheckCompiledRows
 * starts from rows that need not come from a decoder, splits the result into networks and hands
 * each one that has words to CheckDecodedNetwork. The engine parameters, their text for messages,
 * the counts and the behaviour check are globals that last from one input to the next.
 * SetParamsFrom therefore belongs before the checks of an input, or they run under the parameters
 * of an earlier one.
 */
#include "EngineRoundTrip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Contract.h"
#include "frame/WordBE.h"
#include "ladder/SameDrawing.h"

namespace fuzz {
namespace {

using quillcore::kMaxRows;

// Room for every export that reads a network head (128 words) or writes a
// compiled network (at most 128 words), with a margin that must stay untouched.
constexpr size_t kCodeRoom = 256;
// Output buffers are filled with this before a compile; a word that still holds it counts as not
// written.
constexpr uint16_t kUntouched = 0xA55A;
constexpr int32_t kMaxCompiledWords = 128;
constexpr int32_t kMaxPositions = 194;
constexpr uint8_t kTextDefinition = 199;  // the box kind of a text definition

// Goes into the failure messages, because the same words can decode or compile otherwise under
// other parameters.
std::string gParams = "model 0x00, OS 0x0000, flags 0x00";
uint16_t gOs = 0;
RoundTripCounts gCounts;
BehaviourCheck gBehaviourCheck = nullptr;

// The digits are a minimum width: 5 with two digits gives "05", while a larger value is not cut.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// What a cell shows, for the kind of a difference.
std::string CellWhat(const quillcore::NodeCell& c) {
  if (!(c.flags & quillcore::cfBox)) return "element " + std::to_string(c.kind);
  return std::string(c.flags & quillcore::cfSpecial ? "special box " : "box ") + std::to_string(c.kind);
}

// The first field in which two cells differ.
const char* CellField(const quillcore::NodeCell& a, const quillcore::NodeCell& b) {
  // The order decides the name of a failure when several fields differ. DrawingDifference calls
  // this only for cells whose bytes differ, so reaching the end means the difference lies outside
  // the fields compared here.
  if (a.kind != b.kind) return "kind";
  if (a.flags != b.flags) return "flags";
  if (a.links != b.links) return "links";
  if (a.attrs != b.attrs) return "operand attributes";
  if (a.boxPos != b.boxPos) return "box position";
  if (a.slotA != b.slotA) return "operand A";
  if (a.slotB != b.slotB) return "operand B";
  return "spare byte";
}

std::string CellText(const quillcore::NodeCell& c) {
  char text[96];
  std::snprintf(text, sizeof text, "{flags %02X links %02X attrs %02X pos %02X kind %u B %d A %d}", c.flags,
                c.links, c.attrs, c.boxPos, c.kind, c.slotB, c.slotA);
  return text;
}

// The code padded with 0xFFFF to the room every reader may look at.
CodeWords Padded(const CodeWords& code, size_t from, size_t count) {
  // Five words become those five and 251 of 0xFFFF; a count above 256 gets no padding. The range
  // from `from` over `count` words must lie within code, as copy_n does not check it.
  CodeWords out(std::max(count, kCodeRoom), 0xFFFF);
  std::copy_n(code.begin() + ptrdiff_t(from), count, out.begin());
  return out;
}

// Why the decoder ends compiled code after `length` of its words: 0xFFFF where
// an instruction starts ends the code (a program holding it would end there
// when read back); otherwise the decoder starts another network there.
std::string EarlyEndKind(const CodeWords& code, int32_t length, const char* otherwise) {
  // The length comes from the engine and may be negative or reach past the code, so it is checked
  // before it serves as an index.
  if (length >= 0 && size_t(length) < code.size() && code[size_t(length)] == 0xFFFF)
    return "the compiler emitted the end-of-code word 0xFFFF where an instruction starts";
  return otherwise;
}

// GetNetLen is given no size, so it gets a padded copy and not the caller's words.
int32_t NetworkLength(const CodeWords& code) { return GetNetLen(Padded(code, 0, code.size()).data()); }

[[noreturn]] void FailNetwork(const std::string& kind, const std::string& details, const CodeWords& code,
                              const CodeWords* compiled, size_t compiledWords) {
  // The message shows the first network only, yet at least one word when the reported length is
  // zero or negative, and never more than code holds.
  const size_t words = std::min(code.size(), size_t(std::max(NetworkLength(code), 1)));
  std::string message = details + "\n  " + gParams + "\n  network: " + WordsText(code, words);
  if (compiled) message += "\n  compiled: " + WordsText(*compiled, compiledWords);
  Fail(kind, message);
}

// CodeTranXYAddrTab decodes the same network: same error and rows, and every
// cell it marks holds the byte offset of one of the instructions it lists.
void CheckAddressTable(const CodeWords& code, const Drawing& drawn) {
  CellAddrTable cells;
  // A cell the engine leaves unwritten keeps these bytes instead of -1, so it fails below unless
  // they happen to match a listed offset.
  std::memset(cells, 0x5A, sizeof cells);
  int32_t positions[kMaxPositions];
  // No valid count is -1, so an instruction count the engine fails to set is caught by the range
  // check.
  int32_t rowCount = -1, count = -1;
  const int32_t error =
      CodeTranXYAddrTab(code.data(), int32_t(code.size()), &cells, &rowCount, positions, &count);
  if (error != drawn.error || rowCount != drawn.count)
    FailNetwork("CodeTranXYAddrTab disagrees with CodeTranNode",
                "CodeTranXYAddrTab answers error " + std::to_string(error) + " with " +
                    std::to_string(rowCount) + " rows, CodeTranNode error " + std::to_string(drawn.error) +
                    " with " + std::to_string(drawn.count),
                code, nullptr, 0);
  // This comes before the return for refused networks, so their count is checked too, and before
  // `positions + count` is formed below.
  if (count < 0 || count > kMaxPositions)
    FailNetwork("CodeTranXYAddrTab instruction count out of range",
                "CodeTranXYAddrTab counts " + std::to_string(count) + " instructions", code, nullptr, 0);
  if (error != 0 || rowCount <= 0) return;
  for (int r = 0; r < kMaxRows; ++r)
    for (int c = 0; c < quillcore::kColumns; ++c) {
      const int32_t offset = cells[r][c];
      // -1 stands for a cell that holds no instruction.
      if (offset == -1 || std::find(positions, positions + count, offset) != positions + count) continue;
      FailNetwork("CodeTranXYAddrTab marks a cell with no instruction's offset",
                  "row " + std::to_string(r) + " column " + std::to_string(c) + " holds offset " +
                      std::to_string(offset) + ", no instruction starts there",
                  code, nullptr, 0);
    }
}

}  // namespace

void SetParamsFrom(FuzzInput& in) {
  // The values are read in separate statements because C++ does not fix the order in which call
  // arguments are evaluated. Another order would give saved inputs another meaning.
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  const uint8_t flags = in.U8();
  SetLadSysPara(0, model, os, flags);
  gOs = os;
  gParams = "model 0x" + Hex(model, 2) + ", OS 0x" + Hex(os, 4) + ", flags 0x" + Hex(flags, 2);
}

CodeWords TakeWords(FuzzInput& in, size_t n) {
  CodeWords code(n);
  in.CopyTo(code.data(), n * 2, n * 2);
  return code;
}

Drawing Decode(const CodeWords& code) {
  Drawing d;
  d.error = CodeTranNode(code.data(), int32_t(code.size()), d.rows, &d.count);
  return d;
}

int TakeRows(FuzzInput& in, Drawing& drawing) {
  const bool patched = in.U8() & 1;
  drawing = Decode(TakeWords(in, in.U8()));
  // The count comes from the engine, so it is held to the rows that exist before callers loop over
  // it.
  if (!patched) return std::clamp(drawing.count, 0, int(kMaxRows));
  while (in.Remaining() >= 4) {
    const int row = in.U8() % kMaxRows;
    // The modulo keeps a patch within its row, where it can hit any byte: flags, links, text
    // length or text. Patches leave drawing.count as decoded, so callers must use the returned row
    // count instead.
    const size_t offset = in.U16() % sizeof(NetNodeRow);
    reinterpret_cast<uint8_t*>(&drawing.rows[row])[offset] = in.U8();
  }
  return kMaxRows;
}

std::string WordsText(const CodeWords& code, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < code.size(); ++i) {
    if (i) out += ' ';
    // Reading through bytes makes the text independent of the host: 40 00 in memory prints as 4000
    // on a little-endian machine too.
    out += Hex(quillcore::ReadWordBE(reinterpret_cast<const uint8_t*>(&code[i])), 4);
  }
  return out;
}

const RoundTripCounts& Counts() { return gCounts; }

uint16_t OsVersion() { return gOs; }

std::vector<int32_t> InstructionOffsets(const CodeWords& code) {
  CellAddrTable cells;
  int32_t positions[kMaxPositions];
  int32_t rowCount = 0, count = 0;
  if (CodeTranXYAddrTab(code.data(), int32_t(code.size()), &cells, &rowCount, positions, &count) != 0)
    return {};
  // The clamp keeps the copy inside the array, since the engine's count is not checked here as it
  // is in CheckAddressTable.
  std::vector<int32_t> offsets(positions, positions + std::clamp(count, 0, kMaxPositions));
  // The engine's list is not relied on to be in code order.
  std::sort(offsets.begin(), offsets.end());
  return offsets;
}

void SetBehaviourCheck(BehaviourCheck check) { gBehaviourCheck = check; }

Difference DrawingDifference(const Drawing& a, const Drawing& b) {
  // Past this point both drawings have the same number of rows, so one loop bound serves for both.
  if (a.count != b.count)
    return {"row count", std::to_string(a.count) + " rows became " + std::to_string(b.count)};
  for (int r = 0; r < a.count && r < kMaxRows; ++r) {
    const NetNodeRow& x = a.rows[r];
    const NetNodeRow& y = b.rows[r];
    const std::string where = "row " + std::to_string(r);
    // Only the wide bit is compared. Other row flags, such as the mark of a first row, and the
    // start word may differ without making another drawing.
    if ((x.rowFlags & quillcore::rfWide) != (y.rowFlags & quillcore::rfWide)) return {"width", where};
    // The low four bits are ignored: 0x13 and 0x1F count as the same, 0x13 and 0x23 do not.
    if ((x.textFlags & 0xF0) != (y.textFlags & 0xF0)) return {"text flags", where};
    if (x.textWords != y.textWords)
      return {"text words",
              where + ": " + std::to_string(x.textWords) + " became " + std::to_string(y.textWords)};
    // The word counts are equal here, so one length fits both rows. Five words compare ten bytes;
    // what lies behind the text is ignored, and the clamp keeps a bad count from reading past the
    // text.
    const size_t textBytes = size_t(std::clamp(x.textWords, 0, quillcore::kTextWordsMax)) * 2;
    if (std::memcmp(x.text, y.text, textBytes) != 0) return {"text", where};
    for (int c = 0; c < quillcore::kColumns; ++c)
      if (std::memcmp(&x.cells[c], &y.cells[c], sizeof(quillcore::NodeCell)) != 0)
        return {std::string("cell ") + CellField(x.cells[c], y.cells[c]) + " of " + CellWhat(x.cells[c]),
                where + " column " + std::to_string(c) + ": " + CellText(x.cells[c]) + " became " +
                    CellText(y.cells[c])};
  }
  return {};
}

void CheckDecodedNetwork(const CodeWords& code) {
  const Drawing drawn = Decode(code);
  // This runs for refused networks as well, since both exports must report the same error.
  CheckAddressTable(code, drawn);
  if (drawn.error != 0 || drawn.count <= 0) {
    ++gCounts.notDrawn;
    return;
  }
  // Callers hand over whole networks; a last instruction whose operand words
  // lie past the words given was read from the engine's 0xFF fill.
  const int32_t originalLength = NetworkLength(code);
  if (originalLength > kMaxCompiledWords)
    FailNetwork("GetNetLen reports more than 128 words",
                "GetNetLen reports " + std::to_string(originalLength), code, nullptr, 0);
  // A network left here enters none of the counts.
  if (size_t(originalLength) > code.size()) return;

  // The compiler writes into the rows it is given, so it works on a copy, and drawn stays as the
  // reference for the comparisons below.
  Drawing edited = drawn;
  CodeWords out(kCodeRoom, kUntouched);
  // A refusal has to set the count to 0; starting at -1 exposes one that leaves it alone.
  int32_t words = -1;
  const int32_t error = NodeTranCode(edited.rows, drawn.count, out.data(), &words);
  const auto untouchedFrom = [&out](size_t from) {
    return std::all_of(out.begin() + ptrdiff_t(from), out.end(), [](uint16_t w) { return w == kUntouched; });
  };
  if (error != 0) {
    if (std::memcmp(edited.rows, drawn.rows, sizeof(NetNodeRow) * size_t(drawn.count)) != 0 || words != 0 ||
        !untouchedFrom(0))
      FailNetwork("NodeTranCode refused but wrote rows, code or a count",
                  "NodeTranCode refused with " + std::to_string(error), code, nullptr, 0);
    ++gCounts.refused;
    return;
  }
  // A drawing of empty cells has no instruction: the compiler writes no words.
  if (words == 0 && untouchedFrom(0) &&
      std::all_of(drawn.rows, drawn.rows + drawn.count, quillcore::IsEmptyRow)) {
    ++gCounts.empty;
    return;
  }
  // The range tests must come first: they keep a negative or oversized count from becoming a
  // position in the buffer. With 40 words, for example, words 40 to 255 must still hold the fill.
  if (words <= 0 || words > kMaxCompiledWords || !untouchedFrom(size_t(words)))
    FailNetwork("NodeTranCode answered success with a bad word count",
                "NodeTranCode answered success with " + std::to_string(words) + " words", code, &out,
                size_t(std::clamp(words, 0, kMaxCompiledWords)));

  const CodeWords compiled(out.begin(), out.begin() + words);
  const Drawing again = Decode(compiled);
  if (again.error != 0)
    FailNetwork("the compiler emitted code its own decoder refuses with " + std::to_string(again.error), "",
                code, &out, size_t(words));
  // A shorter length means that the decoder stops early, a longer one that it reads on into the
  // 0xFFFF padding. Either way the words would not stand as one network in a program.
  const int32_t length = NetworkLength(compiled);
  if (length != words)
    FailNetwork(EarlyEndKind(compiled, length, "the decoder ends the compiled network early"),
                "the compiled network is " + std::to_string(words) + " words, the decoder ends it after " +
                    std::to_string(length),
                code, &out, size_t(words));
  const Difference difference = DrawingDifference(drawn, again);
  if (!difference.kind.empty())
    FailNetwork("the compiled network decodes to another drawing, " + difference.kind, difference.details,
                code, &out, size_t(words));

  // The input may hold more words behind its first network, so only that network's words are
  // compared with the compiled ones.
  const CodeWords original(code.begin(), code.begin() + originalLength);
  if (original == compiled) {
    ++gCounts.identical;
    return;
  }
  // Other words for the same drawing are no failure by themselves; only running them can tell
  // whether they mean the same.
  if (gBehaviourCheck == nullptr) {
    ++gCounts.unchecked;
    return;
  }
  const BehaviourVerdict verdict = gBehaviourCheck(original, compiled);
  switch (verdict.kind) {
    case BehaviourVerdict::Differs:
      // Counted before FailNetwork throws, otherwise the break would be missing from the counts
      // when the run goes on.
      ++gCounts.changed;
      FailNetwork("the compiled network runs otherwise in the simulator", verdict.where, code, &out,
                  size_t(words));
    case BehaviourVerdict::OtherLayout:
      ++gCounts.otherLayout;
      return;
    case BehaviourVerdict::Same:
      ++gCounts.sameBehaviour;
      return;
  }
}

void CheckCompiledRows(NetNodeRow* rows, int32_t count) {
  // The clamp limits the count to the engine's row maximum, but the caller must still own that
  // many rows.
  count = std::clamp(count, 0, int32_t(kMaxRows));
  // Taken before the compile, which may change the rows. It serves the check of a refusal and the
  // text check, which needs the word count as the caller gave it.
  std::vector<NetNodeRow> before(rows, rows + count);
  CodeWords out(kCodeRoom, kUntouched);
  int32_t words = -1;
  const int32_t error = NodeTranCode(rows, count, out.data(), &words);
  const auto untouchedFrom = [&out](size_t from) {
    return std::all_of(out.begin() + ptrdiff_t(from), out.end(), [](uint16_t w) { return w == kUntouched; });
  };
  if (error != 0) {
    if (std::memcmp(rows, before.data(), sizeof(NetNodeRow) * size_t(count)) != 0 || words != 0 ||
        !untouchedFrom(0))
      Fail("NodeTranCode refused but wrote rows, code or a count",
           "NodeTranCode refused rows with " + std::to_string(error) + "\n  " + gParams);
    return;
  }
  // Unlike in CheckDecodedNetwork, zero words pass here; the loop over the networks then demands
  // that their rows are empty.
  if (words < 0 || words > kMaxCompiledWords || !untouchedFrom(size_t(std::max(words, 0))))
    Fail("NodeTranCode answered success with a bad word count",
         "NodeTranCode answered success with " + std::to_string(words) + " words\n  " + gParams);
  // A text definition's word count is the caller's: outside 0-255 it names no text.
  for (int32_t r = 0; r < count; ++r) {
    const quillcore::NodeCell& first = before[size_t(r)].cells[0];
    const int32_t textWords = before[size_t(r)].textWords;
    if ((first.flags & quillcore::cfBox) && first.kind == kTextDefinition &&
        (textWords < 0 || textWords > quillcore::kTextWordsMax))
      Fail("a text definition with a text word count outside 0-255 was compiled",
           "row " + std::to_string(r) + ": " + std::to_string(textWords) + " words\n  " + gParams);
  }

  const CodeWords compiled(out.begin(), out.begin() + words);

  // The networks the compiler numbered: each from its first row, where the compiler says
  // it starts. One that compiled to no words (an emptied network) has the start of the
  // network after it and no code of its own: the decoder reads only those with words.
  struct Network {
    int32_t firstRow;
    int64_t start;
  };
  std::vector<Network> networks;
  // The marks and start words are read after the compile, from the rows it has just numbered.
  for (int32_t r = 0; r < count; ++r)
    if (rows[r].rowFlags & quillcore::rfFirst) networks.push_back({r, rows[r].startWord});
  if (words > 0 && networks.empty())
    Fail("the compiler marked no network", gParams + "\n  compiled: " + WordsText(compiled, size_t(words)));
  // Position within compiled, moved on by each network that has words. It starts at 0 whatever
  // number the compiler gave the first network.
  size_t at = 0;
  for (size_t k = 0; k < networks.size(); ++k) {
    // Only differences of starts count, so the numbering may begin anywhere. Starts 100, 110 and
    // 110 with 25 words give lengths 10, 0 and 15, the last from 100 + 25 - 110.
    const int64_t end = k + 1 < networks.size() ? networks[k + 1].start : networks[0].start + words;
    const int64_t expected = end - networks[k].start;
    // A negative length means that the starts run backwards; the second test keeps the network
    // within the emitted words.
    if (expected < 0 || int64_t(at) + expected > words)
      Fail("the compiler's network starts run outside its words",
           "network " + std::to_string(k) + " starts at " + std::to_string(networks[k].start) +
               ", the next at " + std::to_string(end) + "\n  " + gParams +
               "\n  compiled: " + WordsText(compiled, size_t(words)));
    if (expected == 0) {
      // The network's rows reach up to the first row of the next one, or to the end of the rows
      // for the last.
      const int32_t last = k + 1 < networks.size() ? networks[k + 1].firstRow : count;
      if (!std::all_of(rows + networks[k].firstRow, rows + last, quillcore::IsEmptyRow))
        Fail("a network that draws something compiled to no words",
             "network " + std::to_string(k) + "\n  " + gParams);
      continue;
    }
    // All the remaining words are given, not just the expected ones, so that a decoder running on
    // into the next network shows up as a wrong length.
    const CodeWords rest(compiled.begin() + ptrdiff_t(at), compiled.end());
    const int32_t length = NetworkLength(rest);
    if (length <= 0 || length != expected)
      Fail(EarlyEndKind(rest, length, "the decoder splits the compiled code into other networks"),
           "network " + std::to_string(k) + ": the compiler wrote " + std::to_string(expected) +
               " words, the decoder reads " + std::to_string(length) + "\n  " + gParams +
               "\n  compiled: " + WordsText(compiled, size_t(words)));
    const CodeWords network(rest.begin(), rest.begin() + length);
    const Drawing drawn = Decode(network);
    // This has to be tested before CheckDecodedNetwork, which takes a refusal by the decoder as an
    // ordinary outcome and merely counts it as not drawn.
    if (drawn.error != 0)
      Fail("the compiler emitted code its own decoder refuses with " + std::to_string(drawn.error),
           gParams + "\n  compiled: " + WordsText(compiled, size_t(words)));
    // Compiles the network a second time from its decoded drawing, so compiler output must keep
    // the round-trip contract as well; this also adds to the shared counts.
    CheckDecodedNetwork(network);
    at += size_t(length);
  }
  if (at != size_t(words))
    Fail("compiled words belong to no network",
         std::to_string(words - int32_t(at)) + " of " + std::to_string(words) + " words\n  " + gParams);
}

}  // namespace fuzz
