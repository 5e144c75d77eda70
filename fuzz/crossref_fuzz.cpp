// The cross-reference listing of the engine (GetCrossRefViewT) on arbitrary
// program images and unit lists, read page by page as the program does.
//
// Input: model, OS word and flags (SetLadSysPara); options; lines per page
// (16-bit, signed); the page buffer's size (16-bit); a count byte of main
// units and one of subroutine units (modulo 4 each), each unit a name (a
// length byte modulo 17 and its bytes) and a start word (16-bit); then the
// image (support/EngineImage.h). The page lies in a buffer of exactly its
// size, so a write past it is a sanitizer report.
//
// Contracts: the pages, read on from where each call says, give the same
// stream as one call into a buffer that holds it all, and end with 1; a page
// holds whole zero-terminated lines; a page that can hold the longest line
// moves on; an image whose header fails the check writes nothing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quillcore/Quillcore18.h"
#include "support/Contract.h"
#include "support/EngineImage.h"
#include "support/Exact.h"
#include "support/FuzzInput.h"

namespace {

constexpr int32_t kWholeStream = 4 << 20;

struct Units {
  std::vector<std::string> texts;
  std::vector<const char*> names;
  std::vector<int32_t> starts;
  UnitList list{};

  void Take(fuzz::FuzzInput& in, int count) {
    for (int i = 0; i < count; ++i) {
      texts.push_back(in.Text(in.U8() % 17));
      starts.push_back(in.U16());
    }
    for (const std::string& t : texts) names.push_back(t.c_str());
    list = {int32_t(texts.size()), names.data(), starts.data()};
  }
};

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  const uint8_t model = in.U8();
  const uint16_t os = in.U16();
  const uint8_t flags = in.U8();
  const uint8_t options = in.U8();
  const int32_t linesPerPage = int16_t(in.U16());
  const int32_t pageSize = in.U16();
  Units mainUnits, subUnits;
  mainUnits.Take(in, in.U8() % 4);
  subUnits.Take(in, in.U8() % 4);
  SetLadSysPara(0, model, os, flags);
  const fuzz::Image image = fuzz::TakeImage(in, model, os, flags);
  SetLadSysPara(0, model, os, flags);
  const bool invalid = GetLadHeadSyntax(image.data(), fuzz::kImageWords) != 0;

  std::vector<char> whole(kWholeStream, 'x');
  int32_t total = 0;
  const uint8_t ended = GetCrossRefViewT(image.data(), fuzz::kImageWords, options, linesPerPage, kWholeStream,
                                         &mainUnits.list, &subUnits.list, whole.data(), &total);
  if (invalid) {
    if (ended != 0 || total != 0 || whole[0] != 'x') fuzz::Fail("an invalid header gives a listing", "");
    return;
  }
  if (ended != 1 || total < 0 || total > kWholeStream || (total > 0 && whole[size_t(total) - 1] != '\0'))
    fuzz::Fail("the whole stream is not whole lines", std::to_string(total));
  size_t longest = 0;
  for (size_t at = 0; at < size_t(total);) {
    const size_t line = std::strlen(whole.data() + at) + 1;
    longest = std::max(longest, line);
    at += line;
  }

  int32_t position = 0;
  for (int calls = 0;; ++calls) {
    if (calls > total + 1) fuzz::Fail("the pages don't end", "");
    std::unique_ptr<char[]> page = fuzz::ExactFill(size_t(std::max(pageSize, 1)), 'x');
    int32_t next = position;
    const uint8_t last = GetCrossRefViewT(image.data(), fuzz::kImageWords, options, linesPerPage, pageSize,
                                          &mainUnits.list, &subUnits.list, page.get(), &next);
    if (next < position || next - position > pageSize || next > total)
      fuzz::Fail(
          "a page moves outside its buffer or the stream",
          std::to_string(position) + " -> " + std::to_string(next) + " in " + std::to_string(pageSize));
    if (std::memcmp(page.get(), whole.data() + position, size_t(next - position)) != 0)
      fuzz::Fail("a page differs from the stream", std::to_string(position));
    if (last) {
      if (next != total) fuzz::Fail("the pages end before the stream", std::to_string(next));
      break;
    }
    if (next == position) {
      if (size_t(pageSize) >= longest) fuzz::Fail("a page that holds the longest line doesn't move on", "");
      break;
    }
    position = next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
