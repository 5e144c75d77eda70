// Decode -> compile -> decode of arbitrary networks as they are offered for
// editing, and the compiled words run beside the original ones in the simulator.
//
// Input: model, OS word (high byte first) and flags for SetLadSysPara, then the
// code words of a network, high byte first. One input in 25 (by a hash of its
// words) gets box operands of the TR bits: the first operand word of each box
// becomes a TR bit number or a word over the TR bytes. The decode for editing
// (CodeTranNodeEdit) draws what the plain decode draws or refuses it as written
// back otherwise (error 32, one row); a network it draws must compile back to
// the same drawing or be refused with an error; the compiler must never emit
// code its own decoder refuses; compiled words other than the original must
// leave the same images scan for scan, for 64 scans with the inputs drawn anew
// and the state carried, running, in a master-control block that is off and in
// a skipped block (the TR bits compared where the engine's comparison compares
// them). Below OS 0x400 that is checked only where the function instructions
// keep their words and the simulator reads them alike; the others are counted
// as another layout. A network the comparison refuses as running otherwise
// carries a witness: the entry state it names must make the two codes differ in
// the simulator. Where the compile goes past a box that passes the power on (a
// timer, SET, RST, END, a one-input box without outputs) through a TR point to
// coils, the same code without the TR pair must draw the same cells, be offered
// for editing and run the same. At exit the counts of what became of the
// networks are printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "decode/Decoder.h"
#include "frame/CopyIn.h"
#include "frame/TranslationErrors.h"
#include "frame/WordBE.h"
#include "frame/Workspace.h"
#include "ladder/PowerAfterBox.h"
#include "runs/BoxFacts.h"
#include "support/Contract.h"
#include "support/EngineRoundTrip.h"
#include "support/SimulatorRun.h"
#include "support/WitnessReplay.h"

namespace {
// Longer than any network the decoder takes (256 words, 193 instructions).
constexpr size_t kMaxWords = 1024;
// One input in this many gets box operands of the TR bits.
constexpr uint64_t kTrOperandEvery = 25;

uint64_t gInputs = 0;
uint64_t gNotOffered = 0;   // drawn, but refused for editing as written back otherwise
uint64_t gPastBox = 0;      // compiled TR pairs past a box checked without the pair
uint64_t gTrInputs = 0;     // inputs given box operands of the TR bits
uint64_t gTrOffered = 0;    // offered networks with a box operand over the TR bits
uint64_t gDifferent = 0;    // refused: the comparison found a scan that differs
uint64_t gRealised = 0;     // ... whose witness the simulator realised
uint64_t gUndecidable = 0;  // refused: the controller's rules cannot tell
uint64_t gCompared = 0;     // offered with other words: the comparison found them the same
bool gTrCompared = false;   // the comparison of the last network compares the TR bits

// FNV-1a of the original words: the images follow from the network.
uint64_t Seed(const fuzz::CodeWords& words) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint16_t w : words) h = (h ^ w) * 0x100000001B3ull;
  return h;
}

constexpr uint8_t kOmitPrefixCode = 0xD7;     // an omission prefix stands before the head
constexpr uint16_t kCheckedOnlyBit = 0x0800;  // head bit the controller does not read

uint16_t Word(const fuzz::CodeWords& code, size_t at) {
  return quillcore::ReadWordBE(reinterpret_cast<const uint8_t*>(&code[at]));
}

// Whether the simulator steps over every function instruction of the network by as many
// words as the engine reads. Below OS 0x400 some instructions have layouts of their own
// (a closing 0 word, fewer operand words) that the simulator, which runs the later code,
// does not know; from OS 0x400 on every disagreement is the engine's to mend.
bool SimulatorReadsAlike(const fuzz::CodeWords& code) {
  const std::vector<int32_t> offsets = fuzz::InstructionOffsets(code);
  for (size_t k = 0; k < offsets.size(); ++k) {
    const size_t at = size_t(offsets[k]) / 2;
    if (at >= code.size() ||
        (quillcore::ReadWordBE(reinterpret_cast<const uint8_t*>(&code[at])) >> 12) != 0xF)
      continue;
    const int32_t next = k + 1 < offsets.size() ? offsets[k + 1] : int32_t(code.size() * 2);
    const int step = fuzz::SimulatorStep(code, at);
    if (step != 0 && step != next - offsets[k]) return false;
  }
  return true;
}

// Whether a function instruction of the network keeps the closing 0 word of the older
// layout: from OS 0x400 a 7SGDL converted from older code keeps it, the engine reads it as
// the box's own (the program check asks for the box to be entered again, so the editor
// draws it), while the simulator, which runs the later form, takes it for the next
// instruction.
bool KeepsOlderClosingWord(const fuzz::CodeWords& code) {
  const std::vector<int32_t> offsets = fuzz::InstructionOffsets(code);
  for (size_t k = 0; k < offsets.size(); ++k) {
    const size_t at = size_t(offsets[k]) / 2;
    if (at >= code.size() || (Word(code, at) >> 12) != 0xF) continue;
    const int32_t length = (k + 1 < offsets.size() ? offsets[k + 1] : int32_t(code.size() * 2)) - offsets[k];
    const size_t last = at + size_t(length) / 2 - 1;
    if (fuzz::SimulatorStep(code, at) + 2 == length && last < code.size() && Word(code, last) == 0)
      return true;
  }
  return false;
}

// The words of each function instruction of the network, in code order, high byte first;
// bit 3 of a head's high byte left out, which only the program checks read.
std::vector<fuzz::CodeWords> FunctionInstructions(const fuzz::CodeWords& code) {
  const std::vector<int32_t> offsets = fuzz::InstructionOffsets(code);
  std::vector<fuzz::CodeWords> out;
  for (size_t k = 0; k < offsets.size(); ++k) {
    const size_t at = size_t(offsets[k]) / 2;
    const size_t end = k + 1 < offsets.size() ? size_t(offsets[k + 1]) / 2 : code.size();
    if (at >= code.size() || (Word(code, at) >> 12) != 0xF) continue;
    fuzz::CodeWords words;
    for (size_t i = at; i < end && i < code.size(); ++i) words.push_back(Word(code, i));
    const size_t head = (words[0] & 0xFF) == kOmitPrefixCode && words.size() > 2 ? 2 : 0;
    words[head] &= uint16_t(~kCheckedOnlyBit);
    out.push_back(words);
  }
  return out;
}

fuzz::BehaviourVerdict SameBehaviour(const fuzz::CodeWords& original, const fuzz::CodeWords& compiled) {
  // Below OS 0x400 the simulator runs function instructions as the later code has them,
  // so where the compile wrote one in other words (a head or index bit, an extension
  // word) only the older controller could tell: such networks are counted apart too.
  if (fuzz::OsVersion() < 0x400 && !(SimulatorReadsAlike(original) && SimulatorReadsAlike(compiled) &&
                                     FunctionInstructions(original) == FunctionInstructions(compiled)))
    return {fuzz::BehaviourVerdict::OtherLayout, ""};
  if (fuzz::OsVersion() >= 0x400 && KeepsOlderClosingWord(original))
    return {fuzz::BehaviourVerdict::OtherLayout, ""};
  const fuzz::BehaviourDifference d = fuzz::CompareBehaviour(original, compiled, Seed(original), gTrCompared);
  return {d.differs ? fuzz::BehaviourVerdict::Differs : fuzz::BehaviourVerdict::Same, d.where};
}

// The words of the compiled network without one TR pair past a box that passes the power
// on: OUT TR n, the box, LD TR n and one or more coils, then perhaps further LD TR n each
// with its coils, up to the network's end, TR n named nowhere else. Empty when the network
// holds no such pair.
fuzz::CodeWords WithoutPairPastBox(const fuzz::CodeWords& compiled) {
  const std::vector<int32_t> offsets = fuzz::InstructionOffsets(compiled);
  static quillcore::CodeImage image;
  quillcore::LoadImage(image, compiled.data(), int32_t(compiled.size()));
  const auto decoded = [&](size_t k) { return quillcore::DecodeInstr(image, offsets[k] / 2); };
  const auto isTr = [](const quillcore::DecodedInstr& d, uint8_t cls, uint16_t n) {
    return d.cls == cls && d.kind == quillcore::ekTr && d.operands[0] == n && d.wordCount == 1;
  };
  const auto isCoil = [](const quillcore::DecodedInstr& d) {
    return d.cls == quillcore::icOut && d.kind != quillcore::ekTr;
  };
  for (size_t k = 0; k + 3 < offsets.size(); ++k) {
    const auto out = decoded(k), box = decoded(k + 1);
    if (!out || !box || out->cls != quillcore::icOut || out->kind != quillcore::ekTr ||
        !quillcore::PassesPowerOn(*box))
      continue;
    const uint16_t n = out->operands[0];
    std::vector<size_t> dropped = {k};
    size_t i = k + 2;
    bool coils = false;
    for (; i < offsets.size(); ++i) {
      const auto d = decoded(i);
      if (!d) break;
      if (isTr(*d, quillcore::icLd, n) && (i == k + 2 || coils)) {
        dropped.push_back(i);
        coils = false;
      } else if (isCoil(*d) && dropped.size() > 1) {
        coils = true;
      } else {
        break;
      }
    }
    if (i != offsets.size() || !coils) continue;
    fuzz::CodeWords without;
    size_t next = 0;
    for (size_t at = 0; at < compiled.size(); ++at) {
      if (next < dropped.size() && int32_t(at * 2) == offsets[dropped[next]]) {
        ++next;
        continue;
      }
      without.push_back(compiled[at]);
    }
    return without;
  }
  return {};
}

// A compiled network that goes past a box that passes the power on through a TR point
// draws the same without the TR pair, is offered for editing and runs the same.
void CheckPowerPastBox(const fuzz::CodeWords& code) {
  fuzz::Drawing drawn;
  if (CodeTranNodeEdit(code.data(), int32_t(code.size()), drawn.rows, &drawn.count) != 0 || drawn.count <= 0)
    return;
  fuzz::CodeWords out(256, 0xFFFF);
  int32_t words = 0;
  if (NodeTranCode(drawn.rows, drawn.count, out.data(), &words) != 0 || words <= 0) return;
  const fuzz::CodeWords compiled(out.begin(), out.begin() + words);
  const fuzz::CodeWords anchored = WithoutPairPastBox(compiled);
  if (anchored.empty()) return;
  ++gPastBox;
  const std::string where = "\n  compiled: " + fuzz::WordsText(compiled, compiled.size()) +
                            "\n  without the pair: " + fuzz::WordsText(anchored, anchored.size());
  const fuzz::Drawing withPair = fuzz::Decode(compiled), plain = fuzz::Decode(anchored);
  const fuzz::Difference difference = fuzz::DrawingDifference(withPair, plain);
  if (plain.error != 0 || !difference.kind.empty())
    fuzz::Fail("a coil past a box that passes the power on draws otherwise without the TR pair",
               "error " + std::to_string(plain.error) + " " + difference.kind + where);
  fuzz::Drawing edit;
  edit.error = CodeTranNodeEdit(anchored.data(), int32_t(anchored.size()), edit.rows, &edit.count);
  const quillcore::WriteBackCheck& guard = quillcore::EngineWorkspace().guard;
  gTrCompared = guard.path == quillcore::WriteBackPath::Comparison && guard.runs.shared.trCompared;
  if (edit.error != 0)
    fuzz::Fail("a coil past a box that passes the power on is not offered for editing without the TR pair",
               "error " + std::to_string(edit.error) + where);
  if (SameBehaviour(compiled, anchored).kind == fuzz::BehaviourVerdict::Differs)
    fuzz::Fail("a coil past a box that passes the power on runs otherwise without the TR pair", where);
}

// The counts by name, as PrintCounts reports them.
std::vector<std::pair<std::string, uint64_t>> CountList() {
  const fuzz::RoundTripCounts& c = fuzz::Counts();
  return {{"inputs", gInputs},
          {"identical", c.identical},
          {"same behaviour", c.sameBehaviour},
          {"refused by the compiler", c.refused},
          {"not drawn by the decoder", c.notDrawn},
          {"written back otherwise", gNotOffered},
          {"running otherwise", gDifferent},
          {"witness realised", gRealised},
          {"the rules cannot tell", gUndecidable},
          {"changed", c.changed},
          {"older layout", c.otherLayout},
          {"empty", c.empty},
          {"offered with other words the comparison found the same", gCompared},
          {"TR pairs past a box checked without the pair", gPastBox},
          {"inputs given box operands of TR bits", gTrInputs},
          {"offered networks with a box operand over the TR bits", gTrOffered}};
}

// At exit: the counts of what became of the networks, on stderr and, for a long run whose
// processes follow one another (scripts/fuzz.sh), added into counts.txt of the record
// folder.
void PrintCounts() {
  std::vector<std::pair<std::string, uint64_t>> counts = CountList();
  std::string line = "roundtrip:";
  for (const auto& [name, n] : counts) line += " " + std::to_string(n) + " " + name + ";";
  std::fprintf(stderr, "%s\n", line.c_str());
  const char* folder = std::getenv("QUILLON_FUZZ_RECORD");
  if (folder == nullptr) return;
  const std::string path = std::string(folder) + "/counts.txt";
  std::ifstream in(path);
  uint64_t n = 0;
  std::string name;
  while (in >> n && std::getline(in.ignore(1), name))
    for (auto& [known, count] : counts)
      if (known == name) count += n;
  std::ofstream out(path);
  for (const auto& [known, count] : counts) out << count << "\t" << known << "\n";
}

// Whether a box of the network has an operand over the TR bits: a bit number of one, or
// a word of the bit area over the TR bytes.
bool HasTrOperand(const fuzz::CodeWords& code) {
  const std::vector<uint16_t> values = fuzz::Values(code);
  for (int32_t offset : fuzz::InstructionOffsets(code)) {
    const size_t at = size_t(offset) / 2;
    if (at >= values.size() || (values[at] >> 12) != 0xF) continue;
    const size_t count = std::min<size_t>(values.size() - at, 24);
    const quillcore::BoxFacts f = quillcore::FactsOf(values.data() + at, int(count), false);
    for (int k = 0; k < f.writeCount + f.readCount; ++k)
      if (quillcore::Covers(k < f.writeCount ? f.writes[k] : f.reads[k - f.writeCount],
                            quillcore::kTrFirstBit, quillcore::kTrLastBit))
        return true;
  }
  return false;
}

// The first operand word of each box becomes a TR bit number or a word over the TR bytes.
void GiveTrOperands(fuzz::CodeWords& code, uint64_t pick) {
  int k = 0;
  for (int32_t offset : fuzz::InstructionOffsets(code)) {
    const size_t at = size_t(offset) / 2;
    if (at + 1 >= code.size() || (Word(code, at) >> 12) != 0xF) continue;
    const uint16_t w = (pick >> k++) & 1 ? uint16_t(0x0400 + (pick + uint64_t(k)) % 40)
                                         : uint16_t(0x087F + (pick + uint64_t(k)) % 6);
    quillcore::WriteWordBE(reinterpret_cast<uint8_t*>(&code[at + 1]), w);
  }
}

// A network the comparison refuses as running otherwise: its witness must make the two
// codes differ in the simulator.
void CheckWitness(const fuzz::CodeWords& code) {
  const quillcore::WriteBackCheck& guard = quillcore::EngineWorkspace().guard;
  if (guard.path != quillcore::WriteBackPath::Comparison) return;
  if (guard.verdict.kind == quillcore::RunVerdictKind::Undecidable) {
    ++gUndecidable;
    return;
  }
  if (guard.verdict.kind != quillcore::RunVerdictKind::Differs) return;
  ++gDifferent;
  fuzz::CodeWords padded(std::max<size_t>(code.size(), 256), 0xFFFF);
  std::copy(code.begin(), code.end(), padded.begin());
  const int32_t length = GetNetLen(padded.data());
  if (length <= 0 || size_t(length) > code.size()) return;
  const std::vector<uint16_t> original = fuzz::Values(fuzz::CodeWords(code.begin(), code.begin() + length));
  std::vector<uint16_t> compiled;
  for (int32_t i = 0; i < guard.image.end; ++i) compiled.push_back(guard.image.Word(i));
  const fuzz::Realisation r =
      fuzz::ReplayWitness(original, compiled, guard.verdict, guard.runs.shared.trCompared);
  if (!r.realised) {
    fuzz::CodeWords held(compiled.size());
    for (size_t i = 0; i < compiled.size(); ++i)
      quillcore::WriteWordBE(reinterpret_cast<uint8_t*>(&held[i]), compiled[i]);
    fuzz::Fail("a different verdict whose witness the simulator does not realise",
               r.where + "\n  network: " + fuzz::WordsText(code, size_t(length)) +
                   "\n  compiled: " + fuzz::WordsText(held, held.size()));
  }
  ++gRealised;
}

// Whether the decode for editing offers the network: it answers as the plain decode
// where that draws nothing, and otherwise draws the same rows or refuses with one row.
enum class Offer { NotDrawn, Offered, Refused };

Offer OfferedForEditing(const fuzz::CodeWords& code) {
  const fuzz::Drawing plain = fuzz::Decode(code);
  fuzz::Drawing edit;
  edit.error = CodeTranNodeEdit(code.data(), int32_t(code.size()), edit.rows, &edit.count);
  const bool drawn = plain.error == 0 && plain.count > 0;
  if (!drawn || edit.error == 0) {
    if (edit.error != plain.error || !fuzz::DrawingDifference(plain, edit).kind.empty())
      fuzz::Fail("the decode for editing draws otherwise than the decode",
                 "error " + std::to_string(plain.error) + " became " + std::to_string(edit.error) +
                     "\n  network: " + fuzz::WordsText(code, code.size()));
    return drawn ? Offer::Offered : Offer::NotDrawn;
  }
  if (edit.error != quillcore::teWrittenOtherwise || edit.count != 1 ||
      !(edit.rows[0].rowFlags & quillcore::rfError))
    fuzz::Fail("the decode for editing refuses a drawn network otherwise than with one row of error 32",
               "error " + std::to_string(edit.error) + ", " + std::to_string(edit.count) + " rows" +
                   "\n  network: " + fuzz::WordsText(code, code.size()));
  CheckWitness(code);
  return Offer::Refused;
}

void Run(const uint8_t* data, size_t size) {
  if (size < 4) return;
  fuzz::FuzzInput in(data, size);
  fuzz::SetParamsFrom(in);
  fuzz::CodeWords code = fuzz::TakeWords(in, std::min(in.Remaining() / 2, kMaxWords));
  ++gInputs;
  if (const uint64_t pick = Seed(code); pick % kTrOperandEvery == 0) {
    GiveTrOperands(code, pick / kTrOperandEvery);
    ++gTrInputs;
  }
  const Offer offer = OfferedForEditing(code);
  if (offer == Offer::Refused) {
    ++gNotOffered;
    return;
  }
  const quillcore::WriteBackCheck& guard = quillcore::EngineWorkspace().guard;
  const bool compared = offer == Offer::Offered && guard.path == quillcore::WriteBackPath::Comparison;
  gTrCompared = compared && guard.runs.shared.trCompared;
  if (compared) ++gCompared;
  if (offer == Offer::Offered && HasTrOperand(code)) ++gTrOffered;
  fuzz::CheckDecodedNetwork(code);
  CheckPowerPastBox(code);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::OpenSimulator();
  fuzz::SetBehaviourCheck(SameBehaviour);
  std::atexit(PrintCounts);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
