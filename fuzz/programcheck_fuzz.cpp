// The whole-program checks, the online-edit checks and the V3.0 to V4.0 conversion on
// arbitrary program images.
//
// Input: model, OS word and flags; the word count handed to the exports (16-bit: up to
// 32768 as it is, above that 32768 minus it, so negative); a start byte (0: an empty
// image of 0xFF, 1: a V3.0 image built by MovCodeToLadBuf, 2: a V4.0 image built by
// CorrectLadCode, the code for either given next as a word count and the words); the
// target OS word of the version check; the box edit (deleting byte, network start and
// end bytes high byte first, row, column) and the edit kind of the address map; then
// patches (offset high byte first, length, bytes) over the 64 KB image.
//
// Contracts: every report keeps within 100 findings with its counts, cells inside the
// drawing and texts ending inside their 128 bytes, an empty report as one zero word and
// an empty text (the version check counts errors only: a warning may stand there); the
// check fails whenever it reports an error; each export writes only
// inside the words it was given, the ones that take an image as input not at all; the
// vector repair leaves nothing to repair behind it; the online checks answer allowed with
// an empty text and refused with one; a refused conversion changes nothing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/EngineImage.h"
#include "support/FuzzInput.h"

namespace {

using fuzz::Image;
using fuzz::kImageBytes;
using fuzz::kImageWords;
constexpr int kMaxFindings = 100;
constexpr int kTextBytes = 128;

uint8_t* Bytes(Image& image) { return fuzz::ImageBytes(image); }

bool SameFrom(Image& a, Image& b, size_t from) {
  return from >= kImageBytes || std::memcmp(Bytes(a) + from, Bytes(b) + from, kImageBytes - from) == 0;
}

size_t WrittenBytes(int32_t words) { return size_t(std::clamp(words, 0, kImageWords)) * 2; }

struct Report {
  int32_t errors = 0, warnings = 0;
  int32_t codes[kMaxFindings + 1] = {};
  int32_t cells[kMaxFindings + 1] = {};
  char texts[kMaxFindings + 1][kTextBytes] = {};
};

// A finding word's kind (bits 28-31): 5 and 6 are warnings.
bool IsWarning(int32_t code) {
  const uint32_t kind = uint32_t(code) >> 28;
  return kind == 5 || kind == 6;
}

// withWarnings: the report counts its warnings; without (the version check), a warning
// it holds (the header's unknown tag) is not counted and may stand first.
void CheckReport(const Report& r, bool withWarnings, const char* who) {
  const int n = r.errors + (withWarnings ? r.warnings : 0);
  if (r.errors < 0 || r.warnings < 0 || n > kMaxFindings)
    fuzz::Fail(std::string(who) + ": counts beyond the store", "");
  const bool uncountedWarning = !withWarnings && IsWarning(r.codes[0]);
  if (n == 0 && !uncountedWarning && (r.codes[0] != 0 || r.texts[0][0] != '\0'))
    fuzz::Fail(std::string(who) + ": an empty report is not one zero word and an empty text", "");
  for (int i = 0; i < n; ++i) {
    if (std::memchr(r.texts[i], 0, kTextBytes) == nullptr)
      fuzz::Fail(std::string(who) + ": a text runs past its 128 bytes", "");
    const uint32_t cell = uint32_t(r.cells[i]);
    if ((cell & 0xFF) >= 16 || ((cell >> 8) & 0xFF) >= 22 || (cell >> 16) != 0)
      fuzz::Fail(std::string(who) + ": a cell outside the drawing", std::to_string(cell));
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  const uint8_t flags = in.U8();
  const uint16_t w = in.U16();
  const int32_t words = w <= kImageWords ? w : kImageWords - int32_t(w);
  SetLadSysPara(0, model, os, flags);

  Image image = fuzz::TakeBuiltImage(in, model, os, flags);
  const uint16_t target = in.U16();
  const uint8_t deleting = in.U8() & 1;
  const int16_t netStart = int16_t(in.U16()), netEnd = int16_t(in.U16());
  const int32_t row = in.U8() % 20, column = in.U8() % 24;
  const uint8_t editKind = in.U8() % 9;
  fuzz::TakePatches(in, image);

  // The whole-program check and its data form.
  SetLadSysPara(0, model, os, flags);
  Image checked = image;
  static Report r;
  r = Report{};
  const bool passed =
      GetLadSyntax(checked.data(), words, &r.errors, &r.warnings, r.codes, r.cells, &r.texts[0][0], 0);
  CheckReport(r, true, "GetLadSyntax");
  if (passed && r.errors > 0) fuzz::Fail("GetLadSyntax passes a program it reports errors of", "");
  if (!SameFrom(checked, image, WrittenBytes(words))) fuzz::Fail("GetLadSyntax wrote past its words", "");

  Image copy = image;
  r = Report{};
  int32_t count = 0;
  uint8_t corrections[400 + 4];
  std::memset(corrections, 0xA5, sizeof corrections);
  GetLadSyntaxDta(copy.data(), words, &r.errors, &r.warnings, r.codes, r.cells, &r.texts[0][0], &count,
                  corrections);
  CheckReport(r, true, "GetLadSyntaxDta");
  if (count < 0 || count > kMaxFindings || corrections[400] != 0xA5)
    fuzz::Fail("GetLadSyntaxDta's corrections beyond their list", std::to_string(count));
  if (!SameFrom(copy, image, 0)) fuzz::Fail("GetLadSyntaxDta changed the caller's image", "");

  r = Report{};
  TranLadderVer(image.data(), words, target, &r.errors, r.codes, r.cells, &r.texts[0][0]);
  CheckReport(r, false, "TranLadderVer");

  GetSTPSyntax(copy.data(), words);
  if (!SameFrom(copy, image, 0)) fuzz::Fail("GetSTPSyntax changed the caller's image", "");

  // The vector repair, twice.
  copy = image;
  const bool repaired = GetLBLVectAddrChk(copy.data(), words);
  if (!SameFrom(copy, image, WrittenBytes(words))) fuzz::Fail("GetLBLVectAddrChk wrote past its words", "");
  if (repaired && words == kImageWords && GetLadHeadSyntax(copy.data(), words) == 0) {
    Image again = copy;
    if (GetLBLVectAddrChk(again.data(), words))
      fuzz::Fail("the vector repair leaves something to repair", "");
  }

  // The online-edit checks.
  copy = image;
  char message[kTextBytes + 8];
  std::memset(message, 'x', sizeof message);
  const bool allowed = GetRunEditCdSyntax(flags & 1, copy.data(), words, message);
  if (std::memchr(message, 0, kTextBytes) == nullptr)
    fuzz::Fail("GetRunEditCdSyntax's text runs past 128 bytes", "");
  if (allowed != (message[0] == '\0')) fuzz::Fail("GetRunEditCdSyntax answers and texts disagree", message);
  if (!SameFrom(copy, image, WrittenBytes(words))) fuzz::Fail("GetRunEditCdSyntax wrote past its words", "");

  static NetNodeRow rows[17];
  int32_t rowCount = 0;
  const int32_t first = std::clamp(int32_t(uint16_t(netStart)) / 2, 0, kImageWords - 1);
  CodeTranNode(image.data() + first, std::min(128, kImageWords - first), rows, &rowCount);
  char reason[64];
  std::memset(reason, 'x', sizeof reason);
  const int32_t box = GetRunEditSyntax(deleting, image.data(), words, Bytes(image) + 2 * first,
                                       std::min(256, kImageWords - first), netStart, netEnd, rows, rowCount,
                                       row, column, reason);
  if (box != 0 && box != 1) fuzz::Fail("GetRunEditSyntax answers neither 0 nor 1", std::to_string(box));
  if (std::memchr(reason, 0, 36) == nullptr) fuzz::Fail("GetRunEditSyntax's text runs past 35 bytes", "");
  if (box == 1 && reason[0] != '\0') fuzz::Fail("GetRunEditSyntax accepts with a reason", reason);

  // The conversion: the dropped instructions, the whole image and one network.
  SetLadSysPara(0, model, os, flags);
  GetLadHeadSyntax(image.data(), words);
  r = Report{};
  ChkMCV30ToV40Del(image.data(), words, &r.errors, &r.warnings, r.codes, r.cells, &r.texts[0][0]);
  CheckReport(r, true, "ChkMCV30ToV40Del");
  copy = image;
  const bool converted = ChgMCV30ToV40(copy.data(), words, 0);
  if (!SameFrom(copy, image, converted ? WrittenBytes(words) : 0))
    fuzz::Fail(converted ? "ChgMCV30ToV40 wrote past its words" : "a refused conversion changed the image",
               "");

  Image network(kImageWords, 0xFFFF);
  const int32_t netWords = std::min(256, kImageWords - first);
  std::copy(image.begin() + first, image.begin() + first + netWords, network.begin());
  const Image before = network;
  int32_t grown = 0;
  rowCount = 0;
  if (ChgMCV30ToV40Net(network.data(), netWords, &grown, rows, &rowCount)) {
    if (grown < 0 || grown > kImageWords || rowCount < 0 || rowCount > 17)
      fuzz::Fail("ChgMCV30ToV40Net's counts beyond its buffers", std::to_string(grown));
  } else if (network != before || (grown != 0 && grown != quillcore::kNetworkRefused) || rowCount != 0) {
    fuzz::Fail("ChgMCV30ToV40Net refused but wrote", "");
  }

  // The address map between the network before and after its conversion.
  const int32_t newWords = std::max(grown, 1);
  std::vector<uint8_t> marks(size_t(newWords) + 8, 0xA5);
  std::vector<uint16_t> map(size_t(newWords) + 8, 0xA5A5);
  GetMCNodePosMov(before.data(), netWords, network.data(), newWords, editKind, row, column, marks.data(),
                  map.data());
  for (size_t i = size_t(newWords); i < marks.size(); ++i)
    if (marks[i] != 0xA5 || map[i] != 0xA5A5) fuzz::Fail("GetMCNodePosMov wrote past its words", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
