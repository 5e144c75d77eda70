// The comment area rebuilt from comments read out of an arbitrary program
// image, the read-only register values, the program-state guard and the
// comment range text of the main window's core (QuillonFrameCore).
//
// Input: an OS selector (0x3F0, 0x400, 0x500, 0x550), the comment head word,
// the word that ends the comment area (the comment-area end, or the old
// layout's vector head), the ROR size word, a count, a range text and a
// register text (each up to a 0 byte), then patches (offset high byte first,
// length, bytes) over the image.
//
// Contracts: rebuilding the area writes nothing outside the area's room above
// its lower limit and the system data, stores no more comments than the list
// holds and leaves the head inside the area; the area then holds exactly the
// records it reports; a range that parses has two ends of one kind with
// comment cells; ROR values are read only when all of them lie in the
// allocated area (else the buffer stays as it was) and stored only there.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/core/CommentRange.h"
#include "frame/core/CommentStore.h"
#include "frame/core/ProgramState.h"
#include "model/DocArea.h"
#include "model/TTvPLC.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"
#include "tables/core/RorWords.h"

namespace {

constexpr uint16_t kOS[] = {0x3F0, 0x400, 0x500, 0x550};
constexpr uint16_t kCanary = 0xA5C3;

using Bytes = std::vector<uint8_t>;

// The bytes of the system data, which the sums and area words live in.
void SystemRange(const TPLCMem& m, uint32_t& from, uint32_t& to) {
  from = m.IsNewLayout() ? 0 : 0x6700;
  to = m.IsNewLayout() ? 512 : 0x6800;
}

// Every byte outside [from, to) and outside the system data is unchanged.
bool SameOutside(const TPLCMem& m, const Bytes& before, uint32_t from, uint32_t to) {
  uint32_t sysFrom = 0, sysTo = 0;
  SystemRange(m, sysFrom, sysTo);
  for (uint32_t i = 0; i < TPLCMem::kImageSize; ++i) {
    if ((i >= from && i < to) || (i >= sysFrom && i < sysTo)) continue;
    if (m.Image[i] != before[i]) return false;
  }
  return true;
}

void CheckRange(const TTvPLC& plc, const std::string& text) {
  DocRange r;
  if (!ParseDocRange(text, plc, r)) return;
  if (r.fromIndex >= TTvPLC::kElementIndexCells || r.toIndex >= TTvPLC::kElementIndexCells)
    fuzz::Fail("a parsed range names a cell past the table", text);
  if (r.fromText.empty() || r.toText.empty() || r.fromText[0] != r.toText[0])
    fuzz::Fail("a parsed range has ends of two kinds", text);
}

void CheckRor(TPLCMem& m, const std::string& ref, int count) {
  std::vector<uint16_t> out(size_t(count), kCanary);
  if (!ReadRORWords(m, ref, out.data(), count) &&
      !std::all_of(out.begin(), out.end(), [](uint16_t w) { return w == kCanary; }))
    fuzz::Fail("a refused ROR read wrote", ref);
  const Bytes before(m.Image, m.Image + TPLCMem::kImageSize);
  const std::vector<uint16_t> words(size_t(count), 0x5A5A);
  const int stored = StoreRORWords(m, ref, words.data(), count);
  if (stored < 0 || stored > count) fuzz::Fail("more ROR values stored than given", ref);
  const uint32_t head = m.GetRORHead();
  if (!SameOutside(m, before, head, head + 2u * m.GetRORSize()))
    fuzz::Fail("ROR values written outside the allocated area", ref);
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  TTvPLC plc;
  plc.ResetProgramState(16, kOS[in.U8() % 4]);
  TPLCMem& m = *plc.ProjectMem;
  const uint16_t head = in.U16(), end = in.U16(), ror = in.U16();
  const int count = in.U8();
  const std::string rangeText = in.TextToZero();
  const std::string refText = in.TextToZero();
  m.SetDocHead(head);
  if (m.IsNewLayout())
    m.SetWord(284, end);  // the comment-area end
  else
    m.SetVectorHead(end);
  m.SetRORSize(ror);
  while (in.Remaining() >= 3) {
    const uint32_t offset = in.U16();
    const size_t n = in.U8();
    in.CopyTo(m.Image + offset, TPLCMem::kImageSize - offset, n);
  }

  CheckProgramStateOf(m, {});
  if (!m.IsNewLayout() && CheckProgramStateOf(m, {true, true, false}).refused)
    fuzz::Fail("an old-layout program was refused", "");
  CheckRange(plc, rangeText);

  // The list as a program read from a controller brings it.
  plc.LoadDocsFromImage();
  DocAreaRange area;
  const bool valid = DocAreaOf(m, area);
  const uint32_t lower = DocLowerBound(m);
  const Bytes before(m.Image, m.Image + TPLCMem::kImageSize);
  const CommentStoreResult r = StoreCommentsInArea(plc);
  if (r.stored < 0 || size_t(r.stored) > plc.DocList.size()) fuzz::Fail("more records than comments", "");
  if (!valid) {
    if (r.stored != 0 || !SameOutside(m, before, 0, 0))
      fuzz::Fail("an area its words don't describe was written", "");
  } else {
    if (!SameOutside(m, before, lower, area.scanEnd)) fuzz::Fail("records written outside the area", "");
    DocAreaRange after;
    if (!DocAreaOf(m, after) || after.head < lower || after.scanEnd != area.scanEnd)
      fuzz::Fail("the rebuilt area's words describe another area", "");
    if (ReadDocEntries(m, after).size() != size_t(r.stored))
      fuzz::Fail("the area holds other records than stored", "");
  }

  CheckRor(m, refText, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
